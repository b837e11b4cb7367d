/*
 * Fills a component's fields from layered JSON, acting as the visitor that its Fields method
 * calls. The Values pass converts and checks plain values and the shape of references; the
 * References pass, run once all objects exist, hands each reference to the resolver. Both look
 * values up through Find, which searches the layers of the top frame, while Record pushes a frame
 * for a nested object and List passes its elements on without names. After the first failure Find
 * yields nothing more, so the remaining fields keep their values.
 */
#include "platform/data/backend/JsonFieldReader.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "platform/data/backend/JsonParse.h"
#include "platform/physics/Physics2D.h"

namespace Platform::Data {
namespace {

using Json = nlohmann::json;

int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// "#rrggbb" or "#rrggbbaa".
bool ReadHexColor(const std::string& s, Color& out) {
    // Both lengths are odd, so after the "#" the digits come in full pairs and s[i + 1] stays
    // within the string.
    if ((s.size() != 7 && s.size() != 9) || s[0] != '#') return false;
    // Alpha stays 1 when only six digits are given: "#ff8000" becomes 1, 128/255 (about 0.502), 0
    // and 1.
    float parts[4] = {1, 1, 1, 1};
    for (size_t i = 1, k = 0; i < s.size(); i += 2, ++k) {
        int hi = HexDigit(s[i]), lo = HexDigit(s[i + 1]);
        if (hi < 0 || lo < 0) return false;
        parts[k] = static_cast<float>(hi * 16 + lo) / 255.0f;
    }
    out = {parts[0], parts[1], parts[2], parts[3]};
    return true;
}

}  // namespace

JsonFieldReader::JsonFieldReader(std::vector<FieldLayer> layers, Pass pass, RefResolver* resolver)
    : pass_(pass), resolver_(resolver) {
    frames_.push_back(Frame{std::move(layers), {}, {}});
}

// Borrows the layers instead of owning them, so they must stay alive and in place as long as the
// reader is used.
JsonFieldReader::JsonFieldReader(std::span<const FieldLayer> layers, Pass pass, RefResolver* resolver)
    : pass_(pass), resolver_(resolver) {
    frames_.push_back(Frame{{}, layers, {}});
}

// The pointer text is put together only when a place is asked for, so most plain values cost no
// string work. A null key marks a list element, which is named by its index.
JsonPlace JsonFieldReader::Found::Place() const {
    if (!in) return {};
    return {in->file, key ? PointerAppend(in->pointer, key) : PointerAppend(in->pointer, index)};
}

// Accepts whole numbers in any JSON notation: 3 and 3.0 pass, 2.5 does not. The output is written
// only on success.
bool JsonFieldReader::ReadInt(const Json& v, long long lo, long long hi, long long& out,
                              std::string& reason) {
    // The library counts unsigned numbers as integers too, so they are excluded here and handled
    // below.
    if (v.is_number_integer() && !v.is_number_unsigned()) {
        long long x = v.get<long long>();
        if (x < lo || x > hi) {
            reason = "integer " + std::to_string(x) + " out of range";
            return false;
        }
        out = x;
        return true;
    }
    if (v.is_number_unsigned()) {
        auto x = v.get<unsigned long long>();
        // Only the upper bound needs a test, because an unsigned number is never below the lower
        // bounds used here, INT_MIN and 0.
        if (x > static_cast<unsigned long long>(hi)) {
            reason = "integer " + std::to_string(x) + " out of range";
            return false;
        }
        out = static_cast<long long>(x);
        return true;
    }
    if (v.is_number_float()) {
        double d = v.get<double>();
        // The range is tested before the cast, as converting a double that does not fit is
        // undefined.
        if (!std::isfinite(d) || d != std::floor(d) || d < static_cast<double>(lo) ||
            d > static_cast<double>(hi)) {
            reason = "expected an integer, got " + v.dump();
            return false;
        }
        out = static_cast<long long>(d);
        return true;
    }
    reason = std::string("expected an integer, got ") + JsonTypeName(v);
    return false;
}

bool JsonFieldReader::ReadFloat(const Json& v, float& out, std::string& reason) {
    if (!v.is_number()) {
        reason = std::string("expected a number, got ") + JsonTypeName(v);
        return false;
    }
    double d = v.get<double>();
    // Tested as a double before narrowing: 1e39 is a valid double but exceeds the largest float,
    // about 3.4e38, and is refused.
    if (!std::isfinite(d) || std::fabs(d) > static_cast<double>(std::numeric_limits<float>::max())) {
        reason = "number out of range";
        return false;
    }
    out = static_cast<float>(d);
    return true;
}

// Takes an array or an object with x, y and z keys. Entries that are not given keep what the
// caller put into out, and a failure may leave out partly written, so callers pass a temporary
// array. maxCount must not exceed 3, the number of keys.
bool JsonFieldReader::ReadVector(const Json& v, int minCount, int maxCount, float* out, std::string& reason) {
    static const char* const keys[] = {"x", "y", "z"};
    if (v.is_array()) {
        int n = static_cast<int>(v.size());
        if (n < minCount || n > maxCount) {
            reason = "expected " + std::to_string(minCount) +
                     (minCount == maxCount ? "" : " to " + std::to_string(maxCount)) + " numbers, got " +
                     std::to_string(n);
            return false;
        }
        for (int i = 0; i < n; ++i)
            if (!ReadFloat(v[static_cast<size_t>(i)], out[i], reason)) return false;
        return true;
    }
    if (v.is_object()) {
        for (auto it = v.begin(); it != v.end(); ++it) {
            // Only the first maxCount keys are known, so "z" is refused for a two-part vector. The
            // object form has no minimum: {"y": 2} changes y alone.
            auto k = std::find_if(keys, keys + maxCount, [&](const char* key) { return it.key() == key; });
            if (k == keys + maxCount) {
                reason = "unknown key '" + it.key() + "' in a vector";
                return false;
            }
            if (!ReadFloat(it.value(), out[k - keys], reason)) return false;
        }
        return true;
    }
    reason = std::string("expected an array of numbers, got ") + JsonTypeName(v);
    return false;
}

void JsonFieldReader::Fail(const JsonPlace& place, std::string reason) {
    if (failed_) return;
    failed_ = true;
    errorPlace_ = place;
    errorReason_ = std::move(reason);
}

// Finds the JSON value for the field being visited. False means the field is not written or that
// reading has already failed, and the caller then leaves the field as it is.
bool JsonFieldReader::Find(const char* name, Found& found) {
    if (failed_) return false;
    if (pending_) {
        found = Found{pending_, pendingList_, nullptr, pendingIndex_};
        // Used up at once, so that the fields inside a record element are looked up by name again.
        pending_ = nullptr;
        return true;
    }
    Frame& frame = frames_.back();
    const std::span<const FieldLayer> layers = frame.layers();
    // Searched from the last layer back, so later layers override earlier ones: {"size": 1}
    // followed by {"size": 3} gives 3. The value is taken whole; nested objects and lists are not
    // merged across layers.
    for (auto layer = layers.rbegin(); layer != layers.rend(); ++layer) {
        if (!layer->object) continue;
        auto it = layer->object->find(name);
        if (it == layer->object->end()) continue;
        if (valuesPass()) frame.seen.emplace_back(name);
        found = Found{&*it, &layer->place, name, 0};
        return true;
    }
    return false;
}

// Compares the keys of every layer with the names that were found. Skipped after a failure, since
// the visit was cut short and known fields would look unknown.
void JsonFieldReader::CheckUnread(Frame& frame) {
    if (!valuesPass() || failed_) return;
    for (const FieldLayer& layer : frame.layers()) {
        if (!layer.object) continue;
        for (auto it = layer.object->begin(); it != layer.object->end(); ++it)
            if (std::find(frame.seen.begin(), frame.seen.end(), it.key()) == frame.seen.end())
                warnings_.push_back(PointerAppend(layer.place.pointer, it.key()) + ": unknown field '" +
                                    it.key() + "' (ignored)");
    }
}

// Call it after Fields has returned; it covers the outermost frame, while Record checks the nested
// ones itself.
void JsonFieldReader::Finish() {
    if (frames_.size() == 1) CheckUnread(frames_.back());
}

// Like the other plain fields, this does nothing in the References pass, and keeps the current
// value when no layer has the name.
void JsonFieldReader::Field(const char* name, bool& v) {
    Found f;
    if (!valuesPass() || !Find(name, f)) return;
    if (!f.value->is_boolean())
        return Fail(f, std::string("expected true or false, got ") + JsonTypeName(*f.value));
    v = f.value->get<bool>();
}

void JsonFieldReader::Field(const char* name, int& v) {
    Found f;
    if (!valuesPass() || !Find(name, f)) return;
    std::string reason;
    long long x = 0;
    // An int may also be written as a layer mask, {"layers": [names]}. The object may hold no
    // other key, and the field is set only once every name has proved to be a known layer.
    if (f.value->is_object() && f.value->contains("layers")) {
        const Json& names = (*f.value)["layers"];
        if (f.value->size() != 1 || !names.is_array())
            return Fail(f, "a layer mask is {\"layers\": [names]}");
        std::vector<std::string> list;
        for (auto& n : names) {
            if (!n.is_string()) return Fail(f, "layer names must be strings");
            if (LayerMask::NameToLayer(n.get<std::string>()) < 0)
                return Fail(f, std::string("unknown layer '") + n.get<std::string>() + "'");
            list.push_back(n.get<std::string>());
        }
        v = LayerMask::GetMask(list);
        return;
    }
    if (!ReadInt(*f.value, std::numeric_limits<int>::min(), std::numeric_limits<int>::max(), x, reason))
        return Fail(f, reason);
    v = static_cast<int>(x);
}

void JsonFieldReader::Field(const char* name, std::uint32_t& v) {
    Found f;
    if (!valuesPass() || !Find(name, f)) return;
    std::string reason;
    long long x = 0;
    // A negative number fails on the lower bound instead of wrapping round to a large value.
    if (!ReadInt(*f.value, 0, std::numeric_limits<std::uint32_t>::max(), x, reason)) return Fail(f, reason);
    v = static_cast<std::uint32_t>(x);
}

void JsonFieldReader::Field(const char* name, float& v) {
    Found f;
    if (!valuesPass() || !Find(name, f)) return;
    std::string reason;
    // The field can be passed directly because ReadFloat writes it only on success.
    if (!ReadFloat(*f.value, v, reason)) Fail(f, reason);
}

void JsonFieldReader::Field(const char* name, double& v) {
    Found f;
    if (!valuesPass() || !Find(name, f)) return;
    if (!f.value->is_number() || !std::isfinite(f.value->get<double>()))
        return Fail(f, std::string("expected a number, got ") + JsonTypeName(*f.value));
    v = f.value->get<double>();
}

void JsonFieldReader::Field(const char* name, std::string& v) {
    Found f;
    if (!valuesPass() || !Find(name, f)) return;
    if (!f.value->is_string())
        return Fail(f, std::string("expected a string, got ") + JsonTypeName(*f.value));
    v = f.value->get<std::string>();
}

void JsonFieldReader::Field(const char* name, Vector2& v) {
    Found f;
    if (!valuesPass() || !Find(name, f)) return;
    // Starts from the current values, so the object form can change one part and keep the other.
    float xy[2] = {v.x, v.y};
    std::string reason;
    if (!ReadVector(*f.value, 2, 2, xy, reason)) return Fail(f, reason);
    v = {xy[0], xy[1]};
}

void JsonFieldReader::Field(const char* name, Vector3& v) {
    Found f;
    if (!valuesPass() || !Find(name, f)) return;
    float xyz[3] = {v.x, v.y, v.z};
    std::string reason;
    // Two numbers are enough: [1, 2] sets x and y and keeps the current z.
    if (!ReadVector(*f.value, 2, 3, xyz, reason)) return Fail(f, reason);
    v = {xyz[0], xyz[1], xyz[2]};
}

void JsonFieldReader::Field(const char* name, Color& v) {
    Found f;
    if (!valuesPass() || !Find(name, f)) return;
    const Json& j = *f.value;
    if (j.is_string()) {
        if (!ReadHexColor(j.get<std::string>(), v))
            Fail(f, "a colour string is \"#rrggbb\" or \"#rrggbbaa\"");
        return;
    }
    std::string reason;
    // Alpha starts at 1 and not at the current value, so a colour given without it is opaque. Red,
    // green and blue keep their current values when the object form omits them.
    float rgba[4] = {v.r, v.g, v.b, 1.0f};
    if (j.is_object()) {
        static const char* const keys[] = {"r", "g", "b", "a"};
        for (auto it = j.begin(); it != j.end(); ++it) {
            auto k = std::find_if(keys, keys + 4, [&](const char* key) { return it.key() == key; });
            if (k == keys + 4) return Fail(f, std::string("unknown colour key '") + it.key() + "'");
            if (!ReadFloat(it.value(), rgba[k - keys], reason)) return Fail(f, reason);
        }
    } else if (j.is_array()) {
        if (j.size() < 3 || j.size() > 4) return Fail(f, "a colour is [r, g, b] or [r, g, b, a]");
        for (size_t i = 0; i < j.size(); ++i)
            if (!ReadFloat(j[i], rgba[i], reason)) return Fail(f, reason);
    } else {
        return Fail(f, std::string("expected a colour, got ") + JsonTypeName(j));
    }
    v = {rgba[0], rgba[1], rgba[2], rgba[3]};
}

// Works in both passes: the first checks the form, the second lets the resolver set the target.
void JsonFieldReader::Field(const char* name, RefField& v) {
    Found f;
    if (!Find(name, f)) return;
    const Json& j = *f.value;
    if (valuesPass()) {
        // Only the shape here; targets exist once every object is created.
        bool ok = j.is_null() || j.is_string();
        if (j.is_object()) {
            ok = true;
            for (auto it = j.begin(); it != j.end(); ++it) {
                bool known = it.key() == "ref" || it.key() == "component" || it.key() == "template";
                if (!known || !it.value().is_string()) ok = false;
            }
            // Exactly one of the two must be present; equal results mean both or neither.
            if (j.contains("ref") == j.contains("template")) ok = false;
            if (j.contains("template") && j.contains("component")) ok = false;
        }
        if (!ok)
            Fail(f,
                 "a reference is null, a path string, {\"ref\": path, \"component\": type} or "
                 "{\"template\": name}");
        return;
    }
    // Without a resolver the references stay untouched.
    if (!resolver_) return;
    std::string reason;
    if (!resolver_->Resolve(j, v, reason)) Fail(f, reason);
}

void JsonFieldReader::List(const char* name, ListField& list) {
    Found f;
    if (!Find(name, f)) return;
    const Json& j = *f.value;
    if (!j.is_array()) {
        // Reported in the Values pass only, which has already seen the same JSON.
        if (valuesPass()) Fail(f, std::string("expected an array, got ") + JsonTypeName(j));
        return;
    }
    // The Values pass gives the list its length. The References pass does not resize, and skips a
    // list whose length no longer matches, so that no index goes past its end.
    if (valuesPass())
        list.Resize(j.size());
    else if (list.Size() != j.size())
        return;
    // Kept in a local for the whole loop, because pendingList_ points at it.
    const JsonPlace at = f.Place();
    for (size_t i = 0; i < j.size() && !failed_; ++i) {
        pending_ = &j[i];
        pendingList_ = &at;
        pendingIndex_ = i;
        list.VisitElement(i, *this);
        // In the References pass plain elements return before Find and leave this set; without the
        // reset the next field looked up would receive the list's last element.
        pending_ = nullptr;
    }
}

void JsonFieldReader::Record(const char* name, RecordField& record) {
    Found f;
    if (!Find(name, f)) return;
    const Json& j = *f.value;
    if (!j.is_object()) {
        if (valuesPass()) Fail(f, std::string("expected an object, got ") + JsonTypeName(j));
        return;
    }
    // The nested object becomes a frame with a single layer, so its fields are found by name and
    // their errors carry the longer pointer, such as "/fields/rope/size".
    frames_.push_back(Frame{{FieldLayer{&j, f.Place()}}, {}, {}});
    record.Visit(*this);
    // Has to come before the pop, as the names seen in this frame are lost with it.
    CheckUnread(frames_.back());
    frames_.pop_back();
}

}  // namespace Platform::Data
