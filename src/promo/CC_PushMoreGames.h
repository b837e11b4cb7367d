#pragma once
// The cross-promotion service, reached through `current`: the XML list of the maker's other games, the
// rotating icon of the home screen's more-games button, and the one game the remote configuration asks to
// push in a pop-up (its link, icon, name and package, and whether the player has already followed it).

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Fields.h"
#include "platform/gui/Image.h"
#include "promo/MoreGamesFeed.h"

namespace Assets::Larkspan::Script {

class CC_PushMoreGames : public Platform::Component {
  public:
    static inline CC_PushMoreGames* current = nullptr;  // the one live service; a second one removes itself

    // CbLoadMoregame: raised when the games list has loaded and is not empty. Add returns an id for Remove.
    static int AddCbLoadMoregame(std::function<void()> handler);
    static void RemoveCbLoadMoregame(int id);
    static bool HasCbLoadMoregame();

    int count = 0;                      // icon changes of the running rotation
    int _numb = 0;                      // the game last chosen for the button
    std::vector<std::string> iconList;  // icon cache (sprite names), one slot per listed game
    std::string IdGame;                 // the running app's identifier, read when loading starts
    std::vector<std::string> linkApp;   // store link of each listed game
    std::vector<std::string> linkIcon;  // icon address of each listed game ("" when refused)
    std::vector<std::string> lstNamegames;
    std::string urlMoregames;      // authored: the store link the more-games button opens
    std::string urlIconMoreGames;  // authored: the icon address being downloaded for the button
    std::string linkPush;          // store link of the pushed game
    std::string packagePush;       // its package identifier; empty: nothing to push
    std::string nameGame;          // its display name
    bool isPush = false;           // the remote configuration switched the push on; read by nothing
    std::string linkIconPush;      // address of its icon
    std::string keySaveGame = "pushDownloaded_";  // preference key prefix of a followed push
    // Package identifiers of the maker's other apps and their numeric store identifiers; nothing reads it.
    std::map<std::string, std::string> dictData;

    void Awake() override;
    void Start() override;
    void OnDestroy() override;
    void Fields(Platform::FieldVisitor& f) override {
        f("urlMoregames", urlMoregames);
        f("urlIconMoreGames", urlIconMoreGames);
        f("keySaveGame", keySaveGame);
    }

    // Starts the icon rotation on `img` (stopping one already running): 1 s, then a random game's icon
    // every 5 s for as long as `img` exists.
    void RandomIconMoregame(Platform::Image* img);
    // Opens urlMoregames through the platform's URL opener (the maker's developer page while it is empty).
    void OnClickMoreGame();
    // True when the pushed game was followed already (1 stored under keySaveGame + packagePush), or when
    // there is no package to push.
    bool CheckDownloadedGame() const;
    // Downloads linkIconPush and shows it on `img`; the image keeps its face when that fails.
    void CreateIconPush(Platform::Image* img);
    // Records the push as followed for good, then opens its store link.
    void OnDownloadedGame();
    // Starts loading the list again (appends to the lists).
    void LoadDataMoreGames();
    // When linkPush holds "http": takes the pushed game's icon and name from the list.
    void LoadDataPush();
    // Takes the push settings of the remote configuration.
    void HandleRemoteUpdate();
    void GetIdIconPush();

    // The feed address: setting "promoServiceUrl" + "/more_game/files/android.xml" ("" when unset).
    static std::string FeedAddress();

  private:
    Platform::Routine LoadRoutine();
    Platform::Routine RotationRoutine(Platform::Ref<Platform::Image> img);
    void GeneralIcon(Platform::Image* img);
    void createIcon(Platform::Ref<Platform::Image> img, int indexImg);

    Platform::RoutineHandle rotation_;
    int remoteHandler_ = 0;
};

}  // namespace Assets::Larkspan::Script
