#pragma once
// A tween authored on a scene object: what it animates, to where, how long, after what delay, how often.

#include "platform/core/Component.h"
#include "platform/core/Fields.h"
#include "platform/core/Vector.h"
#include "platform/tween/Tween.h"

namespace Platform {

class TweenAnimation : public Component {
  public:
    enum class Kind {
        Move = 0,       // world position to endValue
        LocalMove = 1,  // local position to endValue
        Rotate = 2,     // local rotation about z to endFloat degrees (the short way round)
        Scale = 3,      // local scale to endValue
        Fade = 4,       // alpha of the object's sprite or UI graphic to endFloat
        Color = 5,      // colour of the object's sprite or UI graphic to endColor
    };

    Kind animationType = Kind::Move;
    Vector3 endValue{};     // Move, LocalMove, Scale
    float endFloat = 0.0f;  // Rotate (degrees), Fade (alpha 0..1)
    ::Platform::Color endColor{};
    bool isRelative = false;  // the end values are added to the start values
    float duration = 1.0f;    // seconds, at least 0
    float delay = 0.0f;       // seconds before it starts, at least 0
    Ease ease = Ease::OutQuad;
    int loops = 1;  // -1: without end
    LoopType loopType = LoopType::Restart;
    bool autoPlay = true;  // starts when the object starts; otherwise waits for Play()
    bool unscaledTime = false;

    // Starts the tween (from the values the object has now) or resumes it after Pause.
    void Play();
    void Pause();
    // Puts the object back where the tween first started and runs it again with the current settings
    // (a changed duration or delay counts).
    void Restart();
    // Stops it where it is; Play starts a fresh one from there.
    void Kill();
    const Tween& tween() const { return tween_; }

    void Start() override;
    void OnDestroy() override;
    void Fields(FieldVisitor& f) override {
        f("animationType", animationType);
        f("endValue", endValue);
        f("endFloat", endFloat);
        f("endColor", endColor);
        f("isRelative", isRelative);
        f("duration", duration);
        f("delay", delay);
        f("ease", ease);
        f("loops", loops);
        f("loopType", loopType);
        f("autoPlay", autoPlay);
        f("unscaledTime", unscaledTime);
    }

  private:
    void Create();
    void CaptureStart();
    void ApplyStart();

    Tween tween_;
    bool captured_ = false;
    Vector3 startVector_{};
    float startFloat_ = 0.0f;
    ::Platform::Color startColor_{};
};

}  // namespace Platform
