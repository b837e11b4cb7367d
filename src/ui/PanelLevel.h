#pragma once
// The level-select grid.

#include "ui/PanelBase.h"

namespace Assets::Larkspan::Script {

class PanelLevel : public PanelBase {
  public:
    static inline PanelLevel* instance = nullptr;

    void Awake() override;
    void OnDestroy() override;
    // Builds the grid from the final level lists (the grid itself is not built yet).
    void ConfigBtnLevel();
};

}  // namespace Assets::Larkspan::Script
