// Every localized text of the screens, in all eight interface languages, fits its box as drawn (measured
// from the rendered text's extent) and keeps clear of the icon beside it.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "GameWorld.h"
#include "level/MapController.h"
#include "level/TextResult.h"
#include "platform/gui/RectTransform.h"
#include "platform/gui/Text.h"
#include "platform/localization/Localization.h"
#include "platform/localization/TermText.h"
#include "ui/PanelHome.h"
#include "ui/PanelLose.h"

using namespace GameTest;
using namespace Assets::Larkspan::Script;
using Platform::Localization;

namespace {

struct Area {
    float x0, y0, x1, y1;  // world units
};

Area WorldArea(const Platform::Transform& t, float x, float y, float w, float h) {
    const Platform::Vector2 a = t.TransformPoint({x, y}), b = t.TransformPoint({x + w, y + h});
    return {std::min(a.x, b.x), std::min(a.y, b.y), std::max(a.x, b.x), std::max(a.y, b.y)};
}

// Where the text's pixels go in its rectangle (as the text draws them), in world units.
Area Drawn(const Platform::Text& text) {
    const Platform::Vector2 size = text.renderedSize();
    const Platform::UIRect r = text.rectTransform().rect();
    const int column = static_cast<int>(text.alignment) % 3, row = static_cast<int>(text.alignment) / 3;
    const float x = column == 0   ? r.x
                    : column == 1 ? r.x + (r.width - size.x) * 0.5f
                                  : r.x + r.width - size.x;
    const float y = row == 0 ? r.y + r.height - size.y : row == 1 ? r.y + (r.height - size.y) * 0.5f : r.y;
    return WorldArea(text.transform(), x, y, size.x, size.y);
}

Area Box(const Platform::RectTransform& rt) {
    const Platform::UIRect r = rt.rect();
    return WorldArea(rt.transform(), r.x, r.y, r.width, r.height);
}

bool Overlap(const Area& a, const Area& b) {
    return a.x0 < b.x1 && b.x0 < a.x1 && a.y0 < b.y1 && b.y0 < a.y1;
}

void Texts(Platform::Transform& t, std::vector<Platform::Text*>& out) {
    if (auto* text = t.gameObject().GetComponent<Platform::Text>()) out.push_back(text);
    for (Platform::Transform* child : t.children()) Texts(*child, out);
}

class TextFit : public GameWorld {};

}  // namespace

TEST_F(TextFit, EveryLocalizedTextFitsItsBoxInEveryLanguage) {
    Open(true, 540, 960);
    ASSERT_TRUE(Localization::LoadTables());
    std::vector<Platform::Text*> all;
    Texts(Object("Canvas").transform(), all);
    const std::vector<std::string> languages = {"English", "Vietnamese", "Portuguese", "Spain",
                                                "French",  "German",     "Italian",    "Korean"};
    int checked = 0;
    for (const std::string& language : languages) {
        SCOPED_TRACE(language);
        ASSERT_TRUE(Localization::SetCurrentLanguage(language));
        PanelHome::instance->Show(false);  // the home screen's level line in this language
        // The texts of a term, and the remarks a result puts on the result pop-ups.
        std::vector<std::pair<Platform::Text*, std::string>> shown;
        for (Platform::Text* text : all) {
            if (auto* term = text->gameObject().GetComponent<Platform::TermText>()) {
                term->Refresh();
                shown.emplace_back(text, text->text);
            }
        }
        for (const char* result : {"Canvas/Win/Content/Result", "Canvas/Lose/Content/Result"}) {
            auto* text = Object(result).GetComponent<Platform::Text>();
            for (int preset = 1; preset <= 12; ++preset)
                shown.emplace_back(
                    text, MapController::RemarkText(ApplyTextResult(static_cast<TextResult>(preset), "")));
        }
        shown.emplace_back(Object("Canvas/Home/Content/Level").GetComponent<Platform::Text>(),
                           Object("Canvas/Home/Content/Level").GetComponent<Platform::Text>()->text);
        for (auto& [text, words] : shown) {
            SCOPED_TRACE(text->gameObject().name() + ": " + words);
            text->text = words;
            if (words.empty() || !text->Refresh()) continue;
            const Area drawn = Drawn(*text), box = Box(text->rectTransform());
            constexpr float kSlack = 0.01f;  // world units
            EXPECT_GE(drawn.x0, box.x0 - kSlack);
            EXPECT_LE(drawn.x1, box.x1 + kSlack);
            EXPECT_GE(drawn.y0, box.y0 - kSlack);
            EXPECT_LE(drawn.y1, box.y1 + kSlack);
            // Clear of an icon beside it on the same button (a video icon counts).
            if (Platform::Transform* parent = text->transform().parent()) {
                for (Platform::Transform* sibling : parent->children()) {
                    const std::string& name = sibling->gameObject().name();
                    if (sibling == &text->transform() || (name != "Icon" && name != "Video")) continue;
                    if (!sibling->gameObject().activeSelf()) continue;
                    if (auto* icon = sibling->gameObject().GetComponent<Platform::RectTransform>()) {
                        if (icon->anchorMin.y >= 1.0f) continue;  // a badge on the button's top edge
                        EXPECT_FALSE(Overlap(drawn, Box(*icon))) << "touches its icon";
                    }
                }
            }
            ++checked;
        }
    }
    EXPECT_GE(checked, 8 * 30);
    // A look at the longest words: the lose pop-up in German.
    ASSERT_TRUE(Localization::SetCurrentLanguage("German"));
    Object("Canvas/Lose").GetComponent<PanelLose>()->PanelBase::Show(false);
    Object("Canvas/Lose/Content/Result").GetComponent<Platform::Text>()->text =
        MapController::RemarkText("Try harder next time T_T");
    Frames(2);
    SaveFrame("lose_de");
}
