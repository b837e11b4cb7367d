// The cross-promotion service: the feed with good and hostile input, the icon rotation on the more-games
// button, icon checks, and the pushed game.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <thread>

#include "TelemetryFixture.h"
#include "platform/device/ExternalUrl.h"
#include "platform/gui/Image.h"
#include "promo/CC_PushMoreGames.h"
#include "promo/MoreGamesFeed.h"

namespace TelemetryTest {
namespace {

using namespace Assets::Larkspan::Script;
// Feeds the cross-promotion component scripted XML and icons and checks its lists, the rotating
// button, the pushed game and the address checks. App and Feed build the XML, and StartPromo
// serves it, registers a callback and runs frames until the reading thread has either filled the
// lists or logged why not. The parser and the icon checks are also called directly, for input that
// is easier to judge without the component. Opened links are caught in a vector, so no browser
// starts.
constexpr const char* kPromo = "https://promo.test:8443";

// The parts are pasted in without escaping, so callers must pass text that is already valid inside
// XML, with no bare ampersand or angle bracket.
std::string App(const std::string& link, const std::string& icon, const std::string& name) {
    return "<app><link>" + link + "</link><icon>" + icon + "</icon><name>" + name + "</name></app>";
}
std::string Feed(const std::string& apps) {
    return "<?xml version=\"1.0\"?><moregames>" + apps + "</moregames>";
}
// Binary mode keeps the image's bytes as they are. A file that cannot be opened gives an empty
// string here, and the failure shows later where the PNG is checked.
std::string IconPng() {
    std::ifstream in(std::string(LONGARM_SOURCE_DIR) + "/services/data/icons/lantern.png", std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

class Promo : public TelemetryFixture {
  protected:
    void SetUp() override {
        // The base set-up comes first, so that the settings below are added on top of its state.
        TelemetryFixture::SetUp();
        Platform::Settings::Set("promoServiceUrl", kPromo);
        // Lists the hosts used in the tests' game links, so that a click on the button gets as far
        // as the opener below.
        Platform::Settings::Set("openUrlHosts", R"(["store.test", "s.test"])");
        Platform::ExternalUrl::SetOpener([this](const std::string& url) {
            opened.push_back(url);
            return true;
        });
    }
    void TearDown() override {
        // The callbacks are held statically and capture this fixture; one left behind would be
        // called on a destroyed object by a later test.
        for (int id : handlers) CC_PushMoreGames::RemoveCbLoadMoregame(id);
        Platform::ExternalUrl::SetOpener(nullptr);
        TelemetryFixture::TearDown();
    }
    CC_PushMoreGames* StartPromo(const std::string& feed) {
        // The answer and the callback are both in place before the component exists, so neither
        // the request nor the finished load can come too early.
        http.RespondOk(std::string(kPromo) + "/more_game/files/android.xml", feed);
        handlers.push_back(CC_PushMoreGames::AddCbLoadMoregame([this] { ++loaded; }));
        // The component gets its own object, and its start-up runs in the frames that follow.
        auto* p = Platform::GameObject::Create("Promo")->AddComponent<CC_PushMoreGames>();
        Seconds(1.2f);
        // The feed is read on a thread: frames go on meanwhile, a millisecond apart.
        for (int i = 0;
             i < 2000 && loaded == 0 && LogCount("more-games") + LogCount("load!") + LogCount("else!") == 0;
             ++i) {
            Frames(1);
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        // A few more frames let the main thread finish what follows the result before the test
        // looks at it.
        Frames(2);
        return p;
    }
    std::vector<std::string> opened;
    std::vector<int> handlers;
    int loaded = 0;
};

TEST_F(Promo, TheFeedFillsTheListsWithoutTheGameItselfAndTheButtonRotatesIcons) {
    http.RespondOk(std::string(kPromo) + "/more_game/icons/", IconPng());
    CC_PushMoreGames* p = StartPromo(Feed(App("https://store.test/details?id=org.longarm.game",
                                              std::string(kPromo) + "/more_game/icons/own.png", "Own") +
                                          App("https://store.test/details?id=com.sister.a",
                                              std::string(kPromo) + "/more_game/icons/a.png", "A") +
                                          App("https://store.test/details?id=com.sister.b",
                                              std::string(kPromo) + "/more_game/icons/b.png", "B")));
    // Three games are served, but the one whose id is org.longarm.game is the running game itself
    // and is left out of both lists, which stay in step by index.
    EXPECT_EQ(p->linkApp, (std::vector<std::string>{"https://store.test/details?id=com.sister.a",
                                                    "https://store.test/details?id=com.sister.b"}));
    EXPECT_EQ(p->lstNamegames, (std::vector<std::string>{"A", "B"}));
    EXPECT_EQ(p->iconList.size(), 2u);
    EXPECT_EQ(loaded, 1);

    auto* img = Platform::GameObject::Create("Icon")->AddComponent<Platform::Image>();
    img->sprite = "sprites/icons/device-gamepad-2.svg";
    p->RandomIconMoregame(img);
    // Runs past the first change, which falls within the first second or so; the 5 s run below
    // then holds exactly one more.
    Seconds(1.1f);
    Frames(3);
    EXPECT_EQ(p->count, 1);
    // The pick is random, so the test checks that picture, index and link agree instead of
    // expecting a certain game.
    EXPECT_EQ(img->sprite, "promo/moregames_" + std::to_string(p->_numb) + ".png");
    EXPECT_EQ(p->urlMoregames, p->linkApp[p->_numb]);
    Seconds(5.0f);
    EXPECT_EQ(p->count, 2) << "one change every 5 s";
    p->OnClickMoreGame();
    EXPECT_EQ(opened, (std::vector<std::string>{p->urlMoregames}));
    // The rotation ends with its image.
    Platform::GameObject::Destroy(&img->gameObject());
    // Longer than one 5 s interval, so a rotation still running would have raised the count to 3.
    Seconds(6.0f);
    EXPECT_EQ(p->count, 2);
}

TEST_F(Promo, HostileFeedsLeaveTheListsEmptyWithALine) {
    std::string deep;
    // Two thousand elements opened and none closed: the parser has to come back with a result
    // however deep the nesting goes.
    for (int i = 0; i < 2000; ++i) deep += "<a>";
    const std::vector<std::pair<const char*, std::string>> cases = {
        {"empty", ""},
        {"page not found", "Page not found"},
        {"not XML", "{\"moregames\": []}"},
        {"other root", "<games><app/></games>"},
        {"deeply nested", "<moregames>" + deep},
        {"only the game itself", Feed(App("https://store.test/details?id=org.longarm.game", "", "Own"))},
    };
    for (const auto& [what, feed] : cases) {
        SCOPED_TRACE(what);
        MoreGamesFeed parsed = MoreGamesFeed::Parse(feed, "org.longarm.game", kPromo, {});
        EXPECT_TRUE(parsed.entries.empty());
        // StoppedAt stands for a feed read up to a bad entry; these inputs must be told apart from
        // that.
        EXPECT_NE(parsed.result, MoreGamesFeed::Result::StoppedAt);
    }
    // The deepest case goes through the component once more, to show that the thread reports it
    // with one line and the load callback stays silent.
    CC_PushMoreGames* p = StartPromo("<moregames>" + deep);
    EXPECT_TRUE(p->linkApp.empty());
    EXPECT_EQ(LogCount(" something else!"), 1);
    EXPECT_EQ(loaded, 0);
}

TEST_F(Promo, AnAppWithoutAnIconStopsTheReadingThere) {
    // The second entry lacks the icon element altogether, which stops the reading. The first entry
    // stays listed and the third is not reached.
    CC_PushMoreGames* p = StartPromo(Feed(App("https://store.test/?id=a", "", "A") +
                                          "<app><link>https://store.test/?id=b</link><name>B</name></app>" +
                                          App("https://store.test/?id=c", "", "C")));
    EXPECT_EQ(p->linkApp, (std::vector<std::string>{"https://store.test/?id=a"}));
    EXPECT_TRUE(p->iconList.empty());
    // A feed that stopped part way does not count as loaded, although linkApp holds an entry.
    EXPECT_EQ(loaded, 0);
}

TEST_F(Promo, TenThousandGamesKeepTheFirstHundredWithOneLine) {
    std::string apps;
    for (int i = 0; i < 10000; ++i)
        apps += App("https://s.test/?id=g" + std::to_string(i), "", "G");  // 10,000 games in 600 KB
    CC_PushMoreGames* p = StartPromo(Feed(apps));
    EXPECT_EQ(p->linkApp.size(), MoreGamesFeed::kMaxGames);
    // 10,000 less the 100 kept gives 9,900, reported in one line and not once per game.
    EXPECT_EQ(LogCount("9900 games past the first 100 ignored"), 1);
    // Cutting the list is not a failure: the callback still runs, unlike after a feed that stops
    // at a bad entry.
    EXPECT_EQ(loaded, 1);
}

TEST_F(Promo, IconAddressesPassTheSchemeAndHostChecks) {
    const std::vector<std::string> hosts = {"cdn.example.com"};
    const std::vector<std::pair<std::string, bool>> table = {
        {std::string(kPromo) + "/more_game/icons/a.png", true},  // the feed's own host, even on loopback
        {"https://cdn.example.com/a.png", true},
        {"https://CDN.example.com:443/a.png", true},
        {"https://other.example.com/a.png", false},
        {"ftp://cdn.example.com/a.png", false},
        {"file:///etc/passwd", false},
        {"javascript:alert(1)", false},
        {"https://127.0.0.1/a.png", false},
        {"http://10.1.2.3/a.png", false},
        {"http://192.168.0.1/a.png", false},
        {"http://169.254.169.254/latest", false},
        {"http://[::1]/a.png", false},
        {"https://user@cdn.example.com/a.png", false},
        {"https://cdn.example.com/a b.png", false},
    };
    // The allowed rows show that host names are compared without regard to case and that an
    // explicit :443 is accepted for https. The row with user@ is refused even though its host is
    // on the list.
    for (const auto& [url, allowed] : table) EXPECT_EQ(CheckIconAddress(url, kPromo, hosts), allowed) << url;
    const std::string png = IconPng();
    EXPECT_TRUE(IsSmallPng(png, 512));
    EXPECT_FALSE(IsSmallPng("<svg xmlns='http://www.w3.org/2000/svg'/>", 512));
    std::string huge = png;
    // In a PNG the width starts at byte 16, after the 8-byte signature and the chunk's 4-byte
    // length and 4-byte type, highest byte first. 0x7f there makes it at least 2,130,706,432, far
    // over the limit of 512.
    huge[16] = 0x7f;  // width over two thousand million pixels
    EXPECT_FALSE(IsSmallPng(huge, 512));
}

TEST_F(Promo, AnIconThatIsNotAnImageLeavesTheButtonAsItWas) {
    // The request itself succeeds, so only the check of the content can keep this out of the
    // button.
    http.RespondOk(std::string(kPromo) + "/more_game/icons/", "<html>not an image</html>");
    CC_PushMoreGames* p = StartPromo(
        Feed(App("https://store.test/?id=a", std::string(kPromo) + "/more_game/icons/a.png", "A")));
    auto* img = Platform::GameObject::Create("Icon")->AddComponent<Platform::Image>();
    img->sprite = "authored.svg";
    p->RandomIconMoregame(img);
    Seconds(1.2f);
    Frames(3);
    // The turn counts and the link is set even though the picture was refused, so the button still
    // leads to a game.
    EXPECT_EQ(p->count, 1);
    EXPECT_EQ(img->sprite, "authored.svg");
    EXPECT_EQ(p->urlMoregames, "https://store.test/?id=a");
}

TEST_F(Promo, ThePushedGamesIconLoadsFromAnAllowedHostOnly) {
    http.RespondOk(std::string(kPromo) + "/more_game/icons/", IconPng());
    // A valid image waits at the private address too, so an unchanged icon comes from the refusal
    // and not from a missing answer.
    http.RespondOk("http://10.0.0.7/", IconPng());
    CC_PushMoreGames* p = StartPromo("");
    auto* img = Platform::GameObject::Create("PushIcon")->AddComponent<Platform::Image>();
    img->sprite = "authored.svg";
    p->linkIconPush = "http://10.0.0.7/icon.png";  // a private address: refused before any request
    // Forgets the requests made during the start, so the zero below speaks for the icon alone.
    http.ClearSent();
    p->CreateIconPush(img);
    Frames(3);
    EXPECT_EQ(http.sent().size(), 0u);
    EXPECT_EQ(img->sprite, "authored.svg");
    EXPECT_EQ(LogCount("pushed game's icon not loaded: private or loopback address"), 1);
    p->linkIconPush = std::string(kPromo) + "/more_game/icons/lantern.png";
    // The same component and image are used again, which shows that a refusal does not block a
    // later, allowed address.
    p->CreateIconPush(img);
    Frames(3);
    EXPECT_EQ(img->sprite, "promo/push.png");
}

TEST_F(Promo, WithoutAPackageThePushCountsAsFollowed) {
    CC_PushMoreGames* p = StartPromo("");
    EXPECT_EQ(LogCount("don't load!"), 1);
    EXPECT_TRUE(p->packagePush.empty());
    // With no package name there is nothing to look for on the device, and the answer is true, not
    // false.
    EXPECT_TRUE(p->CheckDownloadedGame());
}

}  // namespace
}  // namespace TelemetryTest
