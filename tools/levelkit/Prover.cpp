/*
 * Plays levels without a screen and measures them. Every drag starts the scene afresh through the
 * session, then a LevelBot moves the hand and the session reports the result as text. ReadLevel
 * starts a level without dragging and leaves it standing, which Clearance and the grid in
 * FewestBends need, since they ask the physics of the level now running. The game's controller and
 * the log are global, so one level runs at a time.
 */
#include "Prover.h"

#include <algorithm>
#include <cmath>

#include "level/GameplayController.h"
#include "level/HintController.h"
#include "level/LevelBot.h"
#include "level/MapController.h"
#include "platform/core/Assets.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Settings.h"
#include "platform/device/Reachability.h"
#include "platform/physics/Physics2D.h"
#include "platform/prefs/Prefs.h"
#include "rope/MouseInput.h"
#include "rope/Rope.h"
#include "rope/RopeControl.h"
#include "rope/RopeItem.h"

namespace LevelKit {

using Assets::Larkspan::Script::GameplayController;
using Assets::Larkspan::Script::GameState;
using Assets::Larkspan::Script::HintController;
using Assets::Larkspan::Script::LevelBot;
using Assets::Larkspan::Script::MapController;
using Platform::Vector2;

namespace {

// Shared by the whole process: Sink fills it and TakeLog empties it. After 200 lines further ones
// are dropped until it is taken.
std::vector<std::string> gLog;

void Sink(Platform::Log::Level level, std::string_view line, void*) {
    if (level >= Platform::Log::Level::Warn && gLog.size() < 200) gLog.emplace_back(line);
}

MapController* Map() {
    GameplayController* gc = GameplayController::instance;
    return gc ? gc->mapController.Get() : nullptr;
}

}  // namespace

int ArmBends() {
    DrawRope::MouseInput* hand = LevelBot::CurrentHand();
    DrawRope::Rope* rope = hand ? hand->rope.Get() : nullptr;
    if (!rope) return 0;
    // The arm bends at many points round a rounded shape; bend points closer than this to the one before
    // belong to the same wrap and count once.
    constexpr float kSameWrap = 0.6f;
    int bends = 0;
    // Far away, so the first bend point counts.
    Vector2 last{1e9f, 1e9f};
    for (int i = 1; i < rope->Count(); ++i) {
        const DrawRope::RopeItem* item = rope->Item(i);
        if (!item) continue;
        if (Vector2::Distance(item->startPoint, last) > kSameWrap) ++bends;
        // Moves on even when the point was not counted, so a long wrap stays one bend: points at
        // 0, 0.5, 1.0 and 2.0 along a line make 2 bends, not 4.
        last = item->startPoint;
    }
    return bends;
}

// An empty path leaves the asset root as it is. The probe answers true, so that check does not
// depend on the machine's network.
void InitHeadless(const std::string& assets) {
    if (!assets.empty()) Platform::Assets::SetRoot(assets);
    Platform::Log::SetLevel(Platform::Log::Level::Off);
    Platform::Log::SetSink(Sink, nullptr);
    Platform::Settings::Load();
    Platform::Prefs::Install(nullptr);
    Platform::Reachability::SetInterfaceProbe([] { return true; });
}

std::vector<std::string> TakeLog() {
    std::vector<std::string> out;
    out.swap(gLog);
    return out;
}

bool Prover::Open(const std::string& mainScene, std::string& error) {
    return session_.Open(mainScene, error);
}

bool Prover::Start(const std::string& file, std::string& error) {
    return session_.StartScene(file, error);
}

// Positions are in world space, with the level already started. A level without a hint still
// succeeds, with an empty path; the hint's waits are kept in waits_ as a side effect. On failure
// the outputs and waits_ keep their old values.
bool Prover::ReadLevel(const std::string& file, std::vector<Vector2>& hint, Vector2& reward, Vector2& hand,
                       std::string& error) {
    if (!Start(file, error)) return false;
    MapController* map = Map();
    if (!map || !map->objReward) {
        error = "no map controller with a reward";
        return false;
    }
    HintController* h = map->objHint ? map->objHint->GetComponent<HintController>() : nullptr;
    hint = h ? h->PathPoints() : std::vector<Vector2>{};
    waits_ = h ? h->PathWaits() : std::vector<float>{};
    reward = map->objReward->transform().position().XY();
    DrawRope::MouseInput* input = LevelBot::CurrentHand();
    hand = input ? input->Position() : map->EndPoint();
    return true;
}

Play Prover::PlayPath(const std::string& file, const std::vector<Vector2>& points, double waitSeconds,
                      float speed, std::vector<float> waits) {
    Play out;
    std::string error;
    if (!Start(file, error)) {
        out.result = "error: " + error;
        return out;
    }
    // Lets the level run before the hand moves, so that a patrol is met at another point of its
    // walk. The 0.5 rounds to the nearest frame: 0.5 s at a step of 0.02 s is 25 frames.
    for (int i = 0; i < static_cast<int>(waitSeconds / session_.step + 0.5); ++i) session_.Frame();
    LevelBot bot;
    bot.speed = speed;
    bot.frameSeconds = session_.step;
    bot.Follow(points, std::move(waits));
    int bends = 0;
    // Records bends only in the play state, so the value left is that of the last playing frame
    // and not of the result screen. The hook refers to a local variable and must be cleared before
    // returning.
    session_.afterFrame = [&bends] {
        GameplayController* gc = GameplayController::instance;
        if (gc && gc->gameState == GameState::play) bends = ArmBends();
    };
    const long long before = session_.frames;
    out.result = session_.Play(bot);
    session_.afterFrame = nullptr;
    // Takes the smaller of the bot's frames and the session's, counted after the wait: 100 and 120
    // frames at 0.02 s give 2 seconds.
    out.seconds =
        static_cast<double>(std::min<long long>(bot.frame(), session_.frames - before)) * session_.step;
    out.bends = bends;
    return out;
}

// Only the result is filled in; bends and seconds keep their defaults.
Play Prover::PlayStraight(const std::string& file) {
    Play out;
    std::string error;
    if (!Start(file, error)) {
        out.result = "error: " + error;
        return out;
    }
    LevelBot bot;
    bot.Straight(Map()->objReward->transform().position().XY());
    out.result = session_.Play(bot, 1.0);
    return out;
}

// Needs a started level, and points in world space. Without a hand it returns 0, the worst value.
float Clearance(const std::vector<Vector2>& points) {
    DrawRope::MouseInput* input = LevelBot::CurrentHand();
    DrawRope::RopeControl* rc = input ? input->ropeControl.Get() : nullptr;
    if (!rc) return 0.0f;
    const int mask = rc->BarrierMask() | DrawRope::RopeControl::LayerBit("Enemy");
    const float hand = rc->NutRadius();
    // Also the upper limit of the answer: a path with nothing within 1 unit of the hand gives 1.
    float least = 1.0f;
    for (size_t i = 1; i < points.size(); ++i) {
        const float length = Vector2::Distance(points[i - 1], points[i]);
        const int steps = std::max(1, static_cast<int>(std::ceil(length / 0.05f)));
        for (int s = 0; s <= steps; ++s) {
            const Vector2 p = points[i - 1] + (points[i] - points[i - 1]) * (static_cast<float>(s) / steps);
            // A point with nothing inside the least gap so far cannot lower it, so the halving
            // runs only where it can.
            if (!Platform::Physics2D::OverlapCircle(p, hand + least, mask)) continue;
            float lo = 0.0f, hi = least;  // the gap is below `least`: halve the interval
            if (Platform::Physics2D::OverlapCircle(p, hand, mask)) {
                least = 0.0f;
                continue;
            }
            for (int k = 0; k < 10; ++k) {
                const float mid = (lo + hi) / 2.0f;
                (Platform::Physics2D::OverlapCircle(p, hand + mid, mask) ? hi : lo) = mid;
            }
            // Ten halvings narrow an interval of 1 to about 0.001. The lower end is the one found
            // clear, so the gap is not overstated.
            least = lo;
        }
    }
    return least;
}

// Returns 0 when the straight drag wins, 1 when a drag with one bend does, else 2, also for a
// level that cannot be read. `tried` counts only the drags with one bend.
int Prover::FewestBends(const std::string& file, int columns, int rows, int* tried) {
    if (tried) *tried = 0;
    if (PlayStraight(file).result == "win") return 0;
    std::vector<Vector2> hint;
    Vector2 reward, hand;
    std::string error;
    if (!ReadLevel(file, hint, reward, hand, error)) return 2;
    // The level checker's grid (levelcheck --bends): the finger may aim past where the hand can go (the
    // hand stops at the view's edge and the finger's aim still steers it), so every point of the view that
    // is not inside a barrier or an enemy is tried, the shortest drags first.
    const int solid = Platform::LayerMask::GetMask({"Wall", "Barrier", "Enemy", "Block"});
    // Collected in full before any drag, while the level ReadLevel started is still standing; each
    // PlayPath starts it again.
    std::vector<Vector2> bends;
    for (int r = 0; r < rows; ++r)
        for (int c = 0; c < columns; ++c) {
            // Covers x from -2.7 to 2.7 and y from -4.85 to 3.9; 10 columns lie 0.6 apart. Both
            // counts must be at least 2 because of the divisors.
            const Vector2 p{-2.7f + 5.4f * static_cast<float>(c) / static_cast<float>(columns - 1),
                            kRootDrop - 4.6f + 8.75f * static_cast<float>(r) / static_cast<float>(rows - 1)};
            if (!Platform::Physics2D::OverlapCircle(p, kHandRadius, solid)) bends.push_back(p);
        }
    auto length = [&](Vector2 p) { return Vector2::Distance(hand, p) + Vector2::Distance(p, reward); };
    std::sort(bends.begin(), bends.end(), [&](Vector2 a, Vector2 b) { return length(a) < length(b); });
    // The first win ends the search, so the full grid is played only when no drag with one bend
    // wins.
    for (const Vector2& p : bends) {
        if (tried) ++*tried;
        if (PlayPath(file, {p, reward}).result == "win") return 1;
    }
    return 2;
}

}  // namespace LevelKit
