// Any bytes as a scene file: parsed, checked and built by the scene loader with every registered component,
// then the engine is reset. Must never crash, hang or leak; broken input gives one error line.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "platform/core/Assets.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/SceneManager.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    Platform::Log::SetLevel(Platform::Log::Level::Off);
    // Template files are looked up under a folder that does not exist: the target reads no file.
    Platform::Assets::SetRoot("/nonexistent-fuzz-assets");
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string_view text(reinterpret_cast<const char*>(data), size);
    Platform::SceneManager::LoadSceneFromText(text, "fuzz.json", Platform::LoadSceneMode::Additive);
    Platform::Engine::Instance().Reset();
    return 0;
}
