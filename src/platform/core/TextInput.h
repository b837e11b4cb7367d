#pragma once
// Switches the system's text entry (on-screen keyboard, input method) on while an input field is edited.

namespace Platform {

// While active, Input queues TextInput and EditKey events; otherwise typed text and editing keys are
// dropped (Enter then means nothing).
class TextInput {
  public:
    static void Start();
    static void Stop();
    static bool active() { return active_; }

  private:
    static inline bool active_ = false;
};

}  // namespace Platform
