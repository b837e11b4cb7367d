/*
 * Turns the component's settings into one running tween on its object and steers it. Start and
 * Play lead to Create, which records the start value, lets the animation type choose the tween and
 * then applies delay, ease and loops. The start value is recorded once and outlives Kill, so
 * Restart and relative end values count from where the first tween was created. Pause, Kill and
 * OnDestroy act on the tween through a handle that does nothing once the tween is gone.
 */
#include "platform/tween/TweenAnimation.h"

#include "platform/core/ComponentRegistry.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/gui/Graphic.h"
#include "platform/render/SpriteRenderer.h"

namespace Platform {

LONGARM_COMPONENT(TweenAnimation)

namespace {

// The colour a Fade or Color animation drives: the object's sprite, else its UI graphic.
Color* ColourOf(GameObject& o, Object*& owner) {
    // The sprite wins when the object has both. The pointer leads into the component itself, so
    // owner goes back with it to bound the life of a tween that writes through it.
    if (auto* s = o.GetComponent<SpriteRenderer>()) {
        owner = s;
        return &s->color;
    }
    if (auto* g = o.GetComponent<Graphic>()) {
        owner = g;
        return &g->color;
    }
    owner = nullptr;
    return nullptr;
}

}  // namespace

void TweenAnimation::Start() {
    // Play may have been called before Start; its tween is kept instead of starting a second one.
    if (autoPlay && !tween_.IsActive()) Create();
}

void TweenAnimation::OnDestroy() {
    // Transform tweens target the object, so one would run on if only this component were
    // destroyed.
    tween_.Kill();
}

void TweenAnimation::Play() {
    // A paused tween is still active, so it resumes with the settings it was created with; a
    // completed or killed one is replaced.
    if (tween_.IsActive())
        tween_.Play();
    else
        Create();
}

void TweenAnimation::Pause() {
    tween_.Pause();
}

void TweenAnimation::Kill() {
    tween_.Kill();
}

void TweenAnimation::Restart() {
    // The order matters: the old tween must stop writing first, and the object must be back in
    // place before the new one reads its start value.
    tween_.Kill();
    if (captured_) ApplyStart();
    Create();
}

void TweenAnimation::CaptureStart() {
    Transform& t = transform();
    Object* owner = nullptr;
    switch (animationType) {
        case Kind::Move:
            startVector_ = t.position();
            break;
        case Kind::LocalMove:
            startVector_ = t.localPosition();
            break;
        case Kind::Scale:
            startVector_ = t.localScale();
            break;
        case Kind::Rotate:
            startFloat_ = t.localRotation();
            break;
        case Kind::Fade:
        case Kind::Color:
            if (Color* c = ColourOf(gameObject(), owner)) startColor_ = *c;
            break;
    }
    captured_ = true;
}

void TweenAnimation::ApplyStart() {
    Transform& t = transform();
    Object* owner = nullptr;
    switch (animationType) {
        case Kind::Move:
            t.SetPosition(startVector_);
            break;
        case Kind::LocalMove:
            t.SetLocalPosition(startVector_);
            break;
        case Kind::Scale:
            t.SetLocalScale(startVector_);
            break;
        case Kind::Rotate:
            t.SetLocalRotation(startFloat_);
            break;
        case Kind::Fade:
        case Kind::Color:
            if (Color* c = ColourOf(gameObject(), owner)) *c = startColor_;
            break;
    }
}

void TweenAnimation::Create() {
    // Callers make sure that no tween is active here: tween_ is a weak handle, and overwriting it
    // would leave the old tween running out of reach of Pause and Kill.
    if (!captured_) CaptureStart();
    Transform& t = transform();
    Vector3 to = isRelative ? startVector_ + endValue : endValue;
    Object* owner = nullptr;
    switch (animationType) {
        case Kind::Move:
            tween_ = Tween::Move(t, to, duration);
            break;
        case Kind::LocalMove:
            tween_ = Tween::MoveLocal(t, to, duration);
            break;
        case Kind::Scale:
            tween_ = Tween::Scale(t, to, duration);
            break;
        case Kind::Rotate:
            // A relative turn keeps whole turns: from 90 with endFloat 360 the target is 450, one
            // full circle, where Fast would find no way to go.
            tween_ = Tween::Rotate(t, isRelative ? startFloat_ + endFloat : endFloat, duration,
                                   isRelative ? RotateMode::FastBeyond360 : RotateMode::Fast);
            break;
        case Kind::Fade: {
            Color* c = ColourOf(gameObject(), owner);
            if (!c) break;
            float alpha = isRelative ? startColor_.a + endFloat : endFloat;
            // The raw pointer c stays valid because owner is the target: the tween is dropped when
            // that component is destroyed.
            tween_ = Tween::To([c] { return c->a; }, [c](float v) { c->a = v; }, alpha, duration, owner);
            break;
        }
        case Kind::Color: {
            Color* c = ColourOf(gameObject(), owner);
            if (!c) break;
            tween_ = Tween::To([c] { return *c; }, [c](Color v) { *c = v; }, endColor, duration, owner);
            break;
        }
    }
    if (!tween_.IsActive()) {
        Log::Warn("TweenAnimation on '" + gameObject().name() +
                  "': nothing to animate (no sprite or graphic)");
        return;
    }
    tween_.SetDelay(delay).SetEase(ease).SetLoops(loops, loopType).SetUnscaledTime(unscaledTime);
}

}  // namespace Platform
