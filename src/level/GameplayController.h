#pragma once
// The round's controller in the main scene, reached through `instance`. So far it keeps the round state and
// the first part of Lose (a second loss is ignored); choosing and loading levels, win, the lose sequence and
// the rope return come with the level flow.

#include "platform/core/Component.h"
#include "platform/core/Fields.h"
#include "platform/core/Vector.h"
#include "progress/GameTypes.h"

namespace Assets::Larkspan::Script {

class InteractableObjController;

class GameplayController : public Platform::Component {
  public:
    // The first controller created; cleared when it is destroyed.
    static inline GameplayController* instance = nullptr;

    GameState gameState = GameState::pause;  // a new controller starts in pause
    bool alreadyLose = false;                // a loss has been processed in this round
    Platform::Vector2 loseHitPoint{};        // where the processed loss was hit; (0, 0) when not known

    void Awake() override;
    void OnDestroy() override;
    void Fields(Platform::FieldVisitor& f) override { f("gameState", gameState); }

    // Loses the round: ignored once the round is won or already lost. `objLose` may be absent.
    void Lose(Platform::Vector2 hitPoint, InteractableObjController* objLose);
};

}  // namespace Assets::Larkspan::Script
