/*
 * Reads and writes recorded pointer input as line-based text: a magic line, keyed header lines, a
 * block of events closed by an end line, and an optional result. Parse is strict and stops at the
 * first bad line, naming its number; Write puts out the keys in an order Parse takes. A change to
 * the format has to be made in both, and the event words also in TypeName.
 */
#include "level/InputReplay.h"

#include <algorithm>

#include <charconv>
#include <cmath>
#include <cstdio>
#include <sstream>

namespace Assets::Larkspan::Script {

namespace {

constexpr size_t kMaxLine = 4096;
constexpr float kMaxCoordinate = 100000.0f;

// Splits a line at single spaces into at most `max` words; the last word takes the rest of the line.
std::vector<std::string_view> Words(std::string_view line, size_t max) {
    // Surplus words stay in the last one, where the number check refuses them: "5 up 1 2 3" with
    // max 4 ends in "2 3". Two spaces in a row yield an empty word, which is refused as a number
    // too.
    std::vector<std::string_view> words;
    while (!line.empty()) {
        if (words.size() + 1 == max) {
            words.push_back(line);
            break;
        }
        size_t space = line.find(' ');
        words.push_back(line.substr(0, space));
        if (space == std::string_view::npos) break;
        line.remove_prefix(space + 1);
    }
    return words;
}

// The whole word must be the number: "12x" fails although from_chars reads 12 from it, and so do a
// leading space or plus sign. On failure value may already have changed, so callers must not use
// it.
template <class T>
bool Number(std::string_view word, T& value) {
    if (word.empty()) return false;
    auto [ptr, ec] = std::from_chars(word.data(), word.data() + word.size(), value);
    return ec == std::errc() && ptr == word.data() + word.size();
}

bool Coordinate(std::string_view word, float& value) {
    // from_chars also reads "inf" and "nan", so finiteness is tested apart from the range.
    return Number(word, value) && std::isfinite(value) && std::fabs(value) <= kMaxCoordinate;
}

// Makes file content fit for an error message: at most 40 characters, with everything outside
// printable ASCII shown as '?'.
std::string Printable(std::string_view word) {
    std::string out;
    for (char c : word.substr(0, 40)) out += (c >= 32 && c < 127) ? c : '?';
    return out;
}

}  // namespace

const char* InputReplay::TypeName(ReplayEvent::Type type) {
    switch (type) {
        case ReplayEvent::Type::down:
            return "down";
        case ReplayEvent::Type::drag:
            return "drag";
        case ReplayEvent::Type::up:
            return "up";
    }
    return "?";
}

long long InputReplay::PlayUntil() const {
    // Without events the settling time counts from frame 0. With the last event at frame 300, play
    // stops at 300 + kSettleFrames or at endFrame, whichever is earlier.
    const long long lastEvent = events.empty() ? 0 : events.back().frame;
    return std::min(endFrame, lastEvent + kSettleFrames);
}

std::string InputReplay::LevelName() const {
    return scene.empty() ? "level " + std::to_string(level) : "scene " + scene;
}

// Fills a local replay and moves it to out at the very end, so a failed parse leaves out as it was
// and sets error.
bool InputReplay::Parse(std::string_view text, InputReplay& out, std::string& error) {
    InputReplay r;
    // Cleared so that a default version cannot hide a missing version line from the check at the
    // end.
    r.version.clear();
    bool haveLevel = false, haveEnd = false, inEvents = false, haveStep = false;
    size_t lineNo = 0;
    // Returns false so that a caller can report and leave in one statement. After the loop lineNo
    // is the last line's number, which the errors for missing parts then carry.
    auto fail = [&](const std::string& why) {
        error = "line " + std::to_string(lineNo) + ": " + why;
        return false;
    };
    while (!text.empty()) {
        ++lineNo;
        size_t eol = text.find('\n');
        std::string_view line = text.substr(0, eol);
        // A last line without a newline is taken whole and empties text, which ends the loop.
        text.remove_prefix(eol == std::string_view::npos ? text.size() : eol + 1);
        // Accepts files with CRLF line ends; without this the magic line would not match in them.
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        if (line.size() > kMaxLine) return fail("line too long");
        if (lineNo == 1) {
            if (line != kMagic)
                return fail("not a longarm replay (it must begin with \"" + std::string(kMagic) + "\")");
            continue;
        }
        // Skipped lines still count in lineNo, so reported numbers match a text editor's. Since
        // empty lines go here, the Words calls below return at least one word.
        if (line.empty() || line.front() == '#') continue;
        if (inEvents) {
            std::vector<std::string_view> w = Words(line, 4);
            if (w.size() == 2 && w[0] == "end") {
                if (!Number(w[1], r.endFrame) || r.endFrame < 0)
                    return fail("bad end frame '" + Printable(w[1]) + "'");
                if (r.endFrame > kMaxFrame)
                    return fail("end frame " + Printable(w[1]) + " is beyond the limit of " +
                                std::to_string(kMaxFrame) + " frames");
                // The end may share the last event's frame, but not precede it.
                if (!r.events.empty() && r.endFrame < r.events.back().frame)
                    return fail("end frame before the last event");
                haveEnd = true;
                // Back to header keys, so a result line can follow the events.
                inEvents = false;
                continue;
            }
            if (w.size() != 4) return fail("expected '<frame> down|drag|up <x> <y>' or 'end <frame>'");
            ReplayEvent e;
            if (!Number(w[0], e.frame) || e.frame < 0) return fail("bad frame '" + Printable(w[0]) + "'");
            if (e.frame > kMaxFrame)
                return fail("frame " + Printable(w[0]) + " is beyond the limit of " +
                            std::to_string(kMaxFrame) + " frames");
            // Equal frames pass, so one frame can hold several events, kept in file order.
            // PlayUntil relies on this order when it takes the last event as the latest.
            if (!r.events.empty() && e.frame < r.events.back().frame) return fail("frames go backwards");
            if (w[1] == "down")
                e.type = ReplayEvent::Type::down;
            else if (w[1] == "drag")
                e.type = ReplayEvent::Type::drag;
            else if (w[1] == "up")
                e.type = ReplayEvent::Type::up;
            else
                return fail("unknown event '" + Printable(w[1]) + "'");
            if (!Coordinate(w[2], e.position.x) || !Coordinate(w[3], e.position.y))
                return fail("bad position");
            // Tested before the push, so the list holds at most kMaxEvents entries.
            if (r.events.size() >= kMaxEvents) return fail("too many events");
            r.events.push_back(e);
            continue;
        }
        std::vector<std::string_view> w = Words(line, 2);
        std::string_view key = w[0];
        std::string_view value = w.size() > 1 ? w[1] : std::string_view();
        if (key == "version") {
            if (value.empty()) return fail("empty version");
            r.version = std::string(value);
        } else if (key == "level") {
            // The level and scene keys share haveLevel, so a file names exactly one of the two,
            // once.
            if (haveLevel) return fail("the level is named twice");
            if (!Number(value, r.level) || r.level < 1 || r.level > 100000)
                return fail("bad level '" + Printable(value) + "'");
            haveLevel = true;
        } else if (key == "scene") {
            if (haveLevel) return fail("the level is named twice");
            if (value.empty()) return fail("empty scene file");
            r.scene = std::string(value);
            haveLevel = true;
        } else if (key == "step") {
            // Written as !(step >= 0.001) so that "nan", which fails every comparison, is refused
            // as well; the area check below uses the same form.
            if (!Number(value, r.step) || !(r.step >= 0.001) || r.step > 0.1)
                return fail("bad step '" + Printable(value) + "'");
            haveStep = true;
        } else if (key == "area") {
            std::vector<std::string_view> a = Words(value, 2);
            if (a.size() != 2 || !Number(a[0], r.areaWidth) || !Number(a[1], r.areaHeight) ||
                !(r.areaWidth >= 100.0f && r.areaWidth <= 10000.0f) ||
                !(r.areaHeight >= 100.0f && r.areaHeight <= 10000.0f))
                return fail("bad area '" + Printable(value) + "'");
        } else if (key == "events") {
            // haveEnd bars a second block of events after the first has been closed.
            if (!value.empty() || haveEnd) return fail("unexpected 'events'");
            inEvents = true;
        } else if (key == "result") {
            if (value != "win" && value != "lose" && value != "none")
                return fail("bad result '" + Printable(value) + "'");
            r.result = std::string(value);
        } else {
            // Unknown keys are errors, so a key added to Write needs its branch here or the
            // written file will not load.
            return fail("unknown key '" + Printable(key) + "'");
        }
    }
    // Empty text never enters the loop, so there is no line number to report.
    if (lineNo == 0) {
        error = "empty file";
        return false;
    }
    // Comes before the haveEnd check, which would otherwise report an unclosed block as "no
    // events".
    if (inEvents) return fail("the events have no 'end <frame>' line");
    if (r.version.empty()) return fail("no version");
    if (!haveLevel) return fail("no level or scene");
    if (!haveStep) return fail("no step");
    if (!haveEnd) return fail("no events");
    out = std::move(r);
    return true;
}

std::string InputReplay::Write() const {
    std::ostringstream o;
    // The longest event line needs about 57 characters: 20 for the frame, 4 for the word, 15 for
    // each coordinate and 3 spaces.
    char buffer[96];
    o << kMagic << "\n";
    o << "version " << version << "\n";
    if (scene.empty())
        o << "level " << level << "\n";
    else
        o << "scene " << scene << "\n";
    // 17 significant digits bring a double back exactly, so the replay runs with the recorded
    // step.
    std::snprintf(buffer, sizeof buffer, "%.17g", step);
    o << "step " << buffer << "\n";
    std::snprintf(buffer, sizeof buffer, "%.9g %.9g", static_cast<double>(areaWidth),
                  static_cast<double>(areaHeight));
    o << "area " << buffer << "\n";
    o << "events\n";
    for (const ReplayEvent& e : events) {
        // %.9g keeps every float exactly, so the replay feeds the very same positions.
        std::snprintf(buffer, sizeof buffer, "%lld %s %.9g %.9g", e.frame, TypeName(e.type),
                      static_cast<double>(e.position.x), static_cast<double>(e.position.y));
        o << buffer << "\n";
    }
    o << "end " << endFrame << "\n";
    // Left out when empty, because Parse refuses a result line without a value.
    if (!result.empty()) o << "result " << result << "\n";
    return o.str();
}

}  // namespace Assets::Larkspan::Script
