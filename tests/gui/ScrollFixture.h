// A vertical scroll view in the middle of the 1080 x 1920 canvas, with a grid of buttons as its content.
#pragma once

#include <string>
#include <vector>

#include "UiFixture.h"
#include "platform/gui/Button.h"
#include "platform/gui/ContentSizeFitter.h"
#include "platform/gui/GridLayoutGroup.h"
#include "platform/gui/Image.h"
#include "platform/gui/RectMask2D.h"
#include "platform/gui/ScrollRect.h"

namespace UiTest {

// The view covers canvas x 90..990 and y 210..1710 (logical y 210..1710 too: it is centred); the content
// hangs from the view's top edge and grows downwards with its rows.
class ScrollFixture : public UiFixture {
  protected:
    void SetUp() override {
        UiFixture::SetUp();
        GameObject* view =
            Add("Scroll View", {{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {900, 1500}});
        scroll = view->AddComponent<ScrollRect>();
        GameObject* port = Add("Viewport", {{0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0}}, view);
        port->AddComponent<Image>()->color = {1, 1, 1, 0};  // catches drags between the cells
        port->AddComponent<RectMask2D>();
        GameObject* c = Add("Content", {{0, 1}, {1, 1}, {0.5f, 1}, {0, 0}, {0, 0}}, port);
        grid = c->AddComponent<GridLayoutGroup>();
        grid->cellSize = {300, 300};
        grid->constraint = GridLayoutGroup::Constraint::FixedColumnCount;
        grid->constraintCount = 3;
        c->AddComponent<ContentSizeFitter>()->verticalFit = ContentSizeFitter::FitMode::PreferredSize;
        content = c->GetComponent<RectTransform>();
        scroll->content = content;
        scroll->viewport = port->GetComponent<RectTransform>();
        scroll->horizontal = false;
    }

    // `n` buttons in the grid, each counting its clicks in `clicks[i]`.
    void AddButtons(int n) {
        clicks.assign(static_cast<size_t>(n), 0);
        for (int i = 0; i < n; ++i) {
            std::string name = "b";
            name += std::to_string(i);
            auto* img = AddWith<Image>(name.c_str(), {}, &content->gameObject());
            auto* b = img->gameObject().AddComponent<Button>();
            b->onClick.AddListener([this, i] { ++clicks[static_cast<size_t>(i)]; });
            buttons.push_back(b);
        }
        canvas->Layout();
    }

    static void Frames(int n) {
        for (int i = 0; i < n; ++i) Engine::Instance().Frame(1.0 / 60);
    }
    float ContentY() const { return content->anchoredPosition().y; }

    ScrollRect* scroll = nullptr;
    GridLayoutGroup* grid = nullptr;
    RectTransform* content = nullptr;
    std::vector<Button*> buttons;
    std::vector<int> clicks;
};

}  // namespace UiTest
