#pragma once
// Lets one level scene hold up to ten levels: the one at the last decimal digit of the current level index
// is switched on and reported to the level flow.

#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Fields.h"
#include "platform/core/Object.h"

namespace Assets::Larkspan::Script {

class MapController;

class SceneController : public Platform::Component {
  public:
    // The most recently created one (each new one replaces it); cleared when it is destroyed.
    static inline SceneController* instance = nullptr;

    // One map controller per level of the scene, by the level index's last digit (level data); the others
    // start switched off.
    std::vector<Platform::Ref<MapController>> mapController;

    void Awake() override;
    void Start() override;
    void OnDestroy() override;
    void Fields(Platform::FieldVisitor& f) override { f("mapController", mapController); }

    // Switches level `i` on and reports it; an index without a map controller is logged and skipped.
    void SetupAfterLoadScene(int i);
};

}  // namespace Assets::Larkspan::Script
