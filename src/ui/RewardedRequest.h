#pragma once
// Asking the game-services facade for a rewarded video from a screen: the toast that says why none can be
// shown, and the request that unlocks a skin (shop and offer).

#include <functional>
#include <string>

namespace Assets::Larkspan::Script {

class CC_Interface;

// A toast when rewarded videos are not available this run or none is loaded yet (a press that cannot show
// a video would otherwise look like nothing happened).
void ToastWhenNoVideo(const CC_Interface& services);

// `done(true)` once a video that earned its reward has closed, `done(false)` otherwise, also at once when
// there is no facade or no video.
void RequestSkinVideo(const std::string& placement, std::function<void(bool)> done);

}  // namespace Assets::Larkspan::Script
