/*
 * Edits one line of UTF-8 text and draws its caret. Typed and assigned text both pass through
 * Insert, which filters it one code point at a time and moves the caret; ShowText then copies the
 * result to the label and toggles the placeholder. Focus is held jointly with the EventSystem:
 * activation registers the field there, and an edit ends in OnDeselect whichever side starts it.
 * Update runs each frame to end edits on a field that is no longer interactable, pick up text
 * written directly and place the caret.
 */
#include "platform/gui/InputField.h"

#include <cmath>
#include <string_view>

#include "platform/core/ComponentRegistry.h"
#include "platform/core/GameObject.h"
#include "platform/core/TextInput.h"
#include "platform/core/Time.h"
#include "platform/gui/EventSystem.h"
#include "platform/gui/Image.h"
#include "platform/gui/RectTransform.h"
#include "platform/gui/Text.h"

namespace Platform {

LONGARM_COMPONENT(InputField)

namespace {

// Decodes the code point at `i` and moves past it; false (moved one byte) for a malformed sequence, an
// overlong form, a surrogate or a value past U+10FFFF.
bool Decode(std::string_view s, size_t& i, char32_t& cp) {
    unsigned char b = static_cast<unsigned char>(s[i]);
    if (b < 0x80) {
        cp = b;
        ++i;
        return true;
    }
    // The lead byte's high bits give the number of continuation bytes: 0xC3 >> 5 is 6, so one
    // follows. A stray continuation byte matches no pattern and gives -1.
    int extra = (b >> 5) == 0x6 ? 1 : (b >> 4) == 0xE ? 2 : (b >> 3) == 0x1E ? 3 : -1;
    if (extra < 0 || i + static_cast<size_t>(extra) >= s.size()) {
        ++i;
        return false;
    }
    // The mask keeps the lead byte's payload: 0x1F, 0x0F or 0x07 for 1, 2 or 3 extra bytes. C3 A9
    // gives 3, then (3 << 6) | 0x29 = 0xE9.
    char32_t v = b & (0x3F >> extra);
    for (int k = 1; k <= extra; ++k) {
        unsigned char c = static_cast<unsigned char>(s[i + static_cast<size_t>(k)]);
        if ((c & 0xC0) != 0x80) {
            ++i;
            return false;
        }
        v = (v << 6) | (c & 0x3F);
    }
    static constexpr char32_t kMin[4] = {0, 0x80, 0x800, 0x10000};
    // kMin is the smallest value that needs each length, so C0 80, which decodes to 0, is refused
    // as overlong.
    if (v < kMin[extra] || v > 0x10FFFF || (v >= 0xD800 && v <= 0xDFFF)) {
        ++i;
        return false;
    }
    cp = v;
    i += static_cast<size_t>(extra) + 1;
    return true;
}

// Does not check its input: cp must already be a valid code point, as Decode guarantees for
// Insert.
void Encode(char32_t cp, std::string& out) {
    if (cp < 0x80) {
        out += static_cast<char>(cp);
    } else if (cp < 0x800) {
        out += static_cast<char>(0xC0 | (cp >> 6));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        out += static_cast<char>(0xE0 | (cp >> 12));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (cp >> 18));
        out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    }
}

// Marks that belong to the letter before them (Vietnamese tones in decomposed form, variation selectors).
bool Combining(char32_t cp) {
    return (cp >= 0x0300 && cp <= 0x036F) || (cp >= 0x1AB0 && cp <= 0x1AFF) ||
           (cp >= 0x1DC0 && cp <= 0x1DFF) || (cp >= 0x20D0 && cp <= 0x20FF) ||
           (cp >= 0xFE20 && cp <= 0xFE2F) || (cp >= 0xFE00 && cp <= 0xFE0F);
}

// Line feeds and the Unicode line and paragraph separators count as controls, which keeps the text
// on one line.
bool Control(char32_t cp) {
    return cp < 0x20 || (cp >= 0x7F && cp < 0xA0) || cp == 0x2028 || cp == 0x2029;
}

// The start of the code point that ends at `end` (text is valid UTF-8).
size_t PrevStart(const std::string& s, size_t end) {
    size_t i = end;
    while (i > 0) {
        --i;
        if ((static_cast<unsigned char>(s[i]) & 0xC0) != 0x80) break;
    }
    return i;
}

char32_t At(const std::string& s, size_t i) {
    char32_t cp = 0;
    Decode(s, i, cp);
    return cp;
}

// Where the letter (with its marks) before `end` starts / the one at `start` ends.
size_t PrevCluster(const std::string& s, size_t end) {
    // For "e" followed by U+0301 (3 bytes), end 3 steps to 1, finds a mark there and goes on to 0,
    // so both are treated as one letter.
    size_t i = PrevStart(s, end);
    while (i > 0 && Combining(At(s, i))) i = PrevStart(s, i);
    return i;
}

// The first code point is taken whatever it is, then any marks after it. At the end of the text
// the result is `start` itself.
size_t NextCluster(const std::string& s, size_t start) {
    size_t i = start;
    char32_t cp = 0;
    if (i < s.size()) Decode(s, i, cp);
    while (i < s.size()) {
        size_t j = i;
        if (!Decode(s, j, cp) || !Combining(cp)) break;
        i = j;
    }
    return i;
}

// Counts the bytes that are not continuations. A combining mark therefore counts separately, both
// for characterLimit and for caretPosition.
int CountCodePoints(const std::string& s) {
    int n = 0;
    for (unsigned char c : s) n += (c & 0xC0) != 0x80;
    return n;
}

}  // namespace

int InputField::caretPosition() const {
    return CountCodePoints(text.substr(0, caret_));
}

bool InputField::Insert(const std::string& typed) {
    int count = CountCodePoints(text);
    bool any = false;
    size_t i = 0;
    while (i < typed.size()) {
        char32_t cp = 0;
        // Decode moves `i` on even when it fails, so skipping here cannot loop forever.
        if (!Decode(typed, i, cp) || Control(cp)) continue;
        if (characterLimit > 0 && count >= characterLimit) break;
        if (contentType != ContentType::Standard) {
            // Worked out again for each code point, because those just inserted change the answer.
            // Into an empty decimal field "-1,5x" goes in as "-1.5"; an integer field makes "1,5"
            // into "15".
            bool signFirst = !text.empty() && text[0] == '-';
            bool atStart = caret_ == 0;
            if (contentType == ContentType::DecimalNumber && cp == ',') cp = '.';
            bool ok = false;
            // Nothing may go in before a leading '-', or the sign would end up inside the number.
            if (cp >= '0' && cp <= '9')
                ok = !(atStart && signFirst);
            else if (cp == '-')
                ok = atStart && !signFirst;
            else if (cp == '.' && contentType == ContentType::DecimalNumber)
                ok = text.find('.') == std::string::npos && !(atStart && signFirst);
            if (!ok) continue;
        }
        std::string bytes;
        Encode(cp, bytes);
        text.insert(caret_, bytes);
        caret_ += bytes.size();
        ++count;
        any = true;
    }
    return any;
}

void InputField::SetTextWithoutNotify(const std::string& value) {
    std::string input = value;  // may be `text` itself
    // Starting from empty lets Insert apply the content type and the limit to the whole value, not
    // just to an addition.
    text.clear();
    caret_ = 0;
    Insert(input);  // leaves the caret at the end
    ShowText();
}

void InputField::SetText(const std::string& value) {
    std::string before = text;
    SetTextWithoutNotify(value);
    // Compared after filtering: setting "12a" on an integer field that holds "12" raises no event.
    if (text != before) onValueChanged.Invoke();
}

void InputField::Start() {
    // The caret is placed as if the text were a single line, so the label must not wrap.
    if (Text* t = textComponent.Get()) t->wrap = false;
    SetTextWithoutNotify(text);
}

void InputField::ShowText() {
    if (Text* t = textComponent.Get(); t && t->text != text) t->text = text;
    if (Graphic* p = placeholder.Get()) p->SetEnabled(text.empty());
}

void InputField::Changed() {
    ShowText();
    blinkStart_ = Time::unscaledTime;  // the caret shows while typing
    onValueChanged.Invoke();
}

void InputField::ActivateInputField() {
    if (focused_ || !IsInteractable()) return;
    focused_ = true;
    caret_ = text.size();
    blinkStart_ = Time::unscaledTime;
    EventSystem::Instance().SetFocus(this);  // the previous field ends its edit first
    // Must follow SetFocus: the previous field's OnDeselect calls TextInput::Stop, which would
    // otherwise come after this start.
    TextInput::Start();
    ApplyTint();
}

void InputField::DeactivateInputField() {
    if (EventSystem::Instance().focus() == this)
        EventSystem::Instance().SetFocus(nullptr);  // comes back as OnDeselect
    else
        OnDeselect();
}

void InputField::OnDeselect() {
    // Makes onEndEdit fire once per edit. The flag is cleared before the event, so a handler that
    // ends the edit again gets no second one.
    if (!focused_) return;
    focused_ = false;
    TextInput::Stop();
    if (Image* c = caretImage_.Get()) c->SetEnabled(false);
    ApplyTint();
    onEndEdit.Invoke();
}

void InputField::OnTextInput(const std::string& typed) {
    if (!focused_ || !IsInteractable()) return;
    if (Insert(typed)) Changed();
}

void InputField::OnEditKey(EditKey key) {
    if (!focused_ || !IsInteractable()) return;
    // `text` is public and may have been shortened since the caret was set, leaving the offset
    // past the end.
    caret_ = std::min(caret_, text.size());
    switch (key) {
        case EditKey::Backspace:
            if (caret_ > 0) {
                size_t from = PrevCluster(text, caret_);
                text.erase(from, caret_ - from);
                caret_ = from;
                Changed();
            }
            break;
        case EditKey::Delete:
            if (caret_ < text.size()) {
                text.erase(caret_, NextCluster(text, caret_) - caret_);
                Changed();
            }
            break;
        case EditKey::Left:
            if (caret_ > 0) caret_ = PrevCluster(text, caret_);
            break;
        case EditKey::Right:
            caret_ = NextCluster(text, caret_);
            break;
        case EditKey::Home:
            caret_ = 0;
            break;
        case EditKey::End:
            caret_ = text.size();
            break;
        case EditKey::Submit:
            DeactivateInputField();
            return;
    }
    blinkStart_ = Time::unscaledTime;
}

void InputField::Update() {
    Selectable::Update();
    if (focused_ && !IsInteractable()) DeactivateInputField();
    // A label that differs from `text` reveals a direct write. The text is filtered, the caret
    // goes to the end and onValueChanged does not fire.
    if (Text* t = textComponent.Get(); t && t->text != text) {
        // The field was written directly: keep it valid.
        SetTextWithoutNotify(text);
    }
    if (focused_)
        PlaceCaret();
    else if (Image* c = caretImage_.Get())
        c->SetEnabled(false);
}

void InputField::PlaceCaret() {
    Text* t = textComponent.Get();
    if (!t) return;
    Image* caret = caretImage_.Get();
    if (!caret) {
        GameObject* o = GameObject::Create("Caret", t->gameObject().scene());
        o->transform().SetParent(&t->transform(), false);
        o->AddComponent<RectTransform>();
        caret = o->AddComponent<Image>();
        caret->raycastTarget = false;
        caretImage_.Reset(caret);
        // No caret offset equals npos, so a newly made caret is placed below even if the text has
        // not changed.
        caretAt_ = std::string::npos;
    }
    caret->color = caretColor;
    // At 0.85 blinks a second the period is about 1.18 s, and the caret shows for the first half
    // of it. A rate of 0 skips the fmod, which would divide by zero.
    double period = caretBlinkRate > 0.0f ? 1.0 / caretBlinkRate : 0.0;
    bool visible = period <= 0.0 || std::fmod(Time::unscaledTime - blinkStart_, period) < period * 0.5;
    caret->SetEnabled(visible);
    // Blink and colour are refreshed on each call; the text is measured again only after an edit
    // or a caret move.
    if (caretAt_ == caret_ && caretText_ == text) return;
    caretAt_ = caret_;
    caretText_ = text;
    // One line, placed by the text's alignment.
    RectTransform& r = t->rectTransform();
    UIRect box = r.rect();
    float width = t->MeasureWidth(text);
    float before = t->MeasureWidth(std::string_view(text).substr(0, caret_));
    // The alignment value is read as row * 3 + column: 5 gives column 2 (right) and row 1
    // (middle). Row 0 is the top, where y is largest.
    int column = static_cast<int>(t->alignment) % 3, row = static_cast<int>(t->alignment) / 3;
    float left = column == 0   ? box.x
                 : column == 1 ? box.x + (box.width - width) * 0.5f
                               : box.x + box.width - width;
    float lineHeight = static_cast<float>(t->fontSize) * 1.25f;
    float y = row == 0   ? box.y + box.height - lineHeight * 0.5f
              : row == 1 ? box.y + box.height * 0.5f
                         : box.y + lineHeight * 0.5f;
    RectTransform* rt = caret->gameObject().GetComponent<RectTransform>();
    rt->sizeDelta = {caretWidth, lineHeight};
    // `left + before` and `y` are in the text rectangle's own coordinates; subtracting the centre
    // turns them into an offset from its middle.
    rt->SetAnchoredPosition(Vector2{left + before, y} - box.center());
}

void InputField::OnDisable() {
    Selectable::OnDisable();
    // Ends the edit properly, so system text entry stops and onEndEdit still fires.
    if (focused_) DeactivateInputField();
}

}  // namespace Platform
