#pragma once
// Local stand-in of the analytics, push-messaging and remote key-value configuration service. Remote values
// come from the services server ("remoteValuesUrl", an HTTP GET answering a flat JSON object of booleans and
// numbers); messages are the desktop's: none arrive unless the program hands one in.

#include <functional>
#include <map>
#include <string>
#include <variant>

namespace Platform {

class CloudServices {
  public:
    CloudServices() = delete;

    enum class DependencyStatus { Available, UnavailableDisabled, UnavailableMissing, UnavailableOther };
    // Checks that the service can run (its settings are usable) and answers on a thread of its own, not on
    // the main thread: the caller moves the answer where it needs it.
    static void CheckAndFixDependenciesAsync(std::function<void(DependencyStatus)> answer);
    static const char* StatusName(DependencyStatus status);

    // Remote values. Completions run on the main thread during a later frame, never inside the call.
    using Value = std::variant<bool, double>;
    static void SetDefaultsAsync(std::map<std::string, Value> defaults, std::function<void()> done);
    enum class FetchOutcome { Canceled, Faulted, Completed };
    enum class LastFetchStatus { Success, Failure, Pending };
    enum class FetchFailureReason { Invalid, Throttled, Error };
    struct FetchInfo {
        LastFetchStatus status = LastFetchStatus::Pending;  // Pending until a fetch has ended
        FetchFailureReason reason = FetchFailureReason::Invalid;
        std::string throttledEndTime;  // "YYYY-MM-DD HH:MM:SS" UTC, when throttled
    };
    // Fetches the values anew when the last successful fetch is older than `cacheSeconds`. More than
    // "remoteValuesFetchesPerHour" (default 30) fetches within an hour are throttled.
    static void FetchAsync(double cacheSeconds, std::function<void(FetchOutcome)> done);
    static FetchInfo Info();
    // Makes the fetched values the ones read; `done(true)` when there were fetched values to activate.
    static void ActivateAsync(std::function<void(bool)> done);
    // The active value (else the default) of `key`; 0 and false when there is neither. A boolean read as a
    // double is 0 or 1; a number read as a boolean is true when it is not 0.
    static double GetDouble(const std::string& key);
    static bool GetBool(const std::string& key);

    // Messaging: a registration token is made at the first registration (desktop form: a random id kept
    // for the run) and announced to the token handlers in a later frame.
    struct Message {
        bool hasNotification = false;
        std::string title, body;
        std::string from;
        std::string link;  // "" when none
        std::map<std::string, std::string> data;
    };
    static void SetTokenRegistrationOnInitEnabled(bool enabled);
    using TokenHandler = std::function<void(const std::string& token)>;
    using MessageHandler = std::function<void(const Message& message)>;
    static int AddTokenReceived(TokenHandler handler);
    static int AddMessageReceived(MessageHandler handler);
    static void RemoveHandler(int id);
    // Hands a message to the message handlers now (the desktop's way of receiving one).
    static void DeliverMessage(const Message& message);

    // Forgets values, handlers, fetch history and pending completions (tests).
    static void Reset();
};

}  // namespace Platform
