/*
 * Registers each enabled component in one shared list and moves its player on every frame. Update
 * advances the animation by the frame's scaled and unscaled time, and LateUpdate refreshes it
 * afterwards.
 */
#include "platform/anim/SkeletalAnimation.h"

#include "platform/core/ComponentRegistry.h"
#include "platform/core/Time.h"

namespace Platform {

LONGARM_COMPONENT(SkeletalAnimation)

namespace {
RenderList<SkeletalAnimation>& List() {
    static RenderList<SkeletalAnimation> list;
    return list;
}
}  // namespace

SkeletalAnimation::~SkeletalAnimation() {
    // The list holds plain pointers, so a destroyed component must not stay in it.
    List().Remove(this);
}

void SkeletalAnimation::Awake() {
    EnsureLoaded();
}

void SkeletalAnimation::OnEnable() {
    List().Add(this);
}

void SkeletalAnimation::OnDisable() {
    List().Remove(this);
}

void SkeletalAnimation::Update() {
    Advance(Time::deltaTime, Time::unscaledDeltaTime);
}

void SkeletalAnimation::LateUpdate() {
    Refresh();
}

const RenderList<SkeletalAnimation>& SkeletalAnimation::Live() {
    return List();
}

}  // namespace Platform
