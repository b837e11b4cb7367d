#pragma once
// Where the services server keeps what it acknowledged, and what the dashboard reads back.

#include <algorithm>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "Validator.h"

namespace Services {

struct LevelRow {
    std::int64_t level = 0;
    std::int64_t wins = 0, losses = 0;
    double medianWinSeconds = 0.0;
};

struct Summary {
    std::int64_t records = 0;
    std::vector<LevelRow> levels;                 // by level
    std::map<std::string, std::int64_t> adWhere;  // rewarded-video requests by placement
    std::map<std::string, std::int64_t> events;   // analytics events by name
};

class Store {
  public:
    virtual ~Store() = default;
    // Each returns once the data is durable (true) or failed (false, nothing of it kept). Any thread.
    virtual bool Append(std::vector<Record> records) = 0;
    // A user record replaces the earlier one of the same player.
    virtual bool UpsertUser(const Record& user) = 0;
    virtual bool AppendEvent(const std::string& name, const std::string& paramsJson,
                             const std::string& player) = 0;
    virtual Summary Summarise() = 0;
    // Records the store holds for good (ClickHouse: rows it has taken).
    virtual std::int64_t StoredRecords() = 0;
};

inline double Median(std::vector<std::int64_t> v) {
    if (v.empty()) return 0.0;
    std::sort(v.begin(), v.end());
    const size_t n = v.size();
    return n % 2 ? static_cast<double>(v[n / 2])
                 : (static_cast<double>(v[n / 2 - 1]) + static_cast<double>(v[n / 2])) / 2.0;
}

}  // namespace Services
