/*
 * Ties a level scene to the rest of the game. On start the component either hands over to the main
 * scene or registers itself with the gameplay controller. When the round ends it records the
 * duration, then drives the touched object, the result panel and the sound. The hint and challenge
 * parts are optional, so the methods that use them check the reference first and do nothing, or
 * return zero, when it is empty.
 */
#include "level/MapController.h"

#include <charconv>

#include "audio/SoundMusicController.h"
#include "level/ChallengeMode.h"
#include "level/GameplayController.h"
#include "level/HintController.h"
#include "level/InteractableObjController.h"
#include "platform/core/ComponentRegistry.h"
#include "platform/core/Log.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneManager.h"
#include "platform/core/Time.h"
#include "platform/device/Localization.h"
#include "progress/ActionHelper.h"
#include "progress/VariableController.h"
#include "rope/RopeControl.h"
#include "telemetry/LogManager.h"
#include "ui/PanelLose.h"
#include "ui/PanelWin.h"

namespace Assets::Larkspan::Script {

using Platform::Vector2;

LONGARM_COMPONENT(MapController)

void MapController::Fields(Platform::FieldVisitor& f) {
    f("objReward", objReward);
    f("objPlayer", objPlayer);
    f("objHint", objHint);
    f("objStartPoint", objStartPoint);
    f("objEndPoint", objEndPoint);
    f("ropeControl", ropeControl);
    f("sprMask", sprMask);
    f("chatBox", chatBox);
    f("clipMusicLevel", clipMusicLevel);
    f("objChallengeMode", objChallengeMode);
}

// A missing marker gives the zero vector, which a caller can't tell from a marker placed at the
// origin.
Vector2 MapController::StartPoint() const {
    return objStartPoint ? objStartPoint->transform().position().XY() : Vector2{};
}

Vector2 MapController::EndPoint() const {
    return objEndPoint ? objEndPoint->transform().position().XY() : Vector2{};
}

void MapController::Start() {
    // A successful hand-over skips the set-up, because this scene is about to be replaced. Outside
    // the editor, or with a gameplay controller present, the short-circuit keeps the scene's name
    // from being looked at.
    if (ActionHelper::IsEditor && !GameplayController::instance && HandOverToMainScene()) return;
    ConfigMapController();
}

bool MapController::HandOverToMainScene() {
    const Platform::Scene* scene = gameObject().scene();
    // Without a scene the name is empty, holds no space, and so ends in the false return below.
    const std::string name = scene ? scene->name() : std::string();
    // "SceneMap 37": the second piece is the map number.
    size_t space = name.find(' ');
    if (space == std::string::npos) return false;
    // Text after a second space is ignored: in "SceneMap 37 copy" the spaces are at 8 and 11, so
    // the piece is the two characters "37".
    size_t end = name.find(' ', space + 1);
    std::string piece =
        name.substr(space + 1, end == std::string::npos ? std::string::npos : end - space - 1);
    int number = 0;
    auto [ptr, ec] = std::from_chars(piece.data(), piece.data() + piece.size(), number);
    // Both tests are needed: the error code catches an empty piece, a non-number or an overflow,
    // and the pointer catches leftovers, as in "37b", where parsing stops at the b.
    if (ec != std::errc() || ptr != piece.data() + piece.size()) {
        Platform::Log::Warn("MapController: scene \"" + name +
                            "\" carries no map number; it plays on its own");
        return false;
    }
    // The number is stored before the load is requested, so it is in place by the time the main
    // scene runs.
    VariableController::SetAddLevel(number);
    Platform::SceneManager::LoadSceneAsync("MainScene", Platform::LoadSceneMode::Single);
    return true;
}

void MapController::ConfigMapController() {
    if (Platform::GameObject* mask = sprMask.Get()) mask->SetActive(false);
    if (GameplayController::instance) GameplayController::instance->SetupMapAfterLoadScene(this);
}

void MapController::ChangePos() {
    Platform::Vector3 p = transform().position();
    // Only the height is fixed; x and z stay as they were.
    transform().SetPosition({p.x, -0.25f, p.z});
}

std::string MapController::RemarkText(const std::string& txtResult) {
    // Only a found translation is upper-cased; a remark without one keeps its own letter case.
    if (auto translated = Platform::Localization::GetTerm(txtResult))
        return Platform::Localization::ToUpper(*translated);
    return txtResult;
}

// The duration is stored and logged before the win and loss paths part, so a result without a
// touched object is still recorded. Such a win still hides the reward and plays its sound, whereas
// such a loss stops right after the log entry.
void MapController::ActiveWinLoseObj(bool win, InteractableObjController* obj) {
    if (Platform::GameObject* player = objPlayer.Get()) player->SetActive(false);
    GameplayController* gc = GameplayController::instance;
    // Without a gameplay controller the start counts as 0, so the duration is the whole game
    // clock.
    const double start = gc ? static_cast<double>(gc->timeStartAMap) : 0.0;
    // The cast drops the fraction: 12.9 seconds are reported as 12.
    timePlayAMap = static_cast<int>(Platform::Time::time - start);
    LogManager::LogLevel(
        VariableController::MapIdForLog(), ZephNetWork::LevelDifficulty::Normal, timePlayAMap,
        win ? ZephNetWork::PassLevelStatus::Pass : ZephNetWork::PassLevelStatus::Fail, "storyMode");
    SoundMusicController* sound = SoundMusicController::instance;
    if (win) {
        if (Platform::GameObject* reward = objReward.Get()) reward->SetActive(false);
        if (obj) {
            obj->ActiveObj();
            if (PanelWin::instance) PanelWin::instance->SetTxtResult(RemarkText(obj->txtResult));
        }
        if (sound) sound->PlaySoundWin();
        Platform::Log::Debug("WIN");
        return;
    }
    if (!obj) return;
    obj->ActiveObj();
    if (PanelLose::instance) PanelLose::instance->SetTxtResult(RemarkText(obj->txtResult));
    // After a loss the reward stays visible unless the controller's returnRope is set.
    if (gc && gc->returnRope)
        if (Platform::GameObject* reward = objReward.Get()) reward->SetActive(false);
    if (sound) sound->PlaySoundLose();
    Platform::Log::Debug("normalLose");
}

void MapController::ShowHint() {
    Platform::GameObject* hint = objHint.Get();
    if (!hint) return;
    // The hint object is switched on even if it carries no HintController; only the CreateHint
    // call depends on one.
    hint->SetActive(true);
    if (HintController* h = hint->GetComponent<HintController>()) h->CreateHint();
}

void MapController::SoundLaughWin() {
    if (SoundMusicController::instance) SoundMusicController::instance->PlaySoundLaughWin();
}

void MapController::SoundTouchEnemy() {
    if (SoundMusicController::instance) SoundMusicController::instance->PlaySoundTouchEnemy();
}

// Works in two stages: the layer is switched on and set up at once with the delay, and its own
// ActiveChallengeMode follows from a routine once that delay has passed.
void MapController::ActiveChallengeMode(float delay) {
    ChallengeMode* layer = objChallengeMode.Get();
    if (!layer) return;
    layer->gameObject().SetActive(true);
    layer->SetupChallengeMode(delay);
    // The callback holds a Ref rather than the raw pointer and looks it up again when it runs,
    // since the layer may be gone after the delay.
    Platform::Ref<ChallengeMode> ref(layer);
    StartRoutine(ActionHelper::StartAction(
        [ref] {
            if (ChallengeMode* l = ref.Get()) l->ActiveChallengeMode();
        },
        delay, false));
}

void MapController::DeactiveChallengeMode() {
    if (ChallengeMode* layer = objChallengeMode.Get()) layer->gameObject().SetActive(false);
}

int MapController::GetCoinChallenge() const {
    return objChallengeMode ? objChallengeMode->coin : 0;
}

float MapController::TimeChallenge() const {
    return objChallengeMode ? objChallengeMode->timeOut : 0.0f;
}

float MapController::TimeOffer() const {
    return objChallengeMode ? objChallengeMode->offerTime : 0.0f;
}

}  // namespace Assets::Larkspan::Script
