/*
 * Builds a grid of level buttons at run time, colours and scrolls it on each opening, and starts
 * the map behind a pressed button. ConfigBtnLevel fills the grid and caches its measures, which
 * Show then reads through SetContentPos and ContentOffset to find the current page. A button's
 * position among its siblings is its level number in both views, so the order of children is data
 * here. Progress is read from VariableController and MapChallengeController, and a press hands the
 * chosen index to GameplayController before this screen and the home screen hide.
 */
#include "ui/PanelLevel.h"

#include <algorithm>

#include "level/GameplayController.h"
#include "level/MapChallengeController.h"
#include "platform/core/ComponentRegistry.h"
#include "platform/core/Log.h"
#include "platform/gui/ActionRegistry.h"
#include "platform/gui/Text.h"
#include "progress/VariableController.h"
#include "ui/ButtonChallengeLevel.h"
#include "ui/FixResolutionCanvas.h"
#include "ui/LockedPress.h"
#include "ui/PanelHome.h"

namespace Assets::Larkspan::Script {

using VC = VariableController;

// ButtonSelectMap and ButtonSelectMapChallenge are not registered below: they need the pressed
// transform, so they are attached in code with AddListener.
LONGARM_COMPONENT(PanelLevel)
LONGARM_ACTION(PanelLevel, ButtonClassicOn)
LONGARM_ACTION(PanelLevel, ButtonChallengeOn)
LONGARM_ACTION(PanelLevel, ButtonHideNoticeChallenge)
LONGARM_ACTION(PanelLevel, ButtonBack)

namespace {

void SetActive(const Platform::Ref<Platform::GameObject>& object, bool on) {
    if (Platform::GameObject* o = object.Get()) o->SetActive(on);
}

// Every button below `t` (the challenge buttons of the challenge view).
void CollectButtons(Platform::Transform& t, std::vector<Platform::Button*>& out) {
    // Depth first, each parent before its children, so buttons nested at any depth are found.
    // Callers use the sibling index and not the place in `out`.
    for (Platform::Transform* child : t.children()) {
        if (auto* b = child->gameObject().GetComponent<Platform::Button>()) out.push_back(b);
        CollectButtons(*child, out);
    }
}

}  // namespace

// The values ConfigBtnLevel derives (the face list, grid, cell measures and page) are not visited,
// only what the scene authors.
void PanelLevel::Fields(Platform::FieldVisitor& f) {
    PanelBase::Fields(f);
    f("scrollViewClassic", scrollViewClassic);
    f("scrollViewChallenge", scrollViewChallenge);
    f("winSpr", winSpr);
    f("lockSpr", lockSpr);
    f("currentSpr", currentSpr);
    f("imgLock", imgLock);
    f("tabClassic", tabClassic);
    f("tabChallenge", tabChallenge);
    f("colorTabOn", colorTabOn);
    f("colorTabOff", colorTabOff);
    f("colorIconOn", colorIconOn);
    f("colorIconOff", colorIconOff);
    f("popupNoticeChallenge", popupNoticeChallenge);
    f("prefBtnLevel", prefBtnLevel);
    f("btnComingSoon", btnComingSoon);
    f("contentRect", contentRect);
    f("column", column);
    f("row", row);
}

void PanelLevel::Awake() {
    // The first panel to wake keeps the role; OnDestroy clears it only for that same panel, so a
    // duplicate going away leaves the pointer intact.
    if (!instance) instance = this;
}

void PanelLevel::OnDestroy() {
    if (instance == this) instance = nullptr;
}

void PanelLevel::Start() {
    // Each challenge button starts the map of its own position.
    Platform::GameObject* view = scrollViewChallenge.Get();
    if (!view) return;
    std::vector<Platform::Button*> buttons;
    CollectButtons(view->transform(), buttons);
    // The listener outlives this call, so it holds Refs and tests both before use. The index is
    // read at press time from the transform, not fixed here.
    Platform::Ref<PanelLevel> self(this);
    for (Platform::Button* b : buttons) {
        Platform::Ref<Platform::GameObject> pressed(&b->gameObject());
        b->onClick.AddListener([self, pressed] {
            if (self && pressed) self->ButtonSelectMapChallenge(pressed->transform());
        });
    }
}

int PanelLevel::LevelCount() const {
    GameplayController* gc = GameplayController::instance;
    return gc ? static_cast<int>(gc->listMapId.size()) : 0;
}

// The match is on the exact name, which is why 19.5 is listed with both a comma and a point. An
// unknown name keeps the authored row count.
int PanelLevel::RowsForTemplate(const std::string& name, int row) {
    if (name == "Screen 9/21" || name == "Screen 9/19,5" || name == "Screen 9/19.5" || name == "Screen 9/18")
        return 6;
    if (name == "Screen 9/16" || name == "Screen 3/4") return 5;
    return row;
}

float PanelLevel::ContentOffset(int levelCount, int current, int column, int row, float cellSizeY,
                                float spacingY) {
    // Authored or stored values out of range fall back to a usable grid rather than a division by zero.
    column = std::max(column, 1);
    row = std::max(row, 1);
    current = std::max(current, 0);
    // With 40 levels, 3 columns and 5 rows there are 41 cells in 14 rows: 10 rows in full pages
    // and 4 on the last page.
    const int cells = levelCount + 1;  // the level buttons and the coming-soon cell
    const int page = column * row;
    const int totalRows = cells / 3 + (cells % column != 0 ? 1 : 0);
    const int lastPageRows = totalRows % row;
    const int fullRows = totalRows - lastPageRows;
    const int currentRow = current / column + 1;
    const float pageHeight = cellSizeY * static_cast<float>(row) + spacingY * static_cast<float>(row);
    // In that grid, level index 20 is in row 7, within the full pages, and 20 / 15 gives an offset
    // of one page height.
    if (currentRow <= fullRows) return pageHeight * static_cast<float>(current / page);
    // Index 31 is in row 11, past the full pages: 4 rows plus (31 - 15) / 15 = 1 page make 9 row
    // heights, so rows 10 to 14 fill the view and no blank rows show below them.
    return (cellSizeY + spacingY) * static_cast<float>(lastPageRows) +
           pageHeight * static_cast<float>((current - page) / page);
}

void PanelLevel::SetValueGrid() {
    if (FixResolutionCanvas::instance)
        row = RowsForTemplate(FixResolutionCanvas::instance->resoSelected, row);
}

void PanelLevel::ConfigBtnLevel() {
    if (built_) return;
    // Set before the template check, so a missing template is not retried by a later call.
    built_ = true;
    // Comes before `page` is computed, since the screen template may change `row`: 3 columns and 6
    // rows give 18 rather than 15.
    SetValueGrid();
    if (Platform::RectTransform* content = contentRect.Get())
        grid = content->gameObject().GetComponent<Platform::GridLayoutGroup>();
    if (Platform::GridLayoutGroup* layout = grid.Get()) {
        cellSizeY = layout->cellSize.y;
        spacingY = layout->spacing.y;
        paddingTop = layout->padding.top;
    }
    page = std::max(column, 1) * std::max(row, 1);
    listImgBtnClassic.clear();

    Platform::Button* templateButton = prefBtnLevel.Get();
    if (!templateButton) {
        Platform::Log::Warn("PanelLevel: no level button template; the grid stays empty");
        return;
    }
    Platform::GameObject& original = templateButton->gameObject();
    Platform::Transform* parent = original.transform().parent();
    Platform::Ref<PanelLevel> self(this);
    const int count = LevelCount();
    for (int i = 0; i < count; ++i) {
        Platform::GameObject* copy = Platform::GameObject::Instantiate(original, parent);
        if (!copy) break;
        copy->SetName("Level " + std::to_string(i + 1));
        copy->SetActive(true);
        if (Platform::Transform* label = copy->transform().GetChild(0))
            if (auto* text = label->gameObject().GetComponent<Platform::Text>())
                text->text = std::to_string(i + 1);
        // Added even when the copy has no Image, so that entry i stays level i; Show skips the
        // empty ones.
        listImgBtnClassic.emplace_back(copy->GetComponent<Platform::Image>());
        if (auto* button = copy->GetComponent<Platform::Button>()) {
            Platform::Ref<Platform::GameObject> pressed(copy);
            button->onClick.AddListener([self, pressed] {
                if (self && pressed) self->ButtonSelectMap(pressed->transform());
            });
        }
    }
    if (Platform::Button* soon = btnComingSoon.Get()) {
        Platform::Transform& cell = soon->transform();
        if (cell.parent() != parent) cell.SetParent(parent, false);
        // Must end up behind the copies: a cell between the template and the levels would shift
        // every sibling index that ButtonSelectMap reads.
        cell.SetAsLastSibling();
    }
    // Hidden but kept as the first child, which is the 1 that ButtonSelectMap subtracts.
    original.SetActive(false);
}

void PanelLevel::Show(bool playSoundClick) {
    // Goes first because the tab choice and the lock mark below both depend on
    // UnlockChallengeMode.
    MapChallengeController::UnlockSeriesIfReached();
    if (VC::ChallengeOnLastTime())
        ButtonChallengeOn();
    else
        ButtonClassicOn();

    const int levels = LevelCount();
    // Needed before SetContentPos, which reads the stored index. With 40 levels a stored 40
    // becomes 39; an empty list leaves it untouched.
    if (levels > 0 && VC::CurrentMapId() >= levels) VC::SetCurrentMapId(levels - 1);
    if (GameplayController* gc = GameplayController::instance) {
        const int challenges = static_cast<int>(gc->listMapChallengeId.size());
        if (challenges > 0 && VC::CurrentMapChallengeId() >= challenges)
            VC::SetCurrentMapChallengeId(challenges - 1);
    }

    SetContentPos();

    const int highest = VC::HighestMapIdAvailable();
    const int buttons = static_cast<int>(listImgBtnClassic.size());
    for (int i = 0; i < buttons; ++i)
        if (Platform::Image* face = listImgBtnClassic[static_cast<size_t>(i)].Get())
            face->sprite = highest >= i ? winSpr : lockSpr;
    // Painted after the loop, which would otherwise overwrite it. With highest 4 and current 2,
    // faces 0 to 4 get winSpr, the rest lockSpr, then face 2 gets currentSpr.
    const int current = VC::CurrentMapId();
    if (current >= 0 && current < levels && current < buttons)
        if (Platform::Image* face = listImgBtnClassic[static_cast<size_t>(current)].Get())
            face->sprite = currentSpr;

    if (Platform::Image* lock = imgLock.Get()) lock->gameObject().SetActive(!VC::UnlockChallengeMode());
    RefreshChallengeButtons();
    PanelBase::Show(playSoundClick);
}

void PanelLevel::RefreshChallengeButtons() {
    Platform::GameObject* view = scrollViewChallenge.Get();
    if (!view) return;
    std::vector<Platform::Button*> buttons;
    CollectButtons(view->transform(), buttons);
    for (Platform::Button* b : buttons)
        if (auto* look = b->gameObject().GetComponent<ButtonChallengeLevel>())
            look->Config(MapChallengeController::GetState(b->transform().GetSiblingIndex()));
}

void PanelLevel::SetContentPos() {
    Platform::RectTransform* content = contentRect.Get();
    if (!content) return;
    const float offset = ContentOffset(LevelCount(), VC::CurrentMapId(), column, row, cellSizeY, spacingY);
    // Only the vertical position changes. Until ConfigBtnLevel has read the grid, the cell
    // measures are zero and so is the offset.
    content->SetAnchoredPosition({content->anchoredPosition().x, paddingTop + offset});
}

void PanelLevel::MarkTab(bool challenge) {
    const auto paint = [this](Platform::Image* tab, bool on) {
        if (!tab) return;
        tab->color = on ? colorTabOn : colorTabOff;
        if (Platform::Transform* child = tab->transform().GetChild(0))
            if (auto* icon = child->gameObject().GetComponent<Platform::Image>())
                icon->color = on ? colorIconOn : colorIconOff;
    };
    paint(tabClassic.Get(), !challenge);
    paint(tabChallenge.Get(), challenge);
}

void PanelLevel::ButtonClassicOn() {
    SetActive(scrollViewClassic, true);
    SetActive(scrollViewChallenge, false);
    MarkTab(false);
}

void PanelLevel::ButtonChallengeOn() {
    if (!VC::UnlockChallengeMode()) {
        SetActive(popupNoticeChallenge, true);
        return;
    }
    SetActive(scrollViewClassic, false);
    SetActive(scrollViewChallenge, true);
    MarkTab(true);
}

void PanelLevel::ButtonHideNoticeChallenge() {
    SetActive(popupNoticeChallenge, false);
}

void PanelLevel::ButtonSelectMap(Platform::Transform& pressed) {
    // The hidden template is sibling 0, so the button labelled 3 is sibling 3 and gives index 2.
    // The template itself would give -1 and is refused below.
    const int index = pressed.GetSiblingIndex() - 1;
    GameplayController* gc = GameplayController::instance;
    if (!gc || index < 0) return;
    if (VC::HighestMapIdAvailable() < index) {  // a locked level
        LockedPress::Play(pressed);
        return;
    }
    VC::SetCurrentMapType(EventType::normal);
    gc->SetupMap(false, index, false);
    if (PanelHome::instance) PanelHome::instance->Hide(false);
    Hide(false);
}

void PanelLevel::ButtonSelectMapChallenge(const Platform::Transform& pressed) {
    // No template precedes these buttons, so the sibling index is the id itself. This relies on
    // the buttons sharing one parent with nothing else ahead of them.
    const int id = pressed.GetSiblingIndex();
    GameplayController* gc = GameplayController::instance;
    if (!gc || MapChallengeController::GetState(id) == MapChallengeState::isLock) return;
    // The type is normal for a challenge too; the last argument of SetupMap is what tells the two
    // apart.
    VC::SetCurrentMapType(EventType::normal);
    gc->SetupMap(false, id, true);
    if (PanelHome::instance) PanelHome::instance->Hide(false);
    Hide(false);
}

void PanelLevel::ButtonBack() {
    Hide(false);
    // Show runs on the home screen in both cases; only the click flag differs.
    if (PanelHome* home = PanelHome::instance) home->IsVisible() ? home->Show(false) : home->Show(true);
}

}  // namespace Assets::Larkspan::Script
