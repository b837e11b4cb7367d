// Routines: frame and time waits, nesting, conditions, and stopping with the host.
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Routine.h"
#include "platform/core/Time.h"

using namespace Platform;

namespace {

// Outlives the hosts, so tests can read it after a host is destroyed.
std::vector<std::string> journal;

// The component that owns the routines under test. Its steps member is a reference to the global
// journal, not a copy, so what a routine wrote can still be read once the host is gone.
class Host : public Component {
  public:
    std::vector<std::string>& steps = journal;
    int updates = 0;
    void Update() override { ++updates; }
};

// Records a step, so frame-by-frame order can be checked.
Routine Counter(Host* h, int frames) {
    h->steps.push_back("start");
    for (int i = 0; i < 3; ++i) {
        // Suspends in each of the three rounds, so a full run leaves "start" and three frame
        // numbers. A missing number shows where the routine was stopped.
        co_await WaitFrames{frames};
        h->steps.push_back(std::string("f").append(std::to_string(Time::frameCount)));
    }
}

Routine AfterGameSeconds(Host* h, float s) {
    co_await WaitForSeconds{s};
    h->steps.push_back("game");
}

Routine AfterRealSeconds(Host* h, float s) {
    co_await WaitForSecondsRealtime{s};
    h->steps.push_back("real");
}

Routine Inner(Host* h) {
    h->steps.push_back("inner.start");
    co_await WaitFrames{1};
    h->steps.push_back("inner.end");
}

Routine Outer(Host* h) {
    h->steps.push_back("outer.start");
    // Inner runs in place, up to its own first wait, before Outer suspends. When Inner ends, Outer
    // goes on in the same frame and does not lose one.
    co_await Inner(h);
    h->steps.push_back("outer.after");
    co_await WaitFrames{1};
    h->steps.push_back("outer.end");
}

Routine Throws(Host* h) {
    // Puts the throw in a later frame, so the exception arises while the engine is resuming the
    // routine and not inside StartRoutine.
    co_await WaitFrames{1};
    h->steps.push_back("before");
    throw std::runtime_error("boom");
}

Routine CatchesNested(Host* h) {
    try {
        // An exception that leaves the awaited routine is thrown again here, in the awaiting one,
        // so an ordinary try block catches it.
        co_await Throws(h);
    } catch (const std::exception& e) {
        h->steps.push_back(std::string("caught ") + e.what());
    }
}

struct Lines {
    std::vector<std::string> errors;
    static void Sink(Log::Level level, std::string_view m, void* user) {
        // The view does not own its text, so emplace_back makes a string of it. The user pointer
        // must be the Lines object given to SetSink.
        if (level == Log::Level::Error) static_cast<Lines*>(user)->errors.emplace_back(m);
    }
};

class RoutineTest : public ::testing::Test {
  protected:
    void SetUp() override {
        Engine::Instance().Reset();
        journal.clear();
        // Each frame now lasts 0.25 s whatever Frame is passed, which lets Frames pass 0.0 and
        // makes the time waits below exact.
        Time::fixedStep = 0.25;
        host = GameObject::Create("host")->AddComponent<Host>();
    }
    void TearDown() override { Engine::Instance().Reset(); }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) Engine::Instance().Frame(0.0);
    }
    Host* host = nullptr;
};

using Steps = std::vector<std::string>;

}  // namespace

TEST_F(RoutineTest, RunsSynchronouslyToFirstWaitThenOncePerFrame) {
    RoutineHandle h = host->StartRoutine(Counter(host, 1));
    // StartRoutine has run the body as far as its first wait before returning.
    EXPECT_EQ(journal, Steps{"start"});
    EXPECT_TRUE(h.IsRunning());
    Frames(3);
    EXPECT_EQ(journal, (Steps{"start", "f0", "f1", "f2"}));
    // The third resume logs "f2" and falls out of the loop, so the routine ends within that frame.
    EXPECT_FALSE(h.IsRunning());
}

TEST_F(RoutineTest, WaitFramesCountsFromNextFrameWhenStartedInsideAFrame) {
    struct Starter : Component {
        Host* target = nullptr;
        bool done = false;
        void Update() override {
            if (done) return;
            done = true;
            target->StartRoutine(Counter(target, 2));
        }
    };
    GameObject::Create("starter")->AddComponent<Starter>()->target = host;
    Frames(1);  // frame 0 starts it: no resume in the same frame
    EXPECT_EQ(journal, Steps{"start"});
    Frames(6);
    // Started in frame 0 with waits of two frames, it resumes in frames 2, 4 and 6; the starting
    // frame itself is not counted.
    EXPECT_EQ(journal, (Steps{"start", "f2", "f4", "f6"}));
}

TEST_F(RoutineTest, ZeroFramesStillWaitsOneFrame) {
    host->StartRoutine(Counter(host, 0));
    Frames(1);
    // A count of 0 acts like 1: the routine still suspends and resumes in the next frame to run,
    // frame 0.
    EXPECT_EQ(journal, (Steps{"start", "f0"}));
}

TEST_F(RoutineTest, GameSecondsStandStillAtTimeScaleZeroRealSecondsDoNot) {
    host->StartRoutine(AfterGameSeconds(host, 0.5f));
    host->StartRoutine(AfterRealSeconds(host, 0.5f));
    Time::timeScale = 0.0f;
    // Ten frames are 2.5 s of real time, well past the 0.5 s wait, but no game time at all.
    Frames(10);
    EXPECT_EQ(journal, Steps{"real"});
    Time::timeScale = 1.0f;
    Frames(1);
    EXPECT_EQ(journal, Steps{"real"});  // 0.25 s of game time so far
    Frames(1);
    // The second frame at normal scale brings game time to 2 x 0.25 = 0.5 s, and reaching the
    // limit exactly is enough.
    EXPECT_EQ(journal, (Steps{"real", "game"}));
}

TEST_F(RoutineTest, NestedRoutineRunsToItsEndInsideTheOuter) {
    RoutineHandle h = host->StartRoutine(Outer(host));
    EXPECT_EQ(journal, (Steps{"outer.start", "inner.start"}));
    Frames(1);
    EXPECT_EQ(journal, (Steps{"outer.start", "inner.start", "inner.end", "outer.after"}));
    Frames(1);
    EXPECT_EQ(journal.back(), "outer.end");
    EXPECT_FALSE(h.IsRunning());
}

TEST_F(RoutineTest, WaitUntilResumesWhenConditionHolds) {
    bool open = false;
    // Host and flag are parameters, not captures: a coroutine copies its parameters into its
    // frame, while captures stay in the lambda object and are lost with it.
    auto body = [](Host* h, bool* flag) -> Routine {
        co_await WaitUntil{[flag] { return *flag; }};
        h->steps.push_back("open");
    };
    host->StartRoutine(body(host, &open));
    Frames(3);
    EXPECT_TRUE(journal.empty());
    open = true;
    Frames(1);
    EXPECT_EQ(journal, Steps{"open"});
}

// One way of stopping a routine. The name becomes part of the test's name, so it may hold only
// characters GoogleTest accepts there. A plain function pointer suffices because the lambdas
// capture nothing.
struct StopCase {
    const char* name;
    void (*stop)(Host*, RoutineHandle);
};

class RoutineStops : public RoutineTest, public ::testing::WithParamInterface<StopCase> {};

TEST_P(RoutineStops, StopsAndNeverResumes) {
    RoutineHandle h = host->StartRoutine(Counter(host, 1));
    Frames(1);
    GetParam().stop(host, h);
    // Enough frames for "f1" and "f2" to appear if the routine were still alive. The Destroy cases
    // only mark their target, yet nothing may resume in the frame that sweeps it. The host may be
    // gone afterwards, so only the journal and the handle are read.
    Frames(3);
    EXPECT_EQ(journal, (Steps{"start", "f0"}));
    EXPECT_FALSE(h.IsRunning());
}

INSTANTIATE_TEST_SUITE_P(
    Ways, RoutineStops,
    ::testing::Values(
        StopCase{"StopRoutine", [](Host* h, RoutineHandle r) { h->StopRoutine(r); }},
        StopCase{"StopAllRoutines", [](Host* h, RoutineHandle) { h->StopAllRoutines(); }},
        StopCase{"HostDestroyed", [](Host* h, RoutineHandle) { GameObject::Destroy(h); }},
        StopCase{"ObjectDestroyed", [](Host* h, RoutineHandle) { GameObject::Destroy(&h->gameObject()); }},
        StopCase{"ObjectDeactivated", [](Host* h, RoutineHandle) { h->gameObject().SetActive(false); }},
        StopCase{"ParentDeactivated",
                 [](Host* h, RoutineHandle) {
                     GameObject* parent = GameObject::Create("parent");
                     h->transform().SetParent(&parent->transform());
                     // The host's own flag stays true; the stop has to reach it through the
                     // hierarchy.
                     parent->SetActive(false);
                 }}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(RoutineTest, DisablingTheComponentKeepsItsRoutinesRunning) {
    host->StartRoutine(Counter(host, 1));
    // Ends Update calls but not routines. Those stop when the object becomes inactive, as the
    // cases above check.
    host->SetEnabled(false);
    Frames(1);
    EXPECT_EQ(journal, (Steps{"start", "f0"}));
}

TEST_F(RoutineTest, StartOnInactiveObjectFails) {
    host->gameObject().SetActive(false);
    RoutineHandle h = host->StartRoutine(Counter(host, 1));
    EXPECT_FALSE(h.IsRunning());
    // Calling Counter only creates the coroutine; its body begins in StartRoutine. A refused start
    // therefore leaves no "start" in the journal.
    EXPECT_TRUE(journal.empty());
}

TEST_F(RoutineTest, RoutineThatStopsItselfEndsAtItsNextWait) {
    auto body = [](Host* h) -> Routine {
        // The routine is on the call stack here, so it cannot be torn down yet. It runs on to its
        // next wait and is dropped there.
        h->StopAllRoutines();
        h->steps.push_back("still running");
        co_await WaitFrames{1};
        h->steps.push_back("never");
    };
    RoutineHandle r = host->StartRoutine(body(host));
    Frames(2);
    EXPECT_EQ(journal, Steps{"still running"});
    EXPECT_FALSE(r.IsRunning());
}

TEST_F(RoutineTest, ExceptionIsLoggedAndEndsOnlyThatRoutine) {
    Lines lines;
    Log::SetSink(&Lines::Sink, &lines);
    RoutineHandle bad = host->StartRoutine(Throws(host));
    RoutineHandle good = host->StartRoutine(Counter(host, 1));
    Frames(1);
    // Done before the checks, because a failed ASSERT leaves the test at once and the log would
    // keep a pointer to the dead local lines.
    Log::SetSink(nullptr, nullptr);
    EXPECT_FALSE(bad.IsRunning());
    EXPECT_TRUE(good.IsRunning());
    ASSERT_EQ(lines.errors.size(), 1u);
    // The logged line has to name the object as well as the exception's text, so that the failing
    // routine can be found.
    EXPECT_NE(lines.errors[0].find("host"), std::string::npos);
    EXPECT_NE(lines.errors[0].find("boom"), std::string::npos);
}

TEST_F(RoutineTest, NestedExceptionReachesTheAwaitingRoutine) {
    host->StartRoutine(CatchesNested(host));
    Frames(1);
    EXPECT_EQ(journal, (Steps{"before", "caught boom"}));
}

TEST_F(RoutineTest, ResetDestroysSuspendedFrames) {
    // Under ASan a leaked coroutine frame fails this test.
    host->StartRoutine(Outer(host));
    // Waits 100 s, or 400 frames, so it is certainly suspended at Reset. Outer is suspended inside
    // Inner, which makes two nested frames to free.
    host->StartRoutine(AfterGameSeconds(host, 100.0f));
    Engine::Instance().Reset();
    EXPECT_EQ(Engine::Instance().objectCount(), 0u);
}
