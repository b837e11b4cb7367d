// Outside addresses open only for http, https and market, to hosts on the allow-list and never to a literal
// non-public address; everything else is refused with one log line.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/Log.h"
#include "platform/core/Settings.h"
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
        {"https://[2001:4860::8888]:8443/", true},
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
        // The allow-list: listed names (any case, a trailing dot), names under a "*." entry, nothing else.
        {"https://www.studio.test/news", true},
        {"https://a.b.studio.test/", true},
        {"https://studio.test/", false},
        {"https://Example.COM./x", true},
        {"https://example.com.evil.test/", false},
        {"https://evilexample.com/", false},
        {"https://www.example.com/", false},
        {"https://notlisted.test/", false},
        {"https://8.8.8.8/", true},
        {"https://1.1.1.1/", false},
        // Literal non-public addresses, in the spellings browsers accept, are refused even when listed.
        {"http://169.254.169.254/latest/meta-data/", false},
        {"http://10.0.0.1/", false},
        {"http://172.16.5.4/", false},
        {"http://172.31.255.255/", false},
        {"http://192.168.1.1/", false},
        {"http://127.0.0.1:8080/", false},
        {"http://127.1/", false},
        {"http://0x7f000001/", false},
        {"http://2130706433/", false},
        {"http://0177.0.0.1/", false},
        {"http://0251.0376.0251.0376/", false},
        {"http://169.254.169.254./", false},
        {"http://0.0.0.0/", false},
        {"http://100.64.0.1/", false},
        {"http://224.0.0.1/", false},
        {"http://255.255.255.255/", false},
        {"http://256.1.1.1/", false},
        {"http://1.2.3.4.5/", false},
        {"http://[::1]/", false},
        {"http://[::]/", false},
        {"http://[fe80::1]/", false},
        {"http://[fd00::1]/", false},
        {"http://[::ffff:169.254.169.254]/", false},
        {"http://[::ffff:a9fe:a9fe]/", false},
        {"http://[fe80::1%25eth0]/", false},
        {"http://%31%32%37.0.0.1/", false},
        {"http://localhost/", false},
        {"http://api.localhost/", false},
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
        Platform::Settings::Set(
            "openUrlHosts",
            R"(["example.com", "play.example.com", "*.studio.test", "[2001:4860::8888]", "8.8.8.8", "127.0.0.1",
                                   "169.254.169.254", "localhost", "[::1]"])");
        ExternalUrl::SetOpener([this](const std::string& url) {
            opened.push_back(url);
            return true;
        });
        Platform::Log::SetSink(Capture, &log);
    }
    void TearDown() override {
        Platform::Settings::Clear();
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
    Platform::Settings::Set("openUrlHosts", R"(["example.com"])");
    EXPECT_TRUE(ExternalUrl::Open("https://example.com/"));
    Platform::Settings::Clear();
}

TEST(ExternalUrlHosts, WithoutAListTheStoreAndTheStudioSitesAreAllowed) {
    Platform::Settings::Clear();
    EXPECT_FALSE(ExternalUrl::IsAllowed("https://play.store.test/x")) << "no hosts at all: nothing opens";
    Platform::Settings::Set("storeHost", "Play.Store.Test");
    Platform::Settings::Set("studioHost", "studio.test:8443");
    Platform::Settings::Set("socialHost", "social.test");
    EXPECT_EQ(ExternalUrl::AllowedHosts(),
              (std::vector<std::string>{"play.store.test", "studio.test", "social.test"}));
    EXPECT_TRUE(ExternalUrl::IsAllowed("https://play.store.test/store/apps/details?id=x"));
    EXPECT_TRUE(ExternalUrl::IsAllowed("https://studio.test:8443/"));
    EXPECT_TRUE(ExternalUrl::IsAllowed("market://details?id=x")) << "the store's own scheme names no host";
    std::string why;
    EXPECT_FALSE(ExternalUrl::IsAllowed("https://evil.test/", &why));
    EXPECT_NE(why.find("allow-list"), std::string::npos) << why;
    // A list in the settings replaces the default.
    Platform::Settings::Set("openUrlHosts", R"(["other.test"])");
    EXPECT_FALSE(ExternalUrl::IsAllowed("https://play.store.test/"));
    EXPECT_TRUE(ExternalUrl::IsAllowed("https://other.test/"));
    Platform::Settings::Clear();
}

}  // namespace
