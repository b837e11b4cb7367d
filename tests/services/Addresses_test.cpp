// The store, developer and community pages: addresses built from the settings, opened through the
// allow-list of address schemes, and refused or skipped when a setting is unusable.
#include <gtest/gtest.h>

#include "ServicesFixture.h"
#include "platform/core/Assets.h"
#include "platform/device/ExternalUrl.h"
#include "platform/gui/ActionRegistry.h"
#include "services/ServiceAddresses.h"

using namespace ServicesTest;

namespace {

// Calls the facade's page operations and collects the addresses that reach the opener, so no
// browser is started. SetUp fills in the settings and installs the opener before the services
// start. The addresses are built from the settings at the time of each call, so tests change a
// setting midway and simply call again. A refused or unusable address never reaches the list and
// shows up as a log line instead, which is why many checks look at both.
class Addresses : public ServicesFixture {
  protected:
    void SetUp() override {
        ServicesFixture::SetUp();
        for (auto [key, value] : {std::pair{"applicationId", "org.longarm.game"},
                                  {"storeHost", "play.store.test"},
                                  {"developerId", "Maker Games"},
                                  {"socialAppScheme", "socialapp://"},
                                  {"socialGroupPrefix", "group/"},
                                  {"socialHost", "social.test:8443"},
                                  {"socialGroupId", "4711"}})
            Platform::Settings::Set(key, value);
        // Returning true reports the page as opened. The function keeps a pointer to this fixture,
        // which ties its life to the test.
        Platform::ExternalUrl::SetOpener([this](const std::string& url) {
            opened.push_back(url);
            return true;
        });
        StartServices();
    }
    void TearDown() override {
        // Removed first, because the opener points into this fixture and a later call would write
        // to a destroyed object.
        Platform::ExternalUrl::SetOpener(nullptr);
        ServicesFixture::TearDown();
    }
    // Looks up the current instance on each call and does not check it, so use it only while one
    // exists.
    CC_Interface& facade() { return *CC_Interface::current; }
    std::vector<std::string> opened;
};

}  // namespace

TEST_F(Addresses, StorePagesOpenWithTheApplicationAndDeveloperIdentifiers) {
    facade().RateInApp();
    facade().ShowReviewInApp();
    facade().OpenUpdate();
    facade().OpenMoreGame();
    const std::string store = "https://play.store.test/store/apps/details?id=org.longarm.game";
    // The space in "Maker Games" must arrive as %20.
    EXPECT_EQ(opened, (std::vector<std::string>{store, store, store,
                                                "https://play.store.test/store/apps/dev?id=Maker%20Games"}));
    EXPECT_EQ(LogCount("RATE IN GOOGLE PLAY"), 2);
    EXPECT_EQ(LogCount("packageorg.longarm.game"), 2);
}

TEST_F(Addresses, JoinGroupTriesTheAppLinkAndOpensTheWebPage) {
    // The desktop's allow-list has no app schemes: the app link is refused (one line) and the web page opens.
    facade().JoinGroup();
    EXPECT_EQ(opened, (std::vector<std::string>{"https://social.test:8443/groups/4711/"}));
    EXPECT_EQ(LogCount("OpenURL refused"), 1);
    EXPECT_EQ(LogCount("socialapp://group/4711"), 1);
    // An app link of an allowed scheme opens first, then the web page, within the same frame.
    opened.clear();
    Platform::Settings::Set("socialAppScheme", "market://");
    Platform::Settings::Set("socialGroupPrefix", "community/");
    facade().JoinGroup();
    EXPECT_EQ(opened,
              (std::vector<std::string>{"market://community/4711", "https://social.test:8443/groups/4711/"}));
}

TEST_F(Addresses, ThePushLinkOpensOnlyWhenSetAndAllowed) {
    facade().OnOpenGamePush();
    EXPECT_TRUE(opened.empty());
    facade().linkPush = "javascript:alert(1)";
    facade().OnOpenGamePush();
    EXPECT_TRUE(opened.empty());
    // One line after two calls: the empty link before it was passed over silently, and only the
    // script link counts as refused.
    EXPECT_EQ(LogCount("OpenURL refused"), 1);
    facade().linkPush = "https://games.test/other";  // a host that is neither the store's nor the studio's
    facade().OnOpenGamePush();
    EXPECT_TRUE(opened.empty());
    EXPECT_EQ(LogCount("OpenURL refused"), 2);
    // Another application's page is accepted, so it is the store's host that decides and not the
    // identifier.
    facade().linkPush = "https://play.store.test/store/apps/details?id=org.example.other";
    facade().OnOpenGamePush();
    EXPECT_EQ(opened, (std::vector<std::string>{facade().linkPush}));
}

TEST_F(Addresses, UnusableSettingsOpenNothingAndSayWhich) {
    // The host values carry more than a name and a port. Taken as it is, "evil.test/x?id=" would
    // turn the store's own path into part of a query on another site.
    struct Case {
        const char* key;
        const char* value;
        const char* line;
    } cases[] = {
        {"storeHost", "", "setting 'storeHost' is missing"},
        {"storeHost", "evil.test/x?id=", "setting 'storeHost' is not a host name"},
        {"storeHost", "user@host.test", "setting 'storeHost' is not a host name"},
        {"storeHost", "host.test:99999x", "setting 'storeHost' is not a host name"},
        {"applicationId", "", "setting 'applicationId' is missing"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.key) + "=" + c.value);
        // Cleared for each case, so that a count of one means this case's line and not one left by
        // an earlier case.
        logLines.clear();
        opened.clear();
        // Good values go back first and the case then spoils one of them. In the other order the
        // spoilt value would be overwritten.
        Platform::Settings::Set("applicationId", "org.longarm.game");
        Platform::Settings::Set("storeHost", "play.store.test");
        Platform::Settings::Set(c.key, c.value);
        facade().OpenUpdate();
        EXPECT_TRUE(opened.empty());
        EXPECT_EQ(LogCount(c.line), 1);
    }
    logLines.clear();
    // The space makes the scheme malformed, and the empty host spoils the web page too. Both lines
    // are expected, so a failed app link must not end the attempt at the web page.
    Platform::Settings::Set("socialAppScheme", "social app://");
    Platform::Settings::Set("socialHost", "");
    facade().JoinGroup();
    EXPECT_TRUE(opened.empty());
    EXPECT_EQ(LogCount("'socialAppScheme' or 'socialGroupPrefix' are malformed"), 1);
    EXPECT_EQ(LogCount("setting 'socialHost' is missing"), 1);
}

TEST_F(Addresses, IdentifiersCannotChangeTheAddressAroundThem) {
    // Unencoded, the & would start a second id parameter and the # would cut off the rest. They
    // become %26 and %23, and each slash becomes %2F, so the dots between slashes no longer climb.
    Platform::Settings::Set("applicationId", "a&id=evil#x/../y");
    Platform::Settings::Set("socialGroupId", "../../admin?x=1");
    facade().OpenUpdate();
    facade().JoinGroup();
    EXPECT_EQ(opened, (std::vector<std::string>{
                          "https://play.store.test/store/apps/details?id=a%26id%3Devil%23x%2F..%2Fy",
                          "https://social.test:8443/groups/..%2F..%2Fadmin%3Fx%3D1/"}));
    // Letters, digits and - . _ ~ stay as they are. The accented letter is two bytes in UTF-8 and
    // is encoded byte by byte, as %C3%A9.
    EXPECT_EQ(ServiceAddresses::PercentEncode("Az09-._~ \xc3\xa9"), "Az09-._~%20%C3%A9");
}

TEST_F(Addresses, SceneButtonsCanCallTheFacadesPageOperations) {
    for (const char* method :
         {"RateInApp", "ShowReviewInApp", "OpenUpdate", "OpenMoreGame", "JoinGroup", "OnOpenGamePush"}) {
        SCOPED_TRACE(method);
        // Buttons find operations by these names, so renaming one without its registration fails
        // here.
        EXPECT_NE(Platform::ActionRegistry::Find("CC_Interface", method), nullptr);
    }
    (*Platform::ActionRegistry::Find("CC_Interface", "OpenMoreGame"))(facade());
    // Finding an entry does not prove that it runs the right thing, so one is called and must open
    // a page.
    EXPECT_EQ(opened.size(), 1u);
}

TEST_F(Addresses, TheShippedSettingsMakeAllowedAddresses) {
    Platform::Assets::SetRoot(std::string(LONGARM_ASSETS_DIR) + "/");
    Platform::Settings::Load();
    // The root is needed only while the settings load; it is put back so that later tests do not
    // read the shipped assets.
    Platform::Assets::SetRoot("");
    for (const std::string& a : {ServiceAddresses::StorePage(), ServiceAddresses::DeveloperPage(),
                                 ServiceAddresses::GroupWebPage()}) {
        SCOPED_TRACE(a);
        EXPECT_TRUE(Platform::ExternalUrl::IsAllowed(a));
    }
    // Checked only for being well formed, since the desktop's allow-list has no app schemes and
    // would refuse it.
    EXPECT_FALSE(ServiceAddresses::GroupAppLink().empty());
}
