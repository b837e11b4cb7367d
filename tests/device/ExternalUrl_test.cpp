// Outside addresses open only for http, https and market; everything else is refused with one log line.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/Log.h"
#include "platform/device/ExternalUrl.h"

using Platform::ExternalUrl;

namespace {

struct Case {
    std::string url;
    bool allowed;
};

std::vector<Case> Cases() {
    return {
        {"https://play.example.com/store/apps/details?id=com.example.game", true},
        {"http://example.com", true},
        {"HTTPS://EXAMPLE.COM/Path", true},
        {"hTtP://example.com:8080/a?b=c#d", true},
        {"https://[::1]:8443/", true},
        {"market://details?id=com.example.game", true},
        {"MARKET://details?id=com.example.game", true},
        {"https://example.com/a%20b", true},
        {"", false},
        {"file:///etc/passwd", false},
        {"FILE:///etc/passwd", false},
        {"javascript:alert(1)", false},
        {"JavaScript:alert(1)", false},
        {"intent://scan/#Intent;scheme=zxing;package=com.x;end", false},
        {"data:text/html,<script>alert(1)</script>", false},
        {"vbscript:msgbox", false},
        {"ftp://example.com/file", false},
        {"fb://group/123", false},
        {"unknown-scheme://x", false},
        {"market:", false},
        {"https:example.com", false},
        {"https://", false},
        {"https:///path", false},
        {"https://user:pass@example.com/", false},
        {"https://good.example@evil.example/", false},
        {"//example.com/path", false},
        {"example.com", false},
        {":", false},
        {"https://example.com/\x01", false},
        {"https://example.com/\x7f", false},
        {"https://example.com/\n", false},
        {"https://exa mple.com/", false},
        {"\thttps://example.com/", false},
        {" https://example.com/", false},
        {std::string("https://example.com/\0evil", 25), false},
        {"https://example.com/\xc3\xa9", false},
        {"https:\\\\example.com\\", false},
        {"https://example.com/\"onclick", false},
        {"https://example.com/" + std::string(2048 - 20, 'a'), true},
        {"https://example.com/" + std::string(2048 - 19, 'a'), false},
        {"https://[::1/", false},
        {"-https://example.com", false},
    };
}

struct Lines {
    std::vector<std::string> lines;
};

void Capture(Platform::Log::Level level, std::string_view line, void* user) {
    if (level >= Platform::Log::Level::Warn) static_cast<Lines*>(user)->lines.emplace_back(line);
}

class ExternalUrlOpen : public ::testing::Test {
  protected:
    void SetUp() override {
        ExternalUrl::SetOpener([this](const std::string& url) {
            opened.push_back(url);
            return true;
        });
        Platform::Log::SetSink(Capture, &log);
    }
    void TearDown() override {
        Platform::Log::SetSink(nullptr, nullptr);
        ExternalUrl::SetOpener(nullptr);
    }
    std::vector<std::string> opened;
    Lines log;
};

TEST_F(ExternalUrlOpen, OpensOnlyAllowedAddressesAndLogsEachRefusalOnce) {
    const std::vector<Case> cases = Cases();
    ASSERT_GE(cases.size(), 20u);
    for (const Case& c : cases) {
        SCOPED_TRACE(ExternalUrl::ForLog(c.url));
        opened.clear();
        log.lines.clear();
        std::string why;
        EXPECT_EQ(ExternalUrl::IsAllowed(c.url, &why), c.allowed) << why;
        EXPECT_EQ(ExternalUrl::Open(c.url), c.allowed);
        if (c.allowed) {
            ASSERT_EQ(opened.size(), 1u);
            EXPECT_EQ(opened[0], c.url);
            EXPECT_TRUE(log.lines.empty());
        } else {
            EXPECT_TRUE(opened.empty());
            ASSERT_EQ(log.lines.size(), 1u);
            EXPECT_NE(log.lines[0].find("refused"), std::string::npos);
        }
    }
}

TEST_F(ExternalUrlOpen, TheRefusalLineIsShortAndPrintable) {
    std::string nasty = "javascript:\x1b[2J\r\nfake log line " + std::string(5000, 'x');
    EXPECT_FALSE(ExternalUrl::Open(nasty));
    ASSERT_EQ(log.lines.size(), 1u);
    const std::string& line = log.lines[0];
    EXPECT_LT(line.size(), 200u);
    for (unsigned char c : line) EXPECT_TRUE(c >= 0x20 && c < 0x7f) << static_cast<int>(c);
    EXPECT_NE(line.find(std::to_string(nasty.size()) + " bytes"), std::string::npos) << line;
}

TEST(ExternalUrlDefault, WithoutADisplayNothingIsSpawned) {
    // No video driver runs in this test program: the default opener only logs and reports success.
    ExternalUrl::SetOpener(nullptr);
    EXPECT_TRUE(ExternalUrl::Open("https://example.com/"));
}

}  // namespace
