#include "rope/MouseInput.h"

#include "platform/core/ComponentRegistry.h"
#include "platform/render/SpriteRenderer.h"
#include "rope/Rope.h"
#include "rope/RopeControl.h"

namespace DrawRope {

using Platform::Vector2;

LONGARM_COMPONENT(MouseInput)

void MouseInput::Fields(Platform::FieldVisitor& f) {
    f("ropeControl", ropeControl);
    f("rope", rope);
    f("handColor", handColor);
}

Vector2 MouseInput::Position() const {
    return transform().position().XY();
}

void MouseInput::ToDefault() {
    isDrag = false;
    isLockMove = false;
    isLockInput = false;
    transform().SetPosition({0.0f, 0.0f, 0.0f});
    taget = Position();
    // The previous hand point goes with its reset; the nut keeps exactly one.
    if (Platform::GameObject* old = handPoint.Get()) Platform::GameObject::Destroy(old);
    Platform::GameObject* point = Platform::GameObject::Create("handPoint", gameObject().scene());
    if (Rope* r = rope.Get())
        if (Platform::SpriteRenderer* nut = r->renderNut.Get())
            point->transform().SetParent(&nut->transform(), false);
    point->transform().SetLocalPosition({-0.2f, 0.0f, 0.0f});
    handPoint = point;
}

void MouseInput::Startup(Vector2 startPoint) {
    isDrag = false;
    isLockMove = false;
    isLockInput = false;
    Platform::Vector3 p = transform().position();
    transform().SetPosition({startPoint.x, startPoint.y, p.z});
    taget = Position();
}

Vector2 MouseInput::CircleCast(Vector2 start, Vector2 end, float radius, int layerMask) {
    Vector2 d = end - start;
    Platform::Physics2D::CircleCastAll(start, radius, d, d.Magnitude(), hits_, layerMask);
    for (const Platform::RaycastHit2D& h : hits_)
        if (h.collider && h.fraction > 0.0f) return h.point + h.normal.Normalized() * radius;
    return end;
}

}  // namespace DrawRope
