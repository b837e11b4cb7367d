#pragma once
// Sets a component's fields from JSON objects (scene files), in two passes: values, then references.

#include <nlohmann/json.hpp>

#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Fields.h"

namespace Platform::Data {

// Where a value sits: the file and the JSON pointer inside it.
struct JsonPlace {
    const std::string* file = nullptr;
    std::string pointer;
};

// One object of field values; later layers override earlier ones (a template instance over its template).
struct FieldLayer {
    const nlohmann::json* object = nullptr;
    JsonPlace place;
};

// Turns a written reference into a target; the scene loader implements it.
class RefResolver {
  public:
    virtual ~RefResolver() = default;
    // Sets `ref` from `value`; false with `reason` when it cannot.
    virtual bool Resolve(const nlohmann::json& value, RefField& ref, std::string& reason) = 0;
};

class JsonFieldReader : public FieldVisitor {
  public:
    enum class Pass { Values, References };
    JsonFieldReader(std::vector<FieldLayer> layers, Pass pass, RefResolver* resolver = nullptr);
    // The same reading layers the caller keeps alive and unchanged while the reader is used.
    JsonFieldReader(std::span<const FieldLayer> layers, Pass pass, RefResolver* resolver = nullptr);

    bool failed() const { return failed_; }
    const JsonPlace& errorPlace() const { return errorPlace_; }
    const std::string& errorReason() const { return errorReason_; }
    // "pointer: unknown field 'x'" for keys no Fields() entry read (values pass only).
    const std::vector<std::string>& warnings() const { return warnings_; }
    // Checks for unread keys at the top level; call after Fields().
    void Finish();

    void Field(const char* name, bool& v) override;
    void Field(const char* name, int& v) override;
    void Field(const char* name, std::uint32_t& v) override;
    void Field(const char* name, float& v) override;
    void Field(const char* name, double& v) override;
    void Field(const char* name, std::string& v) override;
    void Field(const char* name, Vector2& v) override;
    void Field(const char* name, Vector3& v) override;
    void Field(const char* name, Color& v) override;
    void Field(const char* name, RefField& v) override;
    void List(const char* name, ListField& list) override;
    void Record(const char* name, RecordField& record) override;

    // Number checks shared with the scene loader: false with `reason` when `v` does not fit.
    static bool ReadInt(const nlohmann::json& v, long long lo, long long hi, long long& out,
                        std::string& reason);
    static bool ReadFloat(const nlohmann::json& v, float& out, std::string& reason);
    static bool ReadVector(const nlohmann::json& v, int minCount, int maxCount, float* out,
                           std::string& reason);

  private:
    struct Frame {
        std::vector<FieldLayer> owned;      // the reader's own layers, or a record's one object
        std::span<const FieldLayer> given;  // else the caller's
        // The names of the fields read (values pass): Fields() names them with string literals (a list
        // element, named on the stack, is read as the list's pending value and not kept here).
        std::vector<std::string_view> seen;
        std::span<const FieldLayer> layers() const {
            return owned.empty() ? given : std::span<const FieldLayer>(owned);
        }
    };
    // A field found, and where: its JSON pointer is made only when it is needed (an error, a record).
    struct Found {
        const nlohmann::json* value = nullptr;
        const JsonPlace* in = nullptr;  // the object or list it belongs to
        const char* key = nullptr;      // its name there, or
        size_t index = 0;               // its index when key is null
        JsonPlace Place() const;
    };
    bool Find(const char* name, Found& found);
    void Fail(const JsonPlace& place, std::string reason);
    void Fail(const Found& found, std::string reason) { Fail(found.Place(), std::move(reason)); }
    bool valuesPass() const { return pass_ == Pass::Values; }
    void CheckUnread(Frame& frame);

    std::vector<Frame> frames_;
    Pass pass_;
    RefResolver* resolver_;
    const nlohmann::json* pending_ = nullptr;  // the list element the next field reads
    const JsonPlace* pendingList_ = nullptr;   // its list's place
    size_t pendingIndex_ = 0;
    bool failed_ = false;
    JsonPlace errorPlace_;
    std::string errorReason_;
    std::vector<std::string> warnings_;
};

}  // namespace Platform::Data
