// Toggles, drop-down lists and input fields through the event system, as the settings and developer
// panels use them.
#include <SDL.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "UiFixture.h"
#include "platform/core/Input.h"
#include "platform/core/TextInput.h"
#include "platform/gui/Button.h"
#include "platform/gui/Dropdown.h"
#include "platform/gui/Image.h"
#include "platform/gui/InputField.h"
#include "platform/gui/ScrollRect.h"
#include "platform/gui/Text.h"
#include "platform/gui/Toggle.h"
#include "platform/render/backend/AssetFile.h"

using namespace UiTest;

namespace {

void Frames(int n) {
    for (int i = 0; i < n; ++i) Engine::Instance().Frame(1.0 / 60);
}

class ToggleTest : public UiFixture {
  protected:
    void SetUp() override {
        UiFixture::SetUp();
        // 200 x 100 in the middle; its check mark is a child image.
        auto* bg = AddWith<Image>("music", {{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {200, 100}});
        check = AddWith<Image>("check", {}, &bg->gameObject());
        check->raycastTarget = false;
        toggle = bg->gameObject().AddComponent<Toggle>();
        toggle->graphic = check;
        toggle->onValueChanged.AddListener([this] { seen.push_back(toggle->isOn); });
    }
    Toggle* toggle = nullptr;
    Image* check = nullptr;
    std::vector<bool> seen;
};

}  // namespace

TEST_F(ToggleTest, ClickFlipsTheStateAndTellsTheListeners) {
    EXPECT_TRUE(toggle->isOn);
    Tap(540, 960);
    EXPECT_FALSE(toggle->isOn);
    EXPECT_FALSE(check->enabled());
    Tap(540, 960);
    EXPECT_TRUE(check->enabled());
    EXPECT_EQ(seen, (std::vector<bool>{false, true}));
    // Code: SetIsOn tells only on a change; the quiet setter never.
    toggle->SetIsOn(true);
    toggle->SetIsOnWithoutNotify(false);
    EXPECT_FALSE(check->enabled());
    EXPECT_EQ(seen.size(), 2u);
    // Disabled, it looks it and ignores clicks; pressed, it dips like a button.
    toggle->interactable = false;
    Frames(1);
    EXPECT_EQ(toggle->CurrentState(), Selectable::State::Disabled);
    EXPECT_EQ(check->gameObject().transform().parent()->gameObject().GetComponent<Image>()->tint,
              toggle->disabledColor);
    Tap(540, 960);
    EXPECT_FALSE(toggle->isOn);
    toggle->interactable = true;
    Down(540, 960);
    Frames(10);
    EXPECT_EQ(toggle->CurrentState(), Selectable::State::Pressed);
    EXPECT_FLOAT_EQ(toggle->VisualScale(), toggle->pressScale);
    Up(540, 960);
    EXPECT_TRUE(toggle->isOn);
}

namespace {

// A language drop-down 600 x 120 near the top of the screen (canvas y 1500..1620, logical 300..420).
class DropdownTest : public UiFixture {
  protected:
    void SetUp() override {
        UiFixture::SetUp();
        auto* bg = AddWith<Image>("drop", {{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 600}, {600, 120}});
        caption = AddWith<Text>("caption", {{0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0}}, &bg->gameObject());
        drop = bg->gameObject().AddComponent<Dropdown>();
        drop->captionText = caption;
        drop->itemHeight = 100;
        drop->visibleItems = 4;
        for (const char* name :
             {"English", "Tiếng Việt", "Português", "Español", "Français", "Deutsch", "Italiano", "한국어"})
            drop->options.push_back({name, ""});
        drop->onValueChanged.AddListener([this] { changes.push_back(drop->value); });
        Frames(1);  // Start shows the caption
    }
    // Logical y of option row `i` while the list hangs below the control, unscrolled.
    static float RowY(int i) { return 420 + 100 * static_cast<float>(i) + 50; }

    Dropdown* drop = nullptr;
    Text* caption = nullptr;
    std::vector<int> changes;
};

}  // namespace

TEST_F(DropdownTest, CaptionShowsTheValueAndQuietSettingFiresNothing) {
    EXPECT_EQ(caption->text, "English");
    drop->SetValueWithoutNotify(7);
    EXPECT_EQ(caption->text, "한국어");
    drop->SetValue(99);  // clamped to the last option: no change
    EXPECT_TRUE(changes.empty());
    drop->SetValue(1);
    EXPECT_EQ(changes, (std::vector<int>{1}));
    EXPECT_EQ(caption->text, "Tiếng Việt");
}

TEST_F(DropdownTest, TapOpensTheListAndTappingAnOptionChoosesIt) {
    Tap(540, 360);
    ASSERT_TRUE(drop->IsExpanded());
    // Over everything: the blocker and the list are the canvas's last children.
    auto& kids = canvasObject->transform().children();
    EXPECT_EQ(&kids[kids.size() - 1]->gameObject(), drop->list());
    EXPECT_EQ(&kids[kids.size() - 2]->gameObject(), drop->blocker());
    Tap(540, RowY(3));
    EXPECT_FALSE(drop->IsExpanded());
    EXPECT_EQ(drop->value, 3);
    EXPECT_EQ(changes, (std::vector<int>{3}));
    EXPECT_EQ(caption->text, "Español");
    // Choosing the option already chosen changes nothing.
    Tap(540, 360);
    Tap(540, RowY(0));  // the list opened scrolled to show it: option 3 is now its first row
    Tap(540, 360);
    Frames(1);
    EXPECT_EQ(changes, (std::vector<int>{3}));
}

TEST_F(DropdownTest, TappingOutsideClosesWithoutChoosing) {
    auto* other = AddWith<Image>("other", {{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, -600}, {300, 100}});
    int otherClicks = 0;
    other->gameObject().AddComponent<Button>()->onClick.AddListener([&] { ++otherClicks; });
    Tap(540, 360);
    ASSERT_TRUE(drop->IsExpanded());
    Tap(540, 1560);  // on another button, under the blocker
    EXPECT_FALSE(drop->IsExpanded());
    EXPECT_EQ(otherClicks, 0);
    EXPECT_TRUE(changes.empty());
    Frames(1);  // the list's objects are gone at the frame's end
    EXPECT_EQ(drop->list(), nullptr);
    Tap(540, 1560);
    EXPECT_EQ(otherClicks, 1);
}

TEST_F(DropdownTest, LongListScrollsAndADragOverItChoosesNothing) {
    Tap(540, 360);
    auto* scroll = drop->list()->GetComponent<ScrollRect>();
    ASSERT_NE(scroll, nullptr);
    Down(540, RowY(3));
    Move(540, RowY(3) - 150);
    Up(540, RowY(3) - 150);
    EXPECT_TRUE(drop->IsExpanded());
    EXPECT_TRUE(changes.empty());
    Frames(60);
    EXPECT_GT(scroll->content->anchoredPosition().y, 100.0f);
    // Rows scrolled out of the list are not hit: the blocker is.
    EXPECT_EQ(EventSystem::RaycastUI({540, 1920 - RowY(0) + 400}), drop->blocker()->GetComponent<Image>());
}

TEST_F(DropdownTest, ListOpensAboveWhenThereIsNoRoomBelow) {
    drop->gameObject().GetComponent<RectTransform>()->SetAnchoredPosition({0, -800});  // canvas y 100..220
    drop->Show();
    RectTransform* list = drop->list()->GetComponent<RectTransform>();
    canvas->Layout();
    Vector2 corners[4];
    list->GetWorldCorners(corners);
    EXPECT_FLOAT_EQ(corners[0].y, 220.0f);  // its bottom on the control's top
    EXPECT_FLOAT_EQ(corners[1].y, 620.0f);  // four rows of 100
}

namespace {

// A 600 x 120 field in the middle of the screen with a text and a placeholder.
class InputFieldTest : public UiFixture {
  protected:
    void SetUp() override {
        UiFixture::SetUp();
        Backend::SetAssetRoot(LONGARM_ASSETS_DIR);  // the font measures the caret's place
        bg = AddWith<Image>("field", {{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {600, 120}});
        label = AddWith<Text>("text", {{0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {-40, 0}}, &bg->gameObject());
        label->alignment = Text::Alignment::MiddleLeft;
        hint =
            AddWith<Text>("placeholder", {{0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {-40, 0}}, &bg->gameObject());
        hint->text = "Level";
        field = bg->gameObject().AddComponent<InputField>();
        field->textComponent = label;
        field->placeholder = hint;
        field->onEndEdit.AddListener([this] { ended.push_back(field->text); });
        field->onValueChanged.AddListener([this] { ++changes; });
        Frames(1);
    }
    void TearDown() override {
        TextInput::Stop();
        Backend::SetAssetRoot("");
        UiFixture::TearDown();
    }
    static void Type(const std::string& s) { EventSystem::Instance().TextTyped(s); }
    static void Key(EditKey k) { EventSystem::Instance().KeyPressed(k); }

    Image* bg = nullptr;
    InputField* field = nullptr;
    Text* label = nullptr;
    Text* hint = nullptr;
    std::vector<std::string> ended;
    int changes = 0;
};

}  // namespace

TEST_F(InputFieldTest, TapFocusesTypingGoesInAndAPressElsewhereEndsTheEdit) {
    Type("ignored");  // not focused yet
    EXPECT_EQ(field->text, "");
    EXPECT_TRUE(hint->enabled());
    Tap(540, 960);
    ASSERT_TRUE(field->isFocused());
    EXPECT_TRUE(TextInput::active());
    EXPECT_EQ(field->CurrentState(), Selectable::State::Selected);  // the focus look
    Frames(1);
    EXPECT_EQ(bg->tint, field->selectedColor);
    Type("Cấp độ ");
    Type("한국어");
    EXPECT_EQ(field->text, "Cấp độ 한국어");
    EXPECT_EQ(label->text, "Cấp độ 한국어");
    EXPECT_FALSE(hint->enabled());
    EXPECT_EQ(changes, 2);
    EXPECT_EQ(field->caretPosition(), 10);
    Tap(540, 300);  // elsewhere
    EXPECT_FALSE(field->isFocused());
    EXPECT_FALSE(TextInput::active());
    EXPECT_EQ(ended, (std::vector<std::string>{"Cấp độ 한국어"}));
}

TEST_F(InputFieldTest, BackspaceAndDeleteRemoveWholeLetters) {
    struct Case {
        const char* typed;
        int backspaces;
        const char* left;
    };
    const Case cases[] = {
        {"Cấp độ", 1, "Cấp đ"},    {"Cấp độ", 3, "Cấp"}, {"한국어", 1, "한국"},
        {"e\u0302\u0301t", 2, ""},                 // decomposed ế: the letter goes with its two marks
        {"Tiế\u0301", 1, "Ti"},    {"ab", 5, ""},  // more than there is
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        field->SetText("");
        field->ActivateInputField();
        Type(c.typed);
        for (int i = 0; i < c.backspaces; ++i) Key(EditKey::Backspace);
        EXPECT_EQ(field->text, c.left);
        field->DeactivateInputField();
    }
    // Editing inside the text: the caret moves by letters.
    field->SetText("");
    field->ActivateInputField();
    Type("Cấp độ");
    Key(EditKey::Home);
    Key(EditKey::Right);
    Key(EditKey::Right);  // after "Cấ"
    Key(EditKey::Delete);
    Type("ầ");
    EXPECT_EQ(field->text, "Cấầ độ");
    Key(EditKey::End);
    Key(EditKey::Left);
    Key(EditKey::Backspace);
    EXPECT_EQ(field->text, "Cấầ ộ");
    EXPECT_EQ(field->caretPosition(), 4);
}

TEST_F(InputFieldTest, ContentTypesAndLimitFilterWhatIsTyped) {
    struct Case {
        InputField::ContentType type;
        int limit;
        std::vector<std::string> typed;  // typed in turn, a Home key between entries
        const char* kept;
    };
    using T = InputField::ContentType;
    const Case cases[] = {
        {T::IntegerNumber, 0, {"12a3-b", "-", "-7"}, "-123"},  // letters out, one sign and only first
        {T::IntegerNumber, 0, {"-5", "9"}, "-5"},              // nothing before the sign
        {T::DecimalNumber, 0, {"3,5.2x"}, "3.52"},             // a comma is the decimal point, once
        {T::Standard, 4, {"Cấp độ"}, "Cấp "},                  // four code points, no split bytes
        {T::Standard,
         0,
         {"a\xC3",
          "\xE2\x82"
          "b\n\tc\xF0\x9F"},
         "bca"},  // broken bytes and controls dropped
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kept);
        field->contentType = c.type;
        field->characterLimit = c.limit;
        field->SetText("");
        field->ActivateInputField();
        for (size_t i = 0; i < c.typed.size(); ++i) {
            if (i > 0) Key(EditKey::Home);
            Type(c.typed[i]);
        }
        EXPECT_EQ(field->text, c.kept);
        field->DeactivateInputField();
    }
    // Code goes through the same filter.
    field->contentType = T::IntegerNumber;
    field->characterLimit = 0;
    changes = 0;
    field->SetText("4x2");
    EXPECT_EQ(field->text, "42");
    EXPECT_EQ(changes, 1);
    field->SetTextWithoutNotify("17");
    EXPECT_EQ(label->text, "17");
    EXPECT_EQ(changes, 1);
}

TEST_F(InputFieldTest, EnterEndsTheEditOnceAndTheCaretFollowsTheText) {
    Tap(540, 960);
    Type("4");
    Frames(1);
    GameObject* caretObject =
        label->transform().Find("Caret") ? &label->transform().Find("Caret")->gameObject() : nullptr;
    ASSERT_NE(caretObject, nullptr);
    auto* caret = caretObject->GetComponent<Image>();
    EXPECT_TRUE(caret->enabled());  // shown right after typing
    float x1 = caretObject->GetComponent<RectTransform>()->anchoredPosition().x;
    Type("77");
    Frames(1);
    float x2 = caretObject->GetComponent<RectTransform>()->anchoredPosition().x;
    EXPECT_GT(x2, x1 + 20.0f);
    Frames(40);  // half a blink later it is off
    EXPECT_FALSE(caret->enabled());
    Key(EditKey::Submit);
    EXPECT_FALSE(field->isFocused());
    Tap(540, 300);
    Frames(1);
    EXPECT_EQ(ended, (std::vector<std::string>{"477"}));
    EXPECT_FALSE(caret->enabled());
    EXPECT_EQ(bg->tint, field->normalColor);
    // A disabled field takes no focus.
    field->interactable = false;
    Tap(540, 960);
    EXPECT_FALSE(field->isFocused());
}

TEST_F(InputFieldTest, SecondFieldTakesTheFocusFromTheFirst) {
    auto* bg2 = AddWith<Image>("field2", {{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, -300}, {600, 120}});
    auto* other = bg2->gameObject().AddComponent<InputField>();
    field->ActivateInputField();
    Type("1");
    Tap(540, 1260);
    EXPECT_FALSE(field->isFocused());
    EXPECT_TRUE(other->isFocused());
    EXPECT_TRUE(TextInput::active());
    EXPECT_EQ(ended, (std::vector<std::string>{"1"}));
    Type("2");
    EXPECT_EQ(other->text, "2");
    EXPECT_EQ(field->text, "1");
}

// Typed text and editing keys come from SDL through Input only while a field is being edited.
TEST(TextInputEvents, QueuedOnlyWhileTextEntryIsOn) {
    ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_EVENTS), 0);
    Input input;
    auto push = [](const char* typed, SDL_Keycode key) {
        SDL_Event e{};
        if (typed) {
            e.type = SDL_TEXTINPUT;
            SDL_strlcpy(e.text.text, typed, sizeof e.text.text);
        } else {
            e.type = SDL_KEYDOWN;
            e.key.state = SDL_PRESSED;
            e.key.keysym.sym = key;
        }
        SDL_PushEvent(&e);
    };
    auto drain = [&] {
        input.Pump();
        std::vector<InputEvent> out;
        InputEvent e;
        while (input.Poll(e)) out.push_back(e);
        return out;
    };
    drain();
    push("x", 0);
    push(nullptr, SDLK_BACKSPACE);
    push(nullptr, SDLK_RETURN);
    EXPECT_TRUE(drain().empty());
    TextInput::Start();
    push("ấ한", 0);
    push(nullptr, SDLK_BACKSPACE);
    push(nullptr, SDLK_LEFT);
    push(nullptr, SDLK_RETURN);
    std::vector<InputEvent> got = drain();
    TextInput::Stop();
    ASSERT_EQ(got.size(), 4u);
    EXPECT_EQ(got[0].type, InputEventType::TextInput);
    EXPECT_EQ(got[0].text, "ấ한");
    EXPECT_EQ(got[1].key, EditKey::Backspace);
    EXPECT_EQ(got[2].key, EditKey::Left);
    EXPECT_EQ(got[3].type, InputEventType::EditKey);
    EXPECT_EQ(got[3].key, EditKey::Submit);
    SDL_QuitSubSystem(SDL_INIT_EVENTS);
}
