#pragma once
// Skeletons parsed from inline files, and a log catcher for the lines the runtime writes.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/anim/AnimationState.h"
#include "platform/anim/Skeleton.h"
#include "platform/anim/SkeletonLoader.h"
#include "platform/core/Log.h"

namespace AnimTest {

using namespace Platform::Anim;

// Warning and error lines written while it lives.
class LogCatcher {
  public:
    LogCatcher() { Platform::Log::SetSink(&LogCatcher::Take, this); }
    ~LogCatcher() { Platform::Log::SetSink(nullptr, nullptr); }
    std::vector<std::string> lines;

  private:
    static void Take(Platform::Log::Level level, std::string_view m, void* self) {
        if (level >= Platform::Log::Level::Warn) static_cast<LogCatcher*>(self)->lines.emplace_back(m);
    }
};

inline std::shared_ptr<const SkeletonData> ParseOrFail(const std::string& text) {
    std::string error;
    auto data = SkeletonLoader::Parse(text, "test.json", error);
    EXPECT_NE(data, nullptr) << error;
    return data;
}

// A skeleton and its tracks over one parsed file.
struct Rig {
    explicit Rig(const std::string& text) : data(ParseOrFail(text)) {
        if (!data) return;
        skeleton = std::make_unique<Skeleton>(data);
        state = std::make_unique<AnimationState>(data);
    }
    // Advances and poses, as a component's frame does.
    void Step(float dt) {
        state->Update(dt);
        state->Apply(*skeleton);
        skeleton->UpdateWorldTransform();
    }
    const Skeleton::Bone& Bone(const char* name) const { return *skeleton->FindBone(name); }
    const Skeleton::Slot& Slot(const char* name) const { return *skeleton->FindSlot(name); }
    std::string Current(int track = 0) const {
        TrackEntry* e = state->GetCurrent(track);
        return e ? e->animation->name : std::string("-");
    }

    std::shared_ptr<const SkeletonData> data;
    std::unique_ptr<Skeleton> skeleton;
    std::unique_ptr<AnimationState> state;
};

}  // namespace AnimTest
