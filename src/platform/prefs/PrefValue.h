#pragma once
// One stored preference value: an integer, a float or a text, as the store keeps them.

#include <string>
#include <variant>

namespace Platform {

// The kind is the variant's index; a getter of another kind reads the caller's default.
using PrefValue = std::variant<int, float, std::string>;

}  // namespace Platform
