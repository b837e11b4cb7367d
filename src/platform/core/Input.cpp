/*
 * Turns SDL events into a queue of InputEvents that the caller fills with Pump and drains with
 * Poll. Pointer, wheel and pause changes first pass through state checks on held_, position_ and
 * paused_, and the Inject calls enter at those same checks without SDL. Pointer and Back events
 * are then offered to an optional filter, which can keep them out of the queue.
 */
#include "platform/core/Input.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>

#include "platform/core/InputFilter.h"
#include "platform/core/TextInput.h"

namespace Platform {
namespace {

// Shared by all Input objects and not owned: whoever sets it must clear it with SetFilter(nullptr)
// before the filter dies. Null means nothing is filtered.
InputFilter* filter = nullptr;

// Quit, Pause and Resume are left out, so a filter cannot hold them back. The wheel is offered
// separately, in Pump.
bool Filtered(InputEventType type) {
    switch (type) {
        case InputEventType::PointerDown:
        case InputEventType::PointerDrag:
        case InputEventType::PointerUp:
        case InputEventType::Back:
            return true;
        default:
            return false;
    }
}

// Leaves `out` untouched when it returns false. Enter is absent because its meaning depends on
// Alt, which Pump checks.
bool EditKeyOf(SDL_Keycode key, EditKey& out) {
    switch (key) {
        case SDLK_BACKSPACE:
            out = EditKey::Backspace;
            return true;
        case SDLK_DELETE:
            out = EditKey::Delete;
            return true;
        case SDLK_LEFT:
            out = EditKey::Left;
            return true;
        case SDLK_RIGHT:
            out = EditKey::Right;
            return true;
        case SDLK_HOME:
            out = EditKey::Home;
            return true;
        case SDLK_END:
            out = EditKey::End;
            return true;
        default:
            return false;
    }
}

}  // namespace

Input::Input() {
    // One pointer path: touches arrive as mouse events; the mouse never fakes touches.
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "1");
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
    // Makes Android's back button arrive as a key event, which Pump turns into Back, instead of
    // leaving the activity.
    SDL_SetHint(SDL_HINT_ANDROID_TRAP_BACK_BUTTON, "1");
}

void Input::SetFilter(InputFilter* f) {
    filter = f;
}

InputFilter* Input::Filter() {
    return filter;
}

// Pointer has already updated held_ and position_ by now, so when the filter takes a press, the
// drags and release that follow are still produced and offered to it.
void Input::Push(InputEventType type, Vector2 p) {
    InputEvent event{type, p, {}, EditKey::Submit, {}};
    if (filter && Filtered(type) && filter->Take(event)) return;
    queue_.push_back(std::move(event));
}

// A zero, negative or NaN size keeps the previous area.
void Input::SetArea(float width, float height) {
    if (width > 0.0f && height > 0.0f) {
        width_ = width;
        height_ = height;
    }
}

// The right and bottom edges are outside: with a width of 800, x = 799.5 is in and x = 800 is not.
bool Input::InArea(Vector2 p) const {
    return p.x >= 0.0f && p.y >= 0.0f && p.x < width_ && p.y < height_;
}

// Unlike InArea this includes the far edges, so a drag or release can be reported at exactly
// width_ or height_.
Vector2 Input::Clamp(Vector2 p) const {
    return {std::clamp(p.x, 0.0f, width_), std::clamp(p.y, 0.0f, height_)};
}

// Keeps one press at a time: a second PointerDown while held is dropped, and drags and releases
// count only after an accepted press. A press that begins outside the area therefore produces
// nothing at all.
void Input::Pointer(InputEventType type, Vector2 p) {
    switch (type) {
        case InputEventType::PointerDown:
            if (held_ || paused_ || !InArea(p)) return;
            held_ = true;
            position_ = p;
            Push(type, p);
            return;
        case InputEventType::PointerDrag:
            if (!held_) return;
            p = Clamp(p);
            // Compared after clamping, so movement beyond an edge adds no events: with a width of
            // 800, going from x = 850 to 900 at the same y gives 800 both times.
            if (p == position_) return;
            position_ = p;
            Push(type, p);
            return;
        case InputEventType::PointerUp:
            if (!held_) return;
            held_ = false;
            position_ = Clamp(p);
            Push(type, position_);
            return;
        default:
            return;
    }
}

void Input::SetPaused(bool paused) {
    if (paused == paused_) return;
    // A finger cannot stay down while the game is away.
    if (paused && held_) Pointer(InputEventType::PointerUp, position_);
    paused_ = paused;
    InputEventType opposite = paused ? InputEventType::Resume : InputEventType::Pause;
    // Only an event queued since pumpStart_ may be withdrawn, and only if it is the last one. If
    // two events were waiting and Pause became the third, an immediate Resume brings the queue
    // back to two. A PointerUp queued ahead of that Pause stays, so the press still ends.
    if (pumping_ && queue_.size() > pumpStart_ && queue_.back().type == opposite) {
        queue_.pop_back();  // the change was undone within the same batch of events
        return;
    }
    Push(paused ? InputEventType::Pause : InputEventType::Resume);
}

void Input::InjectPointer(InputEventType type, Vector2 position) {
    Pointer(type, position);
}

void Input::InjectPause(bool paused) {
    SetPaused(paused);
}

// Moves hover_ as well, so a later SDL wheel event with no motion before it uses this position.
void Input::InjectWheel(Vector2 position, Vector2 notches) {
    hover_ = position;
    Wheel(position, notches);
}

// Queues directly, without asking the filter; Pump asks it beforehand for real wheel events, and
// injected ones skip it.
void Input::Wheel(Vector2 position, Vector2 notches) {
    if (paused_ || !InArea(position) || !std::isfinite(notches.x) || !std::isfinite(notches.y)) return;
    if (notches.x == 0.0f && notches.y == 0.0f) return;
    InputEvent event{InputEventType::Wheel, position, {}, EditKey::Submit, notches};
    queue_.push_back(std::move(event));
}

void Input::Pump() {
    pumping_ = true;
    // Events left from earlier are below this mark, so SetPaused cannot cancel a pause that
    // belongs to a previous batch.
    pumpStart_ = queue_.size();
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
        switch (e.type) {
            case SDL_QUIT:
            case SDL_APP_TERMINATING:
                Push(InputEventType::Quit);
                break;
            case SDL_MOUSEBUTTONDOWN:
                // Any button updates hover_, because a wheel turn may follow without a motion
                // event.
                hover_ = {static_cast<float>(e.button.x), static_cast<float>(e.button.y)};
                if (e.button.button == SDL_BUTTON_LEFT)
                    Pointer(InputEventType::PointerDown,
                            {static_cast<float>(e.button.x), static_cast<float>(e.button.y)});
                break;
            case SDL_MOUSEMOTION:
                hover_ = {static_cast<float>(e.motion.x), static_cast<float>(e.motion.y)};
                Pointer(InputEventType::PointerDrag,
                        {static_cast<float>(e.motion.x), static_cast<float>(e.motion.y)});
                break;
            case SDL_MOUSEBUTTONUP:
                if (e.button.button == SDL_BUTTON_LEFT)
                    Pointer(InputEventType::PointerUp,
                            {static_cast<float>(e.button.x), static_cast<float>(e.button.y)});
                break;
            case SDL_MOUSEWHEEL: {
                Vector2 notches{e.wheel.preciseX, e.wheel.preciseY};
                // SDL reports flipped scrolling with opposite signs; negating gives both modes the
                // same meaning.
                if (e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED) notches = {-notches.x, -notches.y};
                if (filter && filter->Wheel(notches.y)) break;  // the open console scrolls
                // The motion events' position: it is in the same units as the pointer's.
                Wheel(hover_, notches);
                break;
            }
            case SDL_TEXTINPUT:
                if (TextInput::active())
                    queue_.push_back({InputEventType::TextInput, {}, e.text.text, EditKey::Submit, {}});
                break;
            case SDL_KEYDOWN: {
                SDL_Keycode key = e.key.keysym.sym;
                if (EditKey edit; TextInput::active() && EditKeyOf(key, edit)) {  // held editing keys repeat
                    queue_.push_back({InputEventType::EditKey, {}, {}, edit, {}});
                    break;
                }
                // From here on a held key acts once: keeping Escape down gives a single Back.
                if (e.key.repeat) break;
                // Backquote stays an ordinary character while text is being edited; F12 reaches
                // the filter either way.
                if (filter && (key == SDLK_F12 || (key == SDLK_BACKQUOTE && !TextInput::active())) &&
                    filter->DebugKey())
                    break;
                // Alt+Enter is tested before plain Enter, so switching to fullscreen during text
                // editing does not also submit the text.
                if (key == SDLK_ESCAPE || key == SDLK_AC_BACK ||
                    e.key.keysym.scancode == SDL_SCANCODE_AC_BACK) {
                    Push(InputEventType::Back);
                } else if (key == SDLK_F11 ||
                           ((key == SDLK_RETURN || key == SDLK_KP_ENTER) && (e.key.keysym.mod & KMOD_ALT))) {
                    Push(InputEventType::ToggleFullscreen);
                } else if ((key == SDLK_RETURN || key == SDLK_KP_ENTER) && TextInput::active()) {
                    queue_.push_back({InputEventType::EditKey, {}, {}, EditKey::Submit, {}});
                }
                break;
            }
            case SDL_WINDOWEVENT:
                switch (e.window.event) {
                    // Minimizing can raise both events; SetPaused ignores the repeat, so only one
                    // Pause is queued.
                    case SDL_WINDOWEVENT_FOCUS_LOST:
                    case SDL_WINDOWEVENT_MINIMIZED:
                        SetPaused(true);
                        break;
                    case SDL_WINDOWEVENT_FOCUS_GAINED:
                    case SDL_WINDOWEVENT_RESTORED:
                        SetPaused(false);
                        break;
                    default:
                        break;
                }
                break;
            case SDL_APP_WILLENTERBACKGROUND:
                SetPaused(true);
                break;
            case SDL_APP_DIDENTERFOREGROUND:
                SetPaused(false);
                break;
            default:
                break;
        }
    }
    pumping_ = false;
}

// Hands out the oldest event first and leaves `event` unchanged when the queue is empty.
bool Input::Poll(InputEvent& event) {
    if (queue_.empty()) return false;
    event = queue_.front();
    queue_.pop_front();
    return true;
}

}  // namespace Platform
