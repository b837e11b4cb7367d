/*
 * Decides whether a posted body is one record of a known kind and, if so, fills a Record with
 * selected fields and a compact rewrite of the JSON. ValidateRecord tries QuickValidate, a single
 * hand-written scan, and falls back to ValidateRecordFully, which builds a document and words the
 * refusals. The body never names its kind: both paths find it by comparing the set of keys with
 * the table in Kinds(). Both must give the same Record for the same body, so a changed type rule
 * or a newly kept field has to go into both.
 */
#include "Validator.h"

#include <nlohmann/json.hpp>

#include <array>
#include <vector>

namespace Services {
namespace {

enum class Type { Int, Int64, Text };
struct Field {
    const char* name;
    Type type;
};
struct Kind {
    const char* name;
    std::vector<Field> fields;  // clientTime first, then the kind's own fields in their order
};

// Built once, on the first call. The key sets must stay distinct, since they alone identify a
// kind: the two kinds with three fields are told apart only by their names. The largest kind has
// 11 fields, which fits the 12 slots in QuickValidate; a kind with more than 12 would always take
// the full parse.
const std::vector<Kind>& Kinds() {
    static const std::vector<Kind> kinds = {
        {"cs_level_log",
         {{"clientTime", Type::Int64},
          {"level", Type::Int},
          {"difficulty", Type::Text},
          {"duration", Type::Int},
          {"status", Type::Text},
          {"where", Type::Text},
          {"country", Type::Text},
          {"version", Type::Text},
          {"platform", Type::Text}}},
        {"cs_ad_log",
         {{"clientTime", Type::Int64},
          {"sessionId", Type::Text},
          {"type", Type::Text},
          {"adId", Type::Text},
          {"adSource", Type::Text},
          {"adName", Type::Text},
          {"adWhere", Type::Text},
          {"level", Type::Int},
          {"country", Type::Text},
          {"version", Type::Text},
          {"platform", Type::Text}}},
        {"cs_resource_log",
         {{"clientTime", Type::Int64},
          {"flowType", Type::Text},
          {"itemType", Type::Text},
          {"itemId", Type::Text},
          {"currency", Type::Text},
          {"amount", Type::Int},
          {"level", Type::Int},
          {"country", Type::Text},
          {"version", Type::Text},
          {"platform", Type::Text}}},
        {"cs_load_game_log",
         {{"clientTime", Type::Int64}, {"timeLoadGame", Type::Int64}, {"level", Type::Int}}},
        {"cs_update_ad_log",
         {{"clientTime", Type::Int64}, {"sessionId", Type::Text}, {"status", Type::Text}}},
        {"cs_notify_user",
         {{"clientTime", Type::Int64},
          {"request_id", Type::Text},
          {"player_id", Type::Text},
          {"player_name", Type::Text},
          {"version", Type::Text},
          {"platform", Type::Text},
          {"country", Type::Text},
          {"timezone", Type::Text}}},
    };
    return kinds;
}

// Depth of arrays and objects, found without recursion before the parser builds anything.
bool DepthAtMost(std::string_view text, int limit) {
    int depth = 0;
    bool inString = false, escaped = false;
    // Brackets inside strings must not count, so the scan follows string state: {"a":"[[[[["} has
    // depth 1.
    for (char c : text) {
        if (inString) {
            if (escaped)
                escaped = false;
            else if (c == '\\')
                escaped = true;
            else if (c == '"')
                inString = false;
            continue;
        }
        if (c == '"') {
            inString = true;
        } else if (c == '{' || c == '[') {
            if (++depth > limit) return false;
        } else if (c == '}' || c == ']') {
            // A stray closer can take this below zero; such text is not JSON, so the parse refuses
            // it anyway.
            --depth;
        }
    }
    return true;
}

bool FitsType(const nlohmann::ordered_json& v, Type t) {
    switch (t) {
        case Type::Int:
            // The parser keeps non-negative integers as unsigned, and reading a huge one as int64
            // wraps: 18446744073709551615 comes out as -1 and would pass the signed range. The
            // unsigned comparison catches that.
            return v.is_number_integer() && v.get<std::int64_t>() >= -2147483648LL &&
                   v.get<std::int64_t>() <= 2147483647LL &&
                   !(v.is_number_unsigned() && v.get<std::uint64_t>() > 2147483647ULL);
        case Type::Int64:
            return v.is_number_integer() &&
                   !(v.is_number_unsigned() && v.get<std::uint64_t>() > 9223372036854775807ULL);
        case Type::Text:
            return v.is_string() && v.get_ref<const std::string&>().size() <= 256;
    }
    return false;
}

// Called once for each key of a matched record. Keys not listed here survive only in the record's
// JSON. "where" and "adWhere" can share a field because no kind has both. ValidateRecordFully
// makes the same assignments itself.
void Fill(const Kind& kind, Record& r, std::string_view key, std::int64_t number, std::string_view text) {
    if (key == "clientTime")
        r.clientTime = number;
    else if (key == "level")
        r.level = number;
    else if (key == "duration")
        r.duration = number;
    else if (key == "status")
        r.status = text;
    else if (key == "where" || key == "adWhere")
        r.where = text;
    else if (key == "type")
        r.type = text;
    else if (key == "player_id")
        r.playerId = text;
    r.kind = kind.name;
}

// The common case without the general parser: one flat object of integers and plain strings (printable
// ASCII, no escapes) with exactly one kind's keys, each of its type. Anything else (escapes, other
// characters, fractions, nesting, repeated keys, a wrong type) is left to the full parse, which decides it
// and words the refusal; whatever passes here passes there the same.
bool QuickValidate(std::string_view body, Record& out) {
    struct Value {
        // The views point into the body, so nothing is copied until a kind has matched.
        std::string_view key, raw, text;  // raw: as written; text: a string's content
        bool isString = false;
        std::int64_t number = 0;
    };
    Value values[12];
    size_t count = 0, at = 0;
    const size_t n = body.size();
    auto space = [&] {
        while (at < n && (body[at] == ' ' || body[at] == '\t' || body[at] == '\n' || body[at] == '\r')) ++at;
    };
    // A plain string from body[at] == '"'; its content without the quotes.
    auto plain = [&](std::string_view& text) {
        const size_t start = ++at;
        while (at < n && body[at] != '"') {
            const auto c = static_cast<unsigned char>(body[at]);
            // With escapes excluded, the bytes between the quotes are the content itself, so raw
            // text can later be copied to the output unchanged.
            if (c < 0x20 || c > 0x7e || c == '\\') return false;
            ++at;
        }
        if (at >= n) return false;
        text = body.substr(start, at - start);
        ++at;
        return true;
    };
    space();
    if (at >= n || body[at] != '{') return false;
    ++at;
    // Each round reads one key and value; a comma goes on and a closing brace ends. An empty
    // object or a trailing comma fails at the key, where a quote is required.
    for (;;) {
        if (count == 12) return false;
        Value& v = values[count++];
        space();
        if (at >= n || body[at] != '"' || !plain(v.key)) return false;
        space();
        if (at >= n || body[at] != ':') return false;
        ++at;
        space();
        if (at >= n) return false;
        const size_t start = at;
        if (body[at] == '"') {
            if (!plain(v.text)) return false;
            v.isString = true;
        } else {
            const bool negative = body[at] == '-';
            if (negative) ++at;
            const size_t digits = at;
            std::uint64_t u = 0;
            while (at < n && body[at] >= '0' && body[at] <= '9') {
                // Up to 18 digits, at most 999999999999999999, fit in int64, so neither the sum
                // nor the negation below can overflow.
                if (at - digits >= 18) return false;  // 19 digits or more: the full parse judges the range
                u = u * 10 + static_cast<std::uint64_t>(body[at] - '0');
                ++at;
            }
            // Refuses a value with no digits (true, null, a nested object), leading zeros such as
            // 007, and -0.
            if (at == digits || (body[digits] == '0' && (at - digits > 1 || negative))) return false;
            if (at < n && (body[at] == '.' || body[at] == 'e' || body[at] == 'E')) return false;
            v.number = negative ? -static_cast<std::int64_t>(u) : static_cast<std::int64_t>(u);
        }
        v.raw = body.substr(start, at - start);
        space();
        if (at >= n) return false;
        if (body[at] == '}') break;
        if (body[at] != ',') return false;
        ++at;
    }
    ++at;
    space();
    if (at != n) return false;
    // The full parse keeps one entry per key, so a body with clientTime twice plus timeLoadGame
    // and level counts four here but three there. Such bodies are left to it.
    for (size_t i = 0; i < count; ++i)
        for (size_t j = i + 1; j < count; ++j)
            if (values[i].key == values[j].key) return false;
    for (const Kind& kind : Kinds()) {
        // An equal count, with every field found among distinct keys, proves that there are no
        // extra keys.
        if (kind.fields.size() != count) continue;
        bool match = true;
        for (const Field& f : kind.fields) {
            const Value* v = nullptr;
            for (size_t i = 0; i < count && !v; ++i)
                if (values[i].key == f.name) v = &values[i];
            if (!v) {
                match = false;
                break;
            }
            const bool fits = f.type == Type::Text
                                  ? v->isString && v->text.size() <= 256
                                  : !v->isString && (f.type == Type::Int64 || (v->number >= -2147483648LL &&
                                                                               v->number <= 2147483647LL));
            // Returning before the remaining keys are compared is fine, as false only means that
            // this path does not decide.
            if (!fits) return false;  // the full parse words the refusal
        }
        if (!match) continue;
        Record r;
        // The rewrite drops whitespace and keeps every digit, so it is never longer than the body.
        r.json.reserve(body.size());
        r.json += '{';
        // Keys are written in the order received, as ordered_json does, so both paths store the
        // same text.
        for (size_t i = 0; i < count; ++i) {
            const Value& v = values[i];
            if (i) r.json += ',';
            r.json += '"';
            r.json += v.key;
            r.json += "\":";
            if (v.isString)
                r.json += v.raw;
            else
                r.json += std::to_string(v.number);
            Fill(kind, r, v.key, v.number, v.text);
        }
        r.json += '}';
        // Assigned only on success; a refused body leaves the caller's record as it was.
        out = std::move(r);
        return true;
    }
    return false;
}

}  // namespace

// Compares explicit ASCII ranges, so the locale has no influence and bytes of other characters are
// refused. "level_1" passes; "1level" and "_level" fail on the first character.
bool IsEventName(std::string_view name) {
    if (name.empty() || name.size() > 40) return false;
    if (!((name[0] >= 'a' && name[0] <= 'z') || (name[0] >= 'A' && name[0] <= 'Z'))) return false;
    for (char c : name)
        if (!((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_'))
            return false;
    return true;
}

bool ValidateRecord(std::string_view body, Record& out, std::string& error) {
    if (body.size() > kMaxRecordBytes) {
        error = "record over " + std::to_string(kMaxRecordBytes) + " bytes";
        return false;
    }
    return QuickValidate(body, out) || ValidateRecordFully(body, out, error);
}

bool ValidateRecordFully(std::string_view body, Record& out, std::string& error) {
    // Repeated from ValidateRecord because this function is also called directly.
    if (body.size() > kMaxRecordBytes) {
        error = "record over " + std::to_string(kMaxRecordBytes) + " bytes";
        return false;
    }
    // Must come before the parse, so that deep nesting costs one scan and no document. Every known
    // kind is flat, so the limit affects only which reason is given.
    if (!DepthAtMost(body, 4)) {
        error = "record nested too deep";
        return false;
    }
    // The last argument turns exceptions off: bad text gives a discarded value instead.
    nlohmann::ordered_json doc = nlohmann::ordered_json::parse(body, nullptr, false);
    if (doc.is_discarded()) {
        error = "record is not JSON";
        return false;
    }
    if (!doc.is_object()) {
        error = "record is not a JSON object";
        return false;
    }
    for (const Kind& kind : Kinds()) {
        if (doc.size() != kind.fields.size()) continue;
        bool keys = true;
        for (const Field& f : kind.fields) keys = keys && doc.contains(f.name);
        if (!keys) continue;
        for (const Field& f : kind.fields) {
            // On a non-const document, operator[] inserts a missing key; the check above has made
            // sure that each one is present.
            if (!FitsType(doc[f.name], f.type)) {
                error = std::string(kind.name) + ": field '" + f.name + "' has the wrong type or size";
                return false;
            }
        }
        Record r;
        r.kind = kind.name;
        r.clientTime = doc["clientTime"].get<std::int64_t>();
        if (doc.contains("level")) r.level = doc["level"].get<std::int64_t>();
        if (doc.contains("duration")) r.duration = doc["duration"].get<std::int64_t>();
        if (doc.contains("status")) r.status = doc["status"].get<std::string>();
        if (doc.contains("where")) r.where = doc["where"].get<std::string>();
        if (doc.contains("adWhere")) r.where = doc["adWhere"].get<std::string>();
        if (doc.contains("type")) r.type = doc["type"].get<std::string>();
        if (doc.contains("player_id")) r.playerId = doc["player_id"].get<std::string>();
        // Compact, with characters outside ASCII written as UTF-8 rather than escapes; the replace
        // handler substitutes invalid bytes instead of throwing.
        r.json = doc.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
        out = std::move(r);
        return true;
    }
    error = "record matches none of the known kinds";
    return false;
}

}  // namespace Services
