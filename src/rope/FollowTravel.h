#pragma once
// What the two body-following scripts share: the legs' timing from the path and the travel itself, the
// body moving leg by leg while the arm piece of each leg shrinks away under it.

#include <functional>
#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/Object.h"
#include "platform/core/Transform.h"

namespace DrawRope {

class FollowTravel {
  public:
    FollowTravel() = delete;

    // range: the distance from the body to pos[0], then from each point to the next; t0: the first leg's
    // share of timeToMove when every leg is crossed at the same speed.
    static void RangeAndTime(const Platform::GameObject& body,
                             const std::vector<Platform::Ref<Platform::Transform>>& pos, float timeToMove,
                             std::vector<float>& range, float& t0);
    // Whether the path can be played: a body, one arm piece per point, every point present, a first leg
    // longer than 0. Otherwise `why` says what is missing.
    static bool Playable(const Platform::GameObject* body,
                         const std::vector<Platform::Ref<Platform::Transform>>& pos,
                         const std::vector<Platform::Ref<Platform::GameObject>>& arm,
                         const std::vector<float>& range, std::string& why);
    // Leg `count`: the piece shrinks (x scale to 0) and moves to newPos over t, the body moves there over t
    // (both linear); `legStarted` runs first (the scale change of the newer script); `next` runs when the
    // body arrives.
    static void Leg(Platform::GameObject& body, Platform::GameObject* piece, Platform::Vector2 newPos,
                    float t, std::function<void()> next);
    // Switches on every present object of `on`, then off every present object of `off`.
    static void Finish(const std::vector<Platform::Ref<Platform::GameObject>>& on,
                       const std::vector<Platform::Ref<Platform::GameObject>>& off);
};

}  // namespace DrawRope
