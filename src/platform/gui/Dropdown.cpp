/*
 * Shows one chosen option and, when activated, opens a scrollable list of all of them. Show builds
 * the list and a blocker behind it directly under the root canvas, and a click on a row or on the
 * blocker leads to Hide, which removes both. The choice is stored as an index into the options and
 * clamped where it is used, since the options can change independently of it.
 */
#include "platform/gui/Dropdown.h"

#include <algorithm>

#include "platform/core/ComponentRegistry.h"
#include "platform/core/GameObject.h"
#include "platform/gui/Button.h"
#include "platform/gui/Canvas.h"
#include "platform/gui/ContentSizeFitter.h"
#include "platform/gui/GridLayoutGroup.h"
#include "platform/gui/Image.h"
#include "platform/gui/RectMask2D.h"
#include "platform/gui/RectTransform.h"
#include "platform/gui/ScrollRect.h"
#include "platform/gui/Text.h"

namespace Platform {

LONGARM_COMPONENT(Dropdown)

namespace {

constexpr float kMargin = 24.0f;  // canvas units between an option's edge, its image and its text

// Walks to the top without stopping at the first match, so the outermost active canvas wins over
// nested ones.
Canvas* RootCanvasOf(const GameObject& o) {
    Canvas* root = nullptr;
    for (const Transform* t = &o.transform(); t; t = t->parent())
        if (Canvas* c = t->gameObject().GetComponent<Canvas>(); c && c->isActiveAndEnabled()) root = c;
    return root;
}

// Parents the object before setting its rectangle, so the anchors refer to that parent. Anchors
// {0,0} to {1,1} with a zero sizeDelta fill it.
GameObject* Child(const char* name, GameObject& parent, Vector2 anchorMin, Vector2 anchorMax, Vector2 pivot,
                  Vector2 position, Vector2 sizeDelta) {
    GameObject* o = GameObject::Create(name, parent.scene());
    o->transform().SetParent(&parent.transform(), false);
    auto* rt = o->AddComponent<RectTransform>();
    rt->anchorMin = anchorMin;
    rt->anchorMax = anchorMax;
    rt->pivot = pivot;
    rt->sizeDelta = sizeDelta;
    rt->SetAnchoredPosition(position);
    return o;
}

}  // namespace

// With three options, 7 becomes 2 and -1 becomes 0. An empty list gives 0, which is then not a
// valid index, so callers check for emptiness before using it.
int Dropdown::Clamp(int index) const {
    if (options.empty()) return 0;
    return std::clamp(index, 0, static_cast<int>(options.size()) - 1);
}

void Dropdown::Start() {
    value = Clamp(value);
    RefreshShownValue();
}

void Dropdown::SetValue(int index) {
    int v = Clamp(index);
    // Compared after clamping, so an out-of-range index that lands on the current option notifies
    // nobody.
    if (v == value) return;
    value = v;
    RefreshShownValue();
    onValueChanged.Invoke();
}

void Dropdown::SetValueWithoutNotify(int index) {
    value = Clamp(index);
    RefreshShownValue();
}

void Dropdown::RefreshShownValue() {
    const OptionData* shown = options.empty() ? nullptr : &options[static_cast<size_t>(Clamp(value))];
    if (Text* t = captionText.Get()) t->text = shown ? shown->text : std::string();
    if (Image* i = captionImage.Get()) {
        i->sprite = shown ? shown->image : std::string();
        // Without a sprite the image is disabled rather than left to draw with an empty name.
        i->SetEnabled(!i->sprite.empty());
    }
}

void Dropdown::AddOptions(const std::vector<std::string>& texts) {
    for (const std::string& t : texts) options.push_back({t, {}});
    RefreshShownValue();
}

void Dropdown::ClearOptions() {
    options.clear();
    value = 0;
    RefreshShownValue();
}

void Dropdown::Activate() {
    if (IsExpanded())
        Hide();
    else
        Show();
}

void Dropdown::Show() {
    if (IsExpanded() || options.empty() || !isActiveAndEnabled()) return;
    Canvas* canvas = RootCanvasOf(gameObject());
    if (!canvas) return;
    // The corners read below depend on a current layout, so it is run first.
    canvas->Layout();
    GameObject& root = canvas->gameObject();
    const RectTransform* canvasRect = root.GetComponent<RectTransform>();
    const RectTransform* own = gameObject().GetComponent<RectTransform>();
    if (!canvasRect || !own) return;

    // This control's rectangle in the canvas's space.
    Vector2 corners[4];
    own->GetWorldCorners(corners);
    Vector2 low = root.transform().InverseTransformPoint(corners[0]);
    Vector2 high = root.transform().InverseTransformPoint(corners[2]);
    const float width = high.x - low.x;
    const int n = static_cast<int>(options.size());
    const float rowHeight = itemHeight > 1.0f ? itemHeight : 1.0f;
    // At least one row and at most all of them: with rows of 80, ten options and visibleItems 4
    // give 320, two options give 160, and visibleItems 0 gives 80.
    const float height = rowHeight * static_cast<float>(std::min(n, std::max(1, visibleItems)));

    // Behind the list: a full-screen blocker; a click on it closes the list.
    GameObject* blocker = Child("Dropdown Blocker", root, {0, 0}, {1, 1}, {0.5f, 0.5f}, {}, {});
    blocker->AddComponent<Image>()->color = blockerColor;
    auto* close = blocker->AddComponent<Button>();
    // No dip and no tint, so pressing the full-screen blocker shows nothing.
    close->pressScale = 1.0f;
    close->pressedColor = close->normalColor;
    // The listener holds a Ref instead of a raw pointer, so it can tell when the dropdown is gone.
    Ref<Dropdown> self(this);
    close->onClick.AddListener([self] {
        if (Dropdown* d = self.Get()) d->Hide();
    });
    blocker_.Reset(blocker);

    // The list hangs below the control, or stands above it when the screen ends first.
    UIRect screen = canvasRect->rect();
    // With the canvas bottom at -960, a control bottom at -700 and a height of 320, the list would
    // end at -1020, so it stands above. The pivot switches with the side, so the list's near edge
    // meets the control. The centre anchors match canvas coordinates because Layout centres the
    // root's pivot.
    bool below = low.y - height >= screen.y;
    GameObject* list = Child("Dropdown List", root, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.0f, below ? 1.0f : 0.0f},
                             {low.x, below ? low.y : high.y}, {width, height});
    list->AddComponent<Image>()->color = listColor;
    auto* scroll = list->AddComponent<ScrollRect>();
    scroll->horizontal = false;
    GameObject* viewport = Child("Viewport", *list, {0, 0}, {1, 1}, {0.5f, 0.5f}, {}, {});
    viewport->AddComponent<Image>()->color = {1, 1, 1, 0};  // takes drags between the rows
    viewport->AddComponent<RectMask2D>();
    // Anchored and pivoted at the viewport's top, so the content grows downward and a positive y
    // offset scrolls to later rows.
    GameObject* content = Child("Content", *viewport, {0, 1}, {1, 1}, {0.5f, 1.0f}, {}, {0, 0});
    auto* grid = content->AddComponent<GridLayoutGroup>();
    grid->cellSize = {width, rowHeight};
    grid->constraint = GridLayoutGroup::Constraint::FixedColumnCount;
    grid->constraintCount = 1;
    content->AddComponent<ContentSizeFitter>()->verticalFit = ContentSizeFitter::FitMode::PreferredSize;
    scroll->content.Reset(content->GetComponent<RectTransform>());
    scroll->viewport.Reset(viewport->GetComponent<RectTransform>());
    for (int i = 0; i < n; ++i) BuildItem(i, content, width);
    list_.Reset(list);

    // The chosen option in view.
    float scrolled = std::clamp(static_cast<float>(Clamp(value)) * rowHeight, 0.0f,
                                std::max(0.0f, rowHeight * static_cast<float>(n) - height));
    // Ten rows of 80 in a height of 320 can scroll by at most 480: option 3 scrolls to 240, and
    // option 9 is held at 480 instead of 720.
    scroll->content->SetAnchoredPosition({0.0f, scrolled});
}

GameObject* Dropdown::BuildItem(int index, GameObject* content, float width) {
    const OptionData& option = options[static_cast<size_t>(index)];
    const float rowHeight = itemHeight > 1.0f ? itemHeight : 1.0f;
    GameObject* item = Child("Item", *content, {0, 1}, {0, 1}, {0.5f, 0.5f}, {}, {width, rowHeight});
    item->AddComponent<Image>()->color = index == Clamp(value) ? chosenItemColor : itemColor;
    auto* button = item->AddComponent<Button>();
    button->pressScale = 1.0f;  // rows stay in line; the tint shows the press
    Ref<Dropdown> self(this);
    button->onClick.AddListener([self, index] {
        Dropdown* d = self.Get();
        if (!d) return;
        // Closes before setting the value, so an onValueChanged listener already finds the list
        // closed. The row running this listener is only marked for destruction by Hide.
        d->Hide();
        d->SetValue(index);
    });
    float textLeft = kMargin;
    if (!option.image.empty()) {
        float side = std::max(1.0f, rowHeight - kMargin);
        GameObject* icon =
            Child("Item Image", *item, {0, 0.5f}, {0, 0.5f}, {0, 0.5f}, {kMargin, 0}, {side, side});
        auto* img = icon->AddComponent<Image>();
        img->sprite = option.image;
        img->preserveAspect = true;
        // Neither the icon nor the label takes hits, which leaves presses to the row's own Image
        // and Button.
        img->raycastTarget = false;
        textLeft += side + kMargin;
    }
    // The label stretches with the row, shifted and narrowed to leave the margins. For a 400 x 80
    // row with an image, side is 56 and textLeft 104, so the offset is 40 and the width 272: the
    // text area runs from 104 to 376.
    GameObject* label = Child("Item Label", *item, {0, 0}, {1, 1}, {0.5f, 0.5f},
                              {(textLeft - kMargin) * 0.5f, 0}, {-(textLeft + kMargin), 0});
    auto* text = label->AddComponent<Text>();
    text->text = option.text;
    text->font = font;
    text->fontSize = fontSize;
    text->color = itemTextColor;
    text->alignment = Text::Alignment::MiddleLeft;
    text->wrap = false;
    text->raycastTarget = false;
    return item;
}

// May be called when nothing is open: empty refs are skipped, and both are reset afterwards.
void Dropdown::Hide() {
    for (Ref<GameObject>* part : {&list_, &blocker_}) {
        if (GameObject* o = part->Get()) {
            o->SetActive(false);  // gone from drawing and hits at once; destroyed at the frame's end
            GameObject::Destroy(o);
        }
        part->Reset();
    }
}

void Dropdown::OnDisable() {
    Selectable::OnDisable();
    // The list hangs under the canvas root, not under this object, so disabling the control would
    // otherwise leave it on screen.
    Hide();
}

void Dropdown::OnDestroy() {
    Hide();
}

}  // namespace Platform
