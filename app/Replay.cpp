/*
 * Records the pointer input of one level to a file, or plays such a file back and reports how the
 * level ended. Prepare settles the mode and the level before the loop starts; then, in each frame,
 * Pass filters the player's events, RouteReplayed feeds in the recorded ones, and AfterFrame moves
 * the state on once the engine has run. Finish comes last and gives the exit code. They share
 * levelFrame_, which is negative until the level plays and then numbers its frames from 0, so that
 * an event is played back before the same frame it was recorded for.
 */
#include "Replay.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <system_error>

#include "level/GameplayController.h"
#include "level/LevelSession.h"
#include "level/MapController.h"
#include "platform/core/Assets.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Scene.h"
#include "platform/gui/EventSystem.h"

namespace Game {
const char* Version();
}

namespace App {

using Assets::Larkspan::Script::GameplayController;
using Assets::Larkspan::Script::GameState;
using Assets::Larkspan::Script::InputReplay;
using Assets::Larkspan::Script::MapController;
using Assets::Larkspan::Script::ReplayEvent;

namespace {

// 64 MiB, compared with the file's size after it is read and before it is parsed.
constexpr size_t kMaxReplayBytes = 64u << 20;
constexpr long long kLongestReturn = 30 * 60;  // frames a replay waits for the rope return to end

// A round still in play and one whose reward is being pulled home both count as "none", as does a
// missing controller.
std::string Result(const GameplayController* gc) {
    if (!gc) return "none";
    if (gc->gameState == GameState::win) return "win";
    if (gc->gameState == GameState::lose) return "lose";
    return "none";
}

// The name the loader gives a scene file: its stem.
std::string SceneNameOf(const std::string& file) {
    // Without a slash find_last_of gives npos, and npos + 1 wraps to 0, which keeps the whole
    // name. "levels/demo.json" becomes "demo".
    std::string stem = file.substr(file.find_last_of('/') + 1);
    if (stem.size() > 5 && stem.ends_with(".json")) stem.resize(stem.size() - 5);
    return stem;
}

// Equal spellings match without touching the disk. Otherwise the file system decides, and an
// error, such as a missing file, counts as different instead of throwing.
bool SameFile(const std::string& a, const std::string& b) {
    std::error_code ec;
    return a == b || std::filesystem::equivalent(a, b, ec);
}

}  // namespace

bool Replay::Prepare(const Options& options, std::string& error) {
    options_ = options;
    recording_ = !options.record.empty();
    replaying_ = !options.replay.empty();
    if (recording_ && replaying_) {
        error = "--record and --replay cannot be used together";
        return false;
    }
    if (options.level && !options.scene.empty()) {
        error = "--level and --scene cannot be used together";
        return false;
    }
    if (recording_ && !options.level && options.scene.empty()) {
        error = "--record needs the level to record: add --level N or --scene FILE";
        return false;
    }
    if (recording_) {
        file_.version = Game::Version();
        file_.level = options.level.value_or(0);
        file_.scene = options.scene;
        file_.step = 1.0 / 60.0;
    }
    if (!replaying_) return true;

    const std::string& path = options.replay;
    Platform::AssetData data = Platform::Assets::ReadUserFile(path);
    if (!data) {
        error = "cannot read the replay " + path + ": " + data.error;
        return false;
    }
    if (data.data.size() > kMaxReplayBytes) {
        error = path + " is too large to be a replay";
        return false;
    }
    std::string why;
    if (!InputReplay::Parse(data.data, file_, why)) {
        error = path + ": " + why;
        return false;
    }
    // The version has to match exactly; a newer or an older recording is refused alike.
    if (file_.version != Game::Version()) {
        error = path + " was recorded by longarm " + file_.version + "; this is longarm " + Game::Version();
        return false;
    }
    // The replay names its level; a scene file is only opened when the command line names it too.
    if (!file_.scene.empty()) {
        if (options.scene.empty()) {
            error = path + " plays the scene file " + file_.scene + ": add --scene " + file_.scene;
            return false;
        }
        if (!SameFile(options.scene, file_.scene)) {
            error = path + " plays the scene file " + file_.scene + ", not " + options.scene;
            return false;
        }
    } else if (!options.scene.empty() || (options.level && *options.level != file_.level)) {
        // Reading *options.level is valid here: with no scene given, this branch is reached only
        // when a level was given and differs.
        error = path + " plays level " + std::to_string(file_.level) + ", not " +
                (options.scene.empty() ? "level " + std::to_string(*options.level) : options.scene);
        return false;
    }
    // From here on the rest of the class sees the recorded level as if --level had named it, so
    // --replay works alone.
    if (file_.scene.empty()) options_.level = file_.level;
    replayInput_.SetArea(file_.areaWidth, file_.areaHeight);
    return true;
}

// Tells whether the wanted level, and not some other scene, is in play. For level 12 the scene has
// to be called "SceneMap 12". A scene found through gc also proves that gc is not null, which the
// state test relies on.
bool Replay::LevelPlaying() const {
    const GameplayController* gc = GameplayController::instance;
    const MapController* map = gc ? gc->mapController.Get() : nullptr;
    const Platform::Scene* scene = map ? map->gameObject().scene() : nullptr;
    if (!scene || gc->gameState != GameState::play) return false;
    const std::string wanted = options_.scene.empty()
                                   ? "SceneMap " + std::to_string(options_.level.value_or(0))
                                   : SceneNameOf(options_.scene);
    return scene->name() == wanted;
}

// Returns true when the loop should deliver the event. Quit, the back key and other events that
// are not pointer presses, drags or releases go through in both modes.
bool Replay::Pass(const Platform::InputEvent& event) {
    ReplayEvent r;
    switch (event.type) {
        case Platform::InputEventType::PointerDown:
            r.type = ReplayEvent::Type::down;
            break;
        case Platform::InputEventType::PointerDrag:
            r.type = ReplayEvent::Type::drag;
            break;
        case Platform::InputEventType::PointerUp:
            r.type = ReplayEvent::Type::up;
            break;
        default:
            return true;
    }
    // The player's own pointer would mix with the recorded one and change the outcome.
    if (replaying_) return false;
    // Input before the level plays (the loading) and after its result is not part of the recording.
    if (recording_ && !written_ && levelFrame_ >= 0) {
        r.frame = levelFrame_;
        r.position = event.position;
        file_.events.push_back(r);
    }
    return true;
}

void Replay::RouteReplayed() {
    if (!replaying_ || levelFrame_ < 0) return;
    // Sends everything due by now and leaves the rest, relying on the events being in frame order.
    // With events at frames 3, 3 and 5, level frame 3 takes the first two and the third waits.
    while (nextEvent_ < file_.events.size() && file_.events[nextEvent_].frame <= levelFrame_) {
        const ReplayEvent& e = file_.events[nextEvent_++];
        Platform::InputEventType type =
            e.type == ReplayEvent::Type::down   ? Platform::InputEventType::PointerDown
            : e.type == ReplayEvent::Type::drag ? Platform::InputEventType::PointerDrag
                                                : Platform::InputEventType::PointerUp;
        replayInput_.InjectPointer(type, e.position);  // the same rules as the player's pointer
    }
    Platform::EventSystem& pointer = Platform::EventSystem::Instance();
    Platform::InputEvent event;
    while (replayInput_.Poll(event)) {
        if (event.type == Platform::InputEventType::PointerDown)
            pointer.PointerDown(event.position);
        else if (event.type == Platform::InputEventType::PointerDrag)
            pointer.PointerMove(event.position);
        else if (event.type == Platform::InputEventType::PointerUp)
            pointer.PointerUp(event.position);
    }
}

void Replay::StartLevel() {
    GameplayController* gc = GameplayController::instance;
    if (!gc) return;
    // Set before the outcome is known, so a level that cannot be opened is not tried again every
    // frame.
    started_ = true;
    Assets::Larkspan::Script::LevelSession::CloseScreens();
    if (!options_.scene.empty()) {
        gc->SetupSceneFile(options_.scene);
        return;
    }
    const int map = options_.level.value_or(0);
    for (size_t i = 0; i < gc->listMapId.size(); ++i)
        if (gc->listMapId[i] == map) {
            // SetupMap gets the position in the list, not the level number: with the list 4, 7, 9,
            // level 7 is passed as 1.
            gc->SetupMap(false, static_cast<int>(i), false);
            return;
        }
    Platform::Log::Error("--level " + std::to_string(map) + ": there is no level " + std::to_string(map) +
                         " in the level list; the game starts as usual");
    Fail("--level " + std::to_string(map) + ": there is no level " + std::to_string(map) +
         " in the level list");
}

// Keeps the problem for Finish to report. Setting written_ stops both the collecting of events and
// the saving, and finished_ is set only for a replay, a headless run or one with a frame limit.
void Replay::Fail(const std::string& problem) {
    failure_ = problem;
    result_ = "none";
    written_ = true;  // nothing of a level to record
    if (replaying_ || options_.headless || options_.frames > 0) finished_ = true;
}

// Goes through three stages: wait for the controller and open the level, wait until it plays, then
// count its frames and watch for the end. Without a level or scene it does nothing.
void Replay::AfterFrame(float areaWidth, float areaHeight) {
    if (!options_.level && options_.scene.empty()) return;
    GameplayController* gc = GameplayController::instance;
    if (!started_) {
        // The main scene is up once its level flow controller has run its first frame.
        if (gc && ++readyFrames_ >= 2) StartLevel();
        return;
    }
    if (levelFrame_ < 0) {
        if (gc && !gc->levelProblem().empty()) {
            // The controller may go on reporting its problem, so only the first one is taken.
            if (failure_.empty()) Fail(gc->levelProblem());
            return;
        }
        Assets::Larkspan::Script::LevelSession::DeclineSkinOffer();
        // The frame just run is not counted; the next one is level frame 0.
        if (LevelPlaying()) levelFrame_ = 0;
        return;
    }
    // Frames while the game is away (focus lost, in the background) stand still, so they are not counted.
    if (Platform::Engine::Instance().applicationPaused()) return;
    ++levelFrame_;
    const std::string now = Result(gc);
    if (recording_ && !written_ && now != "none") {
        // The counter has already moved on, so the frame that brought the result is one less: a
        // win in the first counted frame stores 0.
        file_.endFrame = levelFrame_ - 1;
        file_.result = now;
        file_.areaWidth = areaWidth;
        file_.areaHeight = areaHeight;
        std::string error;
        if (!WriteRecording(error)) std::fprintf(stderr, "longarm: %s\n", error.c_str());
    }
    if (replaying_ && !finished_ && levelFrame_ > file_.PlayUntil()) {
        // A round whose arm is still pulling the reward home is waited for.
        const bool returning = gc && gc->gameState == GameState::over;
        // If PlayUntil() is 600, the replay normally ends when the counter reaches 601. A reward
        // still on its way home can hold it until 2401, past 600 + 1800, and the result is then
        // taken as it stands.
        if (!returning || levelFrame_ > file_.PlayUntil() + kLongestReturn) {
            result_ = now;
            finished_ = true;
        }
    }
}

// Writes beside the target and renames at the end, so a failed write leaves an earlier recording
// of that name alone. written_ is set first, which means a failure is not retried by AfterFrame or
// Finish.
bool Replay::WriteRecording(std::string& error) {
    written_ = true;
    const std::string& path = options_.record;
    const std::string part = path + ".part";
    {
        std::ofstream out(part, std::ios::binary | std::ios::trunc);
        out << file_.Write();
        if (!out) {
            error = "cannot write the recording " + part;
            return false;
        }
    }
    // The stream's block has ended, so the file is flushed and closed before it is renamed.
    std::error_code ec;
    std::filesystem::rename(part, path, ec);
    if (ec) {
        error = "cannot write the recording " + path + ": " + ec.message();
        return false;
    }
    Platform::Log::Info("recorded " + std::to_string(file_.events.size()) + " pointer events of " +
                        file_.LevelName() + " to " + path);
    return true;
}

// Returns 2 for a replay whose level could not be opened, and 1 for the same problem in other
// unattended runs, for a recording that fails to be saved here, or for a replay that ends
// differently.
int Replay::Finish() {
    if (!failure_.empty()) {
        if (!replaying_ && !options_.headless && options_.frames <= 0) return 0;  // a window went on at home
        std::fprintf(stderr, "longarm: %s\n", failure_.c_str());
        return replaying_ ? 2 : 1;
    }
    if (recording_ && !written_) {
        // Quitting before a result still saves what was played. The lower bound covers a level
        // that never started, where the counter is negative.
        file_.endFrame = std::max(0LL, levelFrame_ - 1);
        file_.result = Result(GameplayController::instance);
        std::string error;
        if (!WriteRecording(error)) {
            std::fprintf(stderr, "longarm: %s\n", error.c_str());
            return 1;
        }
    }
    if (!replaying_) return 0;
    // A replay cut short prints the state it had reached, but is not compared with the recording
    // below.
    if (!finished_) result_ = Result(GameplayController::instance);
    std::printf("%s\n", result_.c_str());
    std::fflush(stdout);
    if (finished_ && !file_.result.empty() && file_.result != result_) {
        std::fprintf(stderr, "longarm: %s: the recording ended in %s, this run in %s\n",
                     options_.replay.c_str(), file_.result.c_str(), result_.c_str());
        return 1;
    }
    return 0;
}

}  // namespace App
