/*
 * Simulates a rewarded-ad SDK on a single shared State. The public calls only change that state
 * and queue events; the frame hook Tick counts down initialisation, loads and the running video in
 * real time, then raises what is queued, so handlers do not run inside the call that caused them.
 * The expected order is SetSdkKey, InitializeSdk, the initialised event, LoadRewardedAd, the
 * loaded event, then ShowRewardedAd, with a new load for each further show. A step taken too early
 * is answered with a failure event or a false return.
 */
#include "platform/services/RewardedVideoProvider.h"

#include <algorithm>
#include <cmath>
#include <deque>
#include <functional>
#include <map>

#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Settings.h"
#include "platform/core/Time.h"
#include "platform/services/RewardedVideoOverlay.h"

namespace Platform {
namespace {

using Provider = RewardedVideoProvider;

constexpr int kHookOrder = 30;     // after the tweens
constexpr size_t kMostUnits = 64;  // units remembered at once; loads for more fail
// Bounds a handler that answers a failure with another failing load: each answer queues a new
// event, and without a limit the frame would not end. The rest waits for the next frame.
constexpr int kMostEventsPerFrame = 256;
constexpr const char* kNetwork = "LocalHouseAds";
constexpr const char* kFormat = "REWARDED";
constexpr double kRevenue = 0.01;  // the stand-in's flat price per impression, US dollars

// Goes from idle (both flags false) to loading to ready, and back to idle when shown or when a
// load fails; the two flags are not true together.
struct Unit {
    bool loading = false;
    bool ready = false;
    float loadLeft = 0.0f;  // real seconds until the pending load ends
};

// The video on screen. `savedTimeScale` must be put back on every way out, and `overlay` can
// become empty on its own when scene objects are reset.
struct Showing {
    std::string unitId;
    float left = 0.0f;  // real seconds until the reward
    bool rewarded = false;
    float savedTimeScale = 1.0f;
    Ref<RewardedVideoOverlay> overlay;
};

// Kept in one struct so that Reset can replace it as a whole; only `hook` has to survive that.
struct State {
    std::string key;
    bool initStarted = false;
    bool initialized = false;
    float initLeft = 0.0f;
    std::map<std::string, Unit> units;
    bool showing = false;
    Showing show;
    // Spent when a load ends, not when it starts, so a load already under way can be the one that
    // fails.
    int failLoads = 0;
    int failShows = 0;
    int loadsStarted = 0;
    int debuggerOpened = 0;
    Provider::Timing timing;
    std::deque<std::function<void()>> events;  // raised in order at the next frame
    // 0 means that Tick is not registered yet.
    int hook = 0;
};

State& S() {
    static State s;
    return s;
}

Provider::AdInfo Info(const std::string& unitId) {
    return {kNetwork, unitId, kFormat, kRevenue};
}

// Settings may hold anything: 90 becomes 60, -3 becomes 0, and NaN or infinity becomes 0, which
// ends the wait at the next tick.
float ClampSeconds(float v) {
    return std::isfinite(v) ? std::clamp(v, 0.0f, 60.0f) : 0.0f;
}

void Queue(std::function<void()> event) {
    S().events.push_back(std::move(event));
}

void Tick();

// Registers Tick once. Loading and showing call it as well as InitializeSdk, since their refusals
// need a running queue even before initialisation.
void EnsureHook() {
    if (S().hook == 0) S().hook = Engine::Instance().AddFrameHook(Tick, kHookOrder);
}

// The one path that closes a video with a hidden event. Clearing `showing` first makes a second
// call, say the back key after the close button, do nothing. A reward already queued stays ahead
// of the hidden event.
void EndShow() {
    State& s = S();
    if (!s.showing) return;
    s.showing = false;
    if (RewardedVideoOverlay* o = s.show.overlay.Get()) o->Remove();
    s.show.overlay.Reset();
    Time::timeScale = s.show.savedTimeScale;
    // Copied out because the event runs later, when `show` may already describe another video.
    const std::string unit = s.show.unitId;
    Queue([unit] { Provider::OnAdHiddenEvent.Raise(unit, Info(unit)); });
}

// Timers come first and the queue last, so an event whose wait ends in this frame is also raised
// in it. A load started by a handler begins counting at the next tick: 1.5 s at 0.5 s a frame ends
// on the third.
void Tick() {
    State& s = S();
    const float dt = Time::unscaledDeltaTime;
    if (s.initStarted && !s.initialized) {
        s.initLeft -= dt;
        if (s.initLeft <= 0.0f) {
            s.initialized = true;
            Log::Info("ad SDK: initialised");
            Queue([] { Provider::OnSdkInitializedEvent.Raise(); });
        }
    }
    for (auto& [id, unit] : s.units) {
        if (!unit.loading) continue;
        unit.loadLeft -= dt;
        if (unit.loadLeft > 0.0f) continue;
        unit.loading = false;
        // The event can outlive the map entry, for instance after a Reset, so it carries its own
        // copy. Raising it right here would let a handler empty the map during the walk.
        const std::string unitId = id;
        if (s.failLoads > 0) {
            --s.failLoads;
            Queue([unitId] {
                Provider::OnAdLoadFailedEvent.Raise(unitId, {Provider::ErrorCode::NoFill, "No fill"});
            });
        } else {
            unit.ready = true;
            Queue([unitId] { Provider::OnAdLoadedEvent.Raise(unitId, Info(unitId)); });
        }
    }
    // Stops once the reward is queued, which gives one reward per show however long the overlay
    // stays open.
    if (s.showing && !s.show.rewarded) {
        // A frame of a paused app has no real time in it: the countdown waits, the video goes on.
        s.show.left -= dt;
        if (s.show.left <= 0.0f) {
            s.show.left = 0.0f;
            s.show.rewarded = true;
            const std::string unitId = s.show.unitId;
            Queue([unitId] {
                Provider::OnAdReceivedRewardEvent.Raise(unitId, Provider::Reward{}, Info(unitId));
            });
        }
        if (RewardedVideoOverlay* o = s.show.overlay.Get())
            o->SetSecondsLeft(s.show.left, s.timing.videoSeconds);
    }
    // Without this the game would stay frozen at time scale 0 with no close button to end it.
    if (s.showing && !s.show.overlay) EndShow();  // the overlay went with a reset of the scene objects
    for (int n = 0; n < kMostEventsPerFrame && !s.events.empty(); ++n) {
        // Taken off the queue before it runs: the event may call Reset, which replaces the queue
        // and would destroy the function in mid-call.
        std::function<void()> event = std::move(s.events.front());
        s.events.pop_front();
        event();
    }
}

// Plain ASCII ranges, independent of the locale and well defined for negative char values.
bool IsAlnumDashUnderscore(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' || c == '_';
}

}  // namespace

const char* RewardedVideoProvider::PlatformName() {
    return "LocalMediation";
}

const char* RewardedVideoProvider::ErrorCodeName(ErrorCode code) {
    switch (code) {
        case ErrorCode::Unspecified:
            return "Unspecified";
        case ErrorCode::NoFill:
            return "NoFill";
        case ErrorCode::NetworkError:
            return "NetworkError";
        case ErrorCode::NotInitialized:
            return "NotInitialized";
        case ErrorCode::InvalidAdUnit:
            return "InvalidAdUnit";
        case ErrorCode::AdNotReady:
            return "AdNotReady";
        case ErrorCode::AlreadyShowing:
            return "AlreadyShowing";
        case ErrorCode::DisplayFailed:
            return "DisplayFailed";
    }
    return "Unknown";
}

bool RewardedVideoProvider::IsValidSdkKey(std::string_view key) {
    // The length test also turns away an empty key, for which all_of alone would be true.
    return key.size() == 86 && std::all_of(key.begin(), key.end(), IsAlnumDashUnderscore);
}

bool RewardedVideoProvider::IsValidAdUnitId(std::string_view unitId) {
    return unitId.size() == 16 && std::all_of(unitId.begin(), unitId.end(), [](char c) {
               return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f');
           });
}

// A 16-character id ending in cdef gives "<16 characters, ending cdef>". Below 12 characters only
// the length appears, as four would reveal too large a share.
std::string RewardedVideoProvider::Masked(std::string_view secret) {
    std::string out = "<";
    out += std::to_string(secret.size());
    out += " characters";
    if (secret.size() >= 12) {
        out += ", ending ";
        // Other characters become '?', which keeps control characters out of the log line.
        for (char c : secret.substr(secret.size() - 4)) out += IsAlnumDashUnderscore(c) ? c : '?';
    }
    return out + ">";
}

RewardedVideoProvider::Timing& RewardedVideoProvider::timing() {
    return S().timing;
}

void RewardedVideoProvider::SetSdkKey(std::string key) {
    S().key = std::move(key);
}

// A malformed key leaves `initStarted` false, so the caller may set another and try again; after a
// successful start further calls are refused until Reset.
bool RewardedVideoProvider::InitializeSdk() {
    State& s = S();
    if (s.initStarted) {
        Log::Warn("ad SDK: initialisation was already started");
        return false;
    }
    if (!IsValidSdkKey(s.key)) {
        Log::Error("ad SDK: the SDK key " + Masked(s.key) + " is missing or malformed; not initialising");
        return false;
    }
    Timing& t = s.timing;
    // The present value is the fallback, so a timing set beforehand holds when there is no
    // setting, though clamped like the rest.
    t.initSeconds = ClampSeconds(Settings::GetFloat("adInitSeconds", t.initSeconds));
    t.loadSeconds = ClampSeconds(Settings::GetFloat("adLoadSeconds", t.loadSeconds));
    t.videoSeconds = ClampSeconds(Settings::GetFloat("adVideoSeconds", t.videoSeconds));
    s.initStarted = true;
    s.initLeft = t.initSeconds;
    Log::Info("ad SDK: initialising with key " + Masked(s.key));
    EnsureHook();
    return true;
}

bool RewardedVideoProvider::IsInitialized() {
    return S().initialized;
}

void RewardedVideoProvider::LoadRewardedAd(const std::string& unitId) {
    State& s = S();
    EnsureHook();
    // Unspecified doubles as "not refused"; each branch below must set another code.
    ErrorInfo refused;
    if (!s.initialized)
        refused = {ErrorCode::NotInitialized, "The SDK is not initialised"};
    else if (!IsValidAdUnitId(unitId))
        refused = {ErrorCode::InvalidAdUnit, "Malformed ad unit identifier"};
    else if (!s.units.count(unitId) && s.units.size() >= kMostUnits)
        refused = {ErrorCode::InvalidAdUnit, "Too many ad units"};
    if (refused.code != ErrorCode::Unspecified) {
        Queue([unitId, refused] { OnAdLoadFailedEvent.Raise(unitId, refused); });
        return;
    }
    // Creates an idle entry for a new id. Entries stay until Reset, so the unit limit above
    // applies to new ids only and a known unit can load again.
    Unit& unit = s.units[unitId];
    if (unit.loading || unit.ready) return;
    unit.loading = true;
    unit.loadLeft = s.timing.loadSeconds;
    ++s.loadsStarted;
}

bool RewardedVideoProvider::IsRewardedAdReady(const std::string& unitId) {
    const State& s = S();
    auto it = s.units.find(unitId);
    return s.initialized && it != s.units.end() && it->second.ready;
}

void RewardedVideoProvider::ShowRewardedAd(const std::string& unitId) {
    State& s = S();
    EnsureHook();
    // A lookup that does not insert, so showing an unknown id uses up no unit slot.
    auto it = s.units.find(unitId);
    ErrorInfo failure;
    // The order matters: a forced failure is spent only on a show that would have worked, and `it`
    // is dereferenced only after the end() test.
    if (s.showing)
        failure = {ErrorCode::AlreadyShowing, "Another video is showing"};
    else if (!s.initialized || it == s.units.end() || !it->second.ready)
        failure = {ErrorCode::AdNotReady, "No video loaded for this unit"};
    else if (s.failShows > 0) {
        --s.failShows;
        it->second.ready = false;  // a video that failed to show is spent
        failure = {ErrorCode::DisplayFailed, "The video could not be displayed"};
    }
    if (failure.code != ErrorCode::Unspecified) {
        Queue([unitId, failure] { OnAdDisplayFailedEvent.Raise(unitId, failure, Info(unitId)); });
        return;
    }
    // Spent as soon as it is shown; the next show needs a new load.
    it->second.ready = false;
    s.showing = true;
    s.show = Showing{};
    s.show.unitId = unitId;
    s.show.left = s.timing.videoSeconds;
    // The phone puts the game behind the video: its clock stops until the video closes.
    s.show.savedTimeScale = Time::timeScale;
    // Must follow the save above. EndShow writes the saved scale back, overwriting whatever is set
    // in the meantime.
    Time::timeScale = 0.0f;
    s.show.overlay =
        RewardedVideoOverlay::Create([] { CloseVideo(); },
                                     [] {
                                         // The overlay lives on until the end of the frame, so a
                                         // tap can still arrive after the video was closed.
                                         if (!S().showing) return;
                                         const std::string unit = S().show.unitId;
                                         Queue([unit] { OnAdClickedEvent.Raise(unit, Info(unit)); });
                                     });
    // Fills in the text at once, as Create leaves the countdown empty until a tick.
    s.show.overlay->SetSecondsLeft(s.show.left, s.timing.videoSeconds);
    // One queue entry for both events keeps displayed directly before revenue, and both ahead of
    // the reward, even with a video length of 0.
    Queue([unitId] {
        OnAdDisplayedEvent.Raise(unitId, Info(unitId));
        OnAdRevenuePaidEvent.Raise(unitId, Info(unitId));
    });
}

void RewardedVideoProvider::ShowMediationDebugger() {
    State& s = S();
    ++s.debuggerOpened;
    std::string text =
        "ad SDK mediation debugger: key " + Masked(s.key) + ", " +
        (s.initialized ? "initialised" : (s.initStarted ? "initialising" : "not initialised")) +
        ", network " + kNetwork;
    for (const auto& [id, unit] : s.units)
        text += "; unit " + Masked(id) + (unit.ready ? " ready" : (unit.loading ? " loading" : " idle"));
    if (s.showing) text += "; a video is showing";
    Log::Info(text);
}

// Replaces the pending count instead of adding to it; a negative count cancels it.
void RewardedVideoProvider::FailNextLoads(int count) {
    S().failLoads = std::max(0, count);
}

void RewardedVideoProvider::FailNextShows(int count) {
    S().failShows = std::max(0, count);
}

bool RewardedVideoProvider::IsShowing() {
    return S().showing;
}

float RewardedVideoProvider::SecondsLeft() {
    return S().showing ? S().show.left : 0.0f;
}

void RewardedVideoProvider::CloseVideo() {
    EndShow();
}

bool RewardedVideoProvider::OnBackPressed() {
    if (!S().showing) return false;
    EndShow();
    return true;
}

int RewardedVideoProvider::LoadsStarted() {
    return S().loadsStarted;
}

int RewardedVideoProvider::DebuggerOpened() {
    return S().debuggerOpened;
}

// Takes the overlay down without EndShow, so no hidden event follows, and whatever is still queued
// is dropped with the state.
void RewardedVideoProvider::Reset() {
    State& s = S();
    if (s.showing) {
        if (RewardedVideoOverlay* o = s.show.overlay.Get()) o->Remove();
        Time::timeScale = s.show.savedTimeScale;
    }
    // The engine still holds the registered hook. Forgetting its number would make EnsureHook add
    // a second Tick, and all countdowns would run at double speed.
    const int hook = s.hook;
    s = State{};
    s.hook = hook;
    OnSdkInitializedEvent.Clear();
    OnAdLoadedEvent.Clear();
    OnAdLoadFailedEvent.Clear();
    OnAdDisplayedEvent.Clear();
    OnAdClickedEvent.Clear();
    OnAdReceivedRewardEvent.Clear();
    OnAdHiddenEvent.Clear();
    OnAdDisplayFailedEvent.Clear();
    OnAdRevenuePaidEvent.Clear();
}

}  // namespace Platform
