// Haptic pulses count while vibration is on and are dropped while it is off.
#include <gtest/gtest.h>

#include "platform/device/Haptics.h"

using Platform::Haptics;

TEST(Haptics, PulsesOnlyWhileEnabled) {
    Haptics::SetEnabled(true);
    int before = Haptics::PlayedCount();
    Haptics::Play(Haptics::Kind::Success);
    EXPECT_EQ(Haptics::PlayedCount(), before + 1);
    Haptics::SetEnabled(false);
    Haptics::Play(Haptics::Kind::Success);
    EXPECT_EQ(Haptics::PlayedCount(), before + 1);
    Haptics::SetEnabled(true);
    EXPECT_STREQ(Haptics::KindName(Haptics::Kind::Success), "success");
}

TEST(Haptics, AsksTheEnabledSourceAtEveryPulse) {
    bool setting = false;
    Haptics::SetEnabled(true);
    Haptics::SetEnabledSource([&setting] { return setting; });
    int before = Haptics::PlayedCount();
    Haptics::Play(Haptics::Kind::Success);
    EXPECT_EQ(Haptics::PlayedCount(), before);
    setting = true;
    Haptics::Play(Haptics::Kind::Success);
    EXPECT_EQ(Haptics::PlayedCount(), before + 1);
    Haptics::SetEnabled(false);  // the master switch wins over the source
    Haptics::Play(Haptics::Kind::Success);
    EXPECT_EQ(Haptics::PlayedCount(), before + 1);
    Haptics::SetEnabled(true);
    Haptics::SetEnabledSource(nullptr);
    EXPECT_TRUE(Haptics::Enabled());
}
