// Tweens of transforms, sprites, user-interface and camera values, built on the generic getter/setter tween.
#include "platform/core/GameObject.h"
#include "platform/gui/CanvasGroup.h"
#include "platform/gui/Graphic.h"
#include "platform/gui/Image.h"
#include "platform/gui/RectTransform.h"
#include "platform/render/Camera.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/tween/Tween.h"

namespace Platform {

// A transform's tweens target its object: they die with it and Kill(transform) finds them.

Tween Tween::Move(Transform& tr, Vector3 to, float duration) {
    // The getter supplies the start value when the tween begins, so a move made during the delay
    // counts. The setter then writes the world position.
    return To([&tr] { return tr.position(); }, [&tr](Vector3 v) { tr.SetPosition(v); }, to, duration,
              &tr.gameObject());
}

Tween Tween::MoveLocal(Transform& tr, Vector3 to, float duration) {
    return To([&tr] { return tr.localPosition(); }, [&tr](Vector3 v) { tr.SetLocalPosition(v); }, to,
              duration, &tr.gameObject());
}

Tween Tween::MoveX(Transform& tr, float to, float duration) {
    // Reads the whole position anew at each step and replaces x only, so a MoveY on the same
    // transform can run alongside. With the object at (1, 5, 0), a step to x = 2 writes (2, 5, 0),
    // whatever moved y to 5.
    auto set = [&tr](float x) {
        Vector3 p = tr.position();
        p.x = x;
        tr.SetPosition(p);
    };
    return To([&tr] { return tr.position().x; }, set, to, duration, &tr.gameObject());
}

Tween Tween::MoveY(Transform& tr, float to, float duration) {
    auto set = [&tr](float y) {
        Vector3 p = tr.position();
        p.y = y;
        tr.SetPosition(p);
    };
    return To([&tr] { return tr.position().y; }, set, to, duration, &tr.gameObject());
}

Tween Tween::Scale(Transform& tr, Vector3 to, float duration) {
    return To([&tr] { return tr.localScale(); }, [&tr](Vector3 v) { tr.SetLocalScale(v); }, to, duration,
              &tr.gameObject());
}

Tween Tween::Scale(Transform& tr, float to, float duration) {
    // The single factor goes to z as well, and the Vector3 overload does the rest.
    return Scale(tr, Vector3{to, to, to}, duration);
}

Tween Tween::ScaleX(Transform& tr, float to, float duration) {
    // Same pattern as MoveX, on the local scale: y and z keep what others wrote since the last
    // step.
    auto set = [&tr](float x) {
        Vector3 s = tr.localScale();
        s.x = x;
        tr.SetLocalScale(s);
    };
    return To([&tr] { return tr.localScale().x; }, set, to, duration, &tr.gameObject());
}

Tween Tween::Fade(SpriteRenderer& sprite, float alpha, float duration) {
    // The target is the sprite, not its object, so the tween ends with the component that the
    // captured reference needs.
    return To([&sprite] { return sprite.color.a; }, [&sprite](float v) { sprite.color.a = v; }, alpha,
              duration, &sprite);
}

Tween Tween::ColorTo(SpriteRenderer& sprite, Color to, float duration) {
    // Writes all four channels, alpha included. A Fade running on the same sprite writes alpha
    // too, and the one stepped later in the frame wins.
    return To([&sprite] { return sprite.color; }, [&sprite](Color v) { sprite.color = v; }, to, duration,
              &sprite);
}

Tween Tween::Fade(Graphic& g, float alpha, float duration) {
    return To([&g] { return g.color.a; }, [&g](float v) { g.color.a = v; }, alpha, duration, &g);
}

Tween Tween::Fill(Image& image, float amount, float duration) {
    // The amount is passed on as given; no range is enforced here.
    return To([&image] { return image.fillAmount; }, [&image](float v) { image.fillAmount = v; }, amount,
              duration, &image);
}

Tween Tween::Fade(CanvasGroup& group, float alpha, float duration) {
    // Changes the group's own alpha and leaves the colours of the graphics as they are.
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
