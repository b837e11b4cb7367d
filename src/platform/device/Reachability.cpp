/*
 * Keeps one cached answer to whether the internet can be reached and refreshes it by a background
 * check. Check queues the callback, tests for a network interface, and then either settles the
 * answer itself or sends a HEAD request. Both routes end in Finish, which stores the answer and
 * runs the queued callbacks. The state is shared without a lock, so calls and completions belong
 * on one thread.
 */
#include "platform/device/Reachability.h"

#include <ifaddrs.h>
#include <net/if.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Settings.h"
#include "platform/net/IHttpClient.h"

namespace Platform {
namespace {

using Clock = std::chrono::steady_clock;

struct State {
    bool hasResult = false;
    bool reachable = false;
    Clock::time_point resultAt;
    bool checking = false;
    int generation = 0;  // a Reset makes the answers of older checks stale
    // Callbacks of callers that started or joined the running check; Finish empties it, and Reset
    // drops them uncalled.
    std::vector<Reachability::Callback> waiting;
    Reachability::InterfaceProbe probe;
};

State& state() {
    static State s;
    return s;
}

void Finish(int generation, bool reachable, const char* why) {
    State& s = state();
    // A check begun before a Reset carries the old number, so it can neither overwrite newer state
    // nor end a newer check.
    if (generation != s.generation) return;
    if (!s.hasResult || s.reachable != reachable)
        Log::Info(std::string("Reachability: internet ") + (reachable ? "reachable" : "unreachable") + " (" +
                  why + ")");
    s.hasResult = true;
    s.reachable = reachable;
    s.resultAt = Clock::now();
    s.checking = false;
    // The list is swapped out after the state is updated, so a callback may call Check again: its
    // entry goes into the fresh list and starts a new check without disturbing this loop.
    std::vector<Reachability::Callback> callbacks;
    callbacks.swap(s.waiting);
    for (auto& cb : callbacks)
        if (cb) cb(reachable);
}

}  // namespace

bool Reachability::HasNetworkInterface() {
    ifaddrs* list = nullptr;
    if (getifaddrs(&list) != 0) return false;
    bool found = false;
    // Entries may have a null ifa_addr, so it is tested before the family is read.
    for (ifaddrs* i = list; i && !found; i = i->ifa_next)
        found = i->ifa_addr && (i->ifa_flags & IFF_UP) && !(i->ifa_flags & IFF_LOOPBACK) &&
                (i->ifa_addr->sa_family == AF_INET || i->ifa_addr->sa_family == AF_INET6);
    freeifaddrs(list);
    return found;
}

void Reachability::Check(Callback callback) {
    State& s = state();
    s.waiting.push_back(std::move(callback));
    if (s.checking) return;
    s.checking = true;
    const int generation = s.generation;

    HttpRequest request;
    request.method = "HEAD";
    request.url = Settings::GetString("reachabilityUrl", "");
    request.totalTimeoutMs = Settings::GetInt("reachabilityTimeoutMs", 2500);
    // Keeps the connect limit within the total one: with a total of 2500 ms, a longer connect
    // timeout is cut to 2500.
    request.connectTimeoutMs = std::min(request.connectTimeoutMs, request.totalTimeoutMs);
    request.maxResponseBytes = 64 * 1024;
    request.caFile = Settings::GetString("reachabilityCaFile", "");

    // Without a test host (none configured for this build) the interface check alone decides.
    const char* answer = nullptr;
    bool reachable = false;
    if (!(s.probe ? s.probe() : HasNetworkInterface())) {
        answer = "no network interface is up";
    } else if (request.url.empty()) {
        answer = "a network interface is up (no test host configured)";
        reachable = true;
    }
    if (answer) {
        // Answered at the next frame like a finished request, never inside Check.
        auto hook = std::make_shared<int>(0);
        *hook = Engine::Instance().AddFrameHook([generation, answer, reachable, hook] {
            Engine::Instance().RemoveFrameHook(*hook);
            Finish(generation, reachable, answer);
        });
        return;
    }
    // Only the generation is captured, since Finish reads everything else from the shared state.
    IHttpClient::Current().Send(std::move(request), [generation](HttpResponse r) {
        // Any HTTP answer, even an error status, shows that the way out works.
        const bool answered = r.ok || r.failure == HttpResponse::Failure::HttpStatus;
        Finish(generation, answered, answered ? "the test host answered" : "the test host did not answer");
    });
}

bool Reachability::IsReachable() {
    State& s = state();
    const double maxAge = Settings::GetFloat("reachabilityMaxAgeSeconds", 5.0f);
    // An outdated answer is still returned while its refresh runs: at a limit of 5 s, a 6 s old
    // "reachable" starts a check and yields true. The missing result is tested separately because
    // its age of -1 would look fresh.
    if (!s.checking && (!s.hasResult || SecondsSinceResult() > maxAge)) Check();
    return s.hasResult && s.reachable;
}

bool Reachability::HasResult() {
    return state().hasResult;
}

bool Reachability::Checking() {
    return state().checking;
}

double Reachability::SecondsSinceResult() {
    State& s = state();
    if (!s.hasResult) return -1.0;
    return std::chrono::duration<double>(Clock::now() - s.resultAt).count();
}

void Reachability::SetInterfaceProbe(InterfaceProbe probe) {
    state().probe = std::move(probe);
}

void Reachability::Reset() {
    State& s = state();
    ++s.generation;
    s.hasResult = false;
    s.reachable = false;
    s.checking = false;
    s.waiting.clear();
    s.probe = nullptr;
}

}  // namespace Platform
