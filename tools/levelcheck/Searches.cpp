// The checker's searches: drags with one bend through a grid of points, and the challenge series.
#include <algorithm>
#include <chrono>
#include <cstdio>

#include "Check.h"
#include "level/ChallengeMode.h"
#include "level/GameplayController.h"
#include "level/HintController.h"
#include "level/LevelBot.h"
#include "level/MapController.h"
#include "platform/physics/Physics2D.h"
#include "rope/MouseInput.h"
#include "rope/RopeControl.h"

namespace LevelCheckTool {

using namespace Assets::Larkspan::Script;

namespace {
// The one-bend search: drags from the hand through one grid point to the reward, nearest first, without
// waits. Grid points where the hand does not fit (in a barrier or an enemy) are skipped.

// Plays the drag through `via` again in a game opened afresh: a win that only comes after hundreds of
// earlier drags in the same game is no win a player can have.
bool ConfirmedInFreshGame(LevelSession& session, const Level& level, const Options& o, Platform::Vector2 via,
                          Platform::Vector2 reward) {
    std::string error;
    if (!session.Open(o.mainScene, error) || !Start(session, level, error)) return false;
    LevelBot bot;
    bot.frameSeconds = session.step;
    bot.Follow({via, reward});
    const bool won = session.Play(bot, 1.0) == "win";
    return won;
}

}  // namespace

BendSearch SearchOneBend(LevelSession& session, const Level& level, const Options& o) {
    BendSearch result;
    const auto start = std::chrono::steady_clock::now();
    std::string error;
    if (!Start(session, level, error)) return result;
    MapController* map = GameplayController::instance->mapController.Get();
    const Platform::Vector2 hand = map->ropeControl->mouseInput->Position();
    const Platform::Vector2 reward = map->objReward->transform().position().XY();
    const float root = map->transform().position().y;
    const int solid = Platform::LayerMask::GetMask({"Wall", "Barrier", "Enemy", "Block"});
    std::vector<Platform::Vector2> grid;
    for (int j = 0; j < o.gridY; ++j)
        for (int i = 0; i < o.gridX; ++i) {
            const Platform::Vector2 p{
                -2.7f + 5.4f * static_cast<float>(i) / static_cast<float>(o.gridX - 1),
                root - 4.6f + 8.75f * static_cast<float>(j) / static_cast<float>(o.gridY - 1)};
            if (!Platform::Physics2D::OverlapCircle(p, 0.35f, solid)) grid.push_back(p);
        }
    auto length = [&](Platform::Vector2 p) {
        return Platform::Vector2::Distance(hand, p) + Platform::Vector2::Distance(p, reward);
    };
    if (o.via) grid = {o.viaPoint};
    std::sort(grid.begin(), grid.end(),
              [&](Platform::Vector2 a, Platform::Vector2 b) { return length(a) < length(b); });
    for (const Platform::Vector2& p : grid) {
        if (!Start(session, level, error)) break;
        ++result.tried;
        LevelBot bot;
        bot.frameSeconds = session.step;
        bot.Follow({p, reward});
        const std::string got = session.Play(bot, 1.0);
        // The flow finishes a loss on its own timers (the remark, the lose pop-up 2 s later); a drag started
        // before they ran would meet the pop-up, as no player can.
        for (int k = 0; got == "lose" && k < static_cast<int>(2.2 / session.step); ++k) session.Frame();
        if (o.verbose)
            std::printf("    via (%.2f, %.2f): %s\n", static_cast<double>(p.x), static_cast<double>(p.y),
                        got.c_str());
        if (got == "win" && !ConfirmedInFreshGame(session, level, o, p, reward)) {
            ++result.unconfirmed;
            continue;
        }
        if (got == "win") {
            result.won = true;
            result.via = p;
            break;
        }
    }
    result.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    return result;
}

// The challenge series: each level won along its hint with its challenge layer on (its extra objects, the
// clock), and lost by a hand that stays put until the blocker comes. One line each; the count of failures.
int CheckChallenges(LevelSession& session) {
    GameplayController* gc = GameplayController::instance;
    int failed = 0;
    for (size_t i = 0; i < gc->listMapChallengeId.size(); ++i) {
        const int mapNumber = gc->listMapChallengeId[i];
        std::string error, verdict;
        bool ok = session.StartChallenge(static_cast<int>(i), error);
        if (!ok) verdict = error;
        MapController* map = ok ? gc->mapController.Get() : nullptr;
        ChallengeMode* layer = map ? map->objChallengeMode.Get() : nullptr;
        if (ok && (!layer || !layer->gameObject().activeInHierarchy())) {
            ok = false;
            verdict = "no challenge layer plays";
        }
        const float timeOut = layer ? layer->timeOut : 0.0f;
        const int coins = map ? map->GetCoinChallenge() : 0;
        std::string hintResult;
        if (ok) {
            HintController* hint = map->objHint ? map->objHint->GetComponent<HintController>() : nullptr;
            LevelBot bot;
            bot.frameSeconds = session.step;
            if (hint) bot.Follow(hint->PathPoints(), hint->PathWaits());
            hintResult = session.Play(bot);
            if (hintResult != "win") {
                ok = false;
                verdict = "hint path with the challenge layer on: " + hintResult;
            }
        }
        if (ok && session.StartChallenge(static_cast<int>(i), error)) {
            for (int f = 0; f < static_cast<int>((timeOut + 1.0f) / session.step); ++f) session.Frame();
            if (LevelSession::Result() != "lose") {
                ok = false;
                verdict = "a hand left at rest is not stopped when the time runs out";
            }
        }
        if (ok)
            std::printf(
                "challenge %zu (SceneMap %d)  pass  hint path wins with the layer on, the blocker comes "
                "after %.1f s, %d coins\n",
                i, mapNumber, static_cast<double>(timeOut), coins);
        else
            std::printf("challenge %zu (SceneMap %d)  FAIL  %s\n", i, mapNumber, verdict.c_str());
        failed += ok ? 0 : 1;
    }
    return failed;
}

}  // namespace LevelCheckTool
