#pragma once
// The round's controller in the main scene, reached through `instance`: chooses the level of a series, swaps
// the level scene, sets up the level and the rope when its map controller reports in, keeps the round state,
// runs the win and lose sequences, and pulls the arm back with the reward in the hand.

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "level/RoundHold.h"
#include "platform/core/AsyncOperation.h"
#include "platform/core/Component.h"
#include "platform/core/Fields.h"
#include "platform/core/GameObject.h"
#include "platform/core/Object.h"
#include "platform/core/Routine.h"
#include "platform/core/Vector.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/tween/Tween.h"
#include "progress/GameTypes.h"

namespace DrawRope {
class RopeItem;
}

namespace Assets::Larkspan::Script {

class InteractableObjController;
class MapController;

class GameplayController : public Platform::Component {
  public:
    // The first controller created; cleared when it is destroyed.
    static inline GameplayController* instance = nullptr;

    // Authored in the main scene (the code never writes them, except autoSetIdMap's list rebuild).
    Platform::Ref<Platform::GameObject> hitEff;    // effect template spawned where a loss was hit
    Platform::Ref<Platform::GameObject> confetti;  // effect template the win pop-up spawns
    std::vector<int> listMapId;                    // map numbers of the normal series, in play order
    std::vector<int> listMapChallengeId;
    std::vector<int> listMapIdFakeSexy;  // replace the two lists above under the "FakeSexyMap" switch
    std::vector<int> listMapChallengeIdFakeSexy;
    std::vector<int> listMapIdHalloween;
    float speedReturn = 0.0f;                        // rope return speed, world units per second
    Platform::Ref<Platform::GameObject> sprMask;     // frames the level in the result pop-ups
    Platform::Ref<Platform::SpriteRenderer> bgMREC;  // backdrop behind the result pop-ups
    Platform::Ref<Platform::Transform> txtWin;       // win pop-up elements (screen pixels) whose
    Platform::Ref<Platform::Transform> imgBtnLevel;  //   heights place the framed level
    int autoSetIdMap = 0;                            // not 0: the normal list becomes 0..autoSetIdMap
    float delayTimeChallenge = 0.0f;                 // seconds level tweens add (reset by win and skip)
    // Level data: winning this many levels of the normal series opens the level grid's challenge tab.
    int mapsToUnlockChallenge = 12;
    float timeStartAMap = 0.0f;  // subtracted from the clock for the round duration

    // Round state.
    int currentMap = 0;  // map number of the level being set up
    Platform::Ref<MapController> mapController;
    bool challengeMode = false;
    int mapIdSelected = 0;         // index of the last SetupMap; the HUD shows it plus 1
    Platform::Vector2 posMask{};   // cached height (y) of the framed level; 0: not computed
    int countToShowOfferTime = 0;  // reset by the screens; nothing reads it
    std::shared_ptr<Platform::AsyncOperation> unloadSceneOp;
    std::string currentSceneName;  // the loaded level scene; empty when none
    float camSize = 0.0f;          // camera size chosen for the screen
    Platform::Tween nutMove, ropeMove, ropeScale;
    bool alreadyLose = false;
    Platform::Vector2 loseHitPoint{};  // where the processed loss was hit, as reported
    bool returnRope = false;           // the return runs; the reward follows the hand
    Platform::RoutineHandle countShowOfferHint;
    float lengthRope = 0.0f;  // hand's distance from the returned segment's start (segment 0)
    float timeReturn = 0.0f;
    Platform::Vector2 startPoint{}, endPoint{};  // ends of the segment being returned
    Platform::Ref<Platform::SpriteRenderer> renderBonder;
    Platform::Ref<DrawRope::RopeItem> ropeItem;
    float originLength = 0.0f;  // the arm's rest length at set-up
    Platform::Ref<Platform::SpriteRenderer> renderNut;
    GameState gameState = GameState::pause;  // a new controller starts in pause

    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;
    void Fields(Platform::FieldVisitor& f) override;

    void ConfigListMap();
    // Starts the level at index `id` of the series (CurrentMapType and `challenge`); past the end of the
    // list opens the coming-soon pop-up. `restart` and `eventType` have no effect.
    void SetupMap(bool restart, int id, bool challenge, EventType eventType = EventType::normal);
    // Plays the level scene file `path` (the --scene option) in place of a level of the series: the same
    // set-up as SetupMap for the current index, then that file is loaded instead of the series' scene.
    void SetupSceneFile(const std::string& path);
    // Why the level set up last cannot be played (the loader's or the level check's line); empty while it
    // loads and once it plays.
    const std::string& levelProblem() const { return levelProblem_; }
    void UnloadCurrentScene();
    void SetupMapAfterLoadScene(MapController* mapControl);
    void SetupRope();
    // Loses the round; ignored once won or already lost. (0, 0) stands for an unknown point.
    void Lose(Platform::Vector2 hitPoint, InteractableObjController* objLose);
    // Pulls the arm back from segment `i` (the drag input has set `over`).
    void ReturnRope(int i);
    void Win();
    void ShowMask();
    // The result pop-ups' zoom: the main camera's size tweens to camSize + 3 over 1 s, then `done` runs (at
    // once without a main camera).
    void ZoomOutForResult(std::function<void()> done);
    // Back to camSize at once, ending a zoom under way; nothing while camSize is not yet measured.
    void RestoreCamSize();
    // SetupMap on the stored index of the series being played (event, challenge or normal): the same level
    // again, or the one after a win that has already advanced the index.
    void SetupCurrentMap();
    void StopCountShowOfferHint();

    // Fits the main camera to the screen's shape (also each frame the shape changes, keeping a result's
    // zoom-out); camSize := the fitted size.
    void ChangeCamSize();
    void SetMaskToDefault();
    void PanelGameplayOver();
    void ReturnRopeToPlayer(int i);
    void Complete();
    // The camera's half-height for a screen of this aspect (width / height): a 9:16 screen shows the level
    // root's x -2.8125 .. 2.8125 and 10 units of height; a taller one the same width and more height, a
    // wider one (up to 3:4) the same height and more width.
    static float CamSizeForAspect(float aspect);
    static constexpr float kLevelHalfHeight = 5.0f;
    static constexpr float kLevelHalfWidth = 2.8125f;

  private:
    // Loads the map SetupMap picked from the series being played, or the scene file `file` when it is given.
    Platform::Routine LoadLevelScene(std::string file = {});
    void OnLevelLoaded(Platform::AsyncOperation& op);
    // Drops a level that cannot be played and goes back to the home screen.
    void LeaveLevel(Platform::Scene* scene);
    void SwitchOffAndUnload(Platform::Scene& scene);
    void KillReturnTweens();
    void OfferSkin();
    void PlaceHand(Platform::Vector2 p);

    std::shared_ptr<Platform::AsyncOperation> loadSceneOp_;
    int loadTicket_ = 0;         // bumped by each level load and unload: only the newest load routine loads
    float fittedAspect_ = 0.0f;  // the screen shape the camera was last fitted to
    std::string levelProblem_;
    RoundHold hold_;  // the round's time paused, left out of its duration
    // This round is over as a win, or was left past the last level (won, lost or skipped): a pop-up's pause
    // after it does not reopen it to a loss.
    bool roundEnded_ = false;
};

}  // namespace Assets::Larkspan::Script
