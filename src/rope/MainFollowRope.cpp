/*
 * Moves a body along hand-placed points, one leg at a time. Start measures the path, and if it is
 * playable begins leg 0; each leg's completion callback starts the next through Moving, and the
 * last one calls Finish.
 */
#include "rope/MainFollowRope.h"

#include <string>

#include "platform/core/ComponentRegistry.h"
#include "platform/core/Log.h"
#include "rope/FollowTravel.h"

namespace DrawRope {

LONGARM_COMPONENT(MainFollowRope)

void MainFollowRope::Start() {
    if (body) FollowTravel::RangeAndTime(*body, pos, timeToMove, range, t0);
    std::string why;
    if (!FollowTravel::Playable(body.Get(), pos, arm, range, why)) {
        Platform::Log::Warn("MainFollowRope: \"" + gameObject().name() + "\" " + why + "; it stays still");
        return;
    }
    Moving(0, t0, pos[0]->position().XY());
}

void MainFollowRope::Moving(size_t count, float t, Platform::Vector2 newPos) {
    Platform::GameObject* b = body.Get();
    if (!b || count >= arm.size()) return;
    // The callback runs when the tween ends, by which time this component may be gone; it
    // therefore holds a Ref and checks it rather than capturing `this`.
    Platform::Ref<MainFollowRope> self(this);
    FollowTravel::Leg(*b, arm[count].Get(), newPos, t, [self, count] {
        MainFollowRope* me = self.Get();
        if (!me) return;
        const size_t next = count + 1;
        if (next >= me->pos.size()) {
            me->Finish();
            return;
        }
        if (me->pos[next])
            me->Moving(next, me->range[next] / me->range[0] * me->t0, me->pos[next]->position().XY());
    });
}

void MainFollowRope::Finish() {
    FollowTravel::Finish(objActive, objDeactive);
}

}  // namespace DrawRope
