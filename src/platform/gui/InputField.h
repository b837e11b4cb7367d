#pragma once
// A one-line text entry: a click focuses it (the system's text entry comes on), typed text goes in at a
// blinking caret, and it ends editing on Enter or a press elsewhere (onEndEdit).

#include <string>

#include "platform/gui/FocusHandler.h"
#include "platform/gui/Selectable.h"
#include "platform/gui/UIEvent.h"

namespace Platform {

class Graphic;
class Image;
class Text;

// Text is UTF-8 and always valid: invalid bytes and control characters typed are dropped, and editing
// works on whole code points (a base letter and the combining marks after it go together).
class InputField : public Selectable, public FocusHandler {
  public:
    enum class ContentType {
        Standard = 0,
        IntegerNumber = 1,  // digits, with one leading '-'
        DecimalNumber = 2,  // digits, one '.' (a typed ',' becomes '.'), one leading '-'
    };

    Ref<Text> textComponent;   // shows the text
    Ref<Graphic> placeholder;  // shown while the text is empty
    ContentType contentType = ContentType::Standard;
    int characterLimit = 0;  // code points at most; 0: no limit
    std::string text;        // as authored; SetText keeps it valid
    Color caretColor{0.15f, 0.15f, 0.15f, 1.0f};
    float caretWidth = 4.0f;       // canvas units
    float caretBlinkRate = 0.85f;  // blinks a second; 0 keeps it on
    UIEvent onValueChanged;        // the text changed while editing or through SetText
    UIEvent onEndEdit;             // editing ended (Enter, a press elsewhere, focus taken away)

    // Replaces the text (filtered by the content type and the limit); onValueChanged when it changes.
    void SetText(const std::string& value);
    void SetTextWithoutNotify(const std::string& value);
    bool isFocused() const { return focused_; }
    // Code points before the caret.
    int caretPosition() const;

    // Takes the focus and starts editing with the caret at the end / ends editing.
    void ActivateInputField();
    void DeactivateInputField();

    void OnDeselect() override;
    void OnTextInput(const std::string& typed) override;
    void OnEditKey(EditKey key) override;

    void Start() override;
    void Update() override;
    void OnDisable() override;
    void Fields(FieldVisitor& f) override {
        Selectable::Fields(f);
        f("textComponent", textComponent);
        f("placeholder", placeholder);
        f("contentType", contentType);
        f("characterLimit", characterLimit);
        f("text", text);
        f("caretColor", caretColor);
        f("caretWidth", caretWidth);
        f("caretBlinkRate", caretBlinkRate);
        f("onValueChanged", onValueChanged);
        f("onEndEdit", onEndEdit);
    }

  protected:
    void Activate() override { ActivateInputField(); }
    bool HasFocus() const override { return focused_; }

  private:
    // Inserts what the content type and the limit allow of `typed` at the caret; true if anything went in.
    bool Insert(const std::string& typed);
    void Changed();
    void ShowText();
    void PlaceCaret();

    bool focused_ = false;
    size_t caret_ = 0;  // byte offset, always at a code point boundary
    double blinkStart_ = 0.0;
    // What the caret was placed for last.
    std::string caretText_;
    size_t caretAt_ = std::string::npos;
    Ref<Image> caretImage_;
};

}  // namespace Platform
