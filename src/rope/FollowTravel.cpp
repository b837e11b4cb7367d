/*
 * Holds the stateless steps of a body's travel along a path. RangeAndTime measures the legs,
 * Playable vets the result, Leg animates one leg and reports its end through a callback, and
 * Finish switches objects afterwards. The caller keeps the lists and chains the legs.
 */
#include "rope/FollowTravel.h"

#include <string>

#include "platform/tween/Tween.h"

namespace DrawRope {

using Platform::Vector2;

void FollowTravel::RangeAndTime(const Platform::GameObject& body,
                                const std::vector<Platform::Ref<Platform::Transform>>& pos, float timeToMove,
                                std::vector<float>& range, float& t0) {
    range.clear();
    Vector2 from = body.transform().position().XY();
    for (const auto& p : pos) {
        const Vector2 to = p ? p->position().XY() : from;
        range.push_back(Vector2::Distance(from, to));
        from = to;
    }
    float sum = 0.0f;
    // Adds up the other legs as multiples of the first. Legs of 3 and 6 with timeToMove 3 give a
    // sum of 2 and t0 = 3 / (1 + 2) = 1; the second leg then takes 6 / 3 * 1 = 2 seconds.
    for (size_t i = 1; i < range.size(); ++i) sum += range[0] > 0.0f ? range[i] / range[0] : 0.0f;
    t0 = timeToMove / (1.0f + sum);
}

// The result is read from `why`, so the caller must pass it in empty. The order of the tests
// matters: range[0] is read only once pos is known to be non-empty and range to match it in size.
bool FollowTravel::Playable(const Platform::GameObject* body,
                            const std::vector<Platform::Ref<Platform::Transform>>& pos,
                            const std::vector<Platform::Ref<Platform::GameObject>>& arm,
                            const std::vector<float>& range, std::string& why) {
    if (!body)
        why = "has no body";
    else if (pos.empty())
        why = "has no path (pos)";
    else if (arm.size() != pos.size())
        why = "has " + std::to_string(arm.size()) + " arm pieces for " + std::to_string(pos.size()) +
              " path points";
    else if (range.size() != pos.size() || !(range[0] > 0.0f))
        why = "has a first leg of length 0";
    else
        for (const auto& p : pos)
            if (!p) why = "has a missing path point";
    return why.empty();
}

void FollowTravel::Leg(Platform::GameObject& body, Platform::GameObject* piece, Vector2 newPos, float t,
                       std::function<void()> next) {
    if (piece) {
        Platform::Tween::ScaleX(piece->transform(), 0.0f, t).SetEase(Platform::Ease::Linear);
        Platform::Tween::Move(piece->transform(), {newPos.x, newPos.y, 0.0f}, t)
            .SetEase(Platform::Ease::Linear);
    }
    Platform::Tween::Move(body.transform(), {newPos.x, newPos.y, 0.0f}, t)
        .SetEase(Platform::Ease::Linear)
        .OnComplete(std::move(next));
}

// An object in both lists ends up switched off, since `off` is handled last.
void FollowTravel::Finish(const std::vector<Platform::Ref<Platform::GameObject>>& on,
                          const std::vector<Platform::Ref<Platform::GameObject>>& off) {
    for (const auto& o : on)
        if (Platform::GameObject* g = o.Get()) g->SetActive(true);
    for (const auto& o : off)
        if (Platform::GameObject* g = o.Get()) g->SetActive(false);
}

}  // namespace DrawRope
