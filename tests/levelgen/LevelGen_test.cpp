// The level generator and the layout check: recipes that cannot be met are refused or end with the failed
// constraint after a bounded search; an accepted level is won by its hint path (also at a person's pace)
// and by no straight or one-bend drag; a seed gives the same level again; near-duplicate layouts (also
// mirrored) are caught, and the level checker fails on them.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>

#include "Fingerprint.h"
#include "Generator.h"
#include "Prover.h"
#include "platform/core/Assets.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/SceneManager.h"
#include "platform/device/Reachability.h"
#include "platform/gui/EventSystem.h"
#include "platform/tween/Tween.h"

namespace fs = std::filesystem;
using namespace LevelKit;

namespace {

// A code of -1 covers both a program that could not be started and one that ended without a normal
// exit, so a test that expects 0 or 1 fails on either.
struct Ran {
    int code = -1;
    std::string out;
};

// The command goes through the shell, so a path with a space in it must be quoted by the caller.
// popen reads standard output alone; the added 2>&1 sends error output into the same pipe, so
// messages of both kinds land in `out` in one piece.
Ran RunProgram(const std::string& command) {
    Ran r;
    FILE* pipe = ::popen((command + " 2>&1").c_str(), "r");
    if (!pipe) return r;
    char buffer[512];
    while (std::fgets(buffer, sizeof buffer, pipe)) r.out += buffer;
    // pclose waits for the program to end, so the pipe is read to its end first. Its result is a
    // wait status and not yet an exit code: WEXITSTATUS takes the code out, and a program ended by
    // a signal leaves -1.
    const int status = ::pclose(pipe);
    r.code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return r;
}

// The engine, scenes, tweens, events, log and assets root are shared by the whole process, so they
// are reset both before and after a test. Tests generate with `prover` and keep their level files
// in `dir_`.
class LevelGen : public ::testing::Test {
  protected:
    void SetUp() override {
        Platform::Engine::Instance().Reset();
        Platform::SceneManager::Reset();
        Platform::Tween::KillAll();
        Platform::EventSystem::Instance().Reset();
        InitHeadless(LONGARM_ASSETS_DIR "/");
        // The process id keeps test programs that run at the same time out of each other's folder.
        // Tests within one process reuse the name, which works because TearDown removes the
        // folder.
        dir_ = fs::temp_directory_path() / ("longarm-levelgen-" + std::to_string(::getpid()));
        fs::create_directories(dir_);
        std::string error;
        // A fatal failure here makes gtest skip the test body, so no test runs with a prover that
        // has not opened the main scene; TearDown still runs.
        ASSERT_TRUE(prover.Open(LONGARM_ASSETS_DIR "/scenes/MainScene.json", error)) << error;
    }
    void TearDown() override {
        Platform::Log::SetSink(nullptr, nullptr);
        Platform::Reachability::Reset();
        Platform::Engine::Instance().Reset();
        Platform::SceneManager::Reset();
        Platform::Tween::KillAll();
        Platform::EventSystem::Instance().Reset();
        Platform::Assets::SetRoot("");
        Platform::Log::SetLevel(Platform::Log::Level::Info);
        fs::remove_all(dir_);
    }
    // The file is named after the layout, so two layouts that must exist side by side need
    // different names or the second overwrites the first. The temporary stream is destroyed at the
    // end of its statement, which writes out and closes the file before the path is returned.
    std::string Write(const Layout& layout) {
        const fs::path file = dir_ / (layout.name + ".json");
        std::ofstream(file, std::ios::binary) << layout.SceneJson();
        return file.string();
    }
    // OfPlayingLevel takes no file: it describes the level that ReadLevel has just loaded, so
    // nothing may load another level between the two calls. The hint, reward and hand are read
    // because ReadLevel asks for them and are then dropped.
    Fingerprint Of(const std::string& file) {
        std::vector<Vector2> hint;
        Vector2 reward, hand;
        std::string error;
        EXPECT_TRUE(prover.ReadLevel(file, hint, reward, hand, error)) << error;
        return Fingerprint::OfPlayingLevel();
    }
    // The recipe most tests here share. It sets no tolerance or number of tries, so those keep the
    // defaults of Recipe. The check is an EXPECT because an ASSERT returns without a value and
    // cannot stand in a function that returns a Recipe.
    static Recipe Middle() {
        Recipe r;
        std::string error;
        EXPECT_TRUE(
            r.ReadText("objects = wall, pillar, guard, dog, spikes, laser\nbarriers = 3..4\n"
                       "enemies = 1..2\ndifficulty = 5\n",
                       error))
            << error;
        return r;
    }

    // A generated level ("SceneMap 904") and a copy with its first piece moved up 0.1 ("SceneMap 905").
    void LevelAndMovedCopy(Layout& level, Layout& moved) {
        Generator gen(prover, dir_.string());
        const Outcome o = gen.Propose(Middle(), 5, "SceneMap 904");
        // A failed ASSERT leaves this helper but not the test that called it, so callers wrap the
        // call in ASSERT_NO_FATAL_FAILURE; without that they would go on with empty layouts.
        ASSERT_TRUE(o.accepted);
        level = o.layout;
        moved = level;
        moved.name = "SceneMap 905";
        // Taking the first piece needs a layout that is not empty; the recipe asks for at least
        // three barriers and one enemy.
        moved.pieces[0].position.y += 0.1f;
    }

    Prover prover;
    fs::path dir_;
};

TEST_F(LevelGen, RecipesThatCannotBeLaidOutAreRefusedWithTheirConstraint) {
    struct Case {
        const char* text;
        const char* says;
    } cases[] = {
        {"width = 3", "width"},
        {"objects = wall\nenemies = 2", "no enemy"},
        {"objects = guard\nbarriers = 2", "no barrier"},
        {"barriers = 12", "at most 9"},
        {"objects = laser, spikes\nbarriers = 0\nenemies = 1", "need a barrier"},
    };
    // All of these texts are well formed, so ReadText accepts them, and the refusal has to come
    // from Validate, which weighs the values against each other: two enemies, for example, cannot
    // be met when a wall is the one object allowed.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        Recipe r;
        std::string error;
        ASSERT_TRUE(r.ReadText(c.text, error)) << error;
        EXPECT_FALSE(r.Validate(error));
        EXPECT_NE(error.find(c.says), std::string::npos) << error;
    }
    Recipe r;
    std::string error;
    EXPECT_FALSE(r.ReadText("barriers = 3\nenemies = many\n", error));
    EXPECT_NE(error.find("line 2"), std::string::npos) << error;
    EXPECT_FALSE(r.ReadText("objects = wall, dragon", error));
    EXPECT_NE(error.find("dragon"), std::string::npos) << error;
}

TEST_F(LevelGen, AnUnreachableTargetEndsAfterABoundedSearchNamingTheConstraint) {
    Recipe r;
    std::string error;
    ASSERT_TRUE(r.ReadText("objects = wall\nbarriers = 1\nenemies = 0\ndifficulty = 15\ntries = 60", error));
    ASSERT_TRUE(r.Validate(error)) << error;
    Generator gen(prover, dir_.string());
    const Outcome o = gen.Propose(r, 3, "SceneMap 901");
    EXPECT_FALSE(o.accepted);
    // The search spends the whole budget set by tries = 60 and then stops, neither giving up early
    // nor running on.
    EXPECT_EQ(o.layouts, 60);
    // A single wall is passed straight or is too easy; nothing comes near a score of 15.
    EXPECT_EQ(o.failures[static_cast<int>(Failure::tooHard)], 0);
    // These five reasons add up to the number of layouts tried, so each layout is counted under
    // one reason and none goes missing. A layout counted twice would push the sum above 60.
    EXPECT_EQ(
        o.failures[static_cast<int>(Failure::trivial)] + o.failures[static_cast<int>(Failure::tooEasy)] +
            o.failures[static_cast<int>(Failure::placement)] + o.failures[static_cast<int>(Failure::noPath)] +
            o.failures[static_cast<int>(Failure::hintLost)],
        60);
    const std::string verdict = o.Verdict(r);
    // With a start position of 0, rfind can match at the very beginning and nowhere else, so this
    // asks whether the verdict starts with the phrase.
    EXPECT_EQ(verdict.rfind("no level after 60 layouts", 0), 0u) << verdict;
    // The recipe sets the difficulty of 15 but no tolerance, so the 1.0 in the message is the
    // default.
    EXPECT_NE(verdict.find("difficulty below the target (target 15.0 +- 1.0, closest"), std::string::npos)
        << verdict;
}

TEST_F(LevelGen, AnAcceptedLevelIsWonByItsHintAndByNoStraightOrOneBendDrag) {
    Generator gen(prover, dir_.string());
    const Recipe recipe = Middle();
    for (uint64_t seed : {5u}) {
        SCOPED_TRACE(seed);
        const Outcome o = gen.Propose(recipe, seed, "SceneMap 902");
        ASSERT_TRUE(o.accepted) << o.Verdict(recipe);
        EXPECT_NEAR(o.rating.Score(), recipe.difficulty, recipe.tolerance);
        // The level is played from its written file and with the hint read back from it, so a hint
        // damaged by writing or reading would show up here as well.
        const std::string file = Write(o.layout);
        std::vector<Vector2> hint;
        Vector2 reward, hand;
        std::string error;
        ASSERT_TRUE(prover.ReadLevel(file, hint, reward, hand, error)) << error;
        EXPECT_EQ(prover.PlayPath(file, hint).result, "win");
        EXPECT_EQ(prover.PlayPath(file, hint, 0.0, 12.0f).result, "win");  // at a person's pace too
        EXPECT_NE(prover.PlayStraight(file).result, "win");
        // Exactly 2 says two things: no drag with fewer bends wins, and one with two bends does.
        EXPECT_EQ(prover.FewestBends(file, 20, 36), 2);
    }
}

TEST_F(LevelGen, TheSameSeedGivesTheSameLevel) {
    Generator gen(prover, dir_.string());
    Recipe recipe = Middle();
    recipe.oneBendProof = false;  // the same layout either way; the proof is tested above
    // All three calls use one name, so the compared texts cannot differ merely by what the level
    // is called. The first two also share a generator, which shows that an earlier run leaves
    // nothing behind that changes a later one.
    const Outcome a = gen.Propose(recipe, 11, "SceneMap 903");
    const Outcome b = gen.Propose(recipe, 11, "SceneMap 903");
    const Outcome c = gen.Propose(recipe, 12, "SceneMap 903");
    ASSERT_TRUE(a.accepted && b.accepted && c.accepted);
    EXPECT_EQ(a.layout.SceneJson(), b.layout.SceneJson());
    EXPECT_NE(a.layout.SceneJson(), c.layout.SceneJson());
}

TEST_F(LevelGen, NearDuplicateLayoutsAreCaughtAlsoMirroredAndOthersPass) {
    Layout a, moved;
    ASSERT_NO_FATAL_FAILURE(LevelAndMovedCopy(a, moved));
    Layout mirrored = a;
    mirrored.name = "SceneMap 906";
    // A true mirror image needs all three changes together: the side of the thief, the reward and
    // the pieces, with x negated about 0, so that a piece at 1.5 goes to -1.5. Heights stay as
    // they are.
    mirrored.thiefRight = !a.thiefRight;
    mirrored.reward.x = -mirrored.reward.x;
    for (Piece& p : mirrored.pieces) p.position.x = -p.position.x;
    const Fingerprint fa = Of(Write(a));
    EXPECT_GE(Fingerprint::Similarity(fa, Of(Write(moved))), kNearDuplicate);
    EXPECT_GE(Fingerprint::Similarity(fa, Of(Write(mirrored))), kNearDuplicate);
    // The mirror image is held to a fixed 0.95 besides the shared threshold, since its pieces keep
    // their distances to each other, while in the moved copy one piece has shifted.
    EXPECT_GT(Fingerprint::Similarity(fa, Of(Write(mirrored))), 0.95f);
    // Shipped levels of other ideas are far apart.
    const Fingerprint five = Of(LONGARM_ASSETS_DIR "/scenes/SceneMap 5.json");
    EXPECT_LT(Fingerprint::Similarity(five, Of(LONGARM_ASSETS_DIR "/scenes/SceneMap 9.json")),
              kNearDuplicate);
    EXPECT_LT(Fingerprint::Similarity(fa, five), kNearDuplicate);
}

TEST_F(LevelGen, TheLevelCheckerFailsOnNearDuplicates) {
    Layout a, moved;
    ASSERT_NO_FATAL_FAILURE(LevelAndMovedCopy(a, moved));
    const std::string fa = Write(a), fb = Write(moved);
    // SDL's dummy drivers let the program run on a machine without a display or a sound device.
    const std::string env = "SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy ";
    const std::string check = env + LONGARM_BINARY_DIR "/levelcheck --assets " LONGARM_ASSETS_DIR " ";
    // The quotes are needed because the file name, such as "SceneMap 904.json", has a space in it.
    // This first run with one file shows that the level passes alone, so the exit code 1 below is
    // due to the pair.
    const Ran alone = RunProgram(check + "'" + fa + "'");
    EXPECT_EQ(alone.code, 0) << alone.out;
    const Ran both = RunProgram(check + "'" + fa + "' '" + fb + "'");
    EXPECT_EQ(both.code, 1) << both.out;
    EXPECT_NE(both.out.find("near-duplicate of SceneMap 904"), std::string::npos) << both.out;
}

TEST_F(LevelGen, TheProgramEndsABadRecipeWithOneLine) {
    const std::string gen =
        "SDL_VIDEODRIVER=dummy " LONGARM_BINARY_DIR "/levelgen --assets " LONGARM_ASSETS_DIR;
    const Ran narrow = RunProgram(gen + " --set width=3");
    EXPECT_EQ(narrow.code, 1);
    // Standard error is part of the captured text, so one line break means a single line over both
    // outputs, with no usage text or stack of messages after it.
    EXPECT_EQ(std::count(narrow.out.begin(), narrow.out.end(), '\n'), 1) << narrow.out;
    EXPECT_NE(narrow.out.find("width"), std::string::npos) << narrow.out;
    // This recipe is valid, unlike the one above, so the program does search; the failure comes
    // after the 50 tries, and the output folder must not have been made by then.
    const Ran hard = RunProgram(gen +
                                " --set objects=wall --set barriers=1 --set enemies=0 --set difficulty=15 "
                                "--set tries=50 --out " +
                                dir_.string() + "/out");
    EXPECT_EQ(hard.code, 1);
    EXPECT_NE(hard.out.find("FAIL  no level after 50 layouts in"), std::string::npos) << hard.out;
    EXPECT_FALSE(fs::exists(dir_ / "out"));
}

}  // namespace
