/*
 * Moves an object between two points without end: Start calls Prepare and, if that agrees, Move,
 * whose completion calls Move again with the ends swapped. Subclasses hook in through Prepare,
 * MoveBegins and MoveEnds, and switch the collider with SetDanger.
 */
#include "level/BackAndForth.h"

#include "level/LevelObjectKit.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"

namespace Assets::Larkspan::Script {

using Platform::Vector2;

void BackAndForth::Fields(Platform::FieldVisitor& f) {
    f("delayFirstTime", delayFirstTime);
    f("delayEachLoop", delayEachLoop);
    f("timeToMove", timeToMove);
    f("originPos", originPos);
    f("nextPos", nextPos);
    if (HasEase()) {
        f("ease", ease);
        f("onOffColl", onOffColl);
    }
    f("dimWhenSafe", dimWhenSafe);
}

void BackAndForth::Start() {
    collider_ = gameObject().GetComponent<Platform::BoxCollider2D>();
    sprite_ = gameObject().GetComponent<Platform::SpriteRenderer>();
    // Kept before any dimming, so that SetDanger scales the original colour each time and the
    // dimming never adds up.
    if (sprite_) spriteColor_ = sprite_->color;
    if (!Prepare()) return;
    Move(transform().localPosition().XY(), nextPos, delayFirstTime);
}

void BackAndForth::OnDestroy() {
    // The tween's callbacks hold this object's pointer, so they must not outlive it.
    move_.Kill();
}

bool BackAndForth::NeedCollider() {
    if (collider_) return true;
    LevelObjectKit::Inert(*this, "has no BoxCollider2D to switch");
    return false;
}

bool BackAndForth::AtOrigin() const {
    // Compares squares: 1e-10 means within 0.00001 units, which absorbs rounding.
    return (transform().localPosition().XY() - originPos).SqrMagnitude() < 1e-10f;
}

void BackAndForth::SetDanger(bool on) {
    if (!collider_) return;
    collider_->SetEnabled(on);
    if (dimWhenSafe && sprite_)
        sprite_->color = on ? spriteColor_
                            : Platform::Color{spriteColor_.r * 0.55f, spriteColor_.g * 0.6f,
                                              spriteColor_.b * 0.7f, spriteColor_.a * 0.6f};
}

void BackAndForth::Move(Vector2 pos1, Vector2 pos2, float delay) {
    Platform::Transform& t = transform();
    const float z = t.localPosition().z;
    // Starts exactly at pos1, so small errors do not build up; z stays unchanged.
    t.SetLocalPosition({pos1.x, pos1.y, z});
    move_ = Platform::Tween::MoveLocal(t, {pos2.x, pos2.y, z}, timeToMove).SetDelay(delay);
    if (HasEase()) move_.SetEase(ease);
    move_.OnPlay([this] { MoveBegins(); }).OnComplete([this, pos1, pos2] {
        MoveEnds();
        Move(pos2, pos1, delayEachLoop);
    });
}

}  // namespace Assets::Larkspan::Script
