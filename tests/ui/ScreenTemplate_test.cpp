// Screen template names and their authored fields.
#include <gtest/gtest.h>

#include <map>
#include <string>

#include "platform/core/Fields.h"
#include "platform/device/NumberFormat.h"
#include "ui/FixResolutionCanvas.h"
#include "ui/ScreenTemplate.h"

using namespace Platform;
using Assets::Larkspan::Script::FixResolutionCanvas;
using Assets::Larkspan::Script::ScreenTemplate;

namespace {

// Holds a decimal mark for one scope. The destructor replaces it when the scope ends, even if a
// failed assertion leaves the test early, so one case's mark does not reach the next.
class MarkGuard {
  public:
    explicit MarkGuard(std::string mark) { NumberFormat::SetDecimalMark(std::move(mark)); }
    ~MarkGuard() { NumberFormat::SetDecimalMark(""); }
};

// Writes the floats of a table into the list it meets, the way a scene reader would.
class TableReader : public FieldVisitor {
  public:
    // One map per list element, from the field's serialized name to its value.
    std::vector<std::map<std::string, float>> rows;
    size_t row = 0;
    // True only while the elements of "screenTemplates" are visited, so the fitter's own float
    // fields keep their values.
    bool inList = false;

    void Field(const char*, bool&) override {}
    void Field(const char*, int&) override {}
    void Field(const char*, std::uint32_t&) override {}
    void Field(const char* name, float& v) override {
        // `at` throws for a name the row lacks, so a renamed or added float field in the template
        // fails the test instead of going unnoticed.
        if (inList) v = rows.at(row).at(name);
    }
    void Field(const char*, double&) override {}
    void Field(const char*, std::string&) override {}
    void Field(const char*, Vector2&) override {}
    void Field(const char*, Vector3&) override {}
    void Field(const char*, Color&) override {}
    void List(const char* name, ListField& list) override {
        if (std::string(name) != "screenTemplates") return;
        // The list gets its length first, since VisitElement needs an element to visit. `row` is a
        // member so that Field knows which map to read: at row 1, "screenHeight" yields 4.
        list.Resize(rows.size());
        inList = true;
        for (row = 0; row < rows.size(); ++row) list.VisitElement(row, *this);
        inList = false;
    }
};

}  // namespace

TEST(ScreenTemplate, NameUsesTheDevicesNumberFormat) {
    struct Case {
        ScreenTemplate t;
        const char* mark;
        const char* name;
    };
    // Whole numbers show no mark and no grouping (1600, not 1,600), and 0.1f appears as its short
    // form, not as the longer value the float really holds.
    const Case cases[] = {
        {{9, 16, 0}, ".", "Screen 9/16"},           {{9, 19.5f, 0}, ".", "Screen 9/19.5"},
        {{9, 19.5f, 0}, ",", "Screen 9/19,5"},      {{3, 4, 1}, ",", "Screen 3/4"},
        {{1600, 2000, 0}, ".", "Screen 1600/2000"}, {{0.1f, 2.25f, 0}, ",", "Screen 0,1/2,25"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MarkGuard mark(c.mark);
        EXPECT_EQ(c.t.Name(), c.name);
    }
}

TEST(ScreenTemplate, PropertiesMirrorTheFields) {
    ScreenTemplate t(9, 19.5f, 0.75f);
    EXPECT_EQ(t.ScreenWidth(), 9.0f);
    EXPECT_EQ(t.ScreenHeight(), 19.5f);
    EXPECT_EQ(t.MatchWidthOrHeight(), 0.75f);
    // Exact comparison works because both sides divide the same two floats, width by height.
    EXPECT_EQ(t.ScreenAspect(), 9.0f / 19.5f);
    EXPECT_STREQ(ScreenTemplate::FORMAT_NAME, "Screen {0}/{1}");
}

// Runs the path a scene takes: Fields hands the list to the reader, which sizes and fills it. The
// third column is stored as "canvasScalerMatch" but read through MatchWidthOrHeight.
TEST(ScreenTemplate, SceneDataFillsTheFittersTemplateList) {
    FixResolutionCanvas fitter;
    TableReader reader;
    reader.rows = {{{"screenWidth", 9}, {"screenHeight", 21}, {"canvasScalerMatch", 0}},
                   {{"screenWidth", 3}, {"screenHeight", 4}, {"canvasScalerMatch", 1}}};
    fitter.Fields(reader);
    ASSERT_EQ(fitter.screenTemplates.size(), 2u);
    EXPECT_EQ(fitter.screenTemplates[0].ScreenHeight(), 21.0f);
    EXPECT_EQ(fitter.screenTemplates[1].ScreenWidth(), 3.0f);
    EXPECT_EQ(fitter.screenTemplates[1].MatchWidthOrHeight(), 1.0f);
}
