#pragma once
// A drop-down list: a button showing the chosen option; a click opens the options in a scrolling list over
// a blocker, a click on an option chooses it (onValueChanged), a click beside the list closes it.

#include <string>
#include <vector>

#include "platform/gui/Selectable.h"
#include "platform/gui/UIEvent.h"

namespace Platform {

class GameObject;
class Image;
class Text;

// The list is built when it opens, as the last children of the root canvas (drawn over everything), and
// destroyed when it closes; its look comes from the fields below.
class Dropdown : public Selectable {
  public:
    struct OptionData {
        std::string text;
        std::string image;  // sprite asset path; empty: none
        void Fields(FieldVisitor& f) {
            f("text", text);
            f("image", image);
        }
    };

    std::vector<OptionData> options;
    int value = 0;            // index of the chosen option (0 with no options)
    Ref<Text> captionText;    // shows the chosen option's text
    Ref<Image> captionImage;  // shows the chosen option's image
    UIEvent onValueChanged;   // a different option was chosen (by a click or SetValue); listeners read value

    float itemHeight = 120.0f;  // canvas units per option row
    int visibleItems = 5;       // rows the list shows before it scrolls, at least 1
    int fontSize = 44;
    std::string font;  // asset path; empty: the texts' default
    Color listColor{1.0f, 1.0f, 1.0f, 1.0f};
    Color itemColor{1.0f, 1.0f, 1.0f, 1.0f};
    Color chosenItemColor{0.80f, 0.90f, 1.0f, 1.0f};  // the row of the current value
    Color itemTextColor{0.1f, 0.1f, 0.1f, 1.0f};
    Color blockerColor{0.0f, 0.0f, 0.0f, 0.0f};  // the full-screen blocker behind the list

    // Chooses an option (clamped to the list); runs onValueChanged when the value changes.
    void SetValue(int index);
    // The same without onValueChanged (showing a stored setting).
    void SetValueWithoutNotify(int index);
    // Puts the chosen option's text and image on the caption (after options changed by code).
    void RefreshShownValue();
    void AddOptions(const std::vector<std::string>& texts);
    void ClearOptions();

    void Show();
    void Hide();
    bool IsExpanded() const { return static_cast<bool>(list_); }
    // The open list and its blocker (tests, styling); nullptr while closed.
    GameObject* list() const { return list_.Get(); }
    GameObject* blocker() const { return blocker_.Get(); }

    void Start() override;
    void OnDisable() override;
    void OnDestroy() override;
    void Fields(FieldVisitor& f) override {
        Selectable::Fields(f);
        f("options", options);
        f("value", value);
        f("captionText", captionText);
        f("captionImage", captionImage);
        f("onValueChanged", onValueChanged);
        f("itemHeight", itemHeight);
        f("visibleItems", visibleItems);
        f("fontSize", fontSize);
        f("font", font);
        f("listColor", listColor);
        f("itemColor", itemColor);
        f("chosenItemColor", chosenItemColor);
        f("itemTextColor", itemTextColor);
        f("blockerColor", blockerColor);
    }

  protected:
    void Activate() override;

  private:
    int Clamp(int index) const;
    GameObject* BuildItem(int index, GameObject* content, float width);

    Ref<GameObject> list_;
    Ref<GameObject> blocker_;
};

}  // namespace Platform
