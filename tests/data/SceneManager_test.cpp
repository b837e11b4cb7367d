// Scene switching: single and additive loads, asynchronous progress, unloading, persistence, events.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Probes.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneManager.h"
#include "platform/core/Time.h"

using namespace Platform;
using namespace Probes;
using Lines = std::vector<std::string>;

namespace {

class Scenes : public ::testing::Test {
  protected:
    void SetUp() override { ResetWorld(); }
    void TearDown() override { Engine::Instance().Reset(); }
    static void Frame() { Engine::Instance().Frame(1.0 / 60); }
};

// Loads a scene from its Update, the way game code switches scenes; reports into outside flags.
struct SwitchReport {
    bool result = false;
    bool aliveAfterCall = false;
    bool lateUpdateRan = false;
};

class Switcher : public Component {
  public:
    std::string scene;
    SwitchReport* report = nullptr;
    void Update() override {
        if (scene.empty()) return;
        report->result = SceneManager::LoadScene(scene, LoadSceneMode::Single);
        report->aliveAfterCall =
            IsAlive() && !destroyPending() && GameObject::Find("Controller") == &gameObject();
        scene.clear();
    }
    void LateUpdate() override {
        if (report) report->lateUpdateRan = true;
    }
};

}  // namespace

TEST_F(Scenes, SingleLoadReplacesScenesButKeepsPersistentObjects) {
    ASSERT_TRUE(SceneManager::LoadScene("Main"));
    GameObject* canvas = GameObject::Find("Canvas");
    ASSERT_NE(canvas, nullptr);
    GameObject::DontDestroyOnLoad(canvas);
    Ref<GameObject> controller(GameObject::Find("Controller"));
    journal.clear();
    ASSERT_TRUE(SceneManager::LoadScene("Other"));
    EXPECT_FALSE(controller);
    EXPECT_EQ(GameObject::Find("Canvas"), canvas);
    EXPECT_NE(GameObject::Find("Other"), nullptr);
    EXPECT_EQ(SceneManager::GetSceneByName("Main"), nullptr);
    EXPECT_EQ(SceneManager::GetActiveScene()->name(), "Other");
    EXPECT_EQ(SceneManager::sceneCount(), 1);
    // The old scene goes before the new one wakes.
    EXPECT_EQ(journal,
              (Lines{"OnDisable Controller", "OnDestroy Controller", "Awake Other", "OnEnable Other"}));
}

TEST_F(Scenes, AdditiveLoadKeepsScenesAndUnloadRemovesOne) {
    ASSERT_TRUE(SceneManager::LoadScene("Main"));
    ASSERT_TRUE(SceneManager::LoadScene("Other", LoadSceneMode::Additive));
    EXPECT_EQ(SceneManager::sceneCount(), 2);
    EXPECT_EQ(SceneManager::GetActiveScene()->name(), "Main");
    std::vector<std::string> unloaded;
    SceneManager::AddSceneUnloaded([&](Scene& s) { unloaded.push_back(s.name()); });
    auto op = SceneManager::UnloadSceneAsync("Other");
    EXPECT_FALSE(op->isDone());
    EXPECT_NE(GameObject::Find("Other"), nullptr);
    Frame();
    EXPECT_TRUE(op->succeeded());
    EXPECT_EQ(GameObject::Find("Other"), nullptr);
    EXPECT_NE(GameObject::Find("Controller"), nullptr);
    EXPECT_EQ(unloaded, Lines{"Other"});
    EXPECT_EQ(SceneManager::sceneCount(), 1);
}

TEST_F(Scenes, AsyncLoadSpreadsOverFramesWithProgress) {
    SceneManager::SetObjectsPerFrame(2);
    std::vector<std::string> loaded;
    SceneManager::AddSceneLoaded([&](Scene& s, LoadSceneMode mode) {
        loaded.push_back(s.name() + (mode == LoadSceneMode::Additive ? " additive" : " single"));
    });
    int completions = 0;
    auto op = SceneManager::LoadSceneAsync("Level", LoadSceneMode::Additive);
    op->OnComplete([&](AsyncOperation& o) {
        ++completions;
        EXPECT_TRUE(o.succeeded());
        EXPECT_EQ(loaded.size(), 1u);  // sceneLoaded came first
    });
    std::vector<float> progress{op->progress()};
    while (!op->isDone() && progress.size() < 10) {
        EXPECT_EQ(GameObject::Find("Map"), nullptr);  // nothing shows before the switch
        EXPECT_TRUE(journal.empty());
        Frame();
        progress.push_back(op->progress());
    }
    EXPECT_TRUE(op->succeeded());
    // 5 objects, 2 a frame: 0, 2/5 and 4/5 of the 0.9 creation share, then done.
    ASSERT_EQ(progress.size(), 4u);
    EXPECT_FLOAT_EQ(progress[1], 0.36f);
    EXPECT_FLOAT_EQ(progress[2], 0.72f);
    EXPECT_FLOAT_EQ(progress[3], 1.0f);
    EXPECT_EQ(completions, 1);
    EXPECT_EQ(loaded, Lines{"Level additive"});
    ASSERT_NE(op->scene(), nullptr);
    EXPECT_EQ(op->scene()->name(), "Level");
    GameObject* map = GameObject::Find("Map");
    ASSERT_NE(map, nullptr);
    EXPECT_EQ(map->GetComponent<ProbeRig>()->hand.Get(), GameObject::Find("Map/Hand"));
    EXPECT_EQ(journal.front(), "Awake Map hand=Hand");
    bool late = false;
    op->OnComplete([&](AsyncOperation&) { late = true; });
    EXPECT_TRUE(late);
}

TEST_F(Scenes, AsyncFailureIsReportedOnceAndLoadsNothing) {
    LogCatcher log;
    auto op = SceneManager::LoadSceneAsync("Broken", LoadSceneMode::Additive);
    bool called = false;
    op->OnComplete([&](AsyncOperation& o) { called = !o.succeeded(); });
    Frame();
    EXPECT_TRUE(op->isDone());
    EXPECT_FALSE(op->succeeded());
    EXPECT_TRUE(called);
    ASSERT_EQ(log.errors.size(), 1u);
    EXPECT_NE(log.errors[0].find("scenes/Broken.json: /objects/0/components/0/fields/speed"),
              std::string::npos)
        << log.errors[0];
    EXPECT_EQ(op->error(), log.errors[0]);
    EXPECT_EQ(Engine::Instance().objectCount(), 0u);
    EXPECT_EQ(SceneManager::GetSceneByName("Broken"), nullptr);
}

TEST_F(Scenes, MissingSceneFileIsOneClearError) {
    LogCatcher log;
    EXPECT_FALSE(SceneManager::LoadScene("Nope"));
    ASSERT_EQ(log.errors.size(), 1u);
    EXPECT_NE(log.errors[0].find("cannot open 'scenes/Nope.json'"), std::string::npos) << log.errors[0];
    EXPECT_FALSE(SceneManager::LoadSceneFromFile("/nonexistent/dir/Level.json"));
    EXPECT_EQ(log.errors.size(), 2u);
}

TEST_F(Scenes, LoadInsideAFrameSwitchesAtTheEndOfTheFrame) {
    ASSERT_TRUE(SceneManager::LoadScene("Main"));
    auto* switcher = GameObject::Find("Controller")->AddComponent<Switcher>();
    SwitchReport report;
    switcher->report = &report;
    switcher->scene = "Other";
    Ref<Switcher> ref(switcher);
    Frame();
    EXPECT_TRUE(report.result);
    EXPECT_TRUE(report.aliveAfterCall);  // the caller's scene lives on for the rest of the frame
    EXPECT_TRUE(report.lateUpdateRan);
    EXPECT_FALSE(ref);  // and is unloaded at its end
    EXPECT_NE(GameObject::Find("Other"), nullptr);
    EXPECT_EQ(SceneManager::GetSceneByName("Main"), nullptr);
}

TEST_F(Scenes, ASceneSwitchedInStartsInThatFrameBeforeItIsDrawnAndUpdatesInTheNext) {
    // The start-up probe's lines, apart from the old scene's unloading.
    auto starts = [] {
        Lines out;
        for (const std::string& line : journal)
            if (line.find(" Starter ") != std::string::npos) out.push_back(line);
        return out;
    };
    for (bool async : {false, true}) {
        SCOPED_TRACE(async ? "asynchronous load" : "load inside a frame");
        Engine::Instance().Reset();
        ASSERT_TRUE(SceneManager::LoadScene("Main"));
        journal.clear();
        const std::string frame = std::to_string(Time::frameCount);
        const std::string next = std::to_string(Time::frameCount + 1);
        SwitchReport report;
        if (async) {
            SceneManager::LoadSceneAsync("Starter");
        } else {
            auto* switcher = GameObject::Find("Controller")->AddComponent<Switcher>();
            switcher->report = &report;
            switcher->scene = "Starter";
        }
        Frame();
        EXPECT_EQ(starts(), Lines{"Start Starter " + frame});
        Frame();
        EXPECT_EQ(starts(), (Lines{"Start Starter " + frame, "Update Starter " + next}));
    }
}

TEST_F(Scenes, APrefetchedSceneLoadsAsReadThenAndReportsItsErrorsWhenLoaded) {
    SceneManager::Prefetch("Other");
    SceneManager::Prefetch("Other");  // asked twice: read once
    {
        LogCatcher log;
        SceneManager::Prefetch("Broken");
        SceneManager::Prefetch("Nope");
        EXPECT_TRUE(log.errors.empty()) << "nothing is reported before the load";
    }
    ASSERT_TRUE(SceneManager::LoadScene("Other"));
    EXPECT_NE(GameObject::Find("Other"), nullptr);
    LogCatcher log;
    auto op = SceneManager::LoadSceneAsync("Broken", LoadSceneMode::Additive);
    EXPECT_FALSE(SceneManager::LoadScene("Nope"));
    Frame();
    EXPECT_FALSE(op->succeeded());
    ASSERT_EQ(log.errors.size(), 2u);
    EXPECT_NE(log.errors[0].find("cannot open 'scenes/Nope.json'"), std::string::npos) << log.errors[0];
    EXPECT_NE(log.errors[1].find("scenes/Broken.json: /objects/0/components/0/fields/speed"),
              std::string::npos)
        << log.errors[1];  // at the end of the frame, as an asynchronous load's failure is
    // A prefetch is used once: the next load reads the file again.
    ASSERT_TRUE(SceneManager::LoadScene("Other", LoadSceneMode::Additive));
    EXPECT_EQ(SceneManager::sceneCount(), 2);
}

TEST_F(Scenes, FromFileNamesTheSceneAfterTheFile) {
    ASSERT_TRUE(SceneManager::LoadSceneFromFile(std::string(LONGARM_TEST_FIXTURES) + "/scenes/Other.json"));
    Scene* scene = SceneManager::GetSceneByName("Other");
    ASSERT_NE(scene, nullptr);
    EXPECT_TRUE(SceneManager::SetActiveScene(scene));
    GameObject* made = GameObject::Create("made");
    EXPECT_EQ(made->scene(), scene);
}

TEST_F(Scenes, TemplateReferenceInstantiatesAsActiveCopy) {
    ASSERT_TRUE(SceneManager::LoadScene("Level"));
    auto* rig = GameObject::Find("Map")->GetComponent<ProbeRig>();
    ASSERT_TRUE(rig->coin);
    EXPECT_FALSE(rig->coin->activeInHierarchy());  // the template itself never wakes
    EXPECT_EQ(GameObject::Find("Coin"), nullptr);
    journal.clear();
    GameObject* copy = GameObject::Instantiate(*rig->coin);
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->name(), "Coin(Clone)");
    EXPECT_TRUE(copy->activeInHierarchy());
    EXPECT_EQ(copy->GetComponent<ProbeMark>()->id, 42);
    EXPECT_EQ(copy->layer(), 6);
    EXPECT_EQ(journal, (Lines{"Awake Coin(Clone)", "OnEnable Coin(Clone)"}));
}
