#pragma once
// Whether the internet is reachable: a network interface is up and a connection test to the configured host
// answers. Checks run in the background; results arrive on the main thread.

#include <functional>

namespace Platform {

// Settings: "reachabilityUrl" (the address tested; "" means unreachable), "reachabilityTimeoutMs" (default
// 2500), "reachabilityMaxAgeSeconds" (default 5: an older result is refreshed by IsReachable()).
class Reachability {
  public:
    Reachability() = delete;

    using Callback = std::function<void(bool reachable)>;
    // True when some interface other than loopback is up and has an address.
    using InterfaceProbe = std::function<bool()>;

    // Starts a check (or joins the running one) and calls back on the main thread during a later frame.
    // Reachable means: the interface probe passes and a HEAD request to "reachabilityUrl" gets any HTTP
    // answer through the current IHttpClient.
    static void Check(Callback callback = nullptr);
    // The last result (false before the first one). Starts a new check when the result is older than
    // "reachabilityMaxAgeSeconds" and none is running, so callers polling it stay current.
    static bool IsReachable();
    static bool HasResult();
    static bool Checking();
    // Seconds since the last result arrived (negative when there is none).
    static double SecondsSinceResult();

    // The real probe: getifaddrs, an interface with IFF_UP, without IFF_LOOPBACK, with an address.
    static bool HasNetworkInterface();
    // Replaces the interface probe (tests on machines without a network); nullptr restores the real one.
    static void SetInterfaceProbe(InterfaceProbe probe);
    // Forgets the result, a running check (its callbacks never run) and the installed probe (tests).
    static void Reset();
};

}  // namespace Platform
