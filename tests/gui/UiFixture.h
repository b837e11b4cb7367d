// A headless engine with one 1080 x 1920 overlay canvas, and a helper that adds laid-out UI objects.
#pragma once

#include <gtest/gtest.h>

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Screen.h"
#include "platform/gui/Canvas.h"
#include "platform/gui/CanvasScaler.h"
#include "platform/gui/EventSystem.h"
#include "platform/gui/RectTransform.h"
#include "platform/tween/Tween.h"

namespace UiTest {

using namespace Platform;

// Add copies these values into the RectTransform, so a test names just the fields it changes and
// leaves the rest centred at 100 x 100.
struct Box {
    Vector2 anchorMin{0.5f, 0.5f};
    Vector2 anchorMax{0.5f, 0.5f};
    Vector2 pivot{0.5f, 0.5f};
    Vector2 position{};
    Vector2 size{100.0f, 100.0f};
};

class UiFixture : public ::testing::Test {
  protected:
    // The engine, tweens and event system outlive a single test, so leftovers are dropped first.
    // The screen size is set before the canvas and its scaler exist, so both are created under
    // 1080 x 1920 whatever the last test left behind.
    void SetUp() override {
        Engine::Instance().Reset();
        Tween::KillAll();
        EventSystem::Instance().Reset();
        Screen::width = 1080;
        Screen::height = 1920;
        canvasObject = GameObject::Create("Canvas");
        canvas = canvasObject->AddComponent<Canvas>();
        scaler = canvasObject->AddComponent<CanvasScaler>();
    }
    // A test may change the screen size or leave tweens running, so both are put back for tests
    // that don't use this fixture.
    void TearDown() override {
        Tween::KillAll();
        EventSystem::Instance().Reset();
        Engine::Instance().Reset();
        Screen::width = 1080;
        Screen::height = 1920;
    }

    // A UI object under `parent` (the canvas when null) placed by `box`.
    GameObject* Add(const char* name, const Box& box, GameObject* parent = nullptr) {
        GameObject* o = GameObject::Create(name);
        o->transform().SetParent(&(parent ? parent : canvasObject)->transform(), false);
        auto* rt = o->AddComponent<RectTransform>();
        rt->anchorMin = box.anchorMin;
        rt->anchorMax = box.anchorMax;
        rt->pivot = box.pivot;
        rt->sizeDelta = box.size;
        // The position goes through a setter, unlike the plain fields above, and comes last so
        // that anchors, pivot and size are already in place.
        rt->SetAnchoredPosition(box.position);
        return o;
    }
    // T joins the object after its RectTransform has been filled in.
    template <class T>
    T* AddWith(const char* name, const Box& box, GameObject* parent = nullptr) {
        return Add(name, box, parent)->AddComponent<T>();
    }

    // Pointer in logical units: origin top-left, y down (as the display delivers it).
    static void Down(float x, float y) { EventSystem::Instance().PointerDown({x, y}); }
    static void Move(float x, float y) { EventSystem::Instance().PointerMove({x, y}); }
    static void Up(float x, float y) { EventSystem::Instance().PointerUp({x, y}); }
    // Press and release arrive with no frame between them.
    static void Tap(float x, float y) {
        Down(x, y);
        Up(x, y);
    }

    GameObject* canvasObject = nullptr;
    Canvas* canvas = nullptr;
    CanvasScaler* scaler = nullptr;
};

}  // namespace UiTest
