#pragma once
// Local stand-in of the ad-mediation SDK: initialises with an SDK key, loads rewarded videos after a short
// real-time delay (or fails to, when told), and shows one as a full-screen overlay with a countdown.

#include <string>
#include <string_view>

#include "platform/services/SdkEvent.h"

namespace Platform {

class RewardedVideoProvider {
  public:
    RewardedVideoProvider() = delete;

    // What an event tells about the video it concerns.
    struct AdInfo {
        std::string networkName;       // the network that filled the placement
        std::string adUnitIdentifier;  // the unit it was loaded for
        std::string adFormat;          // "REWARDED"
        double revenue = 0.0;          // US dollars this impression paid
    };
    enum class ErrorCode {
        Unspecified = 0,
        NoFill = 1,
        NetworkError = 2,
        NotInitialized = 3,
        InvalidAdUnit = 4,
        AdNotReady = 5,
        AlreadyShowing = 6,
        DisplayFailed = 7,
    };
    struct ErrorInfo {
        ErrorCode code = ErrorCode::Unspecified;
        std::string message;
    };
    struct Reward {
        std::string label = "reward";
        int amount = 1;
    };

    // The name this platform goes by in revenue reports.
    static const char* PlatformName();
    static const char* ErrorCodeName(ErrorCode code);

    // An SDK key is 86 letters, digits, '-' or '_'; a rewarded unit id 16 lower-case hexadecimal digits.
    static bool IsValidSdkKey(std::string_view key);
    static bool IsValidAdUnitId(std::string_view unitId);
    // A secret as it may appear in a log line: its length and at most its last four characters.
    static std::string Masked(std::string_view secret);

    // Timing of the stand-in, real seconds (the app's pause stops them, a frame stands still while paused).
    struct Timing {
        float initSeconds = 0.2f;   // SetSdkKey + InitializeSdk until the initialised event
        float loadSeconds = 1.5f;   // LoadRewardedAd until loaded (or failed)
        float videoSeconds = 5.0f;  // on screen until the reward is earned
    };
    // Read from the settings "adInitSeconds", "adLoadSeconds" and "adVideoSeconds" (each 0 to 60) at
    // InitializeSdk; tests may set them directly.
    static Timing& timing();

    static void SetSdkKey(std::string key);
    // Starts initialisation; OnSdkInitializedEvent follows after timing().initSeconds. False (one log line,
    // nothing raised) when the key is missing or malformed, or initialisation already started.
    static bool InitializeSdk();
    static bool IsInitialized();

    // Starts loading a video for the unit; loaded or load-failed follows after timing().loadSeconds.
    // A unit already loading or loaded is left alone. Before initialisation, or for a malformed unit id,
    // the load fails (next frame).
    static void LoadRewardedAd(const std::string& unitId);
    static bool IsRewardedAdReady(const std::string& unitId);
    // Shows the unit's loaded video: displayed and revenue-paid events, the overlay until its close button,
    // the reward when the countdown ends, hidden when it closes. A unit without a loaded video, or while
    // another video shows, gets a display failure instead. Game time stands still while the video shows.
    static void ShowRewardedAd(const std::string& unitId);
    // Writes the mediation state (masked key, units, readiness) to the log.
    static void ShowMediationDebugger();

    // Tests and the developer panel: the next `count` loads fail (no fill); the next `count` shows fail.
    static void FailNextLoads(int count);
    static void FailNextShows(int count);
    // The overlay is on screen; the seconds until the reward (0 once earned).
    static bool IsShowing();
    static float SecondsLeft();
    // Closes the overlay as its close button does (nothing when none shows).
    static void CloseVideo();
    // The back key (Esc, Android back) while a video shows closes it, earning nothing; true when it did, so
    // the key goes no further. The program asks this before the screens get the key.
    static bool OnBackPressed();
    // Counters since the last Reset.
    static int LoadsStarted();
    static int DebuggerOpened();

    // Forgets every state, counter, test setting and handler; removes the overlay.
    static void Reset();

    // Events, raised on the main thread during a frame, in the order they happen.
    static inline SdkEvent<> OnSdkInitializedEvent;
    static inline SdkEvent<std::string, AdInfo> OnAdLoadedEvent;
    static inline SdkEvent<std::string, ErrorInfo> OnAdLoadFailedEvent;
    static inline SdkEvent<std::string, AdInfo> OnAdDisplayedEvent;
    static inline SdkEvent<std::string, AdInfo> OnAdClickedEvent;
    static inline SdkEvent<std::string, Reward, AdInfo> OnAdReceivedRewardEvent;
    static inline SdkEvent<std::string, AdInfo> OnAdHiddenEvent;
    static inline SdkEvent<std::string, ErrorInfo, AdInfo> OnAdDisplayFailedEvent;
    static inline SdkEvent<std::string, AdInfo> OnAdRevenuePaidEvent;
};

}  // namespace Platform
