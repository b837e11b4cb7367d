// Every label of the screens' prefabs goes through an interface term, in English and in Korean, and follows
// a change of language while it is shown.
#include <functional>
#include <set>
#include <string>

#include "ScreensWorld.h"
#include "platform/gui/Text.h"
#include "platform/localization/Localization.h"
#include "platform/localization/TermText.h"
#include "ui/PanelLevel.h"
#include "ui/PanelNetwork.h"
#include "ui/PanelRate.h"

using namespace ScreensTest;
using Platform::Localization;

namespace {

using ScreenLabels = ScreensWorld;

// The term labels below `t`, inactive objects included.
void Collect(Platform::Transform& t, std::vector<Platform::TermText*>& out) {
    // Goes depth first, a parent before its children, and appends to `out` without clearing it, so
    // callers pass an empty list. The pointers are borrowed from the scene and hold only as long
    // as its objects do.
    if (auto* label = t.gameObject().GetComponent<Platform::TermText>()) out.push_back(label);
    for (Platform::Transform* child : t.children()) Collect(*child, out);
}

}  // namespace

TEST_F(ScreenLabels, EveryTermLabelShowsItsTranslationInEnglishAndKorean) {
    ASSERT_NO_FATAL_FAILURE(Boot());
    // The tables have to be loaded before a language can be chosen and its terms looked up.
    ASSERT_TRUE(Localization::LoadTables());
    const std::set<std::string> screens = {"PanelLevel", "PanelComingSoon", "PanelRate",
                                           "PanelPush",  "PanelNetwork",    "PanelLoading"};
    for (const char* language : {"English", "Korean"}) {
        SCOPED_TRACE(language);
        ASSERT_TRUE(Localization::SetCurrentLanguage(language));
        int labels = 0;
        for (const std::string& screen : screens) {
            std::vector<Platform::TermText*> found;
            Collect(Object("Canvas/" + screen)->transform(), found);
            // Checked for each screen, since the total below could still be reached with one
            // screen lacking labels altogether.
            EXPECT_FALSE(found.empty()) << screen;
            for (Platform::TermText* label : found) {
                SCOPED_TRACE(label->term);
                // Screens that were never shown may still hold old text, so each label is
                // refreshed by hand after the language change.
                label->Refresh();  // what showing it does
                const std::optional<std::string> text = Localization::GetTerm(label->term);
                // Stops here on a missing term, because the next line dereferences the optional.
                ASSERT_TRUE(text.has_value()) << "no translation of the term";
                // Upper case is a property of the label, not of the table: the term "no internet"
                // is shown as "NO INTERNET".
                const std::string expected = label->upperCase ? Localization::ToUpper(*text) : *text;
                EXPECT_EQ(label->gameObject().GetComponent<Platform::Text>()->text, expected);
                ++labels;
            }
        }
        // The count restarts for each language, so both must reach 14.
        EXPECT_GE(labels, 14);
    }
    // Korean really differs from the English words.
    EXPECT_NE(*Localization::GetTerm("no internet"), "no internet");
}

// Unlike the test above, nothing calls Refresh here: the visible title has to react to
// SetCurrentLanguage by itself, in the same call and without a frame passing.
TEST_F(ScreenLabels, AShownPopUpFollowsAChangeOfLanguage) {
    ASSERT_NO_FATAL_FAILURE(Boot());
    ASSERT_TRUE(Localization::LoadTables());
    ASSERT_TRUE(Localization::SetCurrentLanguage("English"));
    PanelNetwork::instance->Show(false);
    auto* title = Object("Canvas/PanelNetwork/Content/Card/Title")->GetComponent<Platform::Text>();
    EXPECT_EQ(title->text, "NO INTERNET");
    ASSERT_TRUE(Localization::SetCurrentLanguage("Korean"));
    EXPECT_EQ(title->text, Localization::ToUpper(*Localization::GetTerm("no internet")));
}
