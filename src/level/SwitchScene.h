#pragma once
// The start-up scene's one job: after a moment, load the main scene in its place and show the short loading
// bar meanwhile.

#include <memory>
#include <string>

#include "platform/core/AsyncOperation.h"
#include "platform/core/Component.h"
#include "platform/core/Routine.h"

namespace Assets::Larkspan::Script {

class SwitchScene : public Platform::Component {
  public:
    static inline const std::string sceneName = "MainScene";

    void Awake() override;
    void Start() override;
    // The load of the main scene once started; empty before.
    const std::shared_ptr<Platform::AsyncOperation>& operation() const { return operation_; }

  private:
    Platform::Routine LoadMain();
    std::shared_ptr<Platform::AsyncOperation> operation_;
};

}  // namespace Assets::Larkspan::Script
