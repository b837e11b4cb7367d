// Remark presets: each value's text, `none` keeps the text, unknown values give an empty text.
#include <gtest/gtest.h>

#include "level/TextResult.h"

using namespace Assets::Larkspan::Script;

// Each row feeds the same text, "typed by hand", to ApplyTextResult, so whatever comes back
// depends on the preset value alone. Row 0 hands that text back, while 13 and -1, one step beyond
// either end of the presets, must give an empty string instead of the input.
TEST(TextResult, EveryPresetGivesItsRemark) {
    struct Case {
        int value;
        const char* text;
    } cases[] = {
        {0, "typed by hand"},  // none: unchanged
        {1, "Good job, troublemaker!"},
        {2, "Woah, sexy lady!"},
        {3, "Run... run ... run..."},
        {4, "Ouch...it hurts!"},
        {5, "Next time, let's revenge!"},
        {6, "So pretty, but hurts T_T"},
        {7, "Eww, so disgusting"},
        {8, "ECCHHH...ACCHHH..."},
        {9, "oh my god!!"},
        {10, "Try harder next time T_T"},
        {11, "squid game, let's go!"},
        {12, "let's revenge!"},
        {13, ""},
        {-1, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value);
        EXPECT_EQ(ApplyTextResult(static_cast<TextResult>(c.value), "typed by hand"), c.text);
    }
}
