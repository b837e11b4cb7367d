/*
 * Derives walking from the object's own movement: Update compares x with the previous call's, runs
 * the frame clock only while x changes, and Show writes frame and flip to the sprite.
 */
#include "level/WalkCycle.h"

#include <cmath>

#include "platform/core/ComponentRegistry.h"
#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/render/SpriteRenderer.h"

namespace Assets::Larkspan::Script {

LONGARM_COMPONENT(WalkCycle)

namespace {
constexpr float kStill = 1e-4f;  // world units a frame: below this the walker stands
}

void WalkCycle::Fields(Platform::FieldVisitor& f) {
    f("frames", frames);
    f("frameSeconds", frameSeconds);
    f("artFacesRight", artFacesRight);
}

void WalkCycle::Start() {
    lastX_ = transform().position().x;
    Show();
}

void WalkCycle::Update() {
    const float x = transform().position().x;
    const float dx = x - lastX_;
    lastX_ = x;
    // lastX_ has already moved on, so a drift below kStill never adds up to a step.
    if (std::abs(dx) < kStill || frames.empty()) return;
    facingRight_ = dx > 0.0f;
    clock_ += Platform::Time::deltaTime;
    if (frameSeconds > 0.0f && clock_ >= frameSeconds) {
        // Keeps the remainder and advances one frame at most: with frameSeconds 0.18, a clock of
        // 0.40 leaves 0.04.
        clock_ = std::fmod(clock_, frameSeconds);
        frame_ = (frame_ + 1) % static_cast<int>(frames.size());
    }
    Show();
}

void WalkCycle::Show() {
    auto* sprite = gameObject().GetComponent<Platform::SpriteRenderer>();
    if (!sprite) return;
    if (!frames.empty()) sprite->sprite = frames[static_cast<size_t>(frame_) % frames.size()];
    sprite->flipX = facingRight_ != artFacesRight;
}

}  // namespace Assets::Larkspan::Script
