#pragma once
// The level select: a paged grid of the normal levels, built once when loading ends, recoloured and scrolled
// to the current level's page whenever it opens, beside a challenge tab whose buttons show each challenge
// level's state.

#include <string>
#include <vector>

#include "platform/core/GameObject.h"
#include "platform/core/Object.h"
#include "platform/gui/Button.h"
#include "platform/gui/GridLayoutGroup.h"
#include "platform/gui/Image.h"
#include "platform/gui/RectTransform.h"
#include "ui/PanelBase.h"

namespace Assets::Larkspan::Script {

class PanelLevel : public PanelBase {
  public:
    static inline PanelLevel* instance = nullptr;

    // Authored in the scene.
    Platform::Ref<Platform::GameObject> scrollViewClassic, scrollViewChallenge;  // exactly one is active
    std::string winSpr, lockSpr, currentSpr;  // button faces: reached, locked, current (sprite paths)
    Platform::Ref<Platform::Image> imgLock;   // lock mark on the challenge tab
    // The two tab buttons (their first child is the icon), coloured to show which view is open.
    Platform::Ref<Platform::Image> tabClassic, tabChallenge;
    Platform::Color colorTabOn, colorTabOff, colorIconOn, colorIconOff;
    Platform::Ref<Platform::GameObject> popupNoticeChallenge;
    Platform::Ref<Platform::Button> prefBtnLevel;  // the grid's first child; its first child holds the number
    Platform::Ref<Platform::Button> btnComingSoon;       // moved to the grid's last cell
    Platform::Ref<Platform::RectTransform> contentRect;  // the grid's content
    int column = 3;                                      // buttons per row, at least 1
    int row = 5;  // rows per page (one screen), at least 1; the screen template may change it

    // Built by ConfigBtnLevel.
    std::vector<Platform::Ref<Platform::Image>> listImgBtnClassic;  // each level button's face, in order
    Platform::Ref<Platform::GridLayoutGroup> grid;                  // the layout of contentRect
    float cellSizeY = 0.0f, spacingY = 0.0f, paddingTop = 0.0f;  // read from grid: cell height, gap, padding
    int page = 15;                                               // buttons per page, column x row

    void Awake() override;
    void Start() override;
    void OnDestroy() override;
    void Fields(Platform::FieldVisitor& f) override;

    // Builds the grid from the final normal list: one copy of the template per level, then the coming-soon
    // cell. Runs once; later calls change nothing.
    void ConfigBtnLevel();
    // Opens on the tab of the last series played, clamps the stored indexes, scrolls to the current page and
    // colours every button by HighestMapIdAvailable and CurrentMapId.
    void Show(bool playSoundClick) override;
    // Gives every challenge button the look of its level's stored state.
    void RefreshChallengeButtons();
    void ButtonClassicOn();
    // Locked: shows the notice and leaves the tabs; unlocked: the challenge view replaces the classic one.
    void ButtonChallengeOn();
    void ButtonHideNoticeChallenge();
    // Starts the level of a pressed grid button (its position among its siblings minus 1) if reached; a
    // locked one wobbles with the locked sound.
    void ButtonSelectMap(Platform::Transform& pressed);
    // Starts the challenge map of a pressed challenge button (its position among its siblings) unless locked.
    void ButtonSelectMapChallenge(const Platform::Transform& pressed);
    // Closes; reopens the home screen with a click if it was hidden, quietly if it is open beneath.
    void ButtonBack();

    // Rows per page for a screen template name: 6 on the tall shapes, 5 on 9/16 and 3/4, else `row`.
    static int RowsForTemplate(const std::string& templateName, int row);
    // How far the content scrolls (without the top padding) so that the page of level `current` is in view;
    // `levelCount` normal levels plus the coming-soon cell fill the grid. Whole pages, and on the last,
    // incomplete page only the rows that page has.
    static float ContentOffset(int levelCount, int current, int column, int row, float cellSizeY,
                               float spacingY);

  private:
    void MarkTab(bool challenge);
    void SetValueGrid();
    void SetContentPos();
    int LevelCount() const;
    bool built_ = false;
};

}  // namespace Assets::Larkspan::Script
