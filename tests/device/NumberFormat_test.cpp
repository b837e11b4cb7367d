// Numbers in the device's format: shortest round-trip text and the locale's decimal mark.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <optional>
#include <string>

#include "platform/device/NumberFormat.h"

using Platform::NumberFormat;

// Checks the float formatter and the choice of decimal mark. The first two tests pass the mark to
// Format, so no global state enters: one compares exact text, the other parses it back and
// compares bits. The last two cover where the mark comes from: a locale name, then the process
// environment or an explicit setting. That last source is shared state, so a scoped guard changes
// LC_ALL and resets the mark on entry and on exit.
TEST(NumberFormat, WritesTheShortestGeneralForm) {
    struct Case {
        float value;
        const char* dot;
        const char* comma;
    };
    const float inf = std::numeric_limits<float>::infinity();
    const Case cases[] = {
        {19.5f, "19.5", "19,5"},
        {9.0f, "9", "9"},
        {0.1f, "0.1", "0,1"},
        {1600.0f, "1600", "1600"},
        {-2.25f, "-2.25", "-2,25"},
        {0.0f, "0", "0"},
        {1.0f / 3.0f, "0.33333334", "0,33333334"},
        {16777216.0f, "16777216", "16777216"},  // eight digits stay fixed
        {1e7f, "1E+07", "1E+07"},               // one digit, far left of the point
        {0.0001f, "0.0001", "0,0001"},
        {1.5e-5f, "1.5E-05", "1,5E-05"},
        {3.4028235e38f, "3.4028235E+38", "3,4028235E+38"},
        {std::numeric_limits<float>::quiet_NaN(), "NaN", "NaN"},
        {inf, "Infinity", "Infinity"},
        {-inf, "-Infinity", "-Infinity"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.dot);
        EXPECT_EQ(NumberFormat::Format(c.value, "."), c.dot);
        EXPECT_EQ(NumberFormat::Format(c.value, ","), c.comma);
    }
}

TEST(NumberFormat, ReadsBackAsTheSameFloat) {
    // Deterministic spread over bit patterns, from denormals to the largest finite floats.
    std::uint32_t bits = 12345;
    for (int i = 0; i < 20000; ++i) {
        // Unsigned arithmetic wraps modulo 2^32. With this odd increment and a multiplier one
        // above a multiple of four, no pattern repeats within the loop.
        bits = bits * 1664525u + 1013904223u;
        float value;
        std::memcpy(&value, &bits, sizeof value);
        if (!std::isfinite(value)) continue;
        std::string text = NumberFormat::Format(value, ".");
        for (char& ch : text)
            if (ch == 'E') ch = 'e';
        float back = std::strtof(text.c_str(), nullptr);
        // Comparing bytes is stricter than ==, which would accept 0 for -0.
        ASSERT_EQ(std::memcmp(&back, &value, sizeof value), 0) << text;
    }
}

TEST(NumberFormat, DecimalMarkOfALocaleName) {
    struct Case {
        const char* locale;
        const char* mark;
    };
    // The country can overrule the language: de_DE takes a comma but de_CH a point, en_US a point
    // but en_ZA a comma. Letter case, either separator and any suffix after the country make no
    // difference.
    const Case cases[] = {
        {"de_DE.UTF-8", ","}, {"pt-BR", ","}, {"vi", ","},
        {"fr_FR@euro", ","},  {"ES_es", ","}, {"en_US.UTF-8", "."},
        {"ko_KR", "."},       {"ja", "."},    {"de_CH", "."},
        {"es_MX", "."},       {"en_ZA", ","}, {"tr_TR", ","},
        {"xx_YY", ""},        {"", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.locale);
        EXPECT_EQ(NumberFormat::DecimalMarkForLocale(c.locale), c.mark);
    }
}

namespace {

// Sets LC_ALL for one test and puts the previous value back.
class LocaleEnv {
  public:
    explicit LocaleEnv(const char* value) {
        // Copied into a string before setenv, which may invalidate the pointer getenv returned.
        if (const char* old = std::getenv("LC_ALL")) saved_ = old;
        setenv("LC_ALL", value, 1);
        NumberFormat::SetDecimalMark("");
    }
    ~LocaleEnv() {
        if (saved_)
            setenv("LC_ALL", saved_->c_str(), 1);
        else
            unsetenv("LC_ALL");
        NumberFormat::SetDecimalMark("");
    }

  private:
    // Empty when LC_ALL was not set at all, so the destructor removes the variable instead of
    // leaving it set.
    std::optional<std::string> saved_;
};

}  // namespace

TEST(NumberFormat, FollowsTheDeviceLocaleUnlessOverridden) {
    {
        LocaleEnv env("vi_VN.UTF-8");
        EXPECT_EQ(NumberFormat::DecimalMark(), ",");
        EXPECT_EQ(NumberFormat::Format(19.5f), "19,5");
        // LC_ALL still names vi_VN here, so the point in the next result shows that an explicit
        // mark wins over the environment.
        NumberFormat::SetDecimalMark(".");
        EXPECT_EQ(NumberFormat::Format(19.5f), "19.5");
    }
    {
        LocaleEnv env("en_US.UTF-8");
        EXPECT_EQ(NumberFormat::DecimalMark(), ".");
    }
}
