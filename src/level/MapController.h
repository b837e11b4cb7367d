#pragma once
// On the root of every level scene: names the level's parts, reports the level to the level flow when the
// scene starts, and plays the level's result (thief hidden, result recorded, the touched object's reaction
// and remark).

#include <string>

#include "platform/core/Component.h"
#include "platform/core/Fields.h"
#include "platform/core/GameObject.h"
#include "platform/core/Object.h"
#include "platform/core/Vector.h"

namespace DrawRope {
class RopeControl;
}

namespace Assets::Larkspan::Script {

class ChallengeMode;
class InteractableObjController;

class MapController : public Platform::Component {
  public:
    // Level data; the code never writes these.
    Platform::Ref<Platform::GameObject> objReward;      // carries an InteractableObjController
    Platform::Ref<Platform::GameObject> objPlayer;      // the thief; hidden when the result plays
    Platform::Ref<Platform::GameObject> objHint;        // with a HintController; may be absent
    Platform::Ref<Platform::GameObject> objStartPoint;  // where the arm starts
    Platform::Ref<Platform::GameObject> objEndPoint;    // where the hand rests at the start
    Platform::Ref<DrawRope::RopeControl> ropeControl;
    Platform::Ref<Platform::GameObject> sprMask;    // level-local sprite mask
    Platform::Ref<Platform::GameObject> chatBox;    // the thief's speech bubble
    std::string clipMusicLevel;                     // this level's music; empty: the gameplay playlist
    Platform::Ref<ChallengeMode> objChallengeMode;  // may be absent
    int timePlayAMap = 0;                           // whole seconds reported as the round's duration

    Platform::Vector2 StartPoint() const;
    Platform::Vector2 EndPoint() const;
    Platform::GameObject* SprMask() const { return sprMask.Get(); }

    void Start() override;
    void Fields(Platform::FieldVisitor& f) override;

    void ConfigMapController();
    void ChangePos();
    void ActiveWinLoseObj(bool win, InteractableObjController* obj);
    void ShowHint();
    void SoundLaughWin();
    void SoundTouchEnemy();
    void ActiveChallengeMode(float delay);
    void DeactiveChallengeMode();
    int GetCoinChallenge() const;
    float TimeChallenge() const;
    float TimeOffer() const;

    // A level scene opened on its own (development runs): stores its map number in AddLevel and loads the
    // main scene in its place. False (nothing done) when the scene's name carries no map number.
    bool HandOverToMainScene();
    // The result line for a remark: its translation upper-cased, or the remark as typed.
    static std::string RemarkText(const std::string& txtResult);
};

}  // namespace Assets::Larkspan::Script
