#pragma once
// Progress and outcome of a scene load or unload that spreads over frames.

#include <functional>
#include <string>
#include <vector>

namespace Platform {

class Scene;

class AsyncOperation {
  public:
    AsyncOperation() = default;
    AsyncOperation(const AsyncOperation&) = delete;
    AsyncOperation& operator=(const AsyncOperation&) = delete;

    // 0..1; 1 once done (failed operations too).
    float progress() const { return progress_; }
    bool isDone() const { return done_; }
    // True when done without error.
    bool succeeded() const { return done_ && ok_; }
    // The logged error line of a failed operation.
    const std::string& error() const { return error_; }
    // The scene loaded (or unloaded: valid only inside the completion callback); nullptr on failure.
    Scene* scene() const { return scene_; }
    // Runs `callback` once when the operation is done, at the end of a frame; at once if already done.
    void OnComplete(std::function<void(AsyncOperation&)> callback);

  private:
    friend struct AsyncOperationAccess;  // the scene manager's side (SceneManager.cpp)
    void Complete(bool ok, std::string error);

    float progress_ = 0.0f;
    bool done_ = false;
    bool ok_ = false;
    std::string error_;
    Scene* scene_ = nullptr;
    std::vector<std::function<void(AsyncOperation&)>> callbacks_;
};

}  // namespace Platform
