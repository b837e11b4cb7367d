/*
 * Builds a rope path from the level's hint markers and moves the body along it. Config does the
 * building: it clears the old path, reads the markers, lays one arm piece per leg and works out
 * the timing. Start measures nothing itself and plays arm, range, pos and t0 as they stand, so
 * these must agree with each other. From there each leg's callback starts the next until Finish.
 */
#include "rope/MainFollowRopeNew.h"

#include <cmath>

#include "level/MapController.h"
#include "platform/core/ComponentRegistry.h"
#include "platform/core/Log.h"
#include "platform/core/Scene.h"
#include "platform/tween/Tween.h"
#include "rope/FollowTravel.h"

namespace DrawRope {

using Platform::Vector2;

LONGARM_COMPONENT(MainFollowRopeNew)

void MainFollowRopeNew::Fields(Platform::FieldVisitor& f) {
    f("prefArm", prefArm);
    f("hand", hand);
    f("body", body);
    f("objActive", objActive);
    f("objDeactive", objDeactive);
    f("changeScale", changeScale);
    f("newScale", newScale);
    f("timeToMove", timeToMove);
    f("arm", arm);
    f("range", range);
    f("pos", pos);
    f("t0", t0);
}

void MainFollowRopeNew::Start() {
    std::string why;
    if (!FollowTravel::Playable(body.Get(), pos, arm, range, why)) {
        Platform::Log::Warn("MainFollowRopeNew: \"" + gameObject().name() + "\" " + why + "; it stays still");
        return;
    }
    Moving(0, t0, pos[0]->position().XY());
}

bool MainFollowRopeNew::Config(std::string& why) {
    Clear();
    if (!SetPos(why)) return false;
    // The body already stands on marker 0, so this distance becomes range[0], by which the later
    // leg times are divided; it must not be 0.
    if (pos.size() < 2 || Vector2::Distance(pos[0]->position().XY(), pos[1]->position().XY()) <= 0.0f) {
        why = "the path's first leg has length 0";
        pos.clear();
        return false;
    }
    if (!prefArm) {
        why = "there is no arm piece template (prefArm)";
        return false;
    }
    // SetArm comes first because it removes the starting marker from pos; measured before that,
    // the range would begin with a leg of length 0.
    SetArm();
    SetRangeAndTime();
    return true;
}

// Destroys the pieces of an earlier Config, so that building again does not pile up a second set.
void MainFollowRopeNew::Clear() {
    for (auto& piece : arm)
        if (Platform::GameObject* o = piece.Get()) Platform::GameObject::Destroy(o);
    arm.clear();
    pos.clear();
    range.clear();
}

bool MainFollowRopeNew::SetPos(std::string& why) {
    Assets::Larkspan::Script::MapController* map = nullptr;
    if (Platform::Scene* scene = gameObject().scene())
        for (Platform::GameObject* root : scene->rootObjects())
            if (!map) map = root->GetComponentInChildren<Assets::Larkspan::Script::MapController>(true);
    Platform::GameObject* hint = map ? map->objHint.Get() : nullptr;
    if (!hint) {
        why = "the level has no hint path (MapController.objHint)";
        return false;
    }
    Platform::Transform& h = hint->transform();
    // Child 0 of the hint is left out; the markers start at child 1.
    for (int i = 1; i < h.childCount(); ++i) pos.emplace_back(h.GetChild(i));
    if (!body) {
        why = "there is no body";
        return false;
    }
    if (!pos.empty()) body->transform().SetPosition(pos[0]->position());
    if (pos.empty()) why = "the hint has no markers";
    return !pos.empty();
}

void MainFollowRopeNew::SetArm() {
    Platform::SpriteRenderer* pref = prefArm.Get();
    for (size_t i = 0; pref && i + 1 < pos.size(); ++i) {
        const Vector2 a = pos[i]->position().XY(), b = pos[i + 1]->position().XY();
        const Vector2 v = b - a;
        Platform::GameObject* piece = Platform::GameObject::Instantiate(pref->gameObject(), &transform());
        piece->SetName("Arm " + std::to_string(i));
        piece->transform().SetPosition({a.x, a.y, pref->transform().position().z});
        piece->transform().SetRotation(0.0f);
        // SetArm ends by switching the template off, so on a later run the copies are switched on
        // explicitly.
        piece->SetActive(true);
        const float length = v.Magnitude();
        // acos yields 0 to 180 degrees and the sign of v.y picks the side: v = (0, -2) gives 90,
        // then -90. The clamp keeps a rounding error from leaving acos's domain, and a zero length
        // skips the division.
        const float angle =
            length > 0.0f ? std::acos(std::fmax(-1.0f, std::fmin(1.0f, v.x / length))) * 57.29578f : 0.0f;
        piece->transform().SetRotation(v.y >= 0.0f ? angle : -angle);
        if (auto* sprite = piece->GetComponent<Platform::SpriteRenderer>())
            sprite->size = {length, sprite->size.y};
        arm.emplace_back(piece);
    }
    if (pref) pref->gameObject().SetActive(false);
    // Drops the marker the body starts on, so that arm[i] is the piece leading to pos[i]. Four
    // markers give 3 pieces and 3 remaining points, the equal sizes Playable asks for.
    if (!pos.empty()) pos.erase(pos.begin());
    if (Platform::SpriteRenderer* h = hand.Get(); h && !pos.empty()) {
        // The hand sits on the last marker, turned like the last piece and sorted one step above
        // the template's order.
        h->transform().SetPosition(pos.back()->position());
        if (!arm.empty() && arm.back()) h->transform().SetRotation(arm.back()->transform().rotation());
        if (pref) h->sortingOrder = pref->sortingOrder + 1;
    }
}

void MainFollowRopeNew::SetRangeAndTime() {
    if (body) FollowTravel::RangeAndTime(*body, pos, timeToMove, range, t0);
}

void MainFollowRopeNew::Moving(size_t count, float t, Vector2 newPos) {
    Platform::GameObject* b = body.Get();
    if (!b || count >= arm.size()) return;
    if (changeScale)
        Platform::Tween::Scale(b->transform(), newScale, timeToMove).SetEase(Platform::Ease::Linear);
    Platform::Ref<MainFollowRopeNew> self(this);
    FollowTravel::Leg(*b, arm[count].Get(), newPos, t, [self, count] {
        MainFollowRopeNew* me = self.Get();
        if (!me) return;
        const size_t next = count + 1;
        if (next >= me->pos.size()) {
            me->Finish();
            return;
        }
        // Same speed on each leg: with range {2, 5} and t0 = 0.4, the second leg takes 5 / 2 * 0.4
        // = 1 second.
        const float tn = me->range[next] / me->range[0] * me->t0;
        if (me->pos[next]) me->Moving(next, tn, me->pos[next]->position().XY());
    });
}

void MainFollowRopeNew::Finish() {
    FollowTravel::Finish(objActive, objDeactive);
}

}  // namespace DrawRope
