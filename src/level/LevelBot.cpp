/*
 * Turns a planned or recorded drag into pointer events, one Step per game frame. While the status
 * is running, a Step either replays due events or reads the hand's position and moves the finger,
 * so the steering reacts to where the hand really got. The events go into a queue that the same
 * Step empties into the event system and records, unless an outside input was given, whose owner
 * does the routing. Once released or stuck, the status stays so and later Steps only empty the
 * queue and count frames.
 */
#include "level/LevelBot.h"

#include <cstdio>

#include "level/GameplayController.h"
#include "level/MapController.h"
#include "platform/gui/EventSystem.h"
#include "platform/render/Camera.h"
#include "rope/MouseInput.h"
#include "rope/RopeControl.h"

namespace Assets::Larkspan::Script {

using Platform::InputEventType;
using Platform::Vector2;

namespace {

// Returns `to` itself when it is within reach, which lets StepStraight compare for exact equality
// and avoids dividing by a zero length. With 100 units to go and `most` 30, the offset is scaled
// by 0.3.
Vector2 Towards(Vector2 from, Vector2 to, float most) {
    Vector2 d = to - from;
    float length = d.Magnitude();
    return length <= most ? to : from + d * (most / length);
}

std::string PointText(Vector2 p) {
    char buffer[48];
    std::snprintf(buffer, sizeof buffer, "(%.2f, %.2f)", static_cast<double>(p.x), static_cast<double>(p.y));
    return buffer;
}

}  // namespace

LevelBot::LevelBot(float areaWidth, float areaHeight) {
    input_.SetArea(areaWidth, areaHeight);
}

DrawRope::MouseInput* LevelBot::CurrentHand() {
    GameplayController* gc = GameplayController::instance;
    MapController* map = gc ? gc->mapController.Get() : nullptr;
    DrawRope::RopeControl* rc = map ? map->ropeControl.Get() : nullptr;
    return rc ? rc->mouseInput.Get() : nullptr;
}

Vector2 LevelBot::ToLogical(Vector2 world) {
    Platform::Camera* cam = Platform::Camera::main();
    Vector2 screen = cam ? cam->WorldToScreenPoint({world.x, world.y, 0.0f}).XY() : world;
    return Platform::EventSystem::Instance().ToLogical(screen);
}

// Leaves the press and the finger as they are, so a drag under way carries on from its present
// place. The huge best_ makes the next measured distance count as progress.
void LevelBot::Follow(std::vector<Vector2> points, std::vector<float> waits) {
    points_ = std::move(points);
    waits_ = std::move(waits);
    holdFrames_ = 0;
    straight_ = false;
    next_ = 0;
    sinceBest_ = 0;
    best_ = 1e30f;
}

void LevelBot::Straight(Vector2 target) {
    points_ = {target};
    straight_ = true;
}

void LevelBot::Replay(std::vector<ReplayEvent> events) {
    replay_ = std::move(events);
    replaying_ = true;
}

LevelBot::Status LevelBot::StepReplay() {
    // Takes every event due by now, so several of one frame go out together in file order. This
    // relies on frames never decreasing: a later-numbered event holds back those behind it.
    while (nextEvent_ < replay_.size() && replay_[nextEvent_].frame <= frame_) {
        const ReplayEvent& e = replay_[nextEvent_++];
        Inject(e.type == ReplayEvent::Type::down   ? InputEventType::PointerDown
               : e.type == ReplayEvent::Type::drag ? InputEventType::PointerDrag
                                                   : InputEventType::PointerUp,
               e.position);
    }
    return nextEvent_ < replay_.size() ? Status::running : Status::released;
}

void LevelBot::Inject(InputEventType type, Vector2 logical) {
    (external_ ? *external_ : input_).InjectPointer(type, logical);
}

// The finger is lifted here too, so a failed drag does not leave the pointer pressed.
LevelBot::Status LevelBot::Stuck(const std::string& why) {
    problem_ = why;
    Inject(InputEventType::PointerUp, finger_);
    return Status::stuck;
}

LevelBot::Status LevelBot::StepFollow(Vector2 hand) {
    if (holdFrames_ > 0) {
        --holdFrames_;  // the finger stays pressed where it is
        return Status::running;
    }
    // A loop, since one frame may bring the hand within tolerance of several points in a row.
    while (next_ < points_.size() && Vector2::Distance(hand, points_[next_]) <= tolerance) {
        const float wait = next_ < waits_.size() ? waits_[next_] : 0.0f;
        ++next_;
        best_ = next_ < points_.size() ? Vector2::Distance(hand, points_[next_]) : 0.0f;
        sinceBest_ = 0;
        // A wait on the last point is ignored, as the finger lets go there. This Step is itself
        // the first held frame, hence the minus one: 0.5 s at 60 frames a second gives 30, so 29
        // more follow.
        if (wait > 0.0f && next_ < points_.size()) {
            holdFrames_ = static_cast<long long>(wait / frameSeconds + 0.5) - 1;
            return Status::running;
        }
    }
    if (next_ >= points_.size()) {
        Inject(InputEventType::PointerUp, finger_);
        return Status::released;
    }
    const float distance = Vector2::Distance(hand, points_[next_]);
    // best_ moves only after a gain of more than 0.005, so slow creeping still adds up to progress
    // while jitter does not.
    if (distance < best_ - 0.005f) {
        best_ = distance;
        sinceBest_ = 0;
    } else if (++sinceBest_ > patience) {
        return Stuck("the hand stopped at " + PointText(hand) + " on its way to point " +
                     std::to_string(next_) + " " + PointText(points_[next_]));
    }
    // The hand may trail the finger, so the finger is shifted by the hand's remaining offset
    // instead of being sent to the point itself.
    const Vector2 step = ToLogical(points_[next_]) - ToLogical(hand);
    finger_ = Towards(finger_, finger_ + step, speed);
    Inject(InputEventType::PointerDrag, finger_);
    return Status::running;
}

LevelBot::Status LevelBot::StepStraight() {
    // The release comes one Step after arrival: 100 units at speed 30 take four drags, then the up
    // event.
    if (finger_ == lineEnd_) {
        Inject(InputEventType::PointerUp, finger_);
        return Status::released;
    }
    finger_ = Towards(finger_, lineEnd_, speed);
    Inject(InputEventType::PointerDrag, finger_);
    return Status::running;
}

LevelBot::Status LevelBot::Step() {
    if (status_ == Status::running && replaying_) {
        status_ = StepReplay();
    } else if (status_ == Status::running) {
        DrawRope::MouseInput* hand = CurrentHand();
        if (!hand) {
            status_ = Stuck("no level is playing");
        } else if (points_.empty()) {
            status_ = Stuck("nowhere to drag to");
        } else if (!pressed_) {
            pressed_ = true;
            finger_ = ToLogical(hand->Position());
            lineEnd_ = ToLogical(points_.back());
            best_ = Vector2::Distance(hand->Position(), points_.front());
            Inject(InputEventType::PointerDown, finger_);
        } else {
            status_ = straight_ ? StepStraight() : StepFollow(hand->Position());
        }
    }
    Platform::EventSystem& pointer = Platform::EventSystem::Instance();
    Platform::InputEvent e;
    while (input_.Poll(e)) {
        ReplayEvent r;
        // Stamped before frame_ advances, so the first Step records frame 0, the numbering
        // StepReplay compares against.
        r.frame = frame_;
        r.position = e.position;
        switch (e.type) {
            case InputEventType::PointerDown:
                pointer.PointerDown(e.position);
                r.type = ReplayEvent::Type::down;
                break;
            case InputEventType::PointerDrag:
                pointer.PointerMove(e.position);
                r.type = ReplayEvent::Type::drag;
                break;
            case InputEventType::PointerUp:
                pointer.PointerUp(e.position);
                r.type = ReplayEvent::Type::up;
                break;
            default:
                continue;
        }
        recorded_.push_back(r);
    }
    ++frame_;
    return status_;
}

}  // namespace Assets::Larkspan::Script
