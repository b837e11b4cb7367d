// levelcheck: loads every level headless and drags its hand with real pointer events at a finger's speed,
// once along the level's hint path (the level must be won) and once straight from the hand to the reward
// (the level must not be won, unless its hint marks it as a first tutorial level). One line per level, then
// "N passed, N failed". With --replays DIR both drags are written as replay files, with --csv FILE each
// level's figures (bends, path length, hint time, clearance) as a table. Two levels whose layouts are
// near-duplicates (LevelKit::Fingerprint) fail the check. A hint marker may hold the hand for a while
// (HintWait). With --bends it also searches drags through one point of a grid over the room and reports
// the fewest bends that win: 0 (straight), 1, or "more"; from map 13 on a level that one bend wins fails.
#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "Check.h"
#include "Fingerprint.h"
#include "Prover.h"
#include "level/GameplayController.h"
#include "level/HintController.h"
#include "level/InputReplay.h"
#include "level/LevelBot.h"
#include "level/LevelSession.h"
#include "level/MapController.h"
#include "platform/core/Assets.h"
#include "platform/core/Log.h"
#include "platform/core/Settings.h"
#include "platform/core/Time.h"
#include "platform/device/Reachability.h"
#include "platform/physics/Physics2D.h"
#include "platform/prefs/Prefs.h"
#include "platform/render/Display.h"
#include "platform/render/Renderer2D.h"
#include "rope/MouseInput.h"
#include "rope/RopeControl.h"

namespace Game {
// WriteReplay stamps this into every replay.
const char* Version();
}

using namespace Assets::Larkspan::Script;
using namespace LevelCheckTool;
namespace fs = std::filesystem;

namespace {

// Handed to Sink as its user pointer. main empties it before each level, so the lines printed
// under a level belong to that level.
struct LogLines {
    std::vector<std::string> lines;
};

void Sink(Platform::Log::Level level, std::string_view line, void* user) {
    if (level >= Platform::Log::Level::Warn) static_cast<LogLines*>(user)->lines.emplace_back(line);
}

// "SceneMap 12.json" -> 12; 0 for other names.
int MapNumberOf(const fs::path& file) {
    // The stem drops the extension, and 9 is the length of "SceneMap " with its space.
    const std::string stem = file.stem().string();
    if (stem.rfind("SceneMap ", 0) != 0) return 0;
    const std::string digits = stem.substr(9);
    // At most six digits always fit an int, so the conversion below can't overflow. "SceneMap 007"
    // gives 7; "SceneMap 0" gives 0 and so counts as unnumbered.
    if (digits.empty() || digits.size() > 6 || !std::all_of(digits.begin(), digits.end(), ::isdigit))
        return 0;
    return std::stoi(digits);
}

bool ParseArgs(int argc, char** argv, Options& o) {
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        auto value = [&](std::string& out) {
            if (i + 1 >= argc) return false;
            out = argv[++i];
            return true;
        };
        if (a == "--assets") {
            if (!value(o.assets)) return false;
        } else if (a == "--main") {
            if (!value(o.mainScene)) return false;
        } else if (a == "--replays") {
            if (!value(o.replays)) return false;
        } else if (a == "--shots") {
            if (!value(o.shots)) return false;
        } else if (a == "--csv") {
            if (!value(o.csv)) return false;
        } else if (a == "--config") {
            if (!value(o.config)) return false;
        } else if (a == "--challenge") {
            o.challenge = true;
        } else if (a == "--bends") {
            o.bends = true;
        } else if (a == "--grid") {
            std::string g;
            if (!value(g) || std::sscanf(g.c_str(), "%dx%d", &o.gridX, &o.gridY) != 2 || o.gridX < 2 ||
                o.gridY < 2 || o.gridX > 200 || o.gridY > 200)
                return false;
        } else if (a == "--via") {
            std::string g;
            if (!value(g) || std::sscanf(g.c_str(), "%f,%f", &o.viaPoint.x, &o.viaPoint.y) != 2) return false;
            o.via = true;
            o.bends = true;
        } else if (a == "--verbose") {
            o.verbose = true;
        } else if (a == "--help" || (!a.empty() && a[0] == '-')) {
            return false;
        } else {
            o.files.push_back(a);
        }
    }
    return true;
}

std::vector<Level> FindLevels(const Options& o) {
    std::vector<Level> levels;
    if (!o.files.empty()) {
        // Named files keep the order of the command line and need no number; one given twice is
        // checked twice.
        for (const std::string& f : o.files) levels.push_back({f, MapNumberOf(f)});
        return levels;
    }
    // With the error code a missing folder yields an empty list, which main reports, instead of an
    // exception.
    std::error_code ec;
    for (const auto& entry : fs::directory_iterator(fs::path(o.assets) / "scenes", ec))
        if (int n = MapNumberOf(entry.path()); n > 0 && entry.path().extension() == ".json")
            levels.push_back({entry.path(), n});
    // Sorted by number, not by text, so "SceneMap 2" comes before "SceneMap 10".
    std::sort(levels.begin(), levels.end(), [](const Level& a, const Level& b) { return a.map < b.map; });
    return levels;
}

void WriteReplay(const Options& o, const Level& level, const char* kind, const LevelBot& bot,
                 const LevelSession& session, const std::string& result) {
    InputReplay r;
    r.version = Game::Version();
    if (level.map > 0)
        r.level = level.map;
    else
        r.scene = level.file.string();
    r.step = session.step;
    r.events = bot.recorded();
    // One less than the bot's frame count, held at 0 for a bot that never ran: 120 gives 119.
    r.endFrame = std::max<long long>(0, bot.frame() - 1);
    r.result = result;
    // `kind` keeps the two drags of a level apart, as in "SceneMap 12 hint.replay" and "SceneMap
    // 12 straight.replay".
    const fs::path out = fs::path(o.replays) / (level.file.stem().string() + " " + kind + ".replay");
    std::ofstream file(out, std::ios::binary);
    file << r.Write();
    // A failed write is only reported; the level's verdict doesn't depend on it.
    if (!file) std::fprintf(stderr, "levelcheck: cannot write %s\n", out.string().c_str());
}

// Pictures of the hint drag as a player sees it: the first playable frame, the same with the hint shown, the
// hand half-way along the last leg of the path (the arm bent round every corner on the way), and the frame
// 4 s after the result (the pop-up in place).
class Shots {
  public:
    bool Open(const std::string& dir, std::string& error) {
        dir_ = dir;
        fs::create_directories(dir);
        Platform::DisplaySettings settings;
        settings.headless = true;
        return display_.Open(settings, error);
    }
    bool IsOpen() const { return display_.IsOpen(); }
    // Keeps a pointer to the bot for AfterFrame, so the bot must live until the frame hook is
    // removed. Clearing dragTaken_ allows one drag picture for the new level.
    void Begin(const std::string& level, const LevelBot& bot) {
        level_ = level;
        bot_ = &bot;
        dragTaken_ = false;
        Take("start");
        // The hint as the player asks for it, put away again before the drag.
        MapController* map = GameplayController::instance->mapController.Get();
        if (map && map->objHint) {
            map->ShowHint();
            Take("hint");
            map->objHint->SetActive(false);
        }
    }
    void AfterFrame() {
        DrawRope::MouseInput* hand = LevelBot::CurrentHand();
        const std::vector<Platform::Vector2>& points = bot_->points();
        // next() + 1 equal to the size means the bot is heading for the last point: index 4 of 5.
        // The size test comes first because the leg needs two points.
        if (dragTaken_ || !hand || points.size() < 2 || bot_->next() + 1 != points.size()) return;
        const Platform::Vector2 from = points[points.size() - 2], to = points.back();
        // Measured from the hand's real position: on a last leg of length 4, the picture is taken
        // once the hand is within 2 of the end.
        if (Platform::Vector2::Distance(hand->Position(), to) <=
            0.5f * Platform::Vector2::Distance(from, to)) {
            dragTaken_ = true;
            Take("drag");
        }
    }
    void End(LevelSession& session, const std::string& result) {
        for (int i = 0; i < 240; ++i) session.Frame();
        // The result names the file, with "none" turned into "end". A hint drag that loses can't
        // clash with the straight drag's "lose", as that drag is then skipped.
        Take(result == "none" ? "end" : result);
    }
    // Draws the current state without advancing the game, so a picture never changes the outcome.
    // The frame is saved before it is presented, and a failed save only prints a message.
    void Take(const std::string& what) {
        display_.Clear({0, 0, 0, 1});
        Platform::Renderer2D::Instance().DrawFrame();
        std::string error;
        const fs::path file = fs::path(dir_) / (level_ + " " + what + ".png");
        if (!display_.SaveScreenshot(file.string(), error))
            std::fprintf(stderr, "levelcheck: %s\n", error.c_str());
        display_.Present();
    }

  private:
    Platform::Display display_;
    std::string dir_, level_;
    const LevelBot* bot_ = nullptr;
    bool dragTaken_ = false;
};

// What a level's hint drag measured, for the table and the near-duplicate check.
struct Figures {
    int map = 0;
    std::string name;
    int points = 0;
    float length = 0.0f;     // of the hint path, world units
    double dragSeconds = 0;  // from the press to the release
    std::string fewest;      // fewest bends of a winning drag with --bends: "0", "1", "2+"; else empty
    double speed = 0;        // game seconds played per wall second on this level (both drags)
    int bends = 0;           // of the arm when the hand was let go
    float clearance = 0.0f;  // least gap of the hand to a barrier or enemy along the hint path
    std::string straight;
    LevelKit::Fingerprint layout;
};

bool WriteCsv(const std::string& file, const std::vector<Figures>& all) {
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out << "map,name,points,bends,path_length,hint_seconds,clearance,straight,most_like,similarity,fewest,"
           "x_real_time\n";
    char line[320];
    for (const Figures& f : all) {
        // The level whose layout is most like this one's.
        const Figures* like = nullptr;
        float best = 0.0f;
        for (const Figures& g : all) {
            const float s = &g == &f ? 0.0f : LevelKit::Fingerprint::Similarity(f.layout, g.layout);
            if (&g != &f && (!like || s > best)) {
                like = &g;
                best = s;
            }
        }
        std::snprintf(line, sizeof line, "%d,%s,%d,%d,%.2f,%.2f,%.2f,%s,%d,%.2f,%s,%.0f\n", f.map,
                      f.name.c_str(), f.points, f.bends, static_cast<double>(f.length), f.dragSeconds,
                      static_cast<double>(f.clearance), f.straight.c_str(), like ? like->map : 0,
                      static_cast<double>(best), f.fewest.c_str(), f.speed);
        out << line;
    }
    return static_cast<bool>(out);
}

// Every pair of levels whose layouts are at least LevelKit::kNearDuplicate alike, one line each; the count.
int NearDuplicates(const std::vector<Figures>& all) {
    int found = 0;
    for (size_t i = 0; i < all.size(); ++i)
        for (size_t j = i + 1; j < all.size(); ++j) {
            const float s = LevelKit::Fingerprint::Similarity(all[i].layout, all[j].layout);
            if (s < LevelKit::kNearDuplicate) continue;
            ++found;
            std::printf("%-12s FAIL  its layout is a near-duplicate of %s (similarity %.2f, limit %.2f)\n",
                        all[j].name.c_str(), all[i].name.c_str(), static_cast<double>(s),
                        static_cast<double>(LevelKit::kNearDuplicate));
        }
    return found;
}

// Seconds each hint wait may be off and the level still be won.
constexpr float kWaitSlack = 0.25f;
// Finger speeds in logical pixels a frame: the bot's drag and a person's slower one.
constexpr float kBotSpeed = 30.0f;
constexpr float kPersonSpeed = 12.0f;

char Buffer[512];

// The text lives in the shared Buffer until the next call, so a caller copies it before asking for
// another, as main does by making a string.
const char* Seconds(double s) {
    std::snprintf(Buffer, sizeof Buffer, "%.1f s", s);
    return Buffer;
}

}  // namespace

int main(int argc, char** argv) {
    Options o;
    if (!ParseArgs(argc, argv, o)) {
        std::fprintf(stderr,
                     "usage: levelcheck [--assets DIR] [--main FILE] [--replays DIR] [--shots DIR] "
                     "[--csv FILE] [--bends [--grid WxH] [--via X,Y]] [--challenge] [--config LEVEL.json] "
                     "[--verbose] [LEVEL.json...]\n");
        return 2;
    }
    if (!o.assets.empty()) Platform::Assets::SetRoot(o.assets);
    o.assets = Platform::Assets::Root();
    if (o.mainScene.empty()) {
        const fs::path real = fs::path(o.assets) / "scenes" / "MainScene.json";
        o.mainScene = fs::exists(real) ? real.string() : std::string(LONGARM_CHECK_MAIN);
    }
    if (!o.replays.empty()) fs::create_directories(o.replays);

    LogLines log;
    Platform::Log::SetLevel(Platform::Log::Level::Off);
    Platform::Log::SetSink(Sink, &log);
    Platform::Settings::Load();
    Platform::Prefs::Install(nullptr);  // a fresh profile that keeps nothing
    // The levels are checked, not the network: the offline pop-up stays away.
    Platform::Reachability::SetInterfaceProbe([] { return true; });

    if (!o.config.empty()) {
        LevelSession none;
        const int rc = ConfigureFollow(none, o.config);
        Platform::Log::SetSink(nullptr, nullptr);
        return rc;
    }
    if (o.challenge) {
        LevelSession challenges;
        std::string error;
        if (!challenges.Open(o.mainScene, error)) {
            std::fprintf(stderr, "levelcheck: %s\n", error.c_str());
            return 2;
        }
        const int bad = CheckChallenges(challenges);
        std::printf("%zu passed, %d failed\n", GameplayController::instance->listMapChallengeId.size() - bad,
                    bad);
        Platform::Log::SetSink(nullptr, nullptr);
        return bad == 0 ? 0 : 1;
    }
    std::vector<Level> levels = FindLevels(o);
    if (levels.empty()) {
        std::fprintf(stderr, "levelcheck: no level files in %s/scenes\n", o.assets.c_str());
        return 2;
    }
    LevelSession session;
    std::string error;
    Shots shots;
    if (!o.shots.empty()) {
        if (!shots.Open(o.shots, error)) {
            std::fprintf(stderr, "levelcheck: cannot draw screenshots: %s\n", error.c_str());
            return 2;
        }
    }
    if (!session.Open(o.mainScene, error)) {
        std::fprintf(stderr, "levelcheck: %s\n", error.c_str());
        for (const std::string& line : log.lines) std::fprintf(stderr, "  %s\n", line.c_str());
        return 2;
    }

    int passed = 0, failed = 0;
    std::vector<Figures> all;
    const auto wallStart = std::chrono::steady_clock::now();
    const long long frameStart = session.frames;
    for (const Level& level : levels) {
        log.lines.clear();
        const std::string name = level.file.stem().string();
        std::string verdict;
        bool ok = true;
        // The hint path: the level must be won.
        std::vector<Platform::Vector2> path;
        bool tutorial = false;
        std::string hintResult, straightResult;
        double hintSeconds = 0.0;
        Figures figures;
        figures.map = level.map;
        figures.name = name;
        const auto levelStart = std::chrono::steady_clock::now();
        const long long levelFrames = session.frames;
        float waitSeconds = 0.0f;
        if (!Start(session, level, error)) {
            ok = false;
            verdict = error;
        } else {
            MapController* map = GameplayController::instance->mapController.Get();
            HintController* hint =
                map && map->objHint ? map->objHint->GetComponent<HintController>() : nullptr;
            if (hint) {
                path = hint->PathPoints();
                tutorial = hint->tutorial;
            }
            if (path.size() < 2) {
                ok = false;
                verdict = "no hint path (a Hint with a HintController and at least two markers)";
            } else {
                figures.layout = LevelKit::Fingerprint::OfPlayingLevel();
                figures.clearance = LevelKit::Clearance(path);
                for (size_t i = 1; i < path.size(); ++i)
                    figures.length += Platform::Vector2::Distance(path[i - 1], path[i]);
                LevelBot bot;
                bot.frameSeconds = session.step;
                bot.Follow(path, hint->PathWaits());
                for (float w : hint->PathWaits()) waitSeconds += w;
                const long long before = session.frames;
                if (shots.IsOpen()) shots.Begin(name, bot);
                session.afterFrame = [&shots, &figures] {
                    if (shots.IsOpen()) shots.AfterFrame();
                    if (GameplayController::instance->gameState == GameState::play)
                        figures.bends = LevelKit::ArmBends();
                };
                hintResult = session.Play(bot);
                session.afterFrame = nullptr;
                hintSeconds = static_cast<double>(session.frames - before) * session.step;
                figures.dragSeconds = static_cast<double>(bot.frame()) * session.step;
                if (shots.IsOpen()) shots.End(session, hintResult);
                if (!o.replays.empty()) WriteReplay(o, level, "hint", bot, session, hintResult);
                if (hintResult != "win") {
                    ok = false;
                    verdict =
                        "hint path: " + hintResult + " after " + Seconds(hintSeconds) +
                        (bot.status() == LevelBot::Status::stuck
                             ? " (" + bot.problem() + ", state " +
                                   std::to_string(static_cast<int>(GameplayController::instance->gameState)) +
                                   ")"
                             : "");
                }
            }
        }
        // A player is not frame-exact: the hint must also win with every wait a little shorter and longer,
        // and at a person's slower finger with the waits as written (the timed dangers run on while the hand
        // is still on its way).
        struct Variant {
            float slack;
            float speed;
        };
        for (const Variant v :
             {Variant{-kWaitSlack, kBotSpeed}, Variant{kWaitSlack, kBotSpeed}, Variant{0.0f, kPersonSpeed}}) {
            if (!ok || (v.slack != 0.0f && waitSeconds <= 0.0f)) continue;
            if (!Start(session, level, error)) {
                ok = false;
                verdict = "restart: " + error;
                break;
            }
            MapController* map = GameplayController::instance->mapController.Get();
            std::vector<float> waits = map->objHint->GetComponent<HintController>()->PathWaits();
            for (float& w : waits)
                if (w > 0.0f) w = std::max(0.0f, w + v.slack);
            LevelBot bot;
            bot.frameSeconds = session.step;
            bot.speed = v.speed;
            bot.Follow(path, waits);
            const std::string got = session.Play(bot);
            if (got != "win") {
                ok = false;
                char text[96];
                if (v.slack != 0.0f)
                    std::snprintf(text, sizeof text, "hint path with every wait %.2f s %s: ",
                                  static_cast<double>(std::fabs(v.slack)),
                                  v.slack < 0 ? "shorter" : "longer");
                else
                    std::snprintf(text, sizeof text, "hint path at a person's pace (%.0f px a frame): ",
                                  static_cast<double>(v.speed));
                verdict =
                    text + got + (bot.status() == LevelBot::Status::stuck ? " (" + bot.problem() + ")" : "");
            }
        }
        // Straight from the hand to the reward: the level must not be won.
        if (ok) {
            if (!Start(session, level, error)) {
                ok = false;
                verdict = "restart: " + error;
            } else {
                MapController* map = GameplayController::instance->mapController.Get();
                LevelBot bot;
                bot.Straight(map->objReward->transform().position().XY());
                straightResult = session.Play(bot, 1.0);
                if (!o.replays.empty()) WriteReplay(o, level, "straight", bot, session, straightResult);
                if (shots.IsOpen() && straightResult == "lose")
                    shots.End(session, straightResult);  // the lose pop-up
                if (straightResult == "win" && !tutorial) {
                    ok = false;
                    verdict = "a straight drag from the hand to the reward wins";
                }
            }
        }
        std::string bendText;
        if (ok && o.bends) {
            if (straightResult == "win") {
                bendText = ", bends: 0";
                figures.fewest = "0";
            } else {
                const BendSearch b = SearchOneBend(session, level, o);
                char text[160];
                if (b.won)
                    std::snprintf(text, sizeof text, ", bends: 1 via (%.2f, %.2f) after %d drags in %.1f s",
                                  static_cast<double>(b.via.x), static_cast<double>(b.via.y), b.tried,
                                  b.seconds);
                else
                    std::snprintf(text, sizeof text, ", bends: more (%d one-bend drags lose, %.1f s%s)",
                                  b.tried, b.seconds,
                                  b.unconfirmed ? ", a late win not repeated afresh" : "");
                bendText = text;
                figures.fewest = b.won ? "1" : "2+";
                if (b.won && level.map >= 13) {
                    ok = false;
                    verdict = "a drag with one bend wins" + bendText.substr(8);
                }
            }
        }
        figures.straight = straightResult;
        figures.points = static_cast<int>(path.size());
        {
            const double wall =
                std::chrono::duration<double>(std::chrono::steady_clock::now() - levelStart).count();
            const double game = static_cast<double>(session.frames - levelFrames) * session.step;
            figures.speed = wall > 0 ? game / wall : 0.0;
        }
        if (ok) all.push_back(figures);
        if (ok) {
            ++passed;
            char waited[48] = "";
            if (waitSeconds > 0.0f)
                std::snprintf(waited, sizeof waited, ", waits %.1f s", static_cast<double>(waitSeconds));
            std::string line = "hint path: win in " + std::string(Seconds(hintSeconds)) + " (" +
                               std::to_string(path.size()) + " points" + waited +
                               "), straight drag: " + straightResult + (tutorial ? " (tutorial)" : "") +
                               bendText;
            std::printf("%-12s pass  %s\n", name.c_str(), line.c_str());
        } else {
            ++failed;
            std::printf("%-12s FAIL  %s\n", name.c_str(), verdict.c_str());
        }
        if (!ok || o.verbose)
            for (const std::string& line : log.lines) std::printf("    %s\n", line.c_str());
        std::fflush(stdout);
    }
    const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - wallStart).count();
    const double game = static_cast<double>(session.frames - frameStart) * session.step;
    std::printf("simulated %.1f game s in %.2f wall s (%.0fx real time)\n", game, wall,
                wall > 0 ? game / wall : 0.0);
    failed += NearDuplicates(all);
    if (!o.csv.empty() && !WriteCsv(o.csv, all)) {
        std::fprintf(stderr, "levelcheck: cannot write %s\n", o.csv.c_str());
        ++failed;
    }
    std::printf("%d passed, %d failed\n", passed, failed);
    Platform::Log::SetSink(nullptr, nullptr);
    return failed == 0 ? 0 : 1;
}
