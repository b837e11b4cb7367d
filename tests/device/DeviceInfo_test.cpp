// Application and device facts: identifiers from settings and preferences, locale and time zone from the
// environment, each cleaned of anything unexpected.
#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <map>
#include <optional>
#include <set>
#include <string>

#include "BuildInfo.h"
#include "platform/core/Settings.h"
#include "platform/device/DeviceInfo.h"
#include "platform/prefs/Prefs.h"

using Platform::DeviceInfo;
using Platform::Prefs;

namespace {

// Sets environment variables for one test and puts the old values back.
class ScopedEnv {
  public:
    void Set(const char* name, const char* value) {
        if (!saved_.count(name)) {
            const char* old = std::getenv(name);
            saved_[name] = old ? std::optional<std::string>(old) : std::nullopt;
        }
        if (value)
            setenv(name, value, 1);
        else
            unsetenv(name);
        tzset();
    }
    ~ScopedEnv() {
        for (auto& [name, value] : saved_) {
            if (value)
                setenv(name.c_str(), value->c_str(), 1);
            else
                unsetenv(name.c_str());
        }
        tzset();
    }

  private:
    std::map<std::string, std::optional<std::string>> saved_;
};

bool IsHex32(const std::string& id) {
    return id.size() == 32 && id.find_first_not_of("0123456789abcdef") == std::string::npos;
}

TEST(DeviceInfo, DeviceIdIsMadeOnceAndKeptInThePreferences) {
    Prefs::Install(nullptr);
    const std::string id = DeviceInfo::DeviceId();
    EXPECT_TRUE(IsHex32(id)) << id;
    EXPECT_EQ(Prefs::GetString("DeviceId"), id);
    EXPECT_EQ(DeviceInfo::DeviceId(), id);

    std::set<std::string> seen{id};
    for (int i = 0; i < 20; ++i) {
        Prefs::Install(nullptr);  // a fresh install
        EXPECT_TRUE(seen.insert(DeviceInfo::DeviceId()).second) << "ids are random";
    }
    Prefs::Install(nullptr);
}

TEST(DeviceInfo, AMalformedStoredIdIsReplaced) {
    for (const char* bad : {"", "short", "0123456789ABCDEF0123456789ABCDEF",
                            "0123456789abcdef0123456789abcdeg", "'; DROP TABLE prefs; --0123456789"}) {
        SCOPED_TRACE(bad);
        Prefs::Install(nullptr);
        Prefs::SetString("DeviceId", bad);
        const std::string id = DeviceInfo::DeviceId();
        EXPECT_TRUE(IsHex32(id)) << id;
        EXPECT_EQ(Prefs::GetString("DeviceId"), id);
    }
    Prefs::Install(nullptr);
}

TEST(DeviceInfo, ApplicationFactsComeFromSettingsAndTheBuild) {
    Platform::Settings::Set("applicationId", "org.test.game");
    EXPECT_EQ(DeviceInfo::ApplicationId(), "org.test.game");
    EXPECT_EQ(DeviceInfo::ApplicationVersion(),
              Platform::Settings::GetString("applicationVersion", LONGARM_VERSION));
    Platform::Settings::Set("applicationVersion", "2.5.1");
    EXPECT_EQ(DeviceInfo::ApplicationVersion(), "2.5.1");
    Platform::Settings::Clear();
    EXPECT_EQ(DeviceInfo::ApplicationVersion(), LONGARM_VERSION);
    EXPECT_FALSE(DeviceInfo::PlatformName().empty());
}

TEST(DeviceInfo, LanguageAndRegionFollowThePreferredLocales) {
    struct Case {
        const char* language;  // LANGUAGE
        const char* lang;      // LANG
        const char* wantLanguage;
        const char* wantRegion;
    };
    const Case cases[] = {
        {"vi:en", "vi_VN.UTF-8", "vi", "VN"},
        {nullptr, "de_AT.UTF-8", "de", "AT"},
        {"pt_BR", "C", "pt", "BR"},
        {"en", "C", "en", ""},
        {nullptr, "C", "en", ""},
        {nullptr, "x\x01y_ZZ.UTF-8", "en", "ZZ"},
        {nullptr, "toolong_WORLD", "en", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.language ? c.language : "-") + " / " + c.lang);
        ScopedEnv env;
        env.Set("LC_ALL", nullptr);
        env.Set("LC_MESSAGES", nullptr);
        env.Set("LANGUAGE", c.language);
        env.Set("LANG", c.lang);
        EXPECT_EQ(DeviceInfo::Language(), c.wantLanguage);
        EXPECT_EQ(DeviceInfo::Region(), c.wantRegion);
    }
}

TEST(DeviceInfo, TimeZoneNameAndOffsetFollowTz) {
    struct Case {
        const char* tz;
        const char* name;  // nullptr: not TZ's text (falls back to the system's zone)
    };
    const Case cases[] = {
        {":Europe/Berlin", "Europe/Berlin"},
        {"Asia/Tokyo", "Asia/Tokyo"},
        {"/usr/share/zoneinfo/America/New_York", "America/New_York"},
        {"UTC0", "UTC0"},
        {"../../etc/passwd", nullptr},
        {"Europe/Berlin\n", nullptr},
        {"/etc/passwd", nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.tz);
        ScopedEnv env;
        env.Set("TZ", c.tz);
        const std::string name = DeviceInfo::TimeZoneName();
        if (c.name)
            EXPECT_EQ(name, c.name);
        else
            EXPECT_NE(name, c.tz);
        EXPECT_EQ(name.find(".."), std::string::npos);
        EXPECT_FALSE(name.empty());
    }
    ScopedEnv env;
    env.Set("TZ", "XYZ-5:30");  // POSIX form, no zone files needed: 5 h 30 east of UTC
    EXPECT_EQ(DeviceInfo::TimeZoneOffsetMinutes(), 330);
    env.Set("TZ", "ABC+3");
    EXPECT_EQ(DeviceInfo::TimeZoneOffsetMinutes(), -180);
    env.Set("TZ", "UTC0");
    EXPECT_EQ(DeviceInfo::TimeZoneOffsetMinutes(), 0);
}

}  // namespace
