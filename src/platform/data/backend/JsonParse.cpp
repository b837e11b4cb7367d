/*
 * Parses JSON text into a nlohmann document while counting open brackets, so a document nested too
 * deep is refused during the parse and not after it. ParseJson drives LimitedSax, which forwards
 * events to nlohmann's DOM builder and records why the parse stopped. On failure ParseJson turns
 * that record into a message, working out the position from the text where the parser gave none,
 * and resets the output to null. The helpers at the end build JSON pointers and type names for
 * error messages.
 */
#include "platform/data/backend/JsonParse.h"

#include <cstdio>

namespace Platform::Data {
namespace {

using Json = nlohmann::json;

// Builds the document through nlohmann's own DOM builder, refusing to open a level past the limit.
class LimitedSax {
  public:
    LimitedSax(Json& out, int maxDepth) : dom_(out, false), maxDepth_(maxDepth) {}

    bool null() { return dom_.null(); }
    bool boolean(bool v) { return dom_.boolean(v); }
    bool number_integer(Json::number_integer_t v) { return dom_.number_integer(v); }
    bool number_unsigned(Json::number_unsigned_t v) { return dom_.number_unsigned(v); }
    bool number_float(Json::number_float_t v, const Json::string_t& s) { return dom_.number_float(v, s); }
    bool string(Json::string_t& v) { return dom_.string(v); }
    bool binary(Json::binary_t& v) { return dom_.binary(v); }
    // The depth check comes first: returning false makes the parser stop at once, so the builder
    // never sees the level past the limit.
    bool start_object(std::size_t n) { return Open() && dom_.start_object(n); }
    bool key(Json::string_t& k) { return dom_.key(k); }
    bool end_object() {
        --depth_;
        return dom_.end_object();
    }
    bool start_array(std::size_t n) { return Open() && dom_.start_array(n); }
    bool end_array() {
        --depth_;
        return dom_.end_array();
    }
    // Stops the parse and keeps the reason for ParseJson. When the message holds no "at line", as
    // with a number overflow, errorByte_ is what gives the position.
    bool parse_error(std::size_t byte, const std::string&, const nlohmann::detail::exception& ex) {
        // "[json.exception.parse_error.101] parse error at line 1, column 2: syntax error ..." -> "line 1,
        // ..."
        std::string what = ex.what();
        if (size_t close = what.find("] ");
            what.rfind("[json.exception.", 0) == 0 && close != std::string::npos)
            what = what.substr(close + 2);
        size_t at = what.find("at line ");
        if (at != std::string::npos)
            reason_ = what.substr(at + 3);
        else
            reason_ = what;
        errorByte_ = byte;
        return false;
    }
    size_t errorByte() const { return errorByte_; }

    bool tooDeep() const { return tooDeep_; }
    const std::string& reason() const { return reason_; }

  private:
    bool Open() {
        // Counts the level before it is opened, so with a limit of 64 the 64th nested bracket
        // passes and the 65th fails.
        if (++depth_ > maxDepth_) {
            tooDeep_ = true;
            return false;
        }
        return true;
    }
    nlohmann::detail::json_sax_dom_parser<Json> dom_;
    int maxDepth_;
    int depth_ = 0;
    size_t errorByte_ = 0;
    bool tooDeep_ = false;
    std::string reason_;
};

std::string LineColumn(std::string_view text, size_t byte) {
    int line = 1, column = 0;
    for (size_t i = 0; i < text.size() && i < byte; ++i) {
        ++column;
        if (text[i] == '\n') {
            ++line;
            column = 0;
        }
    }
    return "line " + std::to_string(line) + ", column " + std::to_string(column);
}

// Line and column (1-based) of the bracket that opens level maxDepth + 1.
std::string DeepPosition(std::string_view text, int maxDepth) {
    // The scan can be this simple because the parser already accepted the text up to that bracket;
    // only brackets inside strings must be skipped, hence the quote and escape tracking.
    int depth = 0, line = 1, column = 0;
    bool inString = false, escaped = false;
    for (char c : text) {
        ++column;
        if (c == '\n') {
            ++line;
            column = 0;
        }
        if (inString) {
            // The character after a backslash is passed over, so an escaped quote does not end the
            // string.
            if (escaped)
                escaped = false;
            else if (c == '\\')
                escaped = true;
            else if (c == '"')
                inString = false;
            continue;
        }
        if (c == '"')
            inString = true;
        else if (c == '[' || c == '{') {
            if (++depth > maxDepth) break;
        } else if (c == ']' || c == '}')
            --depth;
    }
    return "line " + std::to_string(line) + ", column " + std::to_string(column);
}

}  // namespace

bool ParseJson(std::string_view text, Json& out, std::string& error, int maxDepth) {
    out = Json();
    LimitedSax sax(out, maxDepth);
    bool ok = false;
    try {
        // The last argument makes text after the first complete value an error.
        ok = Json::sax_parse(text.begin(), text.end(), &sax, nlohmann::detail::input_format_t::json, true);
    } catch (const std::exception& e) {
        error = e.what();
        out = Json();
        return false;
    }
    if (ok) return true;
    // A depth stop does not go through parse_error, so it carries no position and the text is
    // scanned again.
    if (sax.tooDeep())
        error = DeepPosition(text, maxDepth) + ": nested deeper than " + std::to_string(maxDepth) + " levels";
    else if (sax.reason().rfind("line ", 0) == 0)
        error = sax.reason();
    else
        error =
            LineColumn(text, sax.errorByte()) + ": " + (sax.reason().empty() ? "invalid JSON" : sax.reason());
    out = Json();
    return false;
}

std::string PointerAppend(const std::string& pointer, std::string_view key) {
    std::string out = pointer;
    out += '/';
    // One pass over the key, so the '~' of an escape is not escaped again: "a/b~c" gives
    // "a~1b~0c".
    for (char c : key) {
        if (c == '~')
            out += "~0";
        else if (c == '/')
            out += "~1";
        else
            out += c;
    }
    return out;
}

std::string PointerAppend(const std::string& pointer, size_t index) {
    std::string out = pointer;
    out += '/';
    out += std::to_string(index);
    return out;
}

const char* JsonTypeName(const Json& v) {
    switch (v.type()) {
        case Json::value_t::null:
            return "null";
        case Json::value_t::boolean:
            return "a boolean";
        // nlohmann keeps signed and unsigned integers as two types; the message treats them alike.
        case Json::value_t::number_integer:
        case Json::value_t::number_unsigned:
            return "an integer";
        case Json::value_t::number_float:
            return "a number";
        case Json::value_t::string:
            return "a string";
        case Json::value_t::array:
            return "an array";
        case Json::value_t::object:
            return "an object";
        default:
            return "a value";
    }
}

}  // namespace Platform::Data
