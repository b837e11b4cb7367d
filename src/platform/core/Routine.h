#pragma once
// Routines: coroutines hosted by a component that wait frames, game or real seconds, a condition or another
// routine.

#include <coroutine>
#include <exception>
#include <functional>
#include <memory>

namespace Platform {

class Component;
struct RoutineState;

// Resumes after `frames` frames (0 also waits one frame), after the frame's Update.
struct WaitFrames {
    int frames = 1;
};
// Resumes once `seconds` of game time have passed (stands still while Time::timeScale is 0); at least one
// frame.
struct WaitForSeconds {
    float seconds = 0.0f;
};
// Resumes once `seconds` of real (unscaled) time have passed; at least one frame.
struct WaitForSecondsRealtime {
    float seconds = 0.0f;
};
// Resumes on the first frame (from the next one on) where `condition` returns true.
struct WaitUntil {
    std::function<bool()> condition;
};

// The return type of a routine body:  Routine Blink() { co_await WaitForSeconds{0.5f}; ... }
// A routine does nothing until a component starts it (Component::StartRoutine); it may co_await another
// Routine, which then runs to its end inside it. An exception that leaves the outermost routine is logged and
// ends it. Move-only; destroying an unstarted Routine destroys its coroutine frame.
class Routine {
  public:
    struct promise_type;
    using Handle = std::coroutine_handle<promise_type>;

    struct WaitAwaiter {
        bool await_ready() const noexcept { return false; }
        void await_suspend(Handle h) const noexcept;
        void await_resume() const noexcept {}
    };
    struct NestedAwaiter {
        Handle child;
        bool await_ready() const noexcept { return !child || child.done(); }
        std::coroutine_handle<> await_suspend(Handle parent) noexcept;
        void await_resume() const;
    };

    struct promise_type {
        RoutineState* state = nullptr;         // the running routine this frame belongs to (set when started)
        std::coroutine_handle<> continuation;  // the routine awaiting this one, if nested
        std::exception_ptr error;

        Routine get_return_object() { return Routine(Handle::from_promise(*this)); }
        std::suspend_always initial_suspend() noexcept { return {}; }
        struct FinalAwaiter {
            bool await_ready() const noexcept { return false; }
            std::coroutine_handle<> await_suspend(Handle h) noexcept;
            void await_resume() const noexcept {}
        };
        FinalAwaiter final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception();

        WaitAwaiter await_transform(WaitFrames w);
        WaitAwaiter await_transform(WaitForSeconds w);
        WaitAwaiter await_transform(WaitForSecondsRealtime w);
        WaitAwaiter await_transform(WaitUntil w);
        NestedAwaiter await_transform(Routine&& nested);
        NestedAwaiter await_transform(Routine& nested) { return await_transform(std::move(nested)); }
    };

    Routine() = default;
    Routine(Routine&& o) noexcept : handle_(o.handle_) { o.handle_ = nullptr; }
    Routine& operator=(Routine&& o) noexcept;
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    ~Routine();

    bool valid() const { return static_cast<bool>(handle_); }

  private:
    friend struct RoutineState;
    friend class RoutineScheduler;
    explicit Routine(Handle h) : handle_(h) {}
    Handle handle_;
};

// Names one started routine; empty when the start failed. IsRunning turns false when the routine ends,
// is stopped, or its host is destroyed or deactivated.
class RoutineHandle {
  public:
    RoutineHandle() = default;
    bool IsRunning() const;
    explicit operator bool() const { return IsRunning(); }

  private:
    friend class Component;
    friend class RoutineScheduler;
    explicit RoutineHandle(std::weak_ptr<RoutineState> s) : state_(std::move(s)) {}
    std::weak_ptr<RoutineState> state_;
};

}  // namespace Platform
