#pragma once
// What a control implements to hold the keyboard focus (an input field): typed text and editing keys
// go to it until a press elsewhere takes the focus away.

#include <string>

#include "platform/core/Input.h"

namespace Platform {

class FocusHandler {
  public:
    virtual ~FocusHandler() = default;
    // The focus moved away (a press on something else, another control took it, or it was cleared).
    virtual void OnDeselect() {}
    // Text typed or composed, UTF-8 as the system delivers it.
    virtual void OnTextInput(const std::string& /*text*/) {}
    virtual void OnEditKey(EditKey /*key*/) {}
};

}  // namespace Platform
