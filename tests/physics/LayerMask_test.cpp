// Layer names and masks: the built-in table, replacement by the project settings, unknown names.
#include <gtest/gtest.h>

#include "platform/physics/Physics2D.h"

using Platform::LayerMask;

namespace {

// The position in this list is the layer number the tests expect: "Enemy" is 5, "Wall" 9 and
// "Barrier" 10. Reordering it breaks the bit values written out below.
const std::vector<std::string> kDefaults{"Default", "TransparentFX", "IgnoreRaycast", "Water",
                                         "UI",      "Enemy",         "Reward",        "Block",
                                         "Hand",    "Wall",          "Barrier"};

class LayerMaskTest : public ::testing::Test {
  protected:
    // The name table is shared by the whole process, so a test that replaces it must not leave its
    // names behind: after the forty "X" names, a later lookup of "Enemy" would give -1.
    void TearDown() override { LayerMask::SetLayerNames(kDefaults); }
};

}  // namespace

TEST_F(LayerMaskTest, DefaultTableNamesTheGameLayers) {
    for (size_t i = 0; i < kDefaults.size(); ++i) {
        SCOPED_TRACE(kDefaults[i]);
        EXPECT_EQ(LayerMask::NameToLayer(kDefaults[i]), static_cast<int>(i));
        EXPECT_EQ(LayerMask::LayerToName(static_cast<int>(i)), kDefaults[i]);
    }
    // The eleven names fill slots 0 to 10, so 11 is the first unnamed one.
    EXPECT_EQ(LayerMask::LayerToName(11), "");
}

TEST_F(LayerMaskTest, UnknownNamesAndIndexes) {
    EXPECT_EQ(LayerMask::NameToLayer("enemy"), -1) << "names are case-sensitive";
    EXPECT_EQ(LayerMask::NameToLayer(""), -1) << "unnamed slots are not found by the empty name";
    EXPECT_EQ(LayerMask::NameToLayer("NoSuchLayer"), -1);
    EXPECT_EQ(LayerMask::LayerToName(-1), "");
    EXPECT_EQ(LayerMask::LayerToName(32), "");
}

TEST_F(LayerMaskTest, GetMaskUnitesNamedBitsAndSkipsUnknownNames) {
    EXPECT_EQ(LayerMask::GetMask({}), 0);
    EXPECT_EQ(LayerMask::GetMask({"Enemy"}), 1 << 5);
    // Bits are united, not added: the second "Wall" changes nothing and the result is 512 | 1024 =
    // 1536.
    EXPECT_EQ(LayerMask::GetMask({"Wall", "Barrier", "Nope", "Wall"}), (1 << 9) | (1 << 10));
}

TEST_F(LayerMaskTest, SettingsReplaceTheTable) {
    std::vector<std::string> names(32);
    names[0] = "Default";
    names[3] = "Spikes";
    names[31] = "Top";
    LayerMask::SetLayerNames(names);
    EXPECT_EQ(LayerMask::NameToLayer("Spikes"), 3);
    EXPECT_EQ(LayerMask::NameToLayer("Enemy"), -1);
    EXPECT_EQ(LayerMask::GetMask({"Top"}), static_cast<int>(0x80000000u)) << "layer 31 is the sign bit";
    LayerMask::SetLayerNames(std::vector<std::string>(40, "X"));  // extra names are dropped
    // With the same name in each slot, the lowest index wins.
    EXPECT_EQ(LayerMask::NameToLayer("X"), 0);
    EXPECT_EQ(LayerMask::LayerToName(31), "X");
}
