/*
 * Fills fields from a JSON object held in a string, by running the caller's `fields` callback
 * against two JsonFieldReaders: first for values, then for references. The second pass runs only
 * if the first succeeded, so the callback may be called once or twice. NoReferences turns a
 * non-null reference into an error.
 */
#include "platform/data/backend/ResourceJson.h"

#include "platform/data/backend/JsonFieldReader.h"
#include "platform/data/backend/JsonParse.h"

namespace Platform::Data {
namespace {

// Data assets live outside scenes: a reference has nothing to point at.
class NoReferences : public RefResolver {
  public:
    bool Resolve(const nlohmann::json& value, RefField& ref, std::string& reason) override {
        // Cleared before the check, so a refused reference is left empty too.
        ref.Clear();
        if (value.is_null()) return true;
        reason = "references are not allowed in data assets";
        return false;
    }
};

}  // namespace

bool ReadResourceJson(const std::string& json, const std::function<void(FieldVisitor&)>& fields,
                      std::string& error) {
    nlohmann::json doc;
    if (!ParseJson(json, doc, error)) return false;
    if (!doc.is_object()) {
        error = std::string("expected a JSON object of fields, got ") + JsonTypeName(doc);
        return false;
    }
    // The layer only points at `doc` and this name, so both must outlive the two readers.
    static const std::string file = "resource";
    FieldLayer layer{&doc, JsonPlace{&file, ""}};
    JsonFieldReader values({layer}, JsonFieldReader::Pass::Values);
    fields(values);
    if (!values.failed()) {
        NoReferences none;
        JsonFieldReader refs({layer}, JsonFieldReader::Pass::References, &none);
        fields(refs);
        if (refs.failed()) {
            error = refs.errorPlace().pointer + ": " + refs.errorReason();
            return false;
        }
        return true;
    }
    error = values.errorPlace().pointer + ": " + values.errorReason();
    return false;
}

}  // namespace Platform::Data
