#pragma once
// A short message over every screen ("Video not available yet"): shown for a moment, then faded out.

#include <string>

#include "platform/core/Component.h"
#include "platform/core/Fields.h"
#include "platform/core/Object.h"
#include "platform/gui/CanvasGroup.h"
#include "platform/gui/Text.h"
#include "platform/tween/Tween.h"

namespace Assets::Larkspan::Script {

// On the toast's root object, below the canvas and after every panel (so it draws on top). The object
// stays active; the group's alpha shows and hides it and the message never takes the pointer.
class Toast : public Platform::Component {
  public:
    static inline Toast* instance = nullptr;

    Platform::Ref<Platform::Text> txtMessage;
    Platform::Ref<Platform::CanvasGroup> group;  // faded in and out; hits are always off
    float seconds = 1.6f;                        // real seconds the message stays fully visible

    void Awake() override;
    void OnDestroy() override;
    void Fields(Platform::FieldVisitor& f) override {
        f("txtMessage", txtMessage);
        f("group", group);
        f("seconds", seconds);
    }
    // Shows `message` now (replacing one that is showing) and fades it out after `seconds`.
    void Show(const std::string& message);
    bool IsShowing() const;
    const std::string& message() const;

  private:
    Platform::Tween fade_;
};

}  // namespace Assets::Larkspan::Script
