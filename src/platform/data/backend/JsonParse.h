#pragma once
// Strict JSON parsing with nesting limited at parse time, for every parser of outside input (backend only).

#include <nlohmann/json.hpp>

#include <string>
#include <string_view>

namespace Platform::Data {

constexpr int kMaxJsonDepth = 64;

// Parses `text` into `out`. On failure returns false and sets `error` to "line L, column C: reason";
// a document nested deeper than `maxDepth` arrays/objects fails without building it (no deep recursion).
bool ParseJson(std::string_view text, nlohmann::json& out, std::string& error, int maxDepth = kMaxJsonDepth);

// "/objects/3/name": a JSON pointer segment appended, escaped as RFC 6901 says.
std::string PointerAppend(const std::string& pointer, std::string_view key);
std::string PointerAppend(const std::string& pointer, size_t index);

// "string", "number", "array"...: the JSON type of a value for error messages.
const char* JsonTypeName(const nlohmann::json& v);

}  // namespace Platform::Data
