// Frame hooks may add and remove hooks while they run (a first request from a tween callback, a one-shot
// hook).
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "platform/core/Engine.h"

using Platform::Engine;

// Changes the engine's hook list from inside a running hook and checks who runs in that frame and
// the next. The hooks capture locals by reference, so each must be gone before its test ends.
TEST(FrameHooks, AHookAddedByAHookRunsFromTheNextFrame) {
    Engine& engine = Engine::Instance();
    std::vector<int> ran;
    int added = 0;
    int outer = engine.AddFrameHook([&] {
        ran.push_back(1);
        if (!added)
            for (int i = 0; i < 64; ++i)  // enough to move the hook list
                added = engine.AddFrameHook(
                    [&ran, i] {
                        if (i == 0) ran.push_back(2);
                    },
                    -5);
    });
    engine.Frame(0.0);
    EXPECT_EQ(ran, (std::vector<int>{1}));
    engine.Frame(0.0);
    // Order -5 sorts ahead of the outer hook's default order, so the added hook's 2 precedes the
    // second 1.
    EXPECT_EQ(ran, (std::vector<int>{1, 2, 1}));
    engine.RemoveFrameHook(outer);
    // Ids are consecutive and added holds the last of the 64.
    for (int id = added - 63; id <= added; ++id) engine.RemoveFrameHook(id);
    engine.Frame(0.0);
    EXPECT_EQ(ran.size(), 3u);
}

TEST(FrameHooks, AOneShotHookRemovesItselfAndAnotherDoesNotRunAfterRemoval) {
    Engine& engine = Engine::Instance();
    int once = 0;
    int victim = 0;
    // The hook needs its own id, known only once AddFrameHook has returned, so both sides share it
    // through a pointer.
    auto id = std::make_shared<int>(0);
    int victimId = 0;
    *id = engine.AddFrameHook(
        [&, id] {
            ++once;
            engine.RemoveFrameHook(*id);
            engine.RemoveFrameHook(victimId);
        },
        -10);
    victimId = engine.AddFrameHook([&] { ++victim; }, 10);
    engine.Frame(0.0);
    engine.Frame(0.0);
    EXPECT_EQ(once, 1);
    EXPECT_EQ(victim, 0) << "removed before its turn in the same frame";
}
