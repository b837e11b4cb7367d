/*
 * Promotes other games: it downloads a feed of games, shows their icons in turn on an image and
 * opens the picked game's link on a click. Start launches LoadRoutine, which fills parallel lists
 * of links, icons and names and then calls the subscribed handlers. RandomIconMoregame rotates
 * through those lists, and createIcon downloads the picked icon. A separate pushed game comes from
 * the remote configuration through HandleRemoteUpdate; LoadDataPush can then replace its icon and
 * name with those of the feed, so it finds something only after the feed has loaded.
 */
#include "promo/CC_PushMoreGames.h"

#include <future>
#include <memory>
#include <optional>
#include <random>

#include "platform/core/ComponentRegistry.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Settings.h"
#include "platform/device/DeviceInfo.h"
#include "platform/device/ExternalUrl.h"
#include "platform/net/IHttpClient.h"
#include "platform/prefs/Prefs.h"
#include "platform/render/Renderer2D.h"
#include "services/ServiceAddresses.h"
#include "telemetry/NetManager.h"
#include "telemetry/RemoteConfig.h"

namespace Assets::Larkspan::Script {

LONGARM_COMPONENT(CC_PushMoreGames)

namespace {

constexpr std::size_t kMaxFeedBytes = 1 << 20;
constexpr std::size_t kMaxIconBytes = 256 * 1024;
constexpr int kMaxIconSide = 512;

// The map belongs to no instance, so subscriptions outlast the component. It is built on first
// use, and its ordering by id makes handlers run in the order they were added.
std::map<int, std::function<void()>>& LoadHandlers() {
    static std::map<int, std::function<void()>> handlers;
    return handlers;
}

// One GET whose answer a routine waits for without blocking the frame.
struct Download {
    // Stays empty until the answer arrives, failed or not; the waiting routines poll exactly this.
    std::optional<Platform::HttpResponse> response;
};

// The result is shared between the caller and the HTTP callback, so an answer that comes after the
// waiting routine was cancelled still has a valid place to go. An empty address is answered at
// once with a failure, because a response that is never set would keep the caller waiting forever.
std::shared_ptr<Download> StartDownload(const std::string& url, std::size_t maxBytes) {
    auto d = std::make_shared<Download>();
    if (url.empty()) {
        d->response.emplace();
        d->response->failure = Platform::HttpResponse::Failure::InvalidRequest;
        return d;
    }
    Platform::HttpRequest request;
    request.url = url;
    request.maxResponseBytes = maxBytes;
    request.caFile = Platform::Settings::GetString("servicesCaFile", "");
    Platform::IHttpClient::Current().Send(std::move(request),
                                          [d](Platform::HttpResponse r) { d->response = std::move(r); });
    return d;
}

// Downloads an icon and, when it is a small PNG, makes it a sprite named `name`; calls `done(true)` then.
// Downloads that fail or are not such images leave everything as it was.
Platform::Routine IconDownload(std::string url, std::string name, std::function<void(bool)> done) {
    auto d = StartDownload(url, kMaxIconBytes);
    // The raw pointer is enough here: `d` lives in the routine's frame for as long as the
    // condition is polled.
    co_await Platform::WaitUntil{[p = d.get()] { return p->response.has_value(); }};
    bool made = false;
    if (d->response->ok) {
        if (!IsSmallPng(d->response->body, kMaxIconSide)) {
            Platform::Log::Info("promotion icon ignored: not a PNG of at most 512 x 512 pixels");
        } else {
            std::string error;
            made = Platform::Renderer2D::Instance().AddImage(name, std::move(d->response->body), error);
            if (!made) Platform::Log::Info("promotion icon ignored: " + error);
        }
    }
    // Runs with false after a failed download or a refused image too, so a callback has to test
    // its argument.
    if (done) done(made);
}

}  // namespace

// Ids start at 1 and are not reused after a removal.
int CC_PushMoreGames::AddCbLoadMoregame(std::function<void()> handler) {
    static int next = 1;
    LoadHandlers()[next] = std::move(handler);
    return next++;
}

void CC_PushMoreGames::RemoveCbLoadMoregame(int id) {
    LoadHandlers().erase(id);
}

bool CC_PushMoreGames::HasCbLoadMoregame() {
    return !LoadHandlers().empty();
}

// Trailing slashes are trimmed so that the join has exactly one. Without the setting the result is
// empty, which LoadRoutine takes as "no feed".
std::string CC_PushMoreGames::FeedAddress() {
    std::string base = Platform::Settings::GetString("promoServiceUrl", "");
    while (!base.empty() && base.back() == '/') base.pop_back();
    return base.empty() ? std::string() : base + "/more_game/files/android.xml";
}

// Keeps one instance: a second one destroys its whole game object and returns before it subscribes
// to remote updates.
void CC_PushMoreGames::Awake() {
    if (current && current != this) {
        Platform::GameObject::Destroy(&gameObject());
        return;
    }
    current = this;
    remoteHandler_ = ZephNetWork::NetManager::AddOnCallback([this] { HandleRemoteUpdate(); });
}

void CC_PushMoreGames::Start() {
    // A duplicate turned away in Awake must not load the feed as well.
    if (current != this) return;
    LoadDataMoreGames();
}

void CC_PushMoreGames::OnDestroy() {
    if (remoteHandler_) ZephNetWork::NetManager::RemoveOnCallback(remoteHandler_);
    remoteHandler_ = 0;
    // Only the registered instance clears the pointer; a duplicate being destroyed leaves it
    // alone.
    if (current == this) current = nullptr;
}

void CC_PushMoreGames::LoadDataMoreGames() {
    StartRoutine(LoadRoutine());
}

Platform::Routine CC_PushMoreGames::LoadRoutine() {
    co_await Platform::WaitForSeconds{1.0f};
    IdGame = Platform::DeviceInfo::ApplicationId();
    const std::string address = FeedAddress();
    if (address.empty()) {
        Platform::Log::Info("don't load!");
        co_return;
    }
    auto d = StartDownload(address, kMaxFeedBytes);
    co_await Platform::WaitUntil{[p = d.get()] { return p->response.has_value(); }};
    // Some answers arrive as a success but carry only this error text, so the body is checked as
    // well as the status.
    if (!d->response->ok || d->response->body.empty() || d->response->body == "Page not found") {
        Platform::Log::Info("don't load!");
        co_return;
    }
    // A feed of a megabyte takes milliseconds to read: that happens off the frame.
    auto parsed = std::make_shared<std::future<MoreGamesFeed>>(
        std::async(std::launch::async, [text = std::move(d->response->body), id = IdGame, address,
                                        hosts = Platform::Settings::GetStringList("promoIconHosts")] {
            // Works only on values copied or moved into the lambda, so the worker thread reads no
            // member of the component.
            return MoreGamesFeed::Parse(text, id, address, hosts);
        }));
    // A wait of zero seconds only asks whether the parse is done, so the frame goes on and the
    // get() below does not block.
    co_await Platform::WaitUntil{
        [p = parsed.get()] { return p->wait_for(std::chrono::seconds(0)) == std::future_status::ready; }};
    MoreGamesFeed feed = parsed->get();
    if (feed.result == MoreGamesFeed::Result::NotLoaded) {
        Platform::Log::Info("don't load!");
        co_return;
    }
    if (feed.result == MoreGamesFeed::Result::NotAFeed) {
        Platform::Log::Info(" something else!");
        Platform::Log::Info("more-games feed unreadable: " + feed.error);
        co_return;
    }
    // The three lists grow together: one index means the same game in each, which GeneralIcon and
    // GetIdIconPush rely on.
    for (MoreGamesEntry& e : feed.entries) {
        Platform::Log::Info(Platform::ExternalUrl::ForLog(e.link));
        linkApp.push_back(std::move(e.link));
        linkIcon.push_back(std::move(e.icon));
        lstNamegames.push_back(std::move(e.name));
    }
    if (feed.dropped)
        Platform::Log::Info("more-games feed: " + std::to_string(feed.dropped) + " games past the first " +
                            std::to_string(MoreGamesFeed::kMaxGames) + " ignored");
    if (feed.iconsRefused)
        Platform::Log::Info("more-games feed: " + std::to_string(feed.iconsRefused) +
                            " icon addresses refused (scheme or host not allowed)");
    // The games read before the incomplete one stay in the lists, but iconList is left as it was
    // and no handler is called.
    if (feed.result == MoreGamesFeed::Result::StoppedAt) {
        Platform::Log::Info("more-games feed: an app without link, icon or name ends the list");
        co_return;
    }
    if (!linkApp.empty()) {
        // One sprite name per game, empty until its icon has first been downloaded; createIcon
        // checks its index against this size.
        iconList.assign(linkApp.size(), std::string());
        auto handlers = LoadHandlers();  // a handler may unsubscribe itself
        // Since a copy is walked, a handler removed by an earlier one still runs in this round.
        for (auto& [id, h] : handlers)
            if (h) h();
    }
}

// The previous rotation is stopped first, otherwise two routines would change icons and
// urlMoregames side by side.
void CC_PushMoreGames::RandomIconMoregame(Platform::Image* img) {
    StopRoutine(rotation_);
    rotation_ = StartRoutine(RotationRoutine(Platform::Ref<Platform::Image>(img)));
}

Platform::Routine CC_PushMoreGames::RotationRoutine(Platform::Ref<Platform::Image> img) {
    co_await Platform::WaitForSeconds{1.0f};
    count = 0;
    // Ends by itself once the image is destroyed. Picks fall about 1, 6, 11 seconds after the
    // start, in game time.
    while (img.Get()) {
        GeneralIcon(img.Get());
        ++count;
        co_await Platform::WaitForSeconds{5.0f};
    }
}

void CC_PushMoreGames::GeneralIcon(Platform::Image* img) {
    _numb = 0;
    if (linkApp.empty()) return;
    static std::mt19937 random{std::random_device{}()};
    // Both bounds are included, hence size - 1: three games give 0, 1 or 2. The same game may come
    // up twice running.
    _numb = static_cast<int>(std::uniform_int_distribution<std::size_t>(0, linkApp.size() - 1)(random));
    if (linkApp[_numb].empty()) return;
    // Set before the icon is requested, so a click can already open the new game while the
    // previous icon is still on screen.
    urlMoregames = linkApp[_numb];
    if (linkIcon.empty() || static_cast<std::size_t>(_numb) >= linkIcon.size()) return;
    if (!linkIcon[_numb].empty()) {
        urlIconMoreGames = linkIcon[_numb];
        createIcon(Platform::Ref<Platform::Image>(img), _numb);
    }
}

// The sprite name comes from the list index, so index 2 becomes "promo/moregames_2.png" each time
// that game is picked.
void CC_PushMoreGames::createIcon(Platform::Ref<Platform::Image> img, int indexImg) {
    const std::string name = "promo/moregames_" + std::to_string(indexImg) + ".png";
    std::weak_ptr<bool> alive = LifeFlag();
    // The download is made even when the slot is cached; the cached sprite shows when it succeeds.
    StartRoutine(IconDownload(urlIconMoreGames, name, [this, alive, img, indexImg, name](bool made) {
        // Has to come before any use of a member: the flag tells whether the component still
        // exists, while `alive`, `img` and `indexImg` are the lambda's own copies.
        if (auto flag = alive.lock(); !flag || !*flag) return;
        Platform::Image* image = img.Get();
        if (!made || !image || indexImg < 0 || static_cast<std::size_t>(indexImg) >= iconList.size()) return;
        if (iconList[indexImg].empty()) iconList[indexImg] = name;
        image->sprite = iconList[indexImg];
    }));
}

void CC_PushMoreGames::OnClickMoreGame() {
    // Before the feed has given a game, the button opens the maker's developer page of the settings.
    const std::string url = urlMoregames.empty() ? ServiceAddresses::DeveloperPage() : urlMoregames;
    if (!url.empty()) Platform::ExternalUrl::Open(url);
}

// With no pushed package the answer is true, as if there were nothing left to offer. Otherwise it
// reads the mark that OnDownloadedGame stores, which records the click and not an installation.
bool CC_PushMoreGames::CheckDownloadedGame() const {
    return packagePush.empty() || Platform::Prefs::GetInt(keySaveGame + packagePush, 0) == 1;
}

void CC_PushMoreGames::CreateIconPush(Platform::Image* img) {
    if (linkIconPush.empty()) return;
    std::string why;
    // The address may come straight from the remote configuration, without passing through the
    // feed parser, so it is checked here against the allowed hosts.
    if (!CheckIconAddress(linkIconPush, FeedAddress(), Platform::Settings::GetStringList("promoIconHosts"),
                          &why)) {
        Platform::Log::Info("pushed game's icon not loaded: " + why);
        return;
    }
    // The image may be destroyed during the download, so the callback holds a Ref and uses no
    // member of the component.
    Platform::Ref<Platform::Image> target(img);
    StartRoutine(IconDownload(linkIconPush, "promo/push.png", [target](bool made) {
        if (Platform::Image* image = target.Get(); made && image) image->sprite = "promo/push.png";
    }));
}

void CC_PushMoreGames::OnDownloadedGame() {
    Platform::Prefs::SetInt(keySaveGame + packagePush, 1);
    if (!linkPush.empty()) Platform::ExternalUrl::Open(linkPush);
}

void CC_PushMoreGames::LoadDataPush() {
    if (!linkPush.empty() && linkPush.find("http") != std::string::npos) GetIdIconPush();
}

// The first feed game whose link contains the package name wins; without a match the values from
// the remote configuration stay.
void CC_PushMoreGames::GetIdIconPush() {
    for (std::size_t i = 0; i < linkApp.size() && i < linkIcon.size() && i < lstNamegames.size(); ++i) {
        if (linkApp[i].find(packagePush) == std::string::npos) continue;
        linkIconPush = linkIcon[i];
        nameGame = lstNamegames[i];
        return;
    }
}

// Runs on each remote configuration update and overwrites the icon and name that LoadDataPush may
// have taken from the feed.
void CC_PushMoreGames::HandleRemoteUpdate() {
    const DataRemote& d = RemoteConfigManager::Config().data;
    linkPush = d.Push_Adr_linkGame;
    isPush = d.Push_Adr_isOpenShow;
    // Keeps the tail from "?id=" on, and the loop below strips the marker: a link ending in
    // "?id=com.example.game" leaves "com.example.game".
    if (const size_t at = linkPush.find("?id="); at != std::string::npos) packagePush = linkPush.substr(at);
    linkIconPush = d.Push_Adr_linkIcon;
    nameGame = d.Push_Adr_nameGame;
    for (const char* part : {"?id=", "/id"}) {
        const std::string p(part);
        // Searches afresh after each erase, until the marker no longer occurs.
        for (size_t at; (at = packagePush.find(p)) != std::string::npos;) packagePush.erase(at, p.size());
    }
}

}  // namespace Assets::Larkspan::Script
