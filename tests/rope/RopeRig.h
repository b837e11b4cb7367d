#pragma once
// A rope rig built the way a level scene holds it: RopeControl, Rope with its factory, the nut and the hand,
// plus the round's controller. Tests drive the chain through it.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "level/GameplayController.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/render/SpriteRenderer.h"
#include "rope/MouseInput.h"
#include "rope/Rope.h"
#include "rope/RopeControl.h"
#include "rope/RopeItem.h"
#include "rope/RopeItemCreater.h"

namespace RopeTest {

struct RopeRig {
    Platform::GameObject* root = nullptr;
    DrawRope::RopeControl* control = nullptr;
    DrawRope::Rope* rope = nullptr;
    DrawRope::RopeItemCreater* factory = nullptr;
    DrawRope::MouseInput* hand = nullptr;
    Platform::SpriteRenderer* nut = nullptr;
    Assets::Larkspan::Script::GameplayController* controller = nullptr;

    // The rig of a loaded scene (tests/rope/fixtures/RopeRig.json): found by its objects' names.
    struct FromScene {};
    explicit RopeRig(FromScene) {
        Platform::GameObject* rig = Platform::GameObject::Find("Rig");
        controller = Platform::GameObject::Find("GameplayController")
                         ->GetComponent<Assets::Larkspan::Script::GameplayController>();
        root = rig;
        control = rig->GetComponent<DrawRope::RopeControl>();
        rope = control->rope.Get();
        factory = rope->ropeItemCreater.Get();
        hand = control->mouseInput.Get();
        nut = rope->renderNut.Get();
    }

    explicit RopeRig(std::vector<std::string> barrierLayers = {"Wall"}, float ropeSize = 0.5f) {
        controller = Platform::GameObject::Create("GameplayController")
                         ->AddComponent<Assets::Larkspan::Script::GameplayController>();
        root = Platform::GameObject::Create("RopeRig");
        control = root->AddComponent<DrawRope::RopeControl>();
        control->barrierLayers = std::move(barrierLayers);
        control->ropeSize = ropeSize;
        Platform::GameObject* ropeObject = Platform::GameObject::Create("Rope");
        ropeObject->transform().SetParent(&root->transform());
        rope = ropeObject->AddComponent<DrawRope::Rope>();
        factory = ropeObject->AddComponent<DrawRope::RopeItemCreater>();
        Platform::GameObject* nutObject = Platform::GameObject::Create("Nut");
        nutObject->transform().SetParent(&root->transform());
        nut = nutObject->AddComponent<Platform::SpriteRenderer>();
        Platform::GameObject* handObject = Platform::GameObject::Create("Hand");
        handObject->transform().SetParent(&root->transform());
        hand = handObject->AddComponent<DrawRope::MouseInput>();

        control->rope = rope;
        control->mouseInput = hand;
        rope->ropeControl = control;
        rope->ropeItemCreater = factory;
        rope->mouseInput = hand;
        rope->renderNut = nut;
        hand->ropeControl = control;
        hand->rope = rope;
    }

    // The level flow's set-up: reset, then start from `start` with the hand resting at `end`.
    void Start(Platform::Vector2 start, Platform::Vector2 end, float limit = -1.0f) {
        control->ToDefault();
        control->Startup(start, end, end, nullptr, limit);
    }

    // Moves the hand to p and hands p to the chain, as the hand does once per frame.
    void MoveTo(Platform::Vector2 p) {
        hand->transform().SetPosition({p.x, p.y, 0.0f});
        rope->Update_EndPoint(p);
    }

    // Moves in steps of at most `step` along a straight line from the chain's free end to p.
    void DragTo(Platform::Vector2 p, float step = 0.25f) {
        Platform::Vector2 from = hand->Position();
        Platform::Vector2 d = p - from;
        float len = d.Magnitude();
        int n = static_cast<int>(len / step) + 1;
        for (int i = 1; i <= n; ++i) MoveTo(i == n ? p : from + d * (static_cast<float>(i) / n));
    }

    // Drags through each point in turn.
    void DragPath(const std::vector<Platform::Vector2>& path, float step = 0.25f) {
        for (auto p : path) DragTo(p, step);
    }

    std::vector<Platform::Vector2> Joints() const {
        std::vector<Platform::Vector2> out;
        for (int i = 0; i < rope->Count(); ++i) {
            if (i == 0) out.push_back(rope->Item(i)->StartPoint());
            out.push_back(rope->Item(i)->EndPoint());
        }
        return out;
    }
};

}  // namespace RopeTest
