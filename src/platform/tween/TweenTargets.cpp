// Tweens of user-interface and camera values, built on the generic getter/setter tween.
#include "platform/gui/CanvasGroup.h"
#include "platform/gui/Graphic.h"
#include "platform/gui/Image.h"
#include "platform/gui/RectTransform.h"
#include "platform/render/Camera.h"
#include "platform/tween/Tween.h"

namespace Platform {

Tween Tween::Fade(Graphic& g, float alpha, float duration) {
    return To([&g] { return g.color.a; }, [&g](float v) { g.color.a = v; }, alpha, duration, &g);
}

Tween Tween::Fill(Image& image, float amount, float duration) {
    return To([&image] { return image.fillAmount; }, [&image](float v) { image.fillAmount = v; }, amount,
              duration, &image);
}

Tween Tween::Fade(CanvasGroup& group, float alpha, float duration) {
    return To([&group] { return group.alpha; }, [&group](float v) { group.alpha = v; }, alpha, duration,
              &group);
}

Tween Tween::AnchorPos(RectTransform& rect, Vector2 to, float duration) {
    return To([&rect] { return rect.anchoredPosition(); },
              [&rect](Vector2 v) { rect.SetAnchoredPosition(v); }, to, duration, &rect);
}

Tween Tween::OrthoSize(Camera& camera, float size, float duration) {
    return To([&camera] { return camera.orthographicSize; },
              [&camera](float v) { camera.orthographicSize = v; }, size, duration, &camera);
}

}  // namespace Platform
