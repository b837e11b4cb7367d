/*
 * Builds a skeleton instance and its animation state from one shared data object the first time a
 * call needs them, then passes calls on to the two. Advance only moves track time; Refresh applies
 * the tracks to the skeleton and then computes world transforms, so new time shows only after
 * Advance is followed by Refresh.
 */
#include "platform/anim/SkeletonPlayer.h"

#include <algorithm>
#include <cmath>

#include "platform/anim/SkeletonLoader.h"

namespace Platform::Anim {

bool SkeletonPlayer::EnsureLoaded() {
    if (skeleton_) return true;
    if (dataFile.empty() || dataFile == failedFile_) return false;
    // Set before the load so the failure return below leaves it marked; success clears it again.
    failedFile_ = dataFile;
    std::shared_ptr<const SkeletonData> data = SkeletonLoader::Load(dataFile);
    if (!data) return false;
    failedFile_.clear();
    skeleton_ = std::make_unique<Skeleton>(data);
    state_ = std::make_unique<AnimationState>(data);
    if (!skin.empty()) skeleton_->SetSkin(skin);
    if (!animation.empty()) state_->SetAnimation(0, animation, loop);
    // Refresh calls EnsureLoaded again, which returns at once because skeleton_ is set, so this
    // does not recurse. Both objects must exist before this call.
    Refresh();
    return true;
}

Skeleton* SkeletonPlayer::skeleton() {
    return EnsureLoaded() ? skeleton_.get() : nullptr;
}

AnimationState* SkeletonPlayer::state() {
    return EnsureLoaded() ? state_.get() : nullptr;
}

std::shared_ptr<TrackEntry> SkeletonPlayer::SetAnimation(int track, std::string_view name, bool looping) {
    return EnsureLoaded() ? state_->SetAnimation(track, name, looping) : nullptr;
}

std::shared_ptr<TrackEntry> SkeletonPlayer::AddAnimation(int track, std::string_view name, bool looping,
                                                         float delay) {
    return EnsureLoaded() ? state_->AddAnimation(track, name, looping, delay) : nullptr;
}

bool SkeletonPlayer::SetSkin(std::string_view name) {
    return EnsureLoaded() && skeleton_->SetSkin(name);
}

bool SkeletonPlayer::SetAttachment(std::string_view slot, std::string_view attachment) {
    return EnsureLoaded() && skeleton_->SetAttachment(slot, attachment);
}

bool SkeletonPlayer::ClearAttachment(std::string_view slot) {
    return EnsureLoaded() && skeleton_->ClearAttachment(slot);
}

void SkeletonPlayer::SetToSetupPose() {
    if (EnsureLoaded()) skeleton_->SetToSetupPose();
}

void SkeletonPlayer::SetSlotsToSetupPose() {
    if (EnsureLoaded()) skeleton_->SetSlotsToSetupPose();
}

void SkeletonPlayer::Refresh() {
    if (!EnsureLoaded()) return;
    state_->Apply(*skeleton_);
    skeleton_->UpdateWorldTransform();
}

void SkeletonPlayer::Advance(float deltaTime, float unscaledDeltaTime) {
    if (!EnsureLoaded()) return;
    // A negative scale counts as 0, and NaN or infinity stops the tracks too: -2 gives 0, 1.5
    // stays 1.5.
    float scale = std::isfinite(timeScale) ? std::max(timeScale, 0.0f) : 0.0f;
    state_->Update((unscaledTime ? unscaledDeltaTime : deltaTime) * scale);
}

}  // namespace Platform::Anim
