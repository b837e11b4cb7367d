#pragma once
// The cross-promotion service, reached through `current`: the one game the remote configuration asks to
// push in a pop-up (its link, icon, name and package), and whether the player has already followed it.

#include <string>

#include "platform/core/Component.h"
#include "platform/core/Fields.h"
#include "platform/gui/Image.h"

namespace Assets::Larkspan::Script {

class CC_PushMoreGames : public Platform::Component {
  public:
    static inline CC_PushMoreGames* current = nullptr;  // the one live service; a second one removes itself

    std::string linkPush;                         // store link of the pushed game
    std::string packagePush;                      // its package identifier; empty: nothing to push
    std::string nameGame;                         // its display name
    bool isPush = false;                          // the remote configuration switched the push on
    std::string linkIconPush;                     // address of its icon
    std::string keySaveGame = "pushDownloaded_";  // preference key prefix of a followed push

    void Awake() override;
    void OnDestroy() override;
    void Fields(Platform::FieldVisitor& f) override {
        f("linkPush", linkPush);
        f("packagePush", packagePush);
        f("nameGame", nameGame);
        f("linkIconPush", linkIconPush);
    }

    // True when the pushed game was followed already (1 stored under keySaveGame + packagePush), or when
    // there is no package to push.
    bool CheckDownloadedGame() const;
    // Shows the pushed game's icon on `img` once it has been fetched; the image keeps its face until then.
    void CreateIconPush(Platform::Image* img);
    // Records the push as followed for good, then opens its store link.
    void OnDownloadedGame();
};

}  // namespace Assets::Larkspan::Script
