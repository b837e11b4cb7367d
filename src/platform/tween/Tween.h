#pragma once
// A running tween and the factories that start them; the tween runner steps every tween once per frame.

#include <functional>
#include <memory>

#include "platform/core/Vector.h"
#include "platform/tween/Ease.h"

namespace Platform {

class Object;
class Transform;
class SpriteRenderer;
class Camera;
class Graphic;
class Image;
class CanvasGroup;
class RectTransform;

enum class LoopType {
    Restart = 0,  // every cycle runs from the start value to the end value
    Yoyo = 1,     // odd cycles run back from the end value to the start value
};

enum class RotateMode {
    Fast = 0,           // the shortest way round (at most 180 degrees)
    FastBeyond360 = 1,  // exactly from the start angle to the end angle, whole turns included
};

namespace TweenDetail {
struct Core;
}

// A handle to one tween. Copies refer to the same tween; a handle outlives its tween and then does nothing.
// Rules: a tween captures its start value when it begins (after its delay) and is stepped in the frame
// hooks of every frame from the one it was created in (tweens created by a tween callback from the next).
// Each frame: OnPlay (once, when it begins), the value is written, OnUpdate, then OnComplete after the
// last cycle. A tween whose target is destroyed is dropped silently, without OnComplete.
class Tween {
  public:
    // The easing of tweens that set none; the default is OutQuad.
    static inline Ease defaultEase = Ease::OutQuad;

    Tween() = default;

    // Moves the world position / the local position (durations in seconds, at least 0).
    static Tween Move(Transform& transform, Vector3 to, float duration);
    static Tween MoveLocal(Transform& transform, Vector3 to, float duration);
    // Moves one world coordinate and leaves the others as they are at each step.
    static Tween MoveX(Transform& transform, float to, float duration);
    static Tween MoveY(Transform& transform, float to, float duration);
    // Turns the local rotation about z to `degrees`.
    static Tween Rotate(Transform& transform, float degrees, float duration,
                        RotateMode mode = RotateMode::Fast);
    // Scales the local scale to `to` (Vector3), to (to, to, to) (float), or only its x.
    static Tween Scale(Transform& transform, Vector3 to, float duration);
    static Tween Scale(Transform& transform, float to, float duration);
    static Tween ScaleX(Transform& transform, float to, float duration);
    // Fades the sprite's colour alpha / changes its whole colour.
    static Tween Fade(SpriteRenderer& sprite, float alpha, float duration);
    static Tween ColorTo(SpriteRenderer& sprite, Color to, float duration);
    // User interface: a graphic's colour alpha, an image's fill amount, a group's alpha, an anchored
    // position.
    static Tween Fade(Graphic& graphic, float alpha, float duration);
    static Tween Fill(Image& image, float amount, float duration);
    static Tween Fade(CanvasGroup& group, float alpha, float duration);
    static Tween AnchorPos(RectTransform& rect, Vector2 to, float duration);
    // The camera's orthographic size (half the view height, world units).
    static Tween OrthoSize(Camera& camera, float size, float duration);
    // Any value through a getter and a setter. `target`, when given, ties the tween's life to that object.
    static Tween To(std::function<float()> get, std::function<void(float)> set, float to, float duration,
                    Object* target = nullptr);
    static Tween To(std::function<Vector2()> get, std::function<void(Vector2)> set, Vector2 to,
                    float duration, Object* target = nullptr);
    static Tween To(std::function<Vector3()> get, std::function<void(Vector3)> set, Vector3 to,
                    float duration, Object* target = nullptr);
    static Tween To(std::function<Color()> get, std::function<void(Color)> set, Color to, float duration,
                    Object* target = nullptr);

    // Settings; call them right after creating the tween (before it begins).
    Tween& SetDelay(float seconds);
    Tween& SetEase(Ease ease);
    // Total cycles: 1 plays once, -1 (or any value below 0) loops without end.
    Tween& SetLoops(int loops, LoopType type = LoopType::Restart);
    // Counts real time: timeScale does not slow it and timeScale 0 does not freeze it.
    Tween& SetUnscaledTime(bool unscaled = true);
    // Ties the tween's life (and Kill(target)) to an object.
    Tween& SetTarget(Object* target);
    // Starts from this value instead of the target's value when the tween begins (the same type as the
    // tween).
    Tween& From(float value);
    Tween& From(Vector2 value);
    Tween& From(Vector3 value);
    Tween& From(Color value);
    Tween& OnPlay(std::function<void()> callback);
    Tween& OnUpdate(std::function<void()> callback);
    Tween& OnComplete(std::function<void()> callback);

    // False once the tween completed or was killed (and for an empty handle).
    bool IsActive() const;
    bool IsPlaying() const;
    void Pause();
    void Play();
    // Stops the tween. With complete, it first jumps to its final value and calls OnComplete.
    void Kill(bool complete = false);
    // Seconds run so far in the current cycle (after the delay).
    float Elapsed() const;

    // Kills every tween whose target is `target` (a transform's tweens target its object); returns the count.
    static int Kill(const Object& target, bool complete = false);
    static int Kill(const Transform& transform, bool complete = false);
    // Kills every tween (tests, scene resets).
    static int KillAll(bool complete = false);
    // Tweens that are running or waiting for their delay.
    static int ActiveCount();

    explicit operator bool() const { return IsActive(); }

  private:
    explicit Tween(std::shared_ptr<TweenDetail::Core> core) : core_(core) {}
    friend struct TweenDetail::Core;
    std::shared_ptr<TweenDetail::Core> Lock() const { return core_.lock(); }

    std::weak_ptr<TweenDetail::Core> core_;
};

}  // namespace Platform
