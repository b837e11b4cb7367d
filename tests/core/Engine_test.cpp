// Engine edges: enabling, pausing, re-parenting, immediate and in-callback destruction, persistence, asset
// paths.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/Assets.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Time.h"

using namespace Platform;

namespace {

// Runs the real engine singleton through unusual transitions and compares the exact sequence of
// callbacks it makes. Rec components append their tag and the callback's name to the shared calls
// vector. The EngineEdges fixture resets the engine around each of its tests and empties the
// vector before it, and a test often clears it again after its setup so that one step is seen
// alone. The asset path tests at the end need no engine, but they share the static root held by
// Assets.
std::vector<std::string> calls;

class Rec : public Component {
  public:
    // Read when a callback runs, not when the component is made. AddComponent on an active object
    // runs Awake and OnEnable before it returns, so those two carry "r" even if the caller sets a
    // tag on the result.
    std::string tag = "r";
    void Awake() override { calls.push_back(tag + ".Awake"); }
    void OnEnable() override { calls.push_back(tag + ".OnEnable"); }
    void Start() override { calls.push_back(tag + ".Start"); }
    void Update() override { calls.push_back(tag + ".Update"); }
    void OnDisable() override { calls.push_back(tag + ".OnDisable"); }
    void OnDestroy() override { calls.push_back(tag + ".OnDestroy"); }
    void OnApplicationPause(bool paused) override { calls.push_back(tag + (paused ? ".Pause" : ".Resume")); }
};

// Makes more objects and components while it is being destroyed.
class Litterer : public Component {
  public:
    void OnDestroy() override {
        // The result is written through at once, so AddComponent has to return a usable component
        // even for an object that is being destroyed.
        gameObject().AddComponent<Rec>()->tag = std::string("late");
        GameObject* child = GameObject::Create("orphan");
        child->AddComponent<Rec>()->tag = std::string("child");
        child->transform().SetParent(&transform());
    }
};

class EngineEdges : public ::testing::Test {
  protected:
    void SetUp() override {
        Engine::Instance().Reset();
        // Comes after Reset, so that callbacks from objects left by an earlier test cannot show up
        // in this one.
        calls.clear();
    }
    void TearDown() override { Engine::Instance().Reset(); }
    static void Frame() { Engine::Instance().Frame(0.1); }
};

using Calls = std::vector<std::string>;

}  // namespace

TEST_F(EngineEdges, DisabledComponentGetsNoUpdateAndStartsWhenEnabled) {
    GameObject* o = GameObject::Create("o");
    auto* r = o->AddComponent<Rec>();
    // OnDisable runs inside this call. Start waits for the first frame in which the component is
    // enabled, so it is delayed here, not lost, and Awake is not repeated later.
    r->SetEnabled(false);
    Frame();
    EXPECT_EQ(calls, (Calls{"r.Awake", "r.OnEnable", "r.OnDisable"}));
    calls.clear();
    r->SetEnabled(true);
    Frame();
    EXPECT_EQ(calls, (Calls{"r.OnEnable", "r.Start", "r.Update"}));
}

TEST_F(EngineEdges, ComponentAddedDisabledToInactiveObjectWakesWithoutEnable) {
    GameObject* o = GameObject::Create("o");
    o->SetActive(false);
    auto* r = o->AddComponent<Rec>();
    r->SetEnabled(false);
    // Awake depends on the object being active, OnEnable on the component's own flag as well.
    // Activation therefore brings Awake alone.
    o->SetActive(true);
    EXPECT_EQ(calls, Calls{"r.Awake"});
    EXPECT_FALSE(r->isActiveAndEnabled());
}

TEST_F(EngineEdges, ReparentingUnderAnInactiveParentDisables) {
    GameObject* off = GameObject::Create("off");
    off->SetActive(false);
    GameObject* o = GameObject::Create("o");
    o->AddComponent<Rec>();
    calls.clear();
    // No frame runs before the check, so SetParent itself must work out the new active state. The
    // object's own flag stays true; only the state combined with its parents changes.
    o->transform().SetParent(&off->transform());
    EXPECT_EQ(calls, Calls{"r.OnDisable"});
    EXPECT_TRUE(o->activeSelf());
    EXPECT_FALSE(o->activeInHierarchy());
    EXPECT_EQ(GameObject::Find("o"), nullptr);  // Find sees active objects only
}

TEST_F(EngineEdges, PauseIsBroadcastOnceAndFreezesTime) {
    GameObject::Create("o")->AddComponent<Rec>();
    Frame();
    calls.clear();
    Engine::Instance().SetApplicationPaused(true);
    // Repeats the current state and must send nothing, hence the single "r.Pause" below.
    Engine::Instance().SetApplicationPaused(true);
    double before = Time::unscaledTime;
    // A paused frame still calls Update, which is the "r.Update" in the list, but the clock does
    // not advance, so the two doubles can be compared exactly.
    Frame();
    EXPECT_EQ(Time::unscaledTime, before);
    Engine::Instance().SetApplicationPaused(false);
    EXPECT_EQ(calls, (Calls{"r.Pause", "r.Update", "r.Resume"}));
}

TEST_F(EngineEdges, DestroyOneComponentKeepsTheObject) {
    GameObject* o = GameObject::Create("o");
    auto* r = o->AddComponent<Rec>();
    o->AddComponent<Rec>()->tag = std::string("other");
    GameObject::Destroy(r);
    EXPECT_EQ(o->GetComponent<Rec>()->tag, "other");  // pending components are not found
    Frame();
    // The sweep at the end of the frame is what takes the component out of this list, so the size
    // is checked only after Frame.
    EXPECT_EQ(o->components().size(), 1u);
    EXPECT_TRUE(o->IsAlive());
}

TEST_F(EngineEdges, ThingsMadeInOnDestroyOfADyingObjectDieWithIt) {
    // Under ASan a component or child left behind would be read after its object is freed.
    GameObject* o = GameObject::Create("o");
    o->AddComponent<Litterer>();
    GameObject::Destroy(o);
    Frame();
    // A second frame would touch whatever the first sweep had left in the engine's lists.
    Frame();
    EXPECT_EQ(Engine::Instance().objectCount(), 0u);
    // The orphan woke as a root (before its tag was set) and then was parented under the dying object: it
    // still gets its OnDisable and OnDestroy. The component added to the dying object never wakes.
    EXPECT_EQ(calls, (Calls{"r.Awake", "r.OnEnable", "child.OnDisable", "child.OnDestroy"}));
}

TEST_F(EngineEdges, DestroyImmediateRunsCallbacksNow) {
    GameObject* parent = GameObject::Create("parent");
    GameObject* child = GameObject::Create("child");
    child->transform().SetParent(&parent->transform());
    child->AddComponent<Rec>();
    Ref<GameObject> ref(child);
    calls.clear();
    GameObject::DestroyImmediate(parent);
    // The child's callbacks ran although only the parent was passed and no frame came between: the
    // call works down the hierarchy before it returns.
    EXPECT_EQ(calls, (Calls{"r.OnDisable", "r.OnDestroy"}));
    EXPECT_FALSE(ref);
    EXPECT_EQ(Engine::Instance().objectCount(), 0u);
    Frame();  // the engine's lists hold nothing stale
}

TEST_F(EngineEdges, DontDestroyOnLoadKeepsTheWholeRoot) {
    GameObject* root = GameObject::Create("root");
    GameObject* child = GameObject::Create("child");
    child->transform().SetParent(&root->transform());
    // Given the child on purpose: the move applies to the root above it, and the child follows
    // without becoming a root object of the persistent scene.
    GameObject::DontDestroyOnLoad(child);
    Scene& keep = Engine::Instance().persistentScene();
    EXPECT_EQ(root->scene(), &keep);
    EXPECT_EQ(child->scene(), &keep);
    // An assertion, since the next line indexes the first element.
    ASSERT_EQ(keep.rootObjects().size(), 1u);
    EXPECT_EQ(keep.rootObjects()[0], root);
}

struct PathCase {
    const char* path;
    bool safe;
};

TEST(AssetPaths, RefuseEscapesFromTheAssetsRoot) {
    // A path passes if it is relative, uses forward slashes and has no empty or ".." segment.
    // "scenes/" ends in an empty segment and is refused, while "a/..b/c" passes because "..b" is
    // an ordinary name.
    const PathCase cases[] = {
        {"scenes/MainScene.json", true},
        {"sprites/a b.png", true},
        {"", false},
        {"/etc/passwd", false},
        {"../secret", false},
        {"scenes/../../x", false},
        {"scenes//x", false},
        {"scenes\\x", false},
        {"C:/x", false},
        {"scenes/", false},
        {"..", false},
        {"a/..b/c", true},
    };
    for (const PathCase& c : cases) {
        SCOPED_TRACE(c.path);
        EXPECT_EQ(Assets::IsSafePath(c.path), c.safe);
    }
    // Read makes the same check itself, so a caller that skips IsSafePath still gets an error and
    // no data.
    AssetData refused = Assets::Read("../CMakeLists.txt");
    EXPECT_FALSE(refused);
    EXPECT_NE(refused.error.find("refused"), std::string::npos);
}

TEST(AssetPaths, ReadsUnderTheRootAndNamesMissingFiles) {
    Assets::SetRoot(LONGARM_ASSETS_DIR);
    AssetData settings = Assets::Read("settings.json");
    ASSERT_TRUE(settings) << settings.error;
    EXPECT_NE(settings.data.find("physicsLayers"), std::string::npos);
    AssetData missing = Assets::Read("scenes/NoSuchScene.json");
    EXPECT_FALSE(missing);
    // The error must carry the requested path, so that a failed load can be traced to its file.
    EXPECT_NE(missing.error.find("scenes/NoSuchScene.json"), std::string::npos);
    Assets::SetRoot("");
}
