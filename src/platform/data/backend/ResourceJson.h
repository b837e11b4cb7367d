#pragma once
// The default JSON reader of Resources: one JSON object of field values, references not allowed.

#include <functional>
#include <string>

#include "platform/core/Fields.h"

namespace Platform::Data {

bool ReadResourceJson(const std::string& json, const std::function<void(FieldVisitor&)>& fields,
                      std::string& error);

}  // namespace Platform::Data
