// Lifecycle order, activation, deferred destroy and Ref<T> on a real engine.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Time.h"

using namespace Platform;

namespace {

// Checks when the engine calls each lifecycle method, when destroyed objects really go, and how
// time and transforms are computed. Probe components write tag and callback name to this shared
// journal, which the EngineTest fixture empties after resetting the engine. Frame drives
// everything: it starts new components, updates them, then sweeps what was marked for destruction.
// The Transform test has no fixture and calls Reset itself at both ends.
std::vector<std::string> journal;

class Probe : public Component {
  public:
    std::string tag = "p";
    void Awake() override { journal.push_back(tag + ".Awake"); }
    void OnEnable() override { journal.push_back(tag + ".OnEnable"); }
    void Start() override { journal.push_back(tag + ".Start"); }
    void Update() override { journal.push_back(tag + ".Update"); }
    void LateUpdate() override { journal.push_back(tag + ".LateUpdate"); }
    void OnDisable() override { journal.push_back(tag + ".OnDisable"); }
    void OnDestroy() override { journal.push_back(tag + ".OnDestroy"); }
};

// Creates another probe during its Update: the new one must not start before next frame.
class Spawner : public Component {
  public:
    void Update() override {
        // Update runs each frame, so the flag limits the spawner to a single probe.
        if (spawned) return;
        spawned = true;
        auto* p = GameObject::Create("late")->AddComponent<Probe>();
        // Set after AddComponent has already run Awake and OnEnable, so those two are logged as
        // "p" and the later calls as "late".
        p->tag = std::string("late");
    }
    bool spawned = false;
};

class EngineTest : public ::testing::Test {
  protected:
    void SetUp() override {
        Engine::Instance().Reset();
        journal.clear();
    }
    void TearDown() override { Engine::Instance().Reset(); }
};

using Journal = std::vector<std::string>;

}  // namespace

TEST_F(EngineTest, CallsLifecycleInOrder) {
    GameObject* o = GameObject::Create("a");
    o->AddComponent<Probe>()->tag = std::string("a");  // Awake/OnEnable ran with the default tag
    EXPECT_EQ(journal, (Journal{"p.Awake", "p.OnEnable"}));
    journal.clear();
    Engine::Instance().Frame(1.0 / 60);
    EXPECT_EQ(journal, (Journal{"a.Start", "a.Update", "a.LateUpdate"}));
    journal.clear();
    Engine::Instance().Frame(1.0 / 60);
    // Start is missing from the second frame because it runs once in a component's life.
    EXPECT_EQ(journal, (Journal{"a.Update", "a.LateUpdate"}));
}

TEST_F(EngineTest, InactiveObjectWakesOnActivationAndChildrenFollow) {
    GameObject* parent = GameObject::Create("parent");
    // Done before the child joins, so the child is inactive through its parent when the probe is
    // added, and even Awake is held back.
    parent->SetActive(false);
    GameObject* child = GameObject::Create("child");
    child->transform().SetParent(&parent->transform());
    auto* probe = child->AddComponent<Probe>();
    EXPECT_TRUE(journal.empty());
    EXPECT_FALSE(probe->isActiveAndEnabled());
    parent->SetActive(true);
    EXPECT_EQ(journal, (Journal{"p.Awake", "p.OnEnable"}));
    journal.clear();
    parent->SetActive(false);
    parent->SetActive(false);  // no second OnDisable
    EXPECT_EQ(journal, (Journal{"p.OnDisable"}));
}

TEST_F(EngineTest, DestroyIsDeferredToEndOfFrameAndRefsEmpty) {
    GameObject* o = GameObject::Create("a");
    auto* p = o->AddComponent<Probe>();
    Ref<Probe> ref(p);
    Ref<GameObject> objRef(o);
    // Gets Start and the first updates out of the way, so that the journal below holds only what
    // destruction causes.
    Engine::Instance().Frame(0.016);
    journal.clear();
    GameObject::Destroy(o);
    EXPECT_TRUE(ref);  // still alive until the sweep
    EXPECT_TRUE(journal.empty());
    Engine::Instance().Frame(0.016);
    // Pending objects get no Update; the sweep runs OnDisable then OnDestroy.
    EXPECT_EQ(journal, (Journal{"p.OnDisable", "p.OnDestroy"}));
    EXPECT_FALSE(ref);
    EXPECT_FALSE(objRef);
    EXPECT_EQ(Engine::Instance().objectCount(), 0u);
}

TEST_F(EngineTest, DestroyingParentDestroysChildren) {
    GameObject* parent = GameObject::Create("parent");
    GameObject* child = GameObject::Create("child");
    child->transform().SetParent(&parent->transform());
    child->AddComponent<Probe>()->tag = std::string("c");
    Ref<GameObject> childRef(child);
    // Only the parent is marked; the sweep has to take the child with it, or the child would keep
    // a pointer to a freed parent.
    GameObject::Destroy(parent);
    Engine::Instance().Frame(0.016);
    EXPECT_FALSE(childRef);
    EXPECT_EQ(Engine::Instance().objectCount(), 0u);
}

TEST_F(EngineTest, ObjectsCreatedDuringUpdateStartNextFrame) {
    GameObject::Create("spawner")->AddComponent<Spawner>();
    Engine::Instance().Frame(0.016);
    // Awake and OnEnable ran inside the spawner's Update. The probe gets neither Start nor
    // LateUpdate in that frame, although LateUpdate was still to come.
    EXPECT_EQ(journal, (Journal{"p.Awake", "p.OnEnable"}));
    journal.clear();
    Engine::Instance().Frame(0.016);
    EXPECT_EQ(journal, (Journal{"late.Start", "late.Update", "late.LateUpdate"}));
}

TEST_F(EngineTest, TimeScaleFreezesGameTimeButNotRealTime) {
    // The real delta of 0.5 times a scale of 0 gives a game delta of 0, while the unscaled clock
    // still moves on by 0.5.
    Time::timeScale = 0.0f;
    Engine::Instance().Frame(0.5);
    EXPECT_FLOAT_EQ(Time::deltaTime, 0.0f);
    EXPECT_FLOAT_EQ(Time::unscaledDeltaTime, 0.5f);
    EXPECT_DOUBLE_EQ(Time::unscaledTime, 0.5);
    EXPECT_DOUBLE_EQ(Time::time, 0.0);
    Time::timeScale = 2.0f;
    // With a fixed step set, the argument to Frame is ignored: 0.25 times the scale of 2 gives the
    // 0.5 expected below.
    Time::fixedStep = 0.25;
    Engine::Instance().Frame(99.0);  // fixed step wins over the real delta
    EXPECT_FLOAT_EQ(Time::deltaTime, 0.5f);
}

TEST(Transform, WorldAndLocalRoundTripThroughRotatedScaledParent) {
    Engine::Instance().Reset();
    GameObject* parent = GameObject::Create("parent");
    parent->transform().SetLocalPosition({10, 0, 0});
    parent->transform().SetLocalRotation(90);
    parent->transform().SetLocalScale({2, 2, 1});
    GameObject* child = GameObject::Create("child");
    // False keeps the child's local values instead of its world ones. Its local rotation stays 0,
    // which makes 90 in the world, and the last rotation check relies on that.
    child->transform().SetParent(&parent->transform(), false);
    child->transform().SetLocalPosition({1, 0, 0});
    // Scale comes first, then rotation, then the parent's position: (1, 0) becomes (2, 0), then
    // (0, 2), then (10, 2).
    Vector3 w = child->transform().position();
    EXPECT_NEAR(w.x, 10.0f, 1e-5f);
    EXPECT_NEAR(w.y, 2.0f, 1e-5f);
    // The same steps backwards: (10, 4) less the parent's (10, 0) is (0, 4), turned back by 90
    // degrees it is (4, 0), and halved it is (2, 0).
    child->transform().SetPosition({10, 4, 0});
    EXPECT_NEAR(child->transform().localPosition().x, 2.0f, 1e-5f);
    EXPECT_NEAR(child->transform().localPosition().y, 0.0f, 1e-5f);
    // Re-parenting to the root keeps the world position.
    child->transform().SetParent(nullptr);
    EXPECT_NEAR(child->transform().position().y, 4.0f, 1e-5f);
    EXPECT_NEAR(child->transform().rotation(), 90.0f, 1e-5f);
    EXPECT_EQ(GameObject::Find("child"), child);
    Engine::Instance().Reset();
}
