#pragma once
// Every persisted progress value, setting and prompt counter: one static getter/setter pair per value.

#include "progress/GameTypes.h"

#include <functional>

namespace Assets::Larkspan::Script {

// No cache and no instances: each getter reads the preference store, each setter writes it at once.
// A missing key reads as the default; a read never writes the default back. Booleans are stored as
// 1/0 and read either as "non-zero" or as "exactly one", as noted per property.
class VariableController {
  public:
    VariableController() = delete;

    // The level flow controller registers the length of its normal level list here; the
    // HighestMapIdAvailable setter caps by it. Empty clears it.
    static void SetNormalLevelCountSource(std::function<int()> source);

    // Level progress and series (defaults 0 unless noted).
    // Index into the normal level list. Setting it also raises HighestMapIdAvailable to it.
    static int CurrentMapId();
    static void SetCurrentMapId(int v);
    // Highest unlocked normal level index. A set is ignored unless v < the normal level count.
    static int HighestMapIdAvailable();
    static void SetHighestMapIdAvailable(int v);
    // CurrentMapId + 1: the 1-based level number that telemetry reports.
    static int MapIdForLog();
    // Map number (not index) of the level last set up.
    static int CurrentMap();
    static void SetCurrentMap(int v);
    // Series of the current level; default normal, and an unknown stored value reads as normal.
    static EventType CurrentMapType();
    static void SetCurrentMapType(EventType v);
    // Index into the event level list. Setting it also raises HighestMapHalloweenID (no cap).
    static int CurrentMapHalloweenID();
    static void SetCurrentMapHalloweenID(int v);
    static int HighestMapHalloweenID();
    static void SetHighestMapHalloweenID(int v);
    // Non-zero rule; default false.
    static bool ChallengeOnLastTime();
    static void SetChallengeOnLastTime(bool v);
    static int CurrentMapChallengeId();
    static void SetCurrentMapChallengeId(int v);
    // A plain value, no rule.
    static int HighestMapChallengeIdAvailable();
    static void SetHighestMapChallengeIdAvailable(int v);
    // Non-zero rule; default false.
    static bool UnlockChallengeMode();
    static void SetUnlockChallengeMode(bool v);
    static int CoinChallenge();
    static void SetCoinChallenge(int v);
    static int EventID();
    static void SetEventID(int v);
    // Level number handed over by a level scene started on its own; default -1 = none.
    static int AddLevel();
    static void SetAddLevel(int v);

    // Hints, tutorials, offers and prompts.
    // True when CurrentMapId > 3, or HighestMapIdAvailable > 3, or the stored integer is exactly 1.
    static bool ShowHintFirstTime();
    static void SetShowHintFirstTime(bool v);
    // Default 5.
    static int LastLevelShowOfferSkin();
    static void SetLastLevelShowOfferSkin(int v);
    // Each read deletes any stored value first, so it always yields 0 (respectively 1).
    static int Tutorial_0_Android_MapIdOn();
    static int Tutorial_1_Android_MapIdOn();
    static int CountMatchShowRate();
    static void SetCountMatchShowRate(int v);
    // Key "isShowRate"; exactly-one rule; default false.
    static bool IsShowRateFirst();
    static void SetIsShowRateFirst(bool v);
    // Exactly-one rule; default false.
    static bool IsRate();
    static void SetIsRate(bool v);
    static int CountMatchShowPush();
    static void SetCountMatchShowPush(int v);
    // Key "isShowPush"; exactly-one rule; default false.
    static bool IsShowPushFirst();
    static void SetIsShowPushFirst(bool v);

    // Settings and developer switches. Non-zero rule; Sound, Music and Vibrate default true, the
    // developer switches false.
    static bool Sound();
    static void SetSound(bool v);
    static bool Music();
    static void SetMusic(bool v);
    static bool Vibrate();
    static void SetVibrate(bool v);
    // Drawn segment length in world units that separates real segments from empty ones; default 0.12.
    static float RopeSize();
    static void SetRopeSize(float v);
    static bool TurnOnIpfRopeSize();
    static void SetTurnOnIpfRopeSize(bool v);
    static bool DebugInGame();
    static void SetDebugInGame(bool v);
    static bool TurnOffLoading();
    static void SetTurnOffLoading(bool v);
};

}  // namespace Assets::Larkspan::Script
