#pragma once
// Local stand-in of the analytics service: named events with text or number parameters, one JSON line each
// in the data folder's analytics.jsonl, while collection is switched on.

#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace Platform {

class Analytics {
  public:
    Analytics() = delete;

    struct Parameter {
        std::string name;
        std::variant<std::string, double> value;
    };

    // Events go to <dataDir>/analytics.jsonl from now on (empty: memory only).
    static void OpenDataDir(const std::string& dataDir);
    // Off at start: events logged while off are dropped, as the service does before it is switched on.
    static void SetCollectionEnabled(bool enabled);
    static bool CollectionEnabled();

    // A name is 1 to 40 letters, digits and '_' beginning with a letter; so is a parameter name. Text values
    // longer than 100 bytes are cut; a number that is not finite is written as 0. An event with a bad name
    // (or a bad parameter name) is dropped with one warning. Returns whether the event was recorded.
    static bool LogEvent(std::string_view name);
    static bool LogEvent(std::string_view name, const std::vector<Parameter>& parameters);
    static bool IsValidName(std::string_view name);

    // The last recorded lines, oldest first:
    // {"time":<ms since 1970 UTC>,"event":"<name>","params":{"<name>":<value>,...}} ("params" only when
    // there are some, in the order given).
    static std::vector<std::string> RecentEvents();
    // Forgets the recent lines, the data folder and the switch (tests).
    static void Reset();
};

}  // namespace Platform
