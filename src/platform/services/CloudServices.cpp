/*
 * Keeps remote values, a messaging token and message handlers in one state object, with
 * completions delivered later through frame hooks or the HTTP reply. Values move in two steps:
 * FetchAsync stores a reply as fetched, and ActivateAsync makes it active, where the getters look
 * before falling back to the defaults. Reset raises a generation number that pending completions
 * compare with their own, so stale ones do nothing. The state has no lock, so calls that touch it
 * belong on one thread.
 */
#include "platform/services/CloudServices.h"

#include <chrono>
#include <cmath>
#include <ctime>
#include <deque>
#include <memory>
#include <random>
#include <thread>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/core/Settings.h"
#include "platform/data/backend/JsonParse.h"
#include "platform/net/IHttpClient.h"

namespace Platform {
namespace {

using Clock = std::chrono::steady_clock;

struct State {
    int generation = 0;  // bumped by Reset: completions of an older generation are dropped
    // Fetched values stay invisible to the getters until activation copies them into `active`.
    std::map<std::string, CloudServices::Value> defaults, active, fetched;
    bool hasFetched = false;
    CloudServices::FetchInfo info;
    std::deque<Clock::time_point> fetchTimes;  // the last hour's fetches
    Clock::time_point lastSuccess{};
    bool everSucceeded = false;
    bool tokenOnInit = false;
    std::string token;
    int nextHandler = 1;
    std::map<int, CloudServices::TokenHandler> tokenHandlers;
    std::map<int, CloudServices::MessageHandler> messageHandlers;
};

State& state() {
    static State s;
    return s;
}

// Runs `fn` during the next frame (as a completion the service delivers), unless Reset came first.
void NextFrame(std::function<void()> fn) {
    // The number is taken when the work is queued, not when it runs; that is how a Reset in
    // between is noticed.
    const int generation = state().generation;
    // The hook needs its own id to remove itself, but the id is known only once AddFrameHook has
    // returned. The shared cell lets the lambda read it later.
    auto id = std::make_shared<int>(0);
    *id = Engine::Instance().AddFrameHook([fn = std::move(fn), id, generation] {
        // Removed before the generation check, so the hook goes away after one frame even when its
        // work is dropped.
        Engine::Instance().RemoveFrameHook(*id);
        if (generation == state().generation) fn();
    });
}

std::string UtcText(std::time_t t) {
    std::tm tm{};
    gmtime_r(&t, &tm);
    // The text takes 19 characters and a terminator; time 0 gives "1970-01-01 00:00:00".
    char text[32];
    std::strftime(text, sizeof text, "%Y-%m-%d %H:%M:%S", &tm);
    return text;
}

// A flat object of booleans and numbers; other values are left out.
bool ParseValues(const std::string& body, std::map<std::string, CloudServices::Value>& out) {
    nlohmann::json doc;
    std::string error;
    // On failure `out` is left untouched. An empty object succeeds, and activating it later leaves
    // only the defaults to read.
    if (body.size() > 64 * 1024 || !Data::ParseJson(body, doc, error, 4) || !doc.is_object()) return false;
    for (auto& [key, value] : doc.items()) {
        if (key.size() > 100) continue;
        // Booleans keep their type, while integers and fractions both become double:
        // {"a":true,"b":3,"c":"x"} yields a = true and b = 3.0, without c.
        if (value.is_boolean())
            out[key] = value.get<bool>();
        else if (value.is_number() && std::isfinite(value.get<double>()))
            out[key] = value.get<double>();
    }
    return true;
}

// The pointer leads into the state's maps and holds only until they are replaced, so callers read
// it at once and don't keep it.
const CloudServices::Value* Lookup(const std::string& key) {
    State& s = state();
    if (auto it = s.active.find(key); it != s.active.end()) return &it->second;
    if (auto it = s.defaults.find(key); it != s.defaults.end()) return &it->second;
    return nullptr;
}

void FinishFetch(CloudServices::FetchOutcome outcome, CloudServices::FetchInfo info,
                 const std::function<void(CloudServices::FetchOutcome)>& done) {
    // Stored before the callback runs, so `done` already sees this result through Info().
    state().info = std::move(info);
    if (done) done(outcome);
}

}  // namespace

void CloudServices::CheckAndFixDependenciesAsync(std::function<void(DependencyStatus)> answer) {
    // Read on the caller's thread: the settings are not for other threads.
    const bool enabled = Settings::GetBool("cloudServicesEnabled", true);
    // The thread is detached and ignores the generation, so the answer arrives even after a Reset;
    // whatever it captures must stay valid on its own.
    std::thread([answer = std::move(answer), enabled] {
        if (answer) answer(enabled ? DependencyStatus::Available : DependencyStatus::UnavailableDisabled);
    }).detach();
}

const char* CloudServices::StatusName(DependencyStatus status) {
    switch (status) {
        case DependencyStatus::Available:
            return "Available";
        case DependencyStatus::UnavailableDisabled:
            return "UnavailableDisabled";
        case DependencyStatus::UnavailableMissing:
            return "UnavailableMissing";
        case DependencyStatus::UnavailableOther:
            return "UnavailableOther";
    }
    return "UnavailableOther";
}

void CloudServices::SetDefaultsAsync(std::map<std::string, Value> defaults, std::function<void()> done) {
    // The new defaults replace the old set as a whole and are readable at once; only `done` waits
    // for a frame.
    state().defaults = std::move(defaults);
    NextFrame([done = std::move(done)] {
        if (done) done();
    });
}

void CloudServices::FetchAsync(double cacheSeconds, std::function<void(FetchOutcome)> done) {
    State& s = state();
    const auto now = Clock::now();
    // Times are in order, oldest first, so dropping from the front leaves exactly the fetches of
    // the last hour.
    while (!s.fetchTimes.empty() && now - s.fetchTimes.front() > std::chrono::hours(1))
        s.fetchTimes.pop_front();
    // A recent success completes without a request and without counting towards the hourly limit.
    // With cacheSeconds 0 the age is never below the limit, so a fetch is always attempted.
    if (s.everSucceeded && now - s.lastSuccess < std::chrono::duration<double>(cacheSeconds)) {
        FetchInfo info = s.info;
        info.status = LastFetchStatus::Success;
        NextFrame([info, done = std::move(done)] { FinishFetch(FetchOutcome::Completed, info, done); });
        return;
    }
    // A setting of 0 or less still allows one fetch per hour.
    const int perHour = std::max(1, Settings::GetInt("remoteValuesFetchesPerHour", 30));
    if (static_cast<int>(s.fetchTimes.size()) >= perHour) {
        FetchInfo info;
        info.status = LastFetchStatus::Failure;
        info.reason = FetchFailureReason::Throttled;
        // A slot frees up when the oldest fetch turns one hour old: if that was 50 minutes ago,
        // the wait is 600 seconds. The wait is measured on the steady clock and then added to the
        // calendar time for display.
        const auto wait = std::chrono::duration_cast<std::chrono::seconds>(s.fetchTimes.front() +
                                                                           std::chrono::hours(1) - now);
        info.throttledEndTime = UtcText(std::time(nullptr) + wait.count());
        NextFrame([info, done = std::move(done)] { FinishFetch(FetchOutcome::Faulted, info, done); });
        return;
    }
    // Counted when attempted, so failed fetches use up the hourly limit as well.
    s.fetchTimes.push_back(now);
    s.info.status = LastFetchStatus::Pending;
    HttpRequest request;
    request.url = Settings::GetString("remoteValuesUrl", "");
    request.caFile = Settings::GetString("servicesCaFile", "");
    request.maxResponseBytes = 64 * 1024;
    if (request.url.empty()) {
        NextFrame([done = std::move(done)] {
            FinishFetch(FetchOutcome::Faulted, {LastFetchStatus::Failure, FetchFailureReason::Error, {}},
                        done);
        });
        return;
    }
    // The reply does not pass through NextFrame, so it needs its own generation check; after a
    // Reset `done` is not called.
    const int generation = s.generation;
    IHttpClient::Current().Send(std::move(request), [done = std::move(done), generation](HttpResponse r) {
        State& st = state();
        if (generation != st.generation) return;
        std::map<std::string, Value> values;
        // A failure leaves earlier fetched values and the time of the last success as they were.
        if (!r.ok || !ParseValues(r.body, values)) {
            FinishFetch(FetchOutcome::Faulted, {LastFetchStatus::Failure, FetchFailureReason::Error, {}},
                        done);
            return;
        }
        st.fetched = std::move(values);
        st.hasFetched = true;
        st.everSucceeded = true;
        st.lastSuccess = Clock::now();
        FinishFetch(FetchOutcome::Completed, {LastFetchStatus::Success, FetchFailureReason::Invalid, {}},
                    done);
    });
}

CloudServices::FetchInfo CloudServices::Info() {
    return state().info;
}

void CloudServices::ActivateAsync(std::function<void(bool)> done) {
    NextFrame([done = std::move(done)] {
        State& s = state();
        // Each fetched set activates once: a second call without a new fetch answers false and
        // keeps the active values.
        const bool any = s.hasFetched;
        if (any) s.active = s.fetched;
        s.hasFetched = false;
        if (done) done(any);
    });
}

double CloudServices::GetDouble(const std::string& key) {
    const Value* v = Lookup(key);
    if (!v) return 0.0;
    if (const bool* b = std::get_if<bool>(v)) return *b ? 1.0 : 0.0;
    // The variant holds only bool or double, and bool was handled above, so this get cannot throw.
    return std::get<double>(*v);
}

bool CloudServices::GetBool(const std::string& key) {
    const Value* v = Lookup(key);
    if (!v) return false;
    if (const bool* b = std::get_if<bool>(v)) return *b;
    return std::get<double>(*v) != 0.0;
}

void CloudServices::SetTokenRegistrationOnInitEnabled(bool enabled) {
    State& s = state();
    s.tokenOnInit = enabled;
    // The token is made once and survives switching off; enabling again neither changes nor
    // announces it.
    if (!enabled || !s.token.empty()) return;
    std::random_device rd;
    static const char* hex = "0123456789abcdef";
    // The low four bits pick one hex digit, so the token is 32 digits long.
    for (int i = 0; i < 32; ++i) s.token += hex[rd() & 15];
    NextFrame([] {
        State& st = state();
        // Read when the frame runs, so handlers added after registration but before that frame are
        // told too.
        auto handlers = st.tokenHandlers;  // a handler may remove itself
        for (auto& [id, h] : handlers)
            if (h) h(st.token);
    });
}

int CloudServices::AddTokenReceived(TokenHandler handler) {
    State& s = state();
    // Both kinds of handler draw from one counter, so an id is unique across the two maps and
    // RemoveHandler can erase it from both.
    s.tokenHandlers[s.nextHandler] = std::move(handler);
    return s.nextHandler++;
}

int CloudServices::AddMessageReceived(MessageHandler handler) {
    State& s = state();
    s.messageHandlers[s.nextHandler] = std::move(handler);
    return s.nextHandler++;
}

void CloudServices::RemoveHandler(int id) {
    state().tokenHandlers.erase(id);
    state().messageHandlers.erase(id);
}

void CloudServices::DeliverMessage(const Message& message) {
    // Iterating over a copy lets handlers add or remove handlers meanwhile; one removed during the
    // loop still gets this message.
    auto handlers = state().messageHandlers;
    for (auto& [id, h] : handlers)
        if (h) h(message);
}

void CloudServices::Reset() {
    State& s = state();
    State fresh;
    // Must differ from the old number, or completions queued before the reset would run against
    // the new state.
    fresh.generation = s.generation + 1;
    // The old state ends up in `fresh` and is destroyed on return, after the new one is in place.
    std::swap(s, fresh);
}

}  // namespace Platform
