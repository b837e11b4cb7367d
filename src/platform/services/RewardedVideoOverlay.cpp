/*
 * Assembles the modal overlay from GameObjects, then keeps it moving until it is removed. Create
 * builds the hierarchy under one persistent root, stores the parts that change later in the
 * component's Refs and hands the two callbacks to the buttons. After that two paths run side by
 * side: the owner pushes the countdown in through SetSecondsLeft, while Update animates the
 * figures from its own clock. Both look each Ref up before writing.
 */
#include "platform/services/RewardedVideoOverlay.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/gui/Button.h"
#include "platform/gui/Canvas.h"
#include "platform/gui/CanvasScaler.h"
#include "platform/gui/Image.h"
#include "platform/gui/RectTransform.h"
#include "platform/gui/Text.h"

namespace Platform {
namespace {

// Equal anchors make `size` the element's own size around that point; anchors {0,0} to {1,1} with
// a zero size stretch it over the parent, as the blocker does.
struct Place {
    Vector2 anchorMin{0.5f, 0.5f};
    Vector2 anchorMax{0.5f, 0.5f};
    Vector2 position{};
    Vector2 size{100.0f, 100.0f};
};

// Creates the object in its parent's scene, so descendants of the persistent root start out beside
// it and not in the active scene.
GameObject* AddUi(const char* name, Transform& parent, const Place& p) {
    GameObject* o = GameObject::Create(name, parent.gameObject().scene());
    o->transform().SetParent(&parent, false);
    auto* rt = o->AddComponent<RectTransform>();
    rt->anchorMin = p.anchorMin;
    rt->anchorMax = p.anchorMax;
    rt->sizeDelta = p.size;
    rt->SetAnchoredPosition(p.position);
    return o;
}

// A null sprite leaves a flat colour box, which must stretch freely, so the aspect is kept only
// with a sprite. `hits` is off by default to let decoration pass presses on to the control behind
// it.
Image* AddImage(const char* name, Transform& parent, const Place& p, const char* sprite, Color color,
                bool hits = false) {
    auto* image = AddUi(name, parent, p)->AddComponent<Image>();
    if (sprite) image->sprite = sprite;
    image->preserveAspect = sprite != nullptr;
    image->color = color;
    image->raycastTarget = hits;
    return image;
}

// Takes no presses: the "X" covers the whole close button and would otherwise catch its clicks.
Text* AddText(const char* name, Transform& parent, const Place& p, const char* text, int size) {
    auto* t = AddUi(name, parent, p)->AddComponent<Text>();
    t->text = text;
    t->fontSize = size;
    t->color = {1.0f, 0.97f, 0.92f, 1.0f};
    t->raycastTarget = false;
    return t;
}

constexpr Color kNight{0.08f, 0.09f, 0.21f, 0.96f};
constexpr Color kWhite{1.0f, 1.0f, 1.0f, 1.0f};

}  // namespace

RewardedVideoOverlay* RewardedVideoOverlay::Create(std::function<void()> onClose,
                                                   std::function<void()> onClick) {
    GameObject* root = GameObject::Create("RewardedVideoOverlay");
    // Comes before the children are built, because AddUi takes the scene from the parent.
    GameObject::DontDestroyOnLoad(root);
    auto* canvas = root->AddComponent<Canvas>();
    canvas->sortingOrder = kSortingOrder;
    auto* scaler = root->AddComponent<CanvasScaler>();
    scaler->referenceResolution = {1080.0f, 1920.0f};
    scaler->matchWidthOrHeight = 0.5f;
    auto* overlay = root->AddComponent<RewardedVideoOverlay>();
    Transform& top = root->transform();

    // The blocker takes every press that no control above takes: nothing underneath is reachable.
    AddImage("Blocker", top, {{0, 0}, {1, 1}, {}, {0, 0}}, nullptr, kNight, true);

    GameObject* stage = AddUi("Video", top, {{0.5f, 0.5f}, {0.5f, 0.5f}, {0, 60}, {900, 900}});
    auto* panel = stage->AddComponent<Image>();
    panel->sprite = "sprites/ui_panel.svg";
    panel->color = kWhite;
    overlay->video = stage->AddComponent<Button>();
    // A press scale of 1 keeps the panel, and the figures parented to it, at full size while
    // pressed.
    overlay->video->pressScale = 1.0f;
    overlay->video->onClick.AddListener(std::move(onClick));
    Transform& s = stage->transform();
    const char* star = "sprites/star.svg";
    const Vector2 starAt[3] = {{-300, 280}, {290, 250}, {-250, -270}};
    for (int i = 0; i < 3; ++i)
        overlay->stars[i] =
            AddImage("Star", s, {{0.5f, 0.5f}, {0.5f, 0.5f}, starAt[i], {90, 90}}, star, kWhite);
    overlay->thief = AddImage("Thief", s, {{0.5f, 0.5f}, {0.5f, 0.5f}, {-130, -40}, {320, 400}},
                              "sprites/thief_happy.svg", kWhite);
    overlay->bag = AddImage("Reward", s, {{0.5f, 0.5f}, {0.5f, 0.5f}, {190, -90}, {220, 220}},
                            "sprites/reward_money_bag.svg", kWhite);

    AddImage("ProgressBack", top, {{0.5f, 0.5f}, {0.5f, 0.5f}, {0, -450}, {820, 24}}, nullptr,
             {1.0f, 1.0f, 1.0f, 0.2f});
    // Same rectangle as the dim track before it, so the unfilled part shows the track.
    Image* bar = AddImage("Progress", top, {{0.5f, 0.5f}, {0.5f, 0.5f}, {0, -450}, {820, 24}}, nullptr,
                          {1.0f, 0.82f, 0.4f, 1.0f});
    bar->type = Image::Type::Filled;
    bar->fillMethod = Image::FillMethod::Horizontal;
    bar->fillAmount = 0.0f;
    overlay->progress = bar;
    overlay->countdown =
        AddText("Countdown", top, {{0.5f, 0.5f}, {0.5f, 0.5f}, {0, -560}, {900, 120}}, "", 64);
    AddText("Label", top, {{0.5f, 0.5f}, {0.5f, 0.5f}, {0, 620}, {900, 90}}, "Rewarded video", 44);

    GameObject* close = AddUi("Close", top, {{1, 1}, {1, 1}, {-110, -110}, {140, 140}});
    auto* closeImage = close->AddComponent<Image>();
    closeImage->color = {0.0f, 0.0f, 0.0f, 0.55f};
    overlay->closeButton = close->AddComponent<Button>();
    overlay->closeButton->onClick.AddListener(std::move(onClose));
    AddText("X", close->transform(), {{0, 0}, {1, 1}, {}, {0, 0}}, "X", 72);
    return overlay;
}

void RewardedVideoOverlay::SetSecondsLeft(float seconds, float total) {
    // Rounding up holds the number until the time is really over: 0.1 s left still reads "Reward
    // in 1".
    const int whole = seconds > 0.0f ? static_cast<int>(std::ceil(seconds)) : 0;
    if (Text* t = countdown.Get())
        t->text = whole > 0 ? "Reward in " + std::to_string(whole) : "Reward earned";
    // With 4 of 5 seconds left the bar stands at 1 - 4/5 = 0.2. A zero total counts as fully
    // watched, which also avoids the division.
    if (Image* bar = progress.Get())
        bar->fillAmount = total > 0.0f ? std::clamp(1.0f - seconds / total, 0.0f, 1.0f) : 1.0f;
}

void RewardedVideoOverlay::Remove() {
    GameObject::Destroy(&gameObject());
}

void RewardedVideoOverlay::Update() {
    // Unscaled time, because ShowRewardedAd sets the time scale to 0 while the overlay is up.
    clock_ += Time::unscaledDeltaTime;
    const float t = clock_;
    if (Image* i = thief.Get()) {
        // Sways 6 degrees to either side. The absolute sine below turns the same wave into hops, y
        // from -40 up to -16; its base must match the position given in Create.
        i->transform().SetLocalRotation(6.0f * std::sin(t * 3.0f));
        i->rectTransform().SetAnchoredPosition({-130.0f, -40.0f + 24.0f * std::fabs(std::sin(t * 3.0f))});
    }
    if (Image* i = bag.Get()) {
        const float k = 1.0f + 0.08f * std::sin(t * 5.0f);
        i->transform().SetLocalScale({k, k, 1.0f});
    }
    // A phase step of 2.1 radians is about a third of a turn, so the stars twinkle out of step,
    // alpha between 0.1 and 1.
    for (int n = 0; n < 3; ++n)
        if (Image* i = stars[n].Get()) i->color.a = 0.55f + 0.45f * std::sin(t * 2.0f + 2.1f * n);
}

}  // namespace Platform
