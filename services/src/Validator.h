#pragma once
// Checks one posted logging record against the six kinds the game sends; only a record that passes is kept.

#include <cstdint>
#include <string>
#include <string_view>

namespace Services {

// A record as stored: its kind, the fields the dashboard reads, and the record's own JSON text.
struct Record {
    std::string kind;  // "cs_level_log", "cs_ad_log", "cs_resource_log", "cs_load_game_log",
                       // "cs_update_ad_log" or "cs_notify_user"
    std::int64_t clientTime = 0;
    std::int64_t level = 0;     // 0 when the kind has none
    std::int64_t duration = 0;  // level records
    std::string status;         // level and ad-update records
    std::string where;          // level records' where, ad records' adWhere
    std::string type;           // ad records
    std::string playerId;       // user records
    std::string json;           // compact JSON of the record, as received after parsing
};

constexpr std::size_t kMaxRecordBytes = 16 * 1024;

// True when `body` is one JSON object (at most kMaxRecordBytes, nested at most 4 deep) whose keys are
// exactly those of one kind, each of its type: integers in range, strings of at most 256 bytes of UTF-8.
// False with a short reason in `error`; never throws.
bool ValidateRecord(std::string_view body, Record& out, std::string& error);
// The same through the general JSON parser only (ValidateRecord takes a quicker path for the common case
// and must agree with this one; tests and the fuzzer compare them).
bool ValidateRecordFully(std::string_view body, Record& out, std::string& error);

// Event names and parameter names: 1 to 40 letters, digits and '_', starting with a letter.
bool IsEventName(std::string_view name);

}  // namespace Services
