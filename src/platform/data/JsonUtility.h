#pragma once
// Writes an object's public fields as one JSON object, and reads them back from JSON (outside input).

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>

#include "platform/core/Fields.h"

namespace Platform {

class JsonUtility {
  public:
    JsonUtility() = delete;

    using Fields = std::function<void(FieldVisitor&)>;

    // The fields in the order listed, without whitespace: bools as true/false, whole numbers as integers,
    // float and double as numbers (a value that is not finite as 0), strings escaped, nested records as
    // objects, lists as arrays.
    static std::string ToJson(const Fields& fields);

    // Reads `text`, a JSON object, into the listed fields by name. A key the object lacks, or whose value
    // has the wrong type or does not fit (an int out of range, a string for a number), keeps the field's
    // value; keys no field names are ignored. A number read into an int drops its fraction. False with
    // `error` (nothing changed) when the text is longer than `maxBytes`, is not JSON, is nested deeper than
    // 64, or is not an object.
    static bool FromJsonOverwrite(std::string_view text, const Fields& fields, std::string& error,
                                  std::size_t maxBytes = 1 << 20);
};

}  // namespace Platform
