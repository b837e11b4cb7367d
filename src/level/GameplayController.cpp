/*
 * Runs a round from choosing the level to showing its result. SetupMap picks the map and starts
 * the scene load; SetupMapAfterLoadScene checks the loaded map, and SetupRope lays the rope and
 * sets the play state. ReturnRope reels the hand in one segment after another until Complete calls
 * Win, while Lose ends the round on a hit. Both results change the state at once and leave objects
 * and pop-ups to delayed routines. The fields gameState, roundEnded_ and alreadyLose decide
 * whether a late hit still counts.
 */
#include "level/GameplayController.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "audio/SoundMusicController.h"
#include "level/InteractableObjController.h"
#include "level/LevelCheck.h"
#include "level/MapChallengeController.h"
#include "level/MapController.h"
#include "level/ResultEffects.h"
#include "platform/core/ComponentRegistry.h"
#include "platform/core/Log.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneManager.h"
#include "platform/core/Time.h"
#include "platform/device/Haptics.h"
#include "platform/device/Localization.h"
#include "platform/prefs/Prefs.h"
#include "platform/render/Camera.h"
#include "progress/ActionHelper.h"
#include "progress/VariableController.h"
#include "rope/Rope.h"
#include "rope/RopeControl.h"
#include "rope/RopeItem.h"
#include "skins/SkinController.h"
#include "ui/PanelComingSoon.h"
#include "ui/PanelController.h"
#include "ui/PanelGameplay.h"
#include "ui/PanelHome.h"
#include "ui/PanelLevel.h"
#include "ui/PanelLose.h"
#include "ui/PanelNetwork.h"
#include "ui/PanelOfferSkin.h"
#include "ui/PanelWin.h"

namespace Assets::Larkspan::Script {

using Platform::Vector2;
using Platform::Vector3;
using VC = VariableController;

LONGARM_COMPONENT(GameplayController)

namespace {

// Compares the squared length, so points within 0.00001 units of the origin count as zero.
bool IsZero(Vector2 p) {
    return p.SqrMagnitude() < 1e-10f;
}

// The mask's children (the frame drawn round the framed level) show only while a result frames the level: at
// the default scale they lie off screen, yet would be rasterised several screens large.
void ShowMaskDecoration(Platform::GameObject& mask, bool on) {
    for (Platform::Transform* child : mask.transform().children()) child->gameObject().SetActive(on);
}

// Waits `delay` game seconds on the controller, then runs `action` (cancelled with the controller).
void After(GameplayController& host, float delay, std::function<void()> action) {
    host.StartRoutine(ActionHelper::StartAction(std::move(action), delay, false));
}

}  // namespace

void GameplayController::Fields(Platform::FieldVisitor& f) {
    f("hitEff", hitEff);
    f("confetti", confetti);
    f("listMapId", listMapId);
    f("listMapChallengeId", listMapChallengeId);
    f("mapsToUnlockChallenge", mapsToUnlockChallenge);
    f("listMapIdFakeSexy", listMapIdFakeSexy);
    f("listMapChallengeIdFakeSexy", listMapChallengeIdFakeSexy);
    f("listMapIdHalloween", listMapIdHalloween);
    f("speedReturn", speedReturn);
    f("sprMask", sprMask);
    f("bgMREC", bgMREC);
    f("txtWin", txtWin);
    f("imgBtnLevel", imgBtnLevel);
    f("autoSetIdMap", autoSetIdMap);
    f("delayTimeChallenge", delayTimeChallenge);
    f("timeStartAMap", timeStartAMap);
}

// The first controller to wake stays the instance; a later one changes nothing. The count callback
// reads instance anew at each call, so it gives 0 when there is none instead of using a destroyed
// controller.
void GameplayController::Awake() {
    if (instance) return;
    instance = this;
    // The highest-level rule of the progress store caps by the normal list's length.
    VC::SetNormalLevelCountSource([] { return instance ? static_cast<int>(instance->listMapId.size()) : 0; });
    if (Platform::GameObject* mask = sprMask.Get()) ShowMaskDecoration(*mask, false);
}

void GameplayController::OnDestroy() {
    // A controller that never became the instance must not take away the live one's registration.
    if (instance != this) return;
    instance = nullptr;
    VC::SetNormalLevelCountSource(nullptr);
}

void GameplayController::Start() {
    if (autoSetIdMap != 0) {
        // The last number is included: autoSetIdMap = 3 replaces the authored list with 0, 1, 2,
        // 3.
        listMapId.clear();
        for (int i = 0; i <= autoSetIdMap; ++i) listMapId.push_back(i);
    }
    ChangeCamSize();
}

float GameplayController::CamSizeForAspect(float aspect) {
    // Written as a negated test so that a NaN aspect is caught along with zero and negative ones,
    // before the division.
    if (!(aspect > 0.0f)) return kLevelHalfHeight;
    // Taller than 9:16: the whole width, and more height; wider: the whole height, and more width.
    return std::max(kLevelHalfHeight, kLevelHalfWidth / aspect);
}

void GameplayController::ChangeCamSize() {
    Platform::Camera* cam = Platform::Camera::main();
    if (!cam) return;
    // Has to be read before camSize is overwritten. If the fitted size was 8 and the camera stands
    // at 11, the zoom of 3 is added to the new size too, so a change of shape does not undo a
    // result's framing. On the first call camSize is 0 and there is no zoom to keep.
    const float zoom = camSize != 0.0f ? cam->orthographicSize - camSize : 0.0f;  // a result's zoom-out
    fittedAspect_ = cam->aspect();
    camSize = CamSizeForAspect(fittedAspect_);
    cam->orthographicSize = camSize + zoom;
    posMask = {};  // the framed level's height is measured again on this shape
}

void GameplayController::ConfigListMap() {
    // The lists are swapped before the search below, because the index it stores must refer to the
    // list that will be played.
    if (Platform::Prefs::GetInt("FakeSexyMap", 0) != 0) {
        listMapId = listMapIdFakeSexy;
        listMapChallengeId = listMapChallengeIdFakeSexy;
    }
    if (ActionHelper::IsEditor && VC::AddLevel() != -1) {
        // AddLevel holds a map number, while the progress store wants its index. With the list {4,
        // 7}, asking for 7 stores 1; asking for 9 appends it and stores 2. The request is then set
        // back to -1 so that it takes effect once.
        int wanted = VC::AddLevel();
        int index = -1;
        for (size_t k = 0; k < listMapId.size(); ++k)
            if (listMapId[k] == wanted) {
                index = static_cast<int>(k);
                break;
            }
        if (index < 0) {
            listMapId.push_back(wanted);
            index = static_cast<int>(listMapId.size()) - 1;
        }
        VC::SetCurrentMapId(index);
        VC::SetAddLevel(-1);
    }
    if (PanelLevel::instance) PanelLevel::instance->ConfigBtnLevel();
}

void GameplayController::KillReturnTweens() {
    nutMove.Kill();
    ropeMove.Kill();
    ropeScale.Kill();
}

// Starts the level at index id of the active list. Leftovers of the previous round (effects, mask,
// return tweens) are cleared first, on the path past the last level as well. The parameter id is
// an index into a list; currentMap is the map number found there.
void GameplayController::SetupMap(bool /*restart*/, int id, bool challenge, EventType /*eventType*/) {
    levelProblem_.clear();
    ResultEffects::Clear();
    SetMaskToDefault();
    KillReturnTweens();
    returnRope = false;

    const bool event = VC::CurrentMapType() != EventType::normal;
    const std::vector<int>& list = event ? listMapIdHalloween : challenge ? listMapChallengeId : listMapId;
    const int length = static_cast<int>(list.size());
    // Past the last level no round starts: the finished one stays loaded behind the pop-up with its result,
    // so its arm touching its guard there is neither a loss of a won or skipped round nor a second loss.
    if (id >= length) {
        // Makes Lose return early while the finished level stays loaded.
        roundEnded_ = true;
        if (length > 0) currentMap = list.back();
        if (PanelComingSoon::instance)
            PanelComingSoon::instance->Show(true);
        else
            gameState = GameState::pause;
        // The stored index goes back to the last level: with 20 levels, id 20 stores 19, so
        // SetupCurrentMap would start the last one again.
        if (event) {
            VC::SetCurrentMap(currentMap);
            VC::SetCurrentMapHalloweenID(length - 1);
        } else if (challenge) {
            VC::SetCurrentMapChallengeId(length - 1);
        } else {
            VC::SetCurrentMap(currentMap);
            VC::SetCurrentMapId(length - 1);
        }
        return;
    }
    if (id < 0) id = 0;  // every caller passes 0 or more; a bad index from data starts the first level

    // Holds until SetupRope sets play; in between, Lose ignores hits.
    gameState = GameState::setup;
    alreadyLose = false;
    roundEnded_ = false;

    challengeMode = challenge;
    VC::SetChallengeOnLastTime(challenge);
    if (challenge) {
        currentMap = listMapChallengeId[static_cast<size_t>(id)];
        VC::SetCurrentMapChallengeId(id);
        // Entering a locked challenge opens it. Other states are left alone, so replaying one does
        // not turn its state back.
        if (MapChallengeController::GetState(id) == MapChallengeState::isLock)
            MapChallengeController::SetState(id, MapChallengeState::isCoinRemain);
    } else if (event) {
        currentMap = listMapIdHalloween[static_cast<size_t>(id)];
        VC::SetCurrentMapHalloweenID(id);
    } else {
        currentMap = listMapId[static_cast<size_t>(id)];
        VC::SetCurrentMapId(id);
    }
    VC::SetCurrentMap(currentMap);
    mapIdSelected = id;

    if (PanelGameplay::instance) PanelGameplay::instance->Show(true);
    UnloadCurrentScene();
    StartRoutine(LoadLevelScene());
}

// Takes over once the level's scene has loaded. The map is checked before anything is stored or
// shown, so a level with a problem is logged and left without becoming the current map.
void GameplayController::SetupMapAfterLoadScene(MapController* mapControl) {
    if (!mapControl) return;
    std::string problem;
    if (!LevelCheck::CheckMap(*mapControl, problem)) {
        Platform::Log::Error(problem);
        LeaveLevel(mapControl->gameObject().scene());
        return;
    }
    if (PanelGameplay::instance) {
        PanelGameplay::instance->ConfigButtonHintVideoIcon();
        std::string term = Platform::Localization::GetTerm("level").value_or("level");
        // The index counts from 0 and the label from 1: index 0 shows as level 1.
        PanelGameplay::instance->SetTxtLevel(Platform::Localization::ToUpper(term) + " " +
                                             std::to_string(mapIdSelected + 1));
    }
    // Must come before SetupRope, which reads the map from this field and does nothing without it.
    mapController = mapControl;
    mapControl->DeactiveChallengeMode();
    // A challenge level plays its challenge layer: the extra objects, the clock and the blocker's timer.
    if (challengeMode) mapControl->ActiveChallengeMode(0.0f);
    SetupRope();
    if (SoundMusicController::instance)
        SoundMusicController::instance->PlayMusicGameplay(mapControl->clipMusicLevel);
    OfferSkin();
}

// Looks for the next skin that is locked behind ads, beginning at the last one offered, so earlier
// skins are not considered again. The find is stored even when the pop-up is not shown at this
// level.
void GameplayController::OfferSkin() {
    auto& skins = SkinController::GetListSkinInfo();
    int found = -1;
    for (int k = std::max(0, SkinController::CurrentSkinOfferId()); k < static_cast<int>(skins.size()); ++k)
        if (skins[static_cast<size_t>(k)].skinState == SkinController::SkinState::isLockAds) {
            found = k;
            break;
        }
    if (found < 0) return;
    SkinController::SetCurrentSkinOfferId(found);
    if (VC::CurrentMapId() >= VC::LastLevelShowOfferSkin() && PanelOfferSkin::instance)
        PanelOfferSkin::instance->Show(true);
}

// Lays the rope on the current map and begins play. Without a map it returns early and the state
// does not become play; without a rope the hand stays null and the steps that need it are skipped.
void GameplayController::SetupRope() {
    MapController* map = mapController.Get();
    if (!map) return;
    map->ChangePos();
    Vector2 start = map->StartPoint();
    Vector2 end = map->EndPoint();
    // Length of the rope before the player stretches it. On the way back, the round is won as soon
    // as the hand is this close to the start of the first segment.
    originLength = Vector2::Distance(start, end);
    DrawRope::RopeControl* rc = map->ropeControl.Get();
    DrawRope::Rope* rope = rc ? rc->rope.Get() : nullptr;
    if (rc) {
        rc->ToDefault();
        rc->Startup(start, end, end, Platform::Camera::main(), -1.0f);
    }
    DrawRope::RopeItem* first = rope ? rope->Item(0) : nullptr;
    renderNut = rope ? rope->renderNut.Get() : nullptr;
    if (first) {
        first->transform().SetLocalScale({1.0f, 1.0f, 1.0f});
        if (renderNut) renderNut->transform().SetRotation(first->transform().rotation());
    }
    // From here on Lose accepts a hit.
    gameState = GameState::play;
    timeStartAMap = static_cast<float>(Platform::Time::time);  // the round's duration counts from here
    hold_.Reset();
    if (renderNut) renderNut->sprite = SkinController::GetSkinUsedSpr();

    if (PanelNetwork::instance) PanelNetwork::instance->CheckNetwork();
    if (!challengeMode) {
        if (gameState == GameState::play) {
            // An older countdown is stopped first, so two never run side by side.
            StopCountShowOfferHint();
            // Indexes count from 0, so the hint offer can first appear on the third level, 5
            // seconds into the round.
            if (!VC::ShowHintFirstTime() && VC::CurrentMapId() >= 2)
                countShowOfferHint = StartRoutine(ActionHelper::StartAction(
                    [] {
                        if (PanelGameplay::instance) PanelGameplay::instance->ShowOfferHint();
                    },
                    5.0f, false));
        }
        if (PanelGameplay::instance) PanelGameplay::instance->SetClockVisible(false);
    }
    if (VC::CurrentMapType() == EventType::normal && !challengeMode && PanelController::instance)
        PanelController::instance->CheckPush();
}

void GameplayController::Update() {
    // Adding the held time moves the start forward, which keeps it out of the duration: start 10,
    // 4 seconds added, read at 30 gives 16 instead of 20.
    timeStartAMap += static_cast<float>(hold_.Track(gameState == GameState::pause, Platform::Time::time));
    // ChangeCamSize stores the aspect it fitted, so this runs once for each change of the screen's
    // shape.
    if (Platform::Camera* cam = Platform::Camera::main(); cam && cam->aspect() != fittedAspect_)
        ChangeCamSize();
    // While the rope returns, the reward is carried with the hand in x and y and keeps its own
    // depth. SetupMap clears the flag for the next round.
    if (!returnRope) return;
    MapController* map = mapController.Get();
    if (!map || !renderNut) return;
    if (Platform::GameObject* reward = map->objReward.Get()) {
        Vector3 hand = renderNut->transform().position();
        Vector3 p = reward->transform().position();
        reward->transform().SetPosition({hand.x, hand.y, p.z});
    }
}

void GameplayController::PanelGameplayOver() {
    if (PanelGameplay::instance) {
        PanelGameplay::instance->Hide(false);
        PanelGameplay::instance->SetHintInteractable(false);
    }
    if (MapController* map = mapController.Get())
        if (Platform::GameObject* hint = map->objHint.Get()) hint->SetActive(false);
}

// Begins the way home from segment i, normally followed down to segment 0. The hint and the chat
// box are put away, and the hand takes its second sprite.
void GameplayController::ReturnRope(int i) {
    PanelGameplayOver();
    ReturnRopeToPlayer(i);
    if (MapController* map = mapController.Get())
        if (Platform::GameObject* chat = map->chatBox.Get()) chat->SetActive(false);
    if (renderNut) renderNut->sprite = SkinController::GetSecondSkinSpr();
}

void GameplayController::PlaceHand(Vector2 p) {
    if (!renderNut) return;
    Vector3 old = renderNut->transform().position();
    renderNut->transform().SetPosition({p.x, p.y, old.z});
}

// Reels in from segment i towards 0. Segments too short to animate are collapsed within the loop;
// the first long one starts three tweens and leaves the method, and the hand's completion callback
// calls it again for the segment before.
void GameplayController::ReturnRopeToPlayer(int i) {
    MapController* map = mapController.Get();
    DrawRope::Rope* rope = map && map->ropeControl ? map->ropeControl->rope.Get() : nullptr;
    if (!rope) return;
    for (; i >= 0; --i) {
        returnRope = true;
        // Stays 0 except while segment 0 is reeled in, which is how the completion callback knows
        // to go on.
        lengthRope = 0.0f;
        ropeItem = rope->Item(i);
        DrawRope::RopeItem* item = ropeItem.Get();
        if (!item) return;
        renderBonder = item->renderBonder.Get();
        // The hand turns to lie along the segment it is about to follow.
        if (renderNut) renderNut->transform().SetRotation(item->transform().rotation());
        float width = renderBonder ? renderBonder->size.x : item->Distance();
        if (width < VC::RopeSize()) {
            // Too short to animate: the hand jumps to its start.
            PlaceHand(item->StartPoint());
            item->transform().SetLocalScale({0.0f, 0.0f, 0.0f});
            continue;
        }
        startPoint = item->StartPoint();
        endPoint = item->EndPoint();
        // A segment 6 units long at speed 12 takes 0.5 seconds. A speed of 0 or less gives 0
        // instead of a division by zero.
        timeReturn = speedReturn > 0.0f ? Vector2::Distance(startPoint, endPoint) / speedReturn : 0.0f;
        Platform::Transform& segment = item->transform();
        // The segment shrinks and slides to its start in the same time as the hand travels, so
        // rope and hand stay together.
        ropeScale = Platform::Tween::ScaleX(segment, 0.0f, timeReturn);
        ropeMove =
            Platform::Tween::Move(segment, {startPoint.x, startPoint.y, segment.position().z}, timeReturn);
        if (!renderNut) return;
        Platform::Transform& hand = renderNut->transform();
        // The callbacks run after this call has returned, so they capture their own copy of the
        // index.
        const int index = i;
        nutMove = Platform::Tween::Move(hand, {startPoint.x, startPoint.y, hand.position().z}, timeReturn)
                      .OnUpdate([this, index] {
                          // Just the segment at the player's end can win. With an originLength of
                          // 1.5, the win comes when the hand is 1.5 units from the start, not when
                          // it arrives there.
                          if (index != 0 || !renderNut) return;
                          lengthRope = Vector2::Distance(renderNut->transform().position().XY(), startPoint);
                          if (lengthRope <= originLength) {
                              // The tweens are killed before Complete so that a further update
                              // cannot report the win again.
                              KillReturnTweens();
                              Complete();
                          }
                      })
                      .OnComplete([this, index] {
                          if (lengthRope != 0.0f) return;
                          if (index - 1 >= 0) ReturnRopeToPlayer(index - 1);
                      });
        return;
    }
}

void GameplayController::Complete() {
    if (gameState == GameState::win || gameState == GameState::lose) StopCountShowOfferHint();
    Win();
}

// Settles a win: the state changes now, the map's objects react after 0.5 seconds and the pop-up
// opens after 2. A round already lost stays lost.
void GameplayController::Win() {
    if (gameState == GameState::lose) return;
    if (VC::Vibrate()) Platform::Haptics::Play(Platform::Haptics::Kind::Success);
    gameState = GameState::win;
    // Set along with the state, because a prompt may change gameState to pause while this must go
    // on blocking Lose.
    roundEnded_ = true;
    if (MapController* map = mapController.Get()) map->SoundLaughWin();
    // The routine belongs to this controller and can outlive the level, so it holds a reference it
    // checks again instead of a plain pointer.
    Platform::Ref<MapController> map = mapController;
    After(*this, 0.5f, [map] {
        if (MapController* m = map.Get()) {
            InteractableObjController* reward =
                m->objReward ? m->objReward->GetComponent<InteractableObjController>() : nullptr;
            m->ActiveWinLoseObj(true, reward);
        }
    });
    After(*this, 2.0f, [] {
        if (PanelWin::instance) PanelWin::instance->Show(false);
    });
}

// Settles a loss at hitPoint, caused by objLose, which may be null. The hand and the tweens freeze
// at once; the map's objects react after 0.95 seconds and the pop-up opens after 2.
void GameplayController::Lose(Vector2 hitPoint, InteractableObjController* objLose) {
    // A won round stays won, also while a prompt over its win pop-up pauses it, and a round left past the
    // last level ends as it was; while a level is being set up no round runs (a hand resting on an enemy of
    // the scene being swapped loses nothing). Any such loss would pop up over the next screen.
    if (gameState == GameState::win || roundEnded_ || gameState == GameState::setup || alreadyLose) return;
    alreadyLose = true;
    loseHitPoint = hitPoint;
    MapController* map = mapController.Get();
    // When the rope is not returning, the hand is set on the end of the last segment. During a
    // return it stays where its tween had brought it.
    if (!returnRope && map && map->ropeControl && map->ropeControl->rope) {
        DrawRope::Rope& rope = *map->ropeControl->rope;
        if (DrawRope::RopeItem* last = rope.Item(rope.Count() - 1)) PlaceHand(last->EndPoint());
    }
    if (VC::Vibrate()) Platform::Haptics::Play(Platform::Haptics::Kind::Success);
    PanelGameplayOver();
    gameState = GameState::lose;
    KillReturnTweens();
    Vector2 start = map ? map->StartPoint() : Vector2{};
    // A hit point of (0, 0) means no place was given. It becomes the start point, its distance is
    // then 0, and the alarm sounds instead of the hit effect.
    if (IsZero(hitPoint)) hitPoint = start;
    // A hit 3 units from the start spawns the effect there with the enemy's sound; one within 0.1
    // units counts as the alarm case.
    if (Vector2::Distance(hitPoint, start) > 0.1f) {
        if (Platform::GameObject* effect = hitEff.Get()) {
            Platform::GameObject* spawned = ResultEffects::Spawn(*effect);
            spawned->transform().SetPosition({hitPoint.x, hitPoint.y, 0.0f});
            spawned->transform().SetRotation(0.0f);
            if (map) map->SoundTouchEnemy();
        }
    } else if (SoundMusicController::instance) {
        SoundMusicController::instance->PlaySoundAlarm();
    }
    Platform::Ref<MapController> mapRef = mapController;
    Platform::Ref<InteractableObjController> obj(objLose);
    const bool hadObject = objLose != nullptr;
    After(*this, 0.95f, [mapRef, obj, hadObject] {
        // An object destroyed in the meantime counts as none.
        if (MapController* m = mapRef.Get()) m->ActiveWinLoseObj(false, hadObject ? obj.Get() : nullptr);
    });
    After(*this, 2.0f, [] {
        if (PanelLose::instance) PanelLose::instance->Show(false);
    });
}

// Frames the level for a result in two steps of one second: the background fades in and the mask
// shrinks round the level, then level and mask move together to the height between the win text
// and the level button.
void GameplayController::ShowMask() {
    if (Platform::SpriteRenderer* bg = bgMREC.Get()) {
        bg->gameObject().SetActive(true);
        Platform::Tween::Fade(*bg, 1.0f, 1.0f).From(0.0f);
    }
    if (Platform::GameObject* mask = sprMask.Get()) {
        ShowMaskDecoration(*mask, true);
        Platform::Tween::Scale(mask->transform(), Vector3{1.39f, 1.0f, 0.0f}, 1.0f);
    }
    // Waits as long as the scaling above takes, so the move starts when the mask has its final
    // size.
    After(*this, 1.0f, [this] {
        Platform::Camera* cam = Platform::Camera::main();
        // A height of 0 means not measured yet; ChangeCamSize sets it back to 0 when the view
        // changes. With the text at world height 4 and the button at -2, the middle is 1.
        if (posMask.y == 0.0f && cam && txtWin && imgBtnLevel) {
            float a = cam->ScreenToWorldPoint(txtWin->position()).y;
            float b = cam->ScreenToWorldPoint(imgBtnLevel->position()).y;
            posMask.y = (a + b) / 2.0f;
        }
        MapController* map = mapController.Get();
        if (map)
            if (Platform::GameObject* levelMask = map->SprMask())
                levelMask->transform().SetPosition({0, 0, 0});
        // Level and mask share the target height and the time, so the frame stays round the level
        // as both move.
        if (map) Platform::Tween::MoveY(map->transform(), posMask.y, 1.0f);
        if (Platform::GameObject* mask = sprMask.Get())
            Platform::Tween::MoveY(mask->transform(), posMask.y, 1.0f);
    });
}

// Widens the view by 3 units of half height over one second, then calls done. Without a camera
// done runs at once, so a caller waiting for it still goes on.
void GameplayController::ZoomOutForResult(std::function<void()> done) {
    if (Platform::Camera* cam = Platform::Camera::main())
        Platform::Tween::OrthoSize(*cam, camSize + 3.0f, 1.0f).OnComplete(std::move(done));
    else
        done();
}

void GameplayController::RestoreCamSize() {
    // Still 0 before the first fit; writing it would leave the camera with no height.
    if (camSize == 0.0f) return;
    if (Platform::Camera* cam = Platform::Camera::main()) {
        // A zoom still running would overwrite the size set on the next line.
        Platform::Tween::Kill(*cam);
        cam->orthographicSize = camSize;
    }
}

// Starts the level at the stored index again, choosing the index by mode: event first, then
// challenge, then normal.
void GameplayController::SetupCurrentMap() {
    if (VC::CurrentMapType() != EventType::normal)
        SetupMap(false, VC::CurrentMapHalloweenID(), false);
    else if (challengeMode)
        SetupMap(false, VC::CurrentMapChallengeId(), true);
    else
        SetupMap(false, VC::CurrentMapId(), false);
}

void GameplayController::SetMaskToDefault() {
    if (Platform::GameObject* mask = sprMask.Get()) {
        // A framing still under way (a level started while its pop-up settles) stops here.
        Platform::Tween::Kill(mask->transform());
        mask->transform().SetPosition({0.0f, 0.87f, 0.0f});
        mask->transform().SetLocalScale({1.712f, 3.12f, 0.0f});
        ShowMaskDecoration(*mask, false);
    }
    if (Platform::SpriteRenderer* bg = bgMREC.Get()) {
        // The fade is stopped before the background is hidden, so it does not run on into the next
        // result.
        Platform::Tween::Kill(bg->gameObject());
        bg->gameObject().SetActive(false);
    }
}

void GameplayController::StopCountShowOfferHint() {
    if (countShowOfferHint) StopRoutine(countShowOfferHint);
    // An empty handle marks that no countdown is pending, so calling this twice does no harm.
    countShowOfferHint = {};
}

}  // namespace Assets::Larkspan::Script
