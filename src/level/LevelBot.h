#pragma once
// A finger for headless play: presses the level's hand and drags it at a finger's speed, either steering it
// through a list of world points (the hint path) or along a straight line, then lets go. Its pointer events
// go through the same input queue and routing as the player's, and are kept for a replay file.

#include <string>
#include <vector>

#include "level/InputReplay.h"
#include "platform/core/Input.h"
#include "platform/core/Vector.h"

namespace DrawRope {
class MouseInput;
}

namespace Assets::Larkspan::Script {

class LevelBot {
  public:
    enum class Status { running, released, stuck };

    // The pointer's logical area (the display's logical size).
    explicit LevelBot(float areaWidth = 1080.0f, float areaHeight = 1920.0f);

    float speed = 30.0f;               // logical units the finger moves per frame, at most
    float tolerance = 0.08f;           // world units: a point counts as reached this close to the hand
    int patience = 90;                 // frames without getting closer before the drag counts as stuck
    double frameSeconds = 1.0 / 60.0;  // game seconds a Step stands for (the waits count in frames)

    // Steers the hand through `points` in order and lets go on the last one; called during a drag, the same
    // press goes on towards the new points.
    // `waits` (seconds, one per point, may be shorter) holds the hand at a point before it goes on.
    void Follow(std::vector<Platform::Vector2> points, std::vector<float> waits = {});
    // Moves the finger in a straight line from the hand to `target` and lets go there.
    void Straight(Platform::Vector2 target);
    // Plays recorded events back at their frames (counted from the first Step); released after the last.
    void Replay(std::vector<ReplayEvent> events);

    // Sends the events into `input` instead, whose owner polls and routes them (the game's frame loop); the
    // bot then keeps no record of its own.
    void UseInput(Platform::Input* input) { external_ = input; }

    // Runs before each frame: injects this frame's pointer event and routes the queue to the event system.
    Status Step();
    Status status() const { return status_; }
    // Why the drag got stuck.
    const std::string& problem() const { return problem_; }
    // Every routed event, frames counted from the first Step.
    const std::vector<ReplayEvent>& recorded() const { return recorded_; }
    long long frame() const { return frame_; }
    // The points being followed, and the index of the one the hand is heading for.
    const std::vector<Platform::Vector2>& points() const { return points_; }
    size_t next() const { return next_; }

    // The level's hand, or nullptr when no level is playing.
    static DrawRope::MouseInput* CurrentHand();
    // A world point in the pointer's logical units through the main camera.
    static Platform::Vector2 ToLogical(Platform::Vector2 world);

  private:
    void Inject(Platform::InputEventType type, Platform::Vector2 logical);
    Status StepFollow(Platform::Vector2 hand);
    Status StepStraight();
    Status StepReplay();
    Status Stuck(const std::string& why);

    Platform::Input input_;
    Platform::Input* external_ = nullptr;
    std::vector<Platform::Vector2> points_;
    std::vector<float> waits_;
    long long holdFrames_ = 0;  // frames left to hold the hand at the point just reached
    std::vector<ReplayEvent> replay_;
    size_t nextEvent_ = 0;
    bool replaying_ = false;
    bool straight_ = false;
    bool pressed_ = false;
    size_t next_ = 0;
    Platform::Vector2 finger_{};
    Platform::Vector2 lineEnd_{};
    float best_ = 0.0f;
    int sinceBest_ = 0;
    long long frame_ = 0;
    Status status_ = Status::running;
    std::string problem_;
    std::vector<ReplayEvent> recorded_;
};

}  // namespace Assets::Larkspan::Script
