/*
 * Runs the debug console from one State, shared by the static Console calls, the input hooks and
 * the draw pass. SetPopupEnabled installs the hooks and the pass. Take, Wheel and DebugKey change
 * visibility, scroll and filter, returning true for input the game must not get. Draw then copies
 * the matching log lines if anything changed, hands them to DrawConsole and takes back the limited
 * scroll. The log record itself starts with the program, before any of this is enabled.
 */
#include "platform/console/Console.h"

#include <algorithm>
#include <vector>

#include "platform/console/ConsoleLayout.h"
#include "platform/console/backend/ConsolePass.h"
#include "platform/core/Input.h"
#include "platform/core/InputFilter.h"
#include "platform/core/Screen.h"
#include "platform/render/Renderer2D.h"

namespace Platform {
namespace {

using Control = ConsoleLayout::Control;

constexpr int kPassOrder = 1000;       // after the UI pass (Renderer2D::kUiPass) and any overlay below it
constexpr float kRowsPerNotch = 3.0f;  // wheel scrolling
constexpr float kTapSlop = 24.0f / 1080.0f;  // of the screen width: a press that moves further is a drag

// Only lines has a lock of its own and may be filled from other threads; the other fields have
// none.
struct State : InputFilter {
    LogBuffer lines{1000};
    bool enabled = false;
    bool visible = false;
    unsigned mask = LogBuffer::kAllLevels;
    int pass = 0;
    float scroll = 0.0f;
    // The press the console took (it also gets that press's drag and release).
    bool ownsPress = false;
    bool dragged = false;
    Control pressed = Control::None;
    Vector2 pressAt{}, lastAt{};
    // What the window shows, copied from the record when it or the filter changes.
    std::vector<LogBuffer::Line> shown;
    // All bits set, a count the record does not reach, so the first comparison sees a change.
    std::uint64_t seenAdded = ~std::uint64_t{0};
    std::uint64_t version = 0;
    bool dirty = true;

    // Worked out afresh on each call, so a resized screen counts from the next event or frame.
    // Screen's size serves while the renderer has none.
    ConsoleLayout Layout() const {
        Vector2 size = Renderer2D::Instance().ScreenSize();
        if (size.x <= 0.0f || size.y <= 0.0f)
            size = {static_cast<float>(Screen::width), static_cast<float>(Screen::height)};
        return ConsoleLayout::For(size.x, size.y);
    }

    void Activate(Control c) {
        switch (c) {
            case Control::Popup:
                Console::Show();
                break;
            case Control::Close:
                Console::Hide();
                break;
            case Control::Clear:
                lines.Clear();
                scroll = 0.0f;
                dirty = true;
                break;
            case Control::FilterDebug:
            case Control::FilterInfo:
            case Control::FilterWarn:
            case Control::FilterError:
                // Relies on the filter controls standing in the same order as the log levels.
                // FilterWarn is 2 past FilterDebug, so bit 4 flips and a mask of 0xF becomes 0xB,
                // hiding warnings.
                mask ^= 1u << (static_cast<int>(c) - static_cast<int>(Control::FilterDebug));
                scroll = 0.0f;
                dirty = true;
                break;
            default:
                break;
        }
    }

    bool Take(const InputEvent& e) override {
        const ConsoleLayout layout = Layout();
        switch (e.type) {
            case InputEventType::Back:
                if (!visible) return false;
                Console::Hide();
                return true;
            case InputEventType::PointerDown: {
                Control hit = layout.Hit(e.position, visible);
                // With the window closed, only a press on the button is taken; others go on to the
                // game.
                if (!visible && hit != Control::Popup) return false;
                ownsPress = true;
                dragged = false;
                pressed = hit;
                pressAt = lastAt = e.position;
                return true;
            }
            case InputEventType::PointerDrag:
                if (!ownsPress) return visible;  // a press the game had before the window opened stays still
                // On a 540-wide screen the limit is 12 units. The flag stays set for the rest of
                // the press, so moving back does not make it a tap again.
                if (Vector2::Distance(e.position, pressAt) > kTapSlop * layout.screen.w) dragged = true;
                // Dragging down shows older lines: with rows 36 high, 72 units add 2 rows.
                if (pressed == Control::Lines && layout.rowHeight > 0.0f)
                    scroll = std::max(0.0f, scroll + (e.position.y - lastAt.y) / layout.rowHeight);
                lastAt = e.position;
                return true;
            case InputEventType::PointerUp: {
                if (!ownsPress) return false;  // the game's own press ends where it is
                ownsPress = false;
                Control was = pressed;
                pressed = Control::None;
                // A tap must end on the control it began on. The hit test uses the present
                // visibility, so a press on the button no longer matches if the debug key opened
                // the window meanwhile.
                if (!dragged && layout.Hit(e.position, visible) == was) Activate(was);
                return true;
            }
            default:
                return false;
        }
    }

    bool Wheel(float notches) override {
        if (!visible) return false;
        scroll = std::max(0.0f, scroll + notches * kRowsPerNotch);
        return true;
    }

    bool DebugKey() override {
        if (!enabled) return false;
        Console::Toggle();
        return true;
    }

    void Draw(Backend::DrawList& list) {
        const ConsoleLayout layout = Layout();
        Backend::ConsoleFrame frame;
        frame.windowShown = visible;
        if (visible) {
            // Read before the copy: a line another thread adds in between makes the next frame
            // copy again. Read afterwards, it could count as seen without being shown.
            const std::uint64_t added = lines.Added();
            if (dirty || added != seenAdded) {
                seenAdded = added;
                dirty = false;
                lines.Copy(mask, shown);
                ++version;
            }
            frame.levelMask = mask;
            frame.counts = lines.Counts();
            frame.lines = &shown;
            frame.version = version;
            frame.scrollRows = scroll;
        }
        frame.pressed = ownsPress && !dragged ? pressed : Control::None;
        Backend::DrawConsole(list, layout, frame);
        // The pass limits the scroll to the rows there are. Without taking it back, scrolling past
        // the oldest line would pile up and have to be undone first.
        scroll = frame.scrollRows;
    }
};

// Built on the first call, so start-up code that runs before kRecording gets a complete State too.
State& state() {
    // Never destroyed: the record listens to the log until the very end.
    static State* s = [] {
        auto* made = new State();
        made->lines.Attach();
        return made;
    }();
    return *s;
}

// The record starts with the program, so lines from before the pop-up is enabled are there too.
[[maybe_unused]] const bool kRecording = (state(), true);

}  // namespace

void Console::SetPopupEnabled(bool enabled) {
    State& s = state();
    // A repeated call must stop here, or a second pass would be added and the first one's id lost.
    if (enabled == s.enabled) return;
    s.enabled = enabled;
    if (enabled) {
        s.pass =
            Renderer2D::Instance().AddPass([](Backend::DrawList& list) { state().Draw(list); }, kPassOrder);
        Input::SetFilter(&s);
        return;
    }
    Hide();
    // Forgets a press in progress, so its release is not acted on if the pop-up is enabled again
    // before it.
    s.ownsPress = false;
    s.pressed = Control::None;
    Renderer2D::Instance().RemovePass(s.pass);
    s.pass = 0;
    // Removes the filter only if it is still this one, leaving another installed since in place.
    if (Input::Filter() == &s) Input::SetFilter(nullptr);
}

bool Console::PopupEnabled() {
    return state().enabled;
}

void Console::Show() {
    State& s = state();
    if (!s.enabled || s.visible) return;
    s.visible = true;
    // Each opening starts at the newest lines.
    s.scroll = 0.0f;
    s.dirty = true;
}

void Console::Hide() {
    // A press in progress stays owned, so if Back closes the window during it, its drag and
    // release still do not reach the game.
    state().visible = false;
}

bool Console::IsVisible() {
    return state().visible;
}

void Console::Toggle() {
    if (IsVisible())
        Hide();
    else
        Show();
}

LogBuffer& Console::Lines() {
    return state().lines;
}

void Console::SetLevelShown(Log::Level level, bool shown) {
    State& s = state();
    // The mask drops any level outside the four, which then changes no toggle.
    const unsigned bit = LogBuffer::Bit(level) & LogBuffer::kAllLevels;
    s.mask = shown ? (s.mask | bit) : (s.mask & ~bit);
    s.dirty = true;
}

bool Console::LevelShown(Log::Level level) {
    return (state().mask & LogBuffer::Bit(level) & LogBuffer::kAllLevels) != 0;
}

std::size_t Console::ShownLines(std::vector<LogBuffer::Line>& out) {
    // Copies straight from the record, since State's own copy is refreshed only while the window
    // is drawn.
    return state().lines.Copy(state().mask, out);
}

float Console::ScrollRows() {
    return state().scroll;
}

void Console::Reset() {
    // Also closes the window and drops the press. If the pop-up is already disabled it returns
    // early, but then neither can exist, as both need it enabled.
    SetPopupEnabled(false);
    State& s = state();
    s.mask = LogBuffer::kAllLevels;
    s.scroll = 0.0f;
    s.dirty = true;
}

}  // namespace Platform
