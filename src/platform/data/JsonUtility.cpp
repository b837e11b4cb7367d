/*
 * Converts a caller's fields to and from JSON through one visitor interface. The Fields callback
 * lists names with references; Writer copies each value into an ordered object, and Reader looks
 * each name up in the parsed document and assigns what fits. Lists and records recurse with a new
 * Writer or Reader around the inner object. The errors reported by FromJsonOverwrite arise before
 * the first field is touched.
 */
#include "platform/data/JsonUtility.h"

#include <cmath>
#include <limits>
#include <vector>

#include "platform/data/backend/JsonParse.h"

namespace Platform {
namespace {

using ordered = nlohmann::ordered_json;

// Builds an ordered object from the fields as they are listed.
class Writer : public FieldVisitor {
  public:
    explicit Writer(ordered& out) : out_(out) {}

    void Field(const char* name, bool& v) override { Put(name, v); }
    void Field(const char* name, int& v) override { Put(name, v); }
    void Field(const char* name, std::uint32_t& v) override { Put(name, v); }
    void Field(const char* name, std::int64_t& v) override { Put(name, v); }
    // JSON has no NaN or infinity; the library would write null, which Reader skips.
    void Field(const char* name, float& v) override { Put(name, std::isfinite(v) ? v : 0.0f); }
    void Field(const char* name, double& v) override { Put(name, std::isfinite(v) ? v : 0.0); }
    void Field(const char* name, std::string& v) override { Put(name, v); }
    void Field(const char* name, Vector2& v) override { Put(name, ordered{{"x", v.x}, {"y", v.y}}); }
    void Field(const char* name, Vector3& v) override {
        Put(name, ordered{{"x", v.x}, {"y", v.y}, {"z", v.z}});
    }
    void Field(const char* name, Color& v) override {
        Put(name, ordered{{"r", v.r}, {"g", v.g}, {"b", v.b}, {"a", v.a}});
    }
    void List(const char* name, ListField& list) override {
        ordered array = ordered::array();
        for (size_t i = 0; i < list.Size(); ++i) {
            // An element writes itself as a named field, so it gets an object of its own, from
            // which only the value is kept.
            ordered holder = ordered::object();
            Writer element(holder);
            list.VisitElement(i, element);
            for (auto& item : holder.items()) array.push_back(item.value());
        }
        Put(name, std::move(array));
    }
    void Record(const char* name, RecordField& record) override {
        ordered object = ordered::object();
        Writer inner(object);
        record.Visit(inner);
        Put(name, std::move(object));
    }

  private:
    template <class V>
    void Put(const char* name, V&& value) {
        out_[name] = std::forward<V>(value);
    }
    ordered& out_;
};

// Sets the fields whose keys are present with a value of a fitting type; leaves the others.
class Reader : public FieldVisitor {
  public:
    explicit Reader(const nlohmann::json& object) : object_(object) {}

    void Field(const char* name, bool& v) override {
        if (const auto* j = Find(name); j && j->is_boolean()) v = j->get<bool>();
    }
    // A fraction is cut off, so 3.7 reads as 3; a number out of range leaves v as it was.
    void Field(const char* name, int& v) override {
        long long n;
        if (Whole(name, std::numeric_limits<int>::min(), std::numeric_limits<int>::max(), n))
            v = static_cast<int>(n);
    }
    void Field(const char* name, std::uint32_t& v) override {
        long long n;
        if (Whole(name, 0, std::numeric_limits<std::uint32_t>::max(), n)) v = static_cast<std::uint32_t>(n);
    }
    // Whole does not suit this type: its upper limit would round up to 2^63 as a double, which no
    // longer fits. The bound of 9.0e18 lies below 2^63, about 9.22e18, so the cast is defined; NaN
    // fails the comparison.
    void Field(const char* name, std::int64_t& v) override {
        const auto* j = Find(name);
        if (!j) return;
        if (j->is_number_integer())
            v = j->get<std::int64_t>();
        else if (j->is_number_float() && std::fabs(j->get<double>()) < 9.0e18)
            v = static_cast<std::int64_t>(j->get<double>());
    }
    void Field(const char* name, float& v) override {
        const auto* j = Find(name);
        if (!j || !j->is_number()) return;
        const double d = j->get<double>();
        // 1e39 is finite as a double but beyond float, where the cast would be undefined; such a
        // value is skipped.
        if (std::isfinite(d) && std::fabs(d) <= std::numeric_limits<float>::max()) v = static_cast<float>(d);
    }
    void Field(const char* name, double& v) override {
        if (const auto* j = Find(name); j && j->is_number()) v = j->get<double>();
    }
    void Field(const char* name, std::string& v) override {
        if (const auto* j = Find(name); j && j->is_string()) v = j->get<std::string>();
    }
    void Field(const char* name, Vector2& v) override {
        float* parts[] = {&v.x, &v.y};
        Floats(name, {"x", "y"}, parts);
    }
    void Field(const char* name, Vector3& v) override {
        float* parts[] = {&v.x, &v.y, &v.z};
        Floats(name, {"x", "y", "z"}, parts);
    }
    void Field(const char* name, Color& v) override {
        float* parts[] = {&v.r, &v.g, &v.b, &v.a};
        Floats(name, {"r", "g", "b", "a"}, parts);
    }
    void List(const char* name, ListField& list) override {
        const auto* j = Find(name);
        if (!j || !j->is_array()) return;
        // The list takes the document's length before its elements are read, so an element of the
        // wrong type keeps the value Resize left there.
        list.Resize(j->size());
        for (size_t i = 0; i < j->size(); ++i) {
            // Each element is read as the one key of a small object, so that every field type works.
            nlohmann::json holder = nlohmann::json::object();
            // Room for the longest key: two brackets, 20 digits of a 64-bit index and the final
            // zero make 23.
            char key[24];
            std::snprintf(key, sizeof key, "[%zu]", i);
            holder[key] = (*j)[i];
            // VisitElement has to ask for the key in this same form, [0], [1] and so on; with
            // another name Find misses and the element stays unread.
            Reader element(holder);
            list.VisitElement(i, element);
        }
    }
    void Record(const char* name, RecordField& record) override {
        const auto* j = Find(name);
        if (!j || !j->is_object()) return;
        Reader inner(*j);
        record.Visit(inner);
    }

  private:
    const nlohmann::json* Find(const char* name) const {
        auto it = object_.find(name);
        return it == object_.end() ? nullptr : &*it;
    }
    bool Whole(const char* name, long long lo, long long hi, long long& out) const {
        const auto* j = Find(name);
        if (!j || !j->is_number()) return false;
        double d;
        if (j->is_number_integer()) {
            // Tested before the signed read, where 18446744073709551615 would turn into -1 and
            // could pass the range check.
            if (j->is_number_unsigned() && j->get<unsigned long long>() > static_cast<unsigned long long>(hi))
                return false;
            const long long n = j->get<long long>();
            if (n < lo || n > hi) return false;
            out = n;
            return true;
        }
        // Cutting the fraction before the range test lets 2147483647.9 through as 2147483647 for
        // an int, and -0.5 as 0 for an unsigned field.
        d = std::trunc(j->get<double>());
        if (!std::isfinite(d) || d < static_cast<double>(lo) || d > static_cast<double>(hi)) return false;
        out = static_cast<long long>(d);
        return true;
    }
    void Floats(const char* name, std::initializer_list<const char*> keys, float* const* parts) {
        const auto* j = Find(name);
        if (!j || !j->is_object()) return;
        Reader inner(*j);
        size_t i = 0;
        // Keys and parts pair up by position and need equal counts. Components stand alone: an
        // object with only x changes x and leaves y.
        for (const char* key : keys) inner.Field(key, *parts[i++]);
    }
    const nlohmann::json& object_;
};

}  // namespace

std::string JsonUtility::ToJson(const Fields& fields) {
    ordered out = ordered::object();
    Writer writer(out);
    if (fields) fields(writer);
    // The default handler throws on bytes that are not valid UTF-8; replace writes U+FFFD in their
    // place.
    return out.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

bool JsonUtility::FromJsonOverwrite(std::string_view text, const Fields& fields, std::string& error,
                                    std::size_t maxBytes) {
    // Checked before parsing, so that an oversized text costs no parsing time or memory.
    if (text.size() > maxBytes) {
        error = "text of " + std::to_string(text.size()) + " bytes is over the limit of " +
                std::to_string(maxBytes);
        return false;
    }
    nlohmann::json doc;
    if (!Data::ParseJson(text, doc, error)) return false;
    if (!doc.is_object()) {
        error = std::string("expected an object, found ") + Data::JsonTypeName(doc);
        return false;
    }
    // Values of the wrong type are skipped silently from here on, so true does not mean that every
    // field was set.
    Reader reader(doc);
    if (fields) fields(reader);
    return true;
}

}  // namespace Platform
