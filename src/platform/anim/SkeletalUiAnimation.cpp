/*
 * Turns a posed skeleton into UI quads. Update advances the animation and LateUpdate refreshes it;
 * PopulateMesh then reads the pose, maps skeleton points into the rectangle and through the
 * transform, and adds either one setup sprite or a quad per visible slot.
 */
#include "platform/anim/SkeletalUiAnimation.h"

#include <algorithm>
#include <cmath>

#include "platform/core/ComponentRegistry.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/gui/RectTransform.h"

namespace Platform {

LONGARM_COMPONENT(SkeletalUiAnimation)

void SkeletalUiAnimation::Awake() {
    Graphic::Awake();
    EnsureLoaded();
}

void SkeletalUiAnimation::Update() {
    Advance(Time::deltaTime, Time::unscaledDeltaTime);
}

void SkeletalUiAnimation::LateUpdate() {
    Refresh();
}

void SkeletalUiAnimation::PopulateMesh(UIMesh& mesh, float alpha) {
    Anim::Skeleton* sk = skeleton();
    if (!sk) return;
    const Anim::SkeletonData& d = sk->data();
    const UIRect r = rectTransform().rect();
    // Written as a negated test so that a NaN size returns here too, as an empty rectangle does.
    if (!(r.width > 0.0f && r.height > 0.0f)) return;
    // A 200 x 100 rectangle over 100 x 100 bounds gives kx 2 and ky 1; preserveAspect makes both
    // 1.
    float kx = r.width / d.boundsWidth, ky = r.height / d.boundsHeight;
    if (preserveAspect) kx = ky = std::min(kx, ky);
    const Vector2 centre = r.center();
    const Vector2 boundsCentre{d.boundsX + d.boundsWidth * 0.5f, d.boundsY + d.boundsHeight * 0.5f};
    const Transform& t = transform();
    const Vector3 scale = t.lossyScale();
    // Used for sprite sizes only, hence the absolute values: a mirrored object has a negative
    // scale, and the mirroring itself reaches the corners through TransformPoint.
    const float sx = std::abs(scale.x) * kx, sy = std::abs(scale.y) * ky;
    const Color base = DrawColor(alpha);
    static constexpr Vector2 kUvs[4] = {{0.0f, 0.0f}, {0.0f, 1.0f}, {1.0f, 1.0f}, {1.0f, 0.0f}};
    auto place = [&](Vector2 p) {
        return t.TransformPoint(
            {centre.x + (p.x - boundsCentre.x) * kx, centre.y + (p.y - boundsCentre.y) * ky});
    };
    if (!d.setupSprite.empty() && sk->InSetupPose()) {
        const float x0 = d.boundsX, y0 = d.boundsY, x1 = d.boundsX + d.boundsWidth,
                    y1 = d.boundsY + d.boundsHeight;
        const Vector2 c[4] = {place({x0, y0}), place({x0, y1}), place({x1, y1}), place({x1, y0})};
        mesh.AddSpriteQuad(c, kUvs, base, d.setupSprite, {d.boundsWidth * sx, d.boundsHeight * sy});
        return;
    }
    for (int slot : sk->drawOrder()) {
        Vector2 c[4];
        if (!sk->AttachmentCorners(slot, c)) continue;
        const Anim::Skeleton::Slot& s = sk->slots()[slot];
        const Anim::SkeletonData::Attachment& a = *s.attachment;
        Color col{s.color.r * a.color.r * base.r, s.color.g * a.color.g * base.g,
                  s.color.b * a.color.b * base.b, s.color.a * a.color.a * base.a};
        if (!(col.a > 0.0f)) continue;
        for (Vector2& p : c) p = place(p);
        // The size comes from the bone's setup scale, not its current one, so it stays the same
        // while an animation scales the bone.
        const Vector2 setup = d.setupScale[d.slots[slot].bone];
        mesh.AddSpriteQuad(c, kUvs, col, a.sprite, {a.width * setup.x * sx, a.height * setup.y * sy});
    }
}

}  // namespace Platform
