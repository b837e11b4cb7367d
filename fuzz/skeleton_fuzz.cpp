// Any bytes as a skeleton file: parsed and checked; a file that loads is then posed through every skin and
// every animation (looping, queued, mixed) for a few steps. Must never crash, hang or leak.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/anim/AnimationState.h"
#include "platform/anim/Skeleton.h"
#include "platform/anim/SkeletonLoader.h"
#include "platform/core/Log.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    Platform::Log::SetLevel(Platform::Log::Level::Off);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* bytes, size_t size) {
    using namespace Platform::Anim;
    std::string_view text(reinterpret_cast<const char*>(bytes), size);
    std::string error;
    auto data = SkeletonLoader::Parse(text, "fuzz.json", error);
    if (!data) return 0;
    Skeleton skeleton(data);
    AnimationState state(data);
    state.defaultMix = 0.1f;
    for (const SkeletonData::Skin& skin : data->skins) skeleton.SetSkin(skin.name);
    int track = 0;
    for (const SkeletonData::Animation& a : data->animations) {
        state.SetAnimation(track % 3, a.name, true);
        state.AddAnimation(track % 3, a.name, false, -0.05f);
        for (int i = 0; i < 4; ++i) {
            state.Update(0.37f);
            state.Apply(skeleton);
            skeleton.UpdateWorldTransform();
        }
        if (++track >= 24) break;
    }
    for (const SkeletonData::Slot& s : data->slots) skeleton.ClearAttachment(s.name);
    skeleton.SetToSetupPose();
    return 0;
}
