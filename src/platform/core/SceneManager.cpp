/*
 * Loads, switches and unloads scenes from JSON, either at once or spread over frames. Both kinds
 * of load parse into a SceneLoader, create the objects in a scene still marked as not loaded,
 * resolve it and then go through Switch. A synchronous load made inside a frame leaves its switch,
 * and async loads and unloads leave a job, in one shared State that EndOfFrame works off: switches
 * first, then jobs in request order. Listeners and completion callbacks run in the middle of this
 * and may call back in, so lists are copied or moved out before they are walked.
 */
#include "platform/core/SceneManager.h"

#include <SDL.h>

#include <algorithm>
#include <deque>
#include <future>
#include <map>
#include <system_error>
#include <utility>
#include <vector>

#include "platform/core/Assets.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Scene.h"
#include "platform/data/SceneLoader.h"

namespace Platform {

struct AsyncOperationAccess {
    static void Progress(AsyncOperation& op, float p) { op.progress_ = p; }
    static void SetScene(AsyncOperation& op, Scene* s) { op.scene_ = s; }
    static void Complete(AsyncOperation& op, bool ok, std::string error) {
        op.Complete(ok, std::move(error));
    }
    // Unlike Complete, this drops the callbacks without running them, so code waiting on the
    // operation only sees it done and not ok.
    static void Cancel(AsyncOperation& op) {
        op.done_ = true;
        op.ok_ = false;
        op.error_ = "cancelled by an engine reset";
        op.progress_ = 1.0f;
        op.callbacks_.clear();
    }
};

namespace {

using Access = AsyncOperationAccess;

struct Job {
    enum class Kind { Load, Unload };
    // A Load job has either a loader and a scene or a `failure`; an Unload job never has a loader.
    Kind kind = Kind::Load;
    std::shared_ptr<AsyncOperation> op;
    std::unique_ptr<SceneLoader> loader;
    LoadSceneMode mode = LoadSceneMode::Single;
    // Not owned, and the scene can be destroyed while the job waits, so Step checks it with
    // IsKnownScene before using it.
    Scene* scene = nullptr;
    std::string failure;  // set when the request already failed (reported at the end of the frame)
};

// A scene file read and parsed (SceneLoader::Parse) off the frame thread; the loader is null when the file
// could not be read.
struct Parsed {
    AssetData data;
    std::string label;  // the file, as errors name it
    std::unique_ptr<SceneLoader> loader;
};

// A synchronous load made inside a frame, waiting for the end of the frame to switch.
struct PendingSwitch {
    // Creation and resolving are already done here; only Switch is left.
    std::unique_ptr<SceneLoader> loader;
    Scene* scene = nullptr;
    LoadSceneMode mode = LoadSceneMode::Single;
};

struct State {
    std::vector<PendingSwitch> switches;
    std::deque<Job> jobs;
    // An entry serves one load: ParsedScene removes it when it takes the result.
    std::map<std::string, std::future<Parsed>> prefetched;  // by scene path
    std::vector<std::pair<int, SceneManager::LoadedListener>> loaded;
    std::vector<std::pair<int, SceneManager::UnloadedListener>> unloaded;
    // Shared by both listener lists and left alone by Reset, so an id from before a reset never
    // matches a later listener.
    int nextId = 1;
    // Objects that async loads may create in one EndOfFrame, shared by the jobs it reaches.
    size_t perFrame = 200;
    // True while EndOfFrame runs, so a callback that calls it again gets false instead of a nested
    // pass.
    bool processing = false;
    unsigned generation = 0;  // bumped by Reset, so a callback that resets stops the loop that called it
};

State& state() {
    static State s;
    return s;
}

// "maps/town.json" gives "town". A name that is just ".json" is kept, as cutting it would leave
// nothing.
std::string StemOf(const std::string& path) {
    size_t slash = path.find_last_of('/');
    std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
    if (name.size() > 5 && name.compare(name.size() - 5, 5, ".json") == 0) name.resize(name.size() - 5);
    return name;
}

std::string ScenePath(const std::string& name) {
    return "scenes/" + name + ".json";
}

// Compares addresses without reading through `scene`, so it can be asked about a scene that may
// already be destroyed.
bool IsKnownScene(const Scene* scene) {
    for (auto& s : Engine::Instance().scenes())
        if (s.get() == scene) return true;
    return false;
}

// Returns the logged line so that an operation's error reads the same as the log.
std::string Fail(const std::string& what) {
    std::string line = "scene load failed: " + what;
    Log::Error(line);
    return line;
}

// Reads and parses; logs nothing (any thread).
Parsed ReadAndParse(AssetData data, const std::string& label) {
    Parsed out{std::move(data), label, nullptr};
    if (!out.data) return out;
    out.loader = std::make_unique<SceneLoader>();
    out.loader->Parse(out.data.data, label);
    return out;
}

// The prefetched parse of the scene file at `path`, or one made now.
Parsed ParsedScene(const std::string& path) {
    auto& prefetched = state().prefetched;
    if (auto it = prefetched.find(path); it != prefetched.end()) {
        // Taken out of the map before the wait, so that the entry is gone whether get() returns or
        // throws. get() blocks until the prefetch thread has finished.
        std::future<Parsed> pending = std::move(it->second);
        prefetched.erase(it);
        try {
            return pending.get();
        } catch (const std::exception&) {  // out of memory on that thread: read it here
        }
    }
    return ReadAndParse(Assets::Read(path), path);
}

// The loader of a parse that worked; nullptr (error logged) otherwise.
std::unique_ptr<SceneLoader> Prepare(Parsed parsed, std::string& error) {
    if (!parsed.data) {
        error = Fail(parsed.data.error);
        return nullptr;
    }
    if (parsed.loader->failed()) {
        error = Fail(parsed.loader->error().ToString());
        return nullptr;
    }
    // Only the loader goes on. The file's text ends with `parsed`, so the loader must itself hold
    // whatever it still needs.
    return std::move(parsed.loader);
}

void UnloadNow(Scene& scene) {
    Engine& engine = Engine::Instance();
    // A copy of the list, so destroying the objects cannot disturb the loop.
    auto roots = scene.rootObjects();
    for (GameObject* o : roots) GameObject::DestroyImmediate(o);
    // Cleared before the listeners run: GetSceneByName and sceneCount no longer report the scene,
    // though the listeners can still read it until DestroyScene.
    scene.SetLoaded(false);
    // Copied because a listener may add or remove listeners. One removed during the loop is still
    // called this time.
    auto listeners = state().unloaded;
    for (auto& [id, fn] : listeners) fn(scene);
    engine.DestroyScene(scene);
}

void Switch(SceneLoader& loader, Scene& scene, LoadSceneMode mode) {
    Engine& engine = Engine::Instance();
    if (mode == LoadSceneMode::Single) {
        // Collected first, because UnloadNow removes scenes from the list being walked. Scenes
        // that async jobs are still creating are not marked loaded, so a Single switch leaves them
        // alone.
        std::vector<Scene*> old;
        for (auto& s : engine.scenes())
            if (s.get() != &scene && !engine.IsPersistent(*s) && s->isLoaded()) old.push_back(s.get());
        // Checked again for each scene, since an unload listener may already have got rid of a
        // later one.
        for (Scene* s : old)
            if (IsKnownScene(s)) UnloadNow(*s);
    }
    // The new scene is marked loaded, and made active for Single, before Activate, so code that
    // runs during activation finds it through GetSceneByName and GetActiveScene. An Additive load
    // keeps the active scene.
    scene.SetLoaded(true);
    if (mode == LoadSceneMode::Single) engine.SetActiveScene(&scene);
    loader.Activate();
    auto listeners = state().loaded;
    for (auto& [id, fn] : listeners) fn(scene, mode);
}

// True means the scene was created and resolved. Inside a frame it is not yet loaded: the old
// scenes stay until EndOfFrame makes the switch.
bool LoadNow(Parsed parsed, const std::string& name, LoadSceneMode mode) {
    std::string error;
    // Copied before `parsed` is moved away, as CreateScene needs it afterwards.
    const std::string label = parsed.label;
    auto loader = Prepare(std::move(parsed), error);
    if (!loader) return false;
    Engine& engine = Engine::Instance();
    Scene& scene = engine.CreateScene(name, label);
    // Hidden from lookups and counts until Switch marks it loaded.
    scene.SetLoaded(false);
    if (!loader->Create(scene) || !loader->Resolve()) {
        Fail(loader->error().ToString());
        loader->Abandon();
        engine.DestroyScene(scene);
        return false;
    }
    if (engine.inFrame()) {
        state().switches.push_back(PendingSwitch{std::move(loader), &scene, mode});
    } else {
        Switch(*loader, scene, mode);
    }
    return true;
}

std::shared_ptr<AsyncOperation> LoadLater(Parsed parsed, const std::string& name, LoadSceneMode mode) {
    const std::string label = parsed.label;
    Job job;
    job.op = std::make_shared<AsyncOperation>();
    job.mode = mode;
    // A failed parse still becomes a job, with the error in `failure`. The operation then
    // completes in EndOfFrame, which gives the caller time to attach OnComplete.
    job.loader = Prepare(std::move(parsed), job.failure);
    if (job.loader) {
        job.scene = &Engine::Instance().CreateScene(name, label);
        job.scene->SetLoaded(false);
    }
    auto op = job.op;
    state().jobs.push_back(std::move(job));
    return op;
}

// Runs one step of the front job; false when the frame's budget is spent or the front job waits. Sets
// `switched` when a loaded scene was switched in.
bool Step(size_t& budget, bool& switched) {
    State& s = state();
    Job& front = s.jobs.front();
    Engine& engine = Engine::Instance();
    if (front.kind == Job::Kind::Unload) {
        // Moved out and popped before anything runs callbacks: they may queue more jobs or call
        // Reset, which clears the queue.
        Job job = std::move(front);
        s.jobs.pop_front();
        if (!job.failure.empty()) {
            Access::Complete(*job.op, false, job.failure);
        } else if (!IsKnownScene(job.scene) || !job.scene->isLoaded()) {
            Access::Complete(*job.op, false, "scene unload: the scene is no longer loaded");
        } else {
            Access::SetScene(*job.op, job.scene);
            UnloadNow(*job.scene);
            Access::Complete(*job.op, true, "");
            Access::SetScene(*job.op, nullptr);
        }
        return true;
    }
    if (!front.failure.empty()) {
        Job job = std::move(front);
        s.jobs.pop_front();
        Access::Complete(*job.op, false, job.failure);
        return true;
    }
    // Comes after the unload and failure cases, so those finish even when the budget is spent.
    if (budget == 0) return false;
    SceneLoader& loader = *front.loader;
    size_t before = loader.createdCount();
    // The scene is checked first so that Create is never given a destroyed one.
    bool ok = IsKnownScene(front.scene) && loader.Create(*front.scene, budget);
    size_t made = loader.createdCount() - before;
    // Clamped so that a step which made more than the budget cannot wrap the unsigned value
    // around.
    budget -= std::min(budget, made);
    if (ok && !loader.creationDone()) {
        float total = static_cast<float>(std::max<size_t>(1, loader.objectCount()));
        // Creation fills the first 0.9 and Complete sets 1. With 500 objects and 200 per frame,
        // progress reads 0.36, then 0.72; the third frame creates the last 100, switches, and
        // leaves 100 for the next job.
        Access::Progress(*front.op, 0.9f * static_cast<float>(loader.createdCount()) / total);
        return false;
    }
    Job job = std::move(front);
    s.jobs.pop_front();
    if (ok) ok = job.loader->Resolve();
    if (!ok) {
        std::string line = Fail(job.loader->failed() ? job.loader->error().ToString()
                                                     : "the scene was unloaded while it loaded");
        job.loader->Abandon();
        // The scene may be the very thing that went missing, so it is destroyed only if the engine
        // still has it.
        if (IsKnownScene(job.scene)) engine.DestroyScene(*job.scene);
        Access::Complete(*job.op, false, line);
        return true;
    }
    Switch(*job.loader, *job.scene, job.mode);
    job.loader.reset();  // its document trees: a third of a millisecond for the main scene
    switched = true;
    // Set after Switch, so scene-loaded listeners run before the operation has its scene and
    // before its callbacks.
    Access::SetScene(*job.op, job.scene);
    Access::Complete(*job.op, true, "");
    return true;
}

}  // namespace

void AsyncOperation::Complete(bool ok, std::string error) {
    done_ = true;
    ok_ = ok;
    error_ = std::move(error);
    progress_ = 1.0f;
    // Moved to a local list, with `done_` already set: a callback that calls OnComplete again has
    // the new one run at once instead of growing the list being walked.
    auto callbacks = std::move(callbacks_);
    callbacks_.clear();
    for (auto& cb : callbacks) cb(*this);
}

// On a finished operation the callback runs right here, before OnComplete returns.
void AsyncOperation::OnComplete(std::function<void(AsyncOperation&)> callback) {
    if (!callback) return;
    if (done_)
        callback(*this);
    else
        callbacks_.push_back(std::move(callback));
}

bool SceneManager::LoadScene(const std::string& name, LoadSceneMode mode) {
    return LoadNow(ParsedScene(ScenePath(name)), name, mode);
}

bool SceneManager::LoadSceneFromFile(const std::string& path, LoadSceneMode mode) {
    return LoadNow(ReadAndParse(Assets::ReadUserFile(path), path), StemOf(path), mode);
}

bool SceneManager::LoadSceneFromText(std::string_view json, const std::string& label, LoadSceneMode mode) {
    AssetData data;
    // Marks the text as read, so it passes the same check as a file. The text is copied, so the
    // caller's view need not outlive the call.
    data.ok = true;
    data.data.assign(json.data(), json.size());
    return LoadNow(ReadAndParse(std::move(data), label), StemOf(label), mode);
}

std::shared_ptr<AsyncOperation> SceneManager::LoadSceneAsync(const std::string& name, LoadSceneMode mode) {
    return LoadLater(ParsedScene(ScenePath(name)), name, mode);
}

std::shared_ptr<AsyncOperation> SceneManager::LoadSceneFromFileAsync(const std::string& path,
                                                                     LoadSceneMode mode) {
    return LoadLater(ReadAndParse(Assets::ReadUserFile(path), path), StemOf(path), mode);
}

void SceneManager::Prefetch(const std::string& name) {
    const std::string path = ScenePath(name);
    auto& prefetched = state().prefetched;
    if (prefetched.count(path)) return;
    try {
        // The thread gets its own copy of the path and never touches State, which has no lock.
        prefetched[path] = std::async(std::launch::async, [path] {
            Parsed parsed = ReadAndParse(Assets::Read(path), path);
            SDL_TLSCleanup();  // SDL keeps an error text per thread (a missing file sets one); this one ends
            return parsed;
        });
    } catch (const std::system_error&) {  // no thread to be had: the load reads the file itself
        prefetched.erase(path);
    }
}

std::shared_ptr<AsyncOperation> SceneManager::UnloadSceneAsync(Scene* scene) {
    Job job;
    job.kind = Job::Kind::Unload;
    job.op = std::make_shared<AsyncOperation>();
    job.scene = scene;
    if (!scene || !IsKnownScene(scene))
        job.failure = "scene unload: no such scene";
    else if (Engine::Instance().IsPersistent(*scene))
        job.failure = "scene unload: the persistent scene stays loaded";
    // Logged now, but the operation fails only when EndOfFrame reaches the job, as with a failed
    // load.
    if (!job.failure.empty()) Log::Warn(job.failure);
    auto op = job.op;
    state().jobs.push_back(std::move(job));
    return op;
}

std::shared_ptr<AsyncOperation> SceneManager::UnloadSceneAsync(const std::string& name) {
    return UnloadSceneAsync(GetSceneByName(name));
}

Scene* SceneManager::GetSceneByName(const std::string& name) {
    for (auto& s : Engine::Instance().scenes())
        if (s->isLoaded() && s->name() == name) return s.get();
    return nullptr;
}

Scene* SceneManager::GetActiveScene() {
    return &Engine::Instance().activeScene();
}

bool SceneManager::SetActiveScene(Scene* scene) {
    if (!scene || !IsKnownScene(scene) || !scene->isLoaded()) return false;
    Engine::Instance().SetActiveScene(scene);
    return true;
}

int SceneManager::sceneCount() {
    int n = 0;
    Engine& e = Engine::Instance();
    for (auto& s : e.scenes())
        if (s->isLoaded() && !e.IsPersistent(*s)) ++n;
    return n;
}

// Counts the same scenes as sceneCount. The index drops only for a scene that passes both tests,
// so hidden and persistent scenes take no position; a negative or too large index gives nullptr.
Scene* SceneManager::GetSceneAt(int index) {
    Engine& e = Engine::Instance();
    for (auto& s : e.scenes())
        if (s->isLoaded() && !e.IsPersistent(*s) && index-- == 0) return s.get();
    return nullptr;
}

int SceneManager::AddSceneLoaded(LoadedListener listener) {
    int id = state().nextId++;
    state().loaded.emplace_back(id, std::move(listener));
    return id;
}

void SceneManager::RemoveSceneLoaded(int id) {
    auto& v = state().loaded;
    v.erase(std::remove_if(v.begin(), v.end(), [id](auto& p) { return p.first == id; }), v.end());
}

int SceneManager::AddSceneUnloaded(UnloadedListener listener) {
    int id = state().nextId++;
    state().unloaded.emplace_back(id, std::move(listener));
    return id;
}

void SceneManager::RemoveSceneUnloaded(int id) {
    auto& v = state().unloaded;
    v.erase(std::remove_if(v.begin(), v.end(), [id](auto& p) { return p.first == id; }), v.end());
}

void SceneManager::SetObjectsPerFrame(size_t count) {
    // At least one, because with a budget of 0 Step would never create anything and the queue
    // would stall at the first load.
    state().perFrame = std::max<size_t>(1, count);
}

// Returns true when at least one scene was switched in during this call.
bool SceneManager::EndOfFrame() {
    State& s = state();
    if (s.processing) return false;
    s.processing = true;
    const unsigned generation = s.generation;
    // Moved out, so a switch queued by a callback waits for the next call. Jobs are read from the
    // live queue instead, so one added by a callback can still run in this call.
    auto switches = std::move(s.switches);
    s.switches.clear();
    bool switched = false;
    for (auto& p : switches) {
        if (IsKnownScene(p.scene)) {
            Switch(*p.loader, *p.scene, p.mode);
            switched = true;
        }
        // A callback has called Reset, which already cleared `processing`; the remaining switches
        // belong to the old state and are dropped with the local list.
        if (s.generation != generation) return switched;
    }
    size_t budget = s.perFrame;
    while (!s.jobs.empty() && s.generation == generation) {
        if (!Step(budget, switched)) break;
    }
    // After a reset the flag belongs to the new generation, so it is left as it is.
    if (s.generation == generation) s.processing = false;
    return switched;
}

void SceneManager::Reset() {
    State& s = state();
    // Raised first, so that an EndOfFrame further up the call stack stops when control returns to
    // it.
    ++s.generation;
    for (auto& job : s.jobs)
        if (job.op && !job.op->isDone()) Access::Cancel(*job.op);
    s.jobs.clear();
    s.switches.clear();
    s.prefetched.clear();  // each waits for its thread
    s.loaded.clear();
    s.unloaded.clear();
    s.perFrame = 200;
    // Lets the next EndOfFrame run even when this reset came from inside one.
    s.processing = false;
}

}  // namespace Platform
