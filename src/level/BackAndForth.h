#pragma once
// A level object that moves between its rest position and a far position for ever, whatever the round
// state, and switches its box collider (its danger) with the cycle; Aligator, Piranha and Doors differ in
// when they switch it.

#include "platform/core/Component.h"
#include "platform/core/Fields.h"
#include "platform/core/Vector.h"
#include "platform/physics/BoxCollider2D.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/tween/Ease.h"
#include "platform/tween/Tween.h"

namespace Assets::Larkspan::Script {

class BackAndForth : public Platform::Component {
  public:
    float delayFirstTime = 0.0f;                         // seconds before the first move
    float delayEachLoop = 0.0f;                          // seconds before every later move
    float timeToMove = 0.0f;                             // seconds one move takes
    Platform::Vector2 originPos{};                       // rest position (local)
    Platform::Vector2 nextPos{};                         // far position (local)
    Platform::Ease ease = Platform::Tween::defaultEase;  // Aligator and Piranha only
    bool onOffColl = false;  // Aligator and Piranha only: the collider follows the cycle
    // The sprite is dimmed while the collider is off, so a danger that is off looks off.
    bool dimWhenSafe = false;

    void Start() override;
    void OnDestroy() override;
    void Fields(Platform::FieldVisitor& f) override;

    // Jumps to pos1, waits `delay` seconds, moves to pos2 over timeToMove; then the same back.
    void Move(Platform::Vector2 pos1, Platform::Vector2 pos2, float delay);
    // Within 1e-10 (squared) of originPos.
    bool AtOrigin() const;
    Platform::BoxCollider2D* Collider() const { return collider_; }

  protected:
    // At start, before the first move: false when the object lacks what it needs (it then stays still).
    virtual bool Prepare() = 0;
    virtual void MoveBegins() {}
    virtual void MoveEnds() {}
    // Whether this script authors the ease and onOffColl fields.
    virtual bool HasEase() const { return true; }
    // Needs a box collider whatever onOffColl says.
    bool NeedCollider();
    void SetDanger(bool on);

  private:
    Platform::BoxCollider2D* collider_ = nullptr;
    Platform::SpriteRenderer* sprite_ = nullptr;
    Platform::Color spriteColor_{};
    Platform::Tween move_;
};

}  // namespace Assets::Larkspan::Script
