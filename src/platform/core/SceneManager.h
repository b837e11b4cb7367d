#pragma once
// Loads scene files (assets/scenes/<name>.json) single or additive, now or spread over frames, and unloads
// them.

#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "platform/core/AsyncOperation.h"

namespace Platform {

class Scene;

// Single: every loaded scene except the persistent one (DontDestroyOnLoad) is unloaded first.
enum class LoadSceneMode { Single = 0, Additive = 1 };

class SceneManager {
  public:
    // Loads "assets/scenes/<name>.json" now. Inside a frame the objects are built at once but the switch
    // (unloading for Single, Awake/OnEnable of the new objects) happens at the end of the frame.
    // False, with one error line logged (file, JSON location, reason), when the file is missing or broken;
    // then nothing of it is created.
    static bool LoadScene(const std::string& name, LoadSceneMode mode = LoadSceneMode::Single);
    // The same for a file the user named (--scene FILE); the scene is named after the file's stem.
    static bool LoadSceneFromFile(const std::string& path, LoadSceneMode mode = LoadSceneMode::Single);
    // The same for a document in memory (tests, fuzzing); `label` names it in errors and becomes its name.
    static bool LoadSceneFromText(std::string_view json, const std::string& label,
                                  LoadSceneMode mode = LoadSceneMode::Additive);

    // Reads and checks the file now, then builds objects over the next frames (SetObjectsPerFrame each),
    // switching scenes when all exist. Operations run one after another in the order asked.
    static std::shared_ptr<AsyncOperation> LoadSceneAsync(const std::string& name,
                                                          LoadSceneMode mode = LoadSceneMode::Single);
    static std::shared_ptr<AsyncOperation> LoadSceneFromFileAsync(const std::string& path,
                                                                  LoadSceneMode mode = LoadSceneMode::Single);
    // Starts reading and checking "assets/scenes/<name>.json" on a thread of its own, for a load of that
    // scene coming soon: the next LoadScene or LoadSceneAsync of `name` takes the result (waiting for it if
    // need be) instead of reading the file then. Errors are reported by that load, as without it.
    static void Prefetch(const std::string& name);

    // Destroys the scene's objects at the end of a coming frame. The persistent scene cannot be unloaded.
    static std::shared_ptr<AsyncOperation> UnloadSceneAsync(Scene* scene);
    static std::shared_ptr<AsyncOperation> UnloadSceneAsync(const std::string& name);

    // A loaded scene by name (the first one, if loaded twice), or nullptr.
    static Scene* GetSceneByName(const std::string& name);
    // The scene new objects go to.
    static Scene* GetActiveScene();
    // False when `scene` is not a loaded scene.
    static bool SetActiveScene(Scene* scene);
    // Loaded scenes, the persistent one not counted.
    static int sceneCount();
    static Scene* GetSceneAt(int index);

    // sceneLoaded: after a load's objects are awake. sceneUnloaded: after a scene's objects are gone
    // (the Scene is still readable in the call). The returned id removes the listener.
    using LoadedListener = std::function<void(Scene&, LoadSceneMode)>;
    using UnloadedListener = std::function<void(Scene&)>;
    static int AddSceneLoaded(LoadedListener listener);
    static void RemoveSceneLoaded(int id);
    static int AddSceneUnloaded(UnloadedListener listener);
    static void RemoveSceneUnloaded(int id);

    // Objects an asynchronous load creates per frame (default 200, at least 1).
    static void SetObjectsPerFrame(size_t count);

    // Engine hooks: pending switches, loads and unloads (true when a scene was switched in, so that the
    // engine starts its objects before they are first drawn); Reset forgets every operation and listener.
    static bool EndOfFrame();
    static void Reset();
};

}  // namespace Platform
