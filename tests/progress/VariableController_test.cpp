// Every persisted property: its default, its round trip and its stored form, then the setter rules.
#include "progress/VariableController.h"
#include "platform/prefs/Prefs.h"

#include <gtest/gtest.h>

#include <functional>

using namespace Assets::Larkspan::Script;
using Platform::Prefs;
using VC = VariableController;

namespace {

// Stored preferences and the level count source are process-wide, so both are reset before and
// after each test; values or a lambda set by one test never reach the next.
class VariableControllerTest : public ::testing::Test {
  protected:
    void SetUp() override {
        Prefs::Install(nullptr);
        VC::SetNormalLevelCountSource(nullptr);
    }
    void TearDown() override { SetUp(); }
};

// Picks the value a row writes, the typed read that checks its stored form, and whether integers
// other than 0 and 1 are tried. A stored 2 reads as true for NonZero and as false for ExactlyOne.
enum class Kind { Int, Float, NonZero, ExactlyOne, Event };

// One property, seen through doubles so that one table covers every type.
struct Property {
    const char* name;
    const char* key;
    Kind kind;
    // Compared exactly, so a float default needs the f suffix: 0.12f widened to double equals the
    // widened getter result, while plain 0.12 does not.
    double def;
    std::function<double()> get;
    std::function<void(double)> set;
};

// T is deduced from the function pointer, so int, bool, float and enum getters all fit. The
// explicit cast also accepts a scoped enum, which would not convert by itself.
template <typename T>
std::function<double()> Get(T (*getter)()) {
    return [getter] { return static_cast<double>(getter()); };
}
template <typename T>
std::function<void(double)> Set(void (*setter)(T)) {
    return [setter](double v) { setter(static_cast<T>(v)); };
}
// The setter is found by pasting Set before the name, so a row compiles only if VC has both
// functions. The key is passed apart because it can differ from the name: IsShowRateFirst is
// stored under isShowRate.
#define PROP(name, key, kind, def)                                       \
    Property {                                                           \
#name, key, Kind::kind, def, Get(&VC::name), Set(&VC::Set##name) \
    }

const Property kProperties[] = {
    PROP(CurrentMapId, "CurrentMapId", Int, 0),
    PROP(HighestMapIdAvailable, "HighestMapIdAvailable", Int, 0),
    PROP(CurrentMap, "CurrentMap", Int, 0),
    PROP(CurrentMapType, "CurrentMapType", Event, 0),
    PROP(CurrentMapHalloweenID, "CurrentMapHalloweenID", Int, 0),
    PROP(HighestMapHalloweenID, "HighestMapHalloweenID", Int, 0),
    PROP(ChallengeOnLastTime, "ChallengeOnLastTime", NonZero, 0),
    PROP(CurrentMapChallengeId, "CurrentMapChallengeId", Int, 0),
    PROP(HighestMapChallengeIdAvailable, "HighestMapChallengeIdAvailable", Int, 0),
    PROP(UnlockChallengeMode, "UnlockChallengeMode", NonZero, 0),
    PROP(CoinChallenge, "CoinChallenge", Int, 0),
    PROP(EventID, "EventID", Int, 0),
    PROP(AddLevel, "AddLevel", Int, -1),
    PROP(ShowHintFirstTime, "ShowHintFirstTime", ExactlyOne, 0),
    PROP(LastLevelShowOfferSkin, "LastLevelShowOfferSkin", Int, 5),
    PROP(CountMatchShowRate, "CountMatchShowRate", Int, 0),
    PROP(IsShowRateFirst, "isShowRate", ExactlyOne, 0),
    PROP(IsRate, "IsRate", ExactlyOne, 0),
    PROP(CountMatchShowPush, "CountMatchShowPush", Int, 0),
    PROP(IsShowPushFirst, "isShowPush", ExactlyOne, 0),
    PROP(Sound, "Sound", NonZero, 1),
    PROP(Music, "Music", NonZero, 1),
    PROP(Vibrate, "Vibrate", NonZero, 1),
    PROP(RopeSize, "RopeSize", Float, 0.12f),
    PROP(TurnOnIpfRopeSize, "TurnOnIpfRopeSize", NonZero, 0),
    PROP(DebugInGame, "DebugInGame", NonZero, 0),
    PROP(TurnOffLoading, "TurnOffLoading", NonZero, 0),
};

TEST_F(VariableControllerTest, EveryPropertyHasItsKeyDefaultAndStoredForm) {
    for (const Property& p : kProperties) {
        SCOPED_TRACE(p.name);
        // Needed for each row, since a setter may write a second key: setting CurrentMapId to 3
        // also raises HighestMapIdAvailable, and the next row would then fail its default and
        // HasKey checks.
        SetUp();
        // Fresh install: the default, and the read writes nothing back.
        EXPECT_EQ(p.get(), p.def);
        EXPECT_FALSE(Prefs::HasKey(p.key));

        const bool isBool = p.kind == Kind::NonZero || p.kind == Kind::ExactlyOne;
        // The value must differ from the default. Flags flip (Sound 1 to 0, IsRate 0 to 1), the
        // event becomes 1, a known series, and integers take 3, which is no integer row's default.
        // 0.5 is exact in binary, so it survives float and double unchanged.
        const double value = isBool || p.kind == Kind::Event ? 1 - p.def : p.kind == Kind::Float ? 0.5 : 3;
        p.set(value);
        EXPECT_EQ(p.get(), value);
        if (p.kind == Kind::Float) {
            EXPECT_EQ(Prefs::GetFloat(p.key, -1), 0.5f);
        } else {
            // The fallback -99 is never a written value, so a missing or differently typed entry
            // fails here instead of passing by chance.
            EXPECT_EQ(Prefs::GetInt(p.key, -99), static_cast<int>(value));  // bools and enums as integers
        }
        // Setting the default must store it like any other value; the key stays present rather
        // than being deleted.
        p.set(p.def);
        EXPECT_EQ(p.get(), p.def);
        EXPECT_TRUE(Prefs::HasKey(p.key));

        if (isBool) {
            // The two reading rules differ only on integers other than 0 and 1.
            Prefs::SetInt(p.key, 2);
            EXPECT_EQ(p.get(), p.kind == Kind::NonZero ? 1 : 0);
            Prefs::SetInt(p.key, -1);
            EXPECT_EQ(p.get(), p.kind == Kind::NonZero ? 1 : 0);
            // For Sound, Music and Vibrate, whose default is 1, this tells a stored 0 from a
            // missing key.
            Prefs::SetInt(p.key, 0);
            EXPECT_EQ(p.get(), 0);
        }
        // A value of another kind under the key reads as the default.
        if (p.kind == Kind::Float) {
            Prefs::SetInt(p.key, 3);
        } else {
            Prefs::SetString(p.key, "3");
        }
        EXPECT_EQ(p.get(), p.def);
    }
}

TEST_F(VariableControllerTest, RaisingCurrentMapIdRaisesTheHighestAndLoweringLeavesIt) {
    VC::SetHighestMapIdAvailable(4);
    VC::SetCurrentMapId(7);
    EXPECT_EQ(VC::HighestMapIdAvailable(), 7);
    VC::SetCurrentMapId(2);
    EXPECT_EQ(VC::CurrentMapId(), 2);
    EXPECT_EQ(VC::HighestMapIdAvailable(), 7);
}

TEST_F(VariableControllerTest, HighestMapIdIsCappedByTheNormalLevelCount) {
    // Map ids count from 0, so 120 levels make 119 the highest id that can be available.
    VC::SetNormalLevelCountSource([] { return 120; });
    VC::SetCurrentMapId(119);
    EXPECT_EQ(VC::HighestMapIdAvailable(), 119);
    // 120 is one past the last index. The current id keeps it, because the cap applies to the
    // highest id alone.
    VC::SetCurrentMapId(120);  // after the last level is won
    EXPECT_EQ(VC::CurrentMapId(), 120);
    EXPECT_EQ(VC::HighestMapIdAvailable(), 119);
    VC::SetHighestMapIdAvailable(500);
    EXPECT_EQ(VC::HighestMapIdAvailable(), 119);
    // The direct setter may also lower the value, unlike the raise made through SetCurrentMapId.
    VC::SetHighestMapIdAvailable(0);  // the developer panel's reset
    EXPECT_EQ(VC::HighestMapIdAvailable(), 0);
}

TEST_F(VariableControllerTest, WithoutALevelListNothingIsCapped) {
    VC::SetCurrentMapId(500);
    EXPECT_EQ(VC::HighestMapIdAvailable(), 500);
}

TEST_F(VariableControllerTest, TheEventSeriesRaisesItsHighestWithoutACap) {
    // With 3 normal levels a shared cap would give 2, so the 9 read below shows that this series
    // ignores the count.
    VC::SetNormalLevelCountSource([] { return 3; });
    VC::SetCurrentMapHalloweenID(9);
    EXPECT_EQ(VC::HighestMapHalloweenID(), 9);
    VC::SetCurrentMapHalloweenID(1);
    EXPECT_EQ(VC::CurrentMapHalloweenID(), 1);
    EXPECT_EQ(VC::HighestMapHalloweenID(), 9);
}

TEST_F(VariableControllerTest, TutorialKeysAreDeletedOnReadAndYieldTheirDefaults) {
    // 7 and 0 are the opposite of what the getters must return (0 and 1), so a getter that passed
    // on the stored value would fail.
    Prefs::SetInt("Tutorial_0_Android_MapIdOn", 7);
    Prefs::SetInt("Tutorial_1_Android_MapIdOn", 0);
    EXPECT_EQ(VC::Tutorial_0_Android_MapIdOn(), 0);
    EXPECT_EQ(VC::Tutorial_1_Android_MapIdOn(), 1);
    EXPECT_FALSE(Prefs::HasKey("Tutorial_0_Android_MapIdOn"));
    EXPECT_FALSE(Prefs::HasKey("Tutorial_1_Android_MapIdOn"));
    EXPECT_EQ(VC::Tutorial_0_Android_MapIdOn(), 0);
    EXPECT_EQ(VC::Tutorial_1_Android_MapIdOn(), 1);
}

TEST_F(VariableControllerTest, ShowHintFirstTimeFollowsTheLevelIndexesFirst) {
    EXPECT_FALSE(VC::ShowHintFirstTime());
    // Written straight to the store, because SetCurrentMapId would raise HighestMapIdAvailable too
    // and hide which index gave the answer.
    Prefs::SetInt("CurrentMapId", 4);  // level index 4, no hint ever shown
    EXPECT_TRUE(VC::ShowHintFirstTime());
    EXPECT_FALSE(Prefs::HasKey("ShowHintFirstTime"));
    Prefs::SetInt("CurrentMapId", 3);
    EXPECT_FALSE(VC::ShowHintFirstTime());
    // With the current index at 3, just below the limit, the highest index alone is enough.
    Prefs::SetInt("HighestMapIdAvailable", 4);
    EXPECT_TRUE(VC::ShowHintFirstTime());
    // Both indexes are now below 4, so the stored flag decides.
    Prefs::SetInt("HighestMapIdAvailable", 0);
    Prefs::SetInt("ShowHintFirstTime", 2);  // only exactly 1 counts
    EXPECT_FALSE(VC::ShowHintFirstTime());
    VC::SetShowHintFirstTime(true);
    EXPECT_TRUE(VC::ShowHintFirstTime());
}

TEST_F(VariableControllerTest, MapIdForLogIsTheOneBasedLevelNumber) {
    EXPECT_EQ(VC::MapIdForLog(), 1);
    VC::SetCurrentMapId(41);
    EXPECT_EQ(VC::MapIdForLog(), 42);
}

TEST_F(VariableControllerTest, AnUnknownStoredSeriesReadsAsNormal) {
    Prefs::SetInt("CurrentMapType", 7);
    EXPECT_EQ(VC::CurrentMapType(), EventType::normal);
    Prefs::SetInt("CurrentMapType", 1);
    EXPECT_EQ(VC::CurrentMapType(), EventType::halloween);
}

TEST_F(VariableControllerTest, KeysAreCaseSensitive) {
    // Two near spellings of isShowRate. The default is false, so a read that ignored case would
    // turn true.
    Prefs::SetInt("isshowrate", 1);
    Prefs::SetInt("IsShowRate", 1);
    EXPECT_FALSE(VC::IsShowRateFirst());
    Prefs::SetInt("sound", 0);
    EXPECT_TRUE(VC::Sound());
}

}  // namespace
