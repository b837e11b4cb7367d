#pragma once
// What the world and interface skeletal animation components share: their scene fields, the skeleton
// instance and its tracks, loaded on first use, and the calls game code makes on them.

#include <memory>
#include <string>
#include <string_view>

#include "platform/anim/AnimationState.h"
#include "platform/anim/Skeleton.h"
#include "platform/core/Fields.h"

namespace Platform::Anim {

// Every call works before the component has woken (an inactive object): the file is loaded then. Without
// a file, or with one that fails to load, calls do nothing and skeleton()/state() are nullptr (a failure is
// logged once per component).
class SkeletonPlayer {
  public:
    std::string dataFile;       // asset path of the skeleton file ("anim/logo.json")
    std::string skin;           // skin set when loaded; empty: the default skin
    std::string animation;      // played on track 0 when loaded; empty: the setup pose
    bool loop = true;           // the starting animation loops
    float timeScale = 1.0f;     // at least 0
    bool unscaledTime = false;  // runs on real time (keeps playing while game time is frozen)

    SkeletonPlayer() = default;
    SkeletonPlayer(const SkeletonPlayer&) = delete;
    SkeletonPlayer& operator=(const SkeletonPlayer&) = delete;
    virtual ~SkeletonPlayer() = default;

    Skeleton* skeleton();
    AnimationState* state();

    std::shared_ptr<TrackEntry> SetAnimation(int track, std::string_view name, bool loop);
    std::shared_ptr<TrackEntry> AddAnimation(int track, std::string_view name, bool loop, float delay);
    bool SetSkin(std::string_view name);
    bool SetAttachment(std::string_view slot, std::string_view attachment);
    bool ClearAttachment(std::string_view slot);
    void SetToSetupPose();
    void SetSlotsToSetupPose();
    // Poses the skeleton now from the tracks as they are (without waiting for the frame's late update).
    void Refresh();

  protected:
    void PlayerFields(FieldVisitor& f) {
        f("dataFile", dataFile);
        f("skin", skin);
        f("animation", animation);
        f("loop", loop);
        f("timeScale", timeScale);
        f("unscaledTime", unscaledTime);
    }
    // Loads on first use: skin, starting animation and pose. False when the file cannot be used.
    bool EnsureLoaded();
    // Advances the tracks by this frame's game or real time.
    void Advance(float deltaTime, float unscaledDeltaTime);

  private:
    std::string failedFile_;  // the file that failed to load (not tried again until the field changes)
    std::unique_ptr<Skeleton> skeleton_;
    std::unique_ptr<AnimationState> state_;
};

}  // namespace Platform::Anim
