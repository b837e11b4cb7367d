/*
 * Runs coroutines on behalf of components, one step at a time. Start runs a routine at once up to
 * its first wait; that wait records its kind, its earliest frame and the suspended coroutine in a
 * shared RoutineState. Each Tick checks those records and resumes the ones that are due, directly
 * in the innermost nested routine, which hands control back to its parent when it finishes. Ending
 * a routine only marks it at first, and the list drops marked entries at the end of Tick, so
 * stopping routines is possible while the list is being walked.
 */
#include "platform/core/Routine.h"

#include <algorithm>
#include <exception>
#include <string>

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/RoutineScheduler.h"
#include "platform/core/RoutineState.h"
#include "platform/core/Time.h"

namespace Platform {
namespace {

std::string Describe(std::exception_ptr e) {
    // An exception_ptr cannot be inspected directly, so it is thrown again to reach its message.
    try {
        std::rethrow_exception(e);
    } catch (const std::exception& ex) {
        return ex.what();
    } catch (...) {
        return "unknown exception";
    }
}

// Frame index a wait set now may first resume in: waits set during a frame count from the next frame,
// waits set between frames end in the coming one.
long long FirstFrameAfter(int frames) {
    if (frames < 1) frames = 1;
    bool inFrame = Engine::Instance().inFrame();
    // With frameCount at 10 and a wait of 3, this gives 13 during a frame and 12 between frames.
    return Time::frameCount + frames - (inFrame ? 0 : 1);
}

}  // namespace

// --- Routine -----------------------------------------------------------------------------------------------

Routine& Routine::operator=(Routine&& o) noexcept {
    if (this != &o) {
        // The old coroutine frame must be destroyed before its handle is overwritten, or it would
        // leak.
        if (handle_) handle_.destroy();
        handle_ = o.handle_;
        o.handle_ = nullptr;
    }
    return *this;
}

Routine::~Routine() {
    if (handle_) handle_.destroy();
}

void Routine::WaitAwaiter::await_suspend(Handle h) const noexcept {
    // Notes the innermost suspended coroutine, so Resume continues there without passing through
    // its parents.
    h.promise().state->current = h;
}

std::coroutine_handle<> Routine::NestedAwaiter::await_suspend(Handle parent) noexcept {
    // The child needs the state before it runs, because its own waits are written there. Sharing
    // it makes the whole chain count as one routine.
    child.promise().state = parent.promise().state;
    child.promise().continuation = parent;
    return child;  // runs the nested routine at once, up to its first wait
}

void Routine::NestedAwaiter::await_resume() const {
    // An exception stored by the nested routine surfaces at the parent's co_await, where the
    // parent can catch it.
    if (child && child.promise().error) std::rethrow_exception(child.promise().error);
}

std::coroutine_handle<> Routine::promise_type::FinalAwaiter::await_suspend(Handle h) noexcept {
    // A finished nested routine continues its parent at once, in the same frame. The outermost one
    // has no parent, so control returns to whoever resumed it. The finished coroutine frame stays
    // until its Routine is destroyed, which keeps `error` readable.
    if (h.promise().continuation) return h.promise().continuation;
    return std::noop_coroutine();
}

void Routine::promise_type::unhandled_exception() {
    error = std::current_exception();
    if (!continuation)  // the outermost routine: nobody else can catch it
        Log::Error(std::string("routine on '") + (state ? state->HostName() : "?") +
                   "' ended by an exception: " + Describe(error));
}

Routine::WaitAwaiter Routine::promise_type::await_transform(WaitFrames w) {
    // Runs before the coroutine suspends: the wait is described here, then await_suspend stores
    // the handle.
    state->WaitForFrames(w.frames);
    return {};
}

Routine::WaitAwaiter Routine::promise_type::await_transform(WaitForSeconds w) {
    // Has to come first, since it sets the kind to Frames and the next line replaces that. It also
    // sets the one-frame minimum.
    state->WaitForFrames(1);
    state->wait = RoutineState::Wait::GameSeconds;
    // The end is fixed now: at time 2.0 a wait of 0.5 ends in the first Tick with time at 2.5 or
    // more, and any overshoot is not carried into the next wait.
    state->until = Time::time + static_cast<double>(w.seconds);
    return {};
}

Routine::WaitAwaiter Routine::promise_type::await_transform(WaitForSecondsRealtime w) {
    state->WaitForFrames(1);
    state->wait = RoutineState::Wait::RealSeconds;
    state->until = Time::unscaledTime + static_cast<double>(w.seconds);
    return {};
}

Routine::WaitAwaiter Routine::promise_type::await_transform(WaitUntil w) {
    state->WaitForFrames(1);
    state->wait = RoutineState::Wait::Condition;
    // Set after WaitForFrames, which clears the condition.
    state->condition = std::move(w.condition);
    return {};
}

Routine::NestedAwaiter Routine::promise_type::await_transform(Routine&& nested) {
    // Passes only the handle. The caller's Routine still owns the nested coroutine and must live
    // until the await is over.
    return {nested.handle_};
}

bool RoutineHandle::IsRunning() const {
    // The state may already be gone once the scheduler has dropped it, which also counts as not
    // running.
    auto s = state_.lock();
    return s && !s->ended;
}

// --- RoutineState
// --------------------------------------------------------------------------------------------

void RoutineState::WaitForFrames(int frames) {
    wait = Wait::Frames;
    minFrame = FirstFrameAfter(frames);
    condition = nullptr;
}

const char* RoutineState::HostName() const {
    // The life flag is checked before `host` is followed, because the flag outlives the component.
    if (host && hostAlive && *hostAlive) return host->gameObject().name().c_str();
    return "?";
}

void RoutineState::Resume() {
    if (ended || !current) return;
    wait = Wait::None;
    executing = true;
    std::coroutine_handle<> h = current;
    // Cleared before resuming so the next wait can store its own handle. If none did, the
    // coroutine ran to its end.
    current = nullptr;
    h.resume();
    executing = false;
    // Also completes a stop requested by the routine itself: that End ran while `executing` was
    // true and had to keep the coroutine frame, so this second call destroys it.
    if (ended || wait == Wait::None || !current) End();
}

void RoutineState::End() {
    // End may run twice for one routine, and the host's count must drop only once.
    if (!ended) {
        ended = true;
        if (host && hostAlive && *hostAlive && host->routineCount_ > 0) --host->routineCount_;
    }
    condition = nullptr;
    if (!executing) body = Routine();  // destroys the whole chain of frames
}

// --- RoutineScheduler
// ------------------------------------------------------------------------------------------

RoutineScheduler& RoutineScheduler::Instance() {
    static RoutineScheduler* scheduler = new RoutineScheduler();  // like the engine, kept to the end
    return *scheduler;
}

RoutineHandle RoutineScheduler::Start(Component& host, Routine r) {
    if (!r.valid()) return {};
    // A refused routine is destroyed with `r` on return, without having run any of its body.
    if (!host.IsAlive() || host.destroyPending_ || !host.gameObject().activeInHierarchy()) {
        Log::Warn("routine not started: '" + host.gameObject().name() + "' is inactive or being destroyed");
        return {};
    }
    auto s = std::make_shared<RoutineState>();
    s->host = &host;
    s->hostAlive = host.LifeFlag();
    s->body = std::move(r);
    s->body.handle_.promise().state = s.get();
    s->current = s->body.handle_;
    ++host.routineCount_;
    // Listed before its first step, so a StopAll made from inside that step finds it. The routine
    // may already be over when Start returns, giving a handle that is not running.
    running_.push_back(s);
    s->Resume();
    return RoutineHandle(s);
}

void RoutineScheduler::Stop(Component& host, const RoutineHandle& h) {
    auto s = h.state_.lock();
    // A handle belonging to another component's routine is ignored.
    if (s && s->host == &host) s->End();
}

void RoutineScheduler::StopAll(Component& host) {
    if (host.routineCount_ == 0) return;
    for (size_t i = 0; i < running_.size(); ++i) {
        // Ending a routine destroys its locals, and their destructors may start routines and move
        // the list's storage. The index and the shared copy stay usable through that.
        auto s = running_[i];
        if (s->host == &host && !s->ended) s->End();
    }
    host.routineCount_ = 0;
}

void RoutineScheduler::Tick() {
    // Routines started during this pass are added behind `count`. They have already taken their
    // first step in Start and are first checked in the next Tick.
    const size_t count = running_.size();
    for (size_t i = 0; i < count; ++i) {
        std::shared_ptr<RoutineState> s = running_[i];  // a copy: resuming may start more routines
        if (s->ended) continue;
        if (!s->hostAlive || !*s->hostAlive) {
            s->End();
            continue;
        }
        // `host` may be followed only because the life flag was checked above. The frame minimum
        // applies to every kind of wait.
        if (Time::frameCount < s->minFrame || s->host->destroyPending_) continue;  // the sweep ends it
        bool ready = false;
        switch (s->wait) {
            case RoutineState::Wait::None:
            case RoutineState::Wait::Frames:
                ready = true;
                break;
            case RoutineState::Wait::GameSeconds:
                ready = Time::time >= s->until;
                break;
            case RoutineState::Wait::RealSeconds:
                ready = Time::unscaledTime >= s->until;
                break;
            case RoutineState::Wait::Condition:
                try {
                    // An empty condition is never ready, so such a routine waits until it is
                    // stopped.
                    ready = s->condition && s->condition();
                } catch (...) {
                    // The condition is called from here and not inside the coroutine, so the
                    // routine's own handlers cannot catch what it throws.
                    Log::Error(std::string("routine on '") + s->HostName() +
                               "' ended: its wait condition threw: " + Describe(std::current_exception()));
                    s->End();
                    continue;
                }
                break;
        }
        if (ready) s->Resume();
    }
    Compact();
}

void RoutineScheduler::Compact() {
    running_.erase(std::remove_if(running_.begin(), running_.end(), [](auto& s) { return s->ended; }),
                   running_.end());
}

void RoutineScheduler::Clear() {
    // The list is moved out first, so destructors run by End can touch `running_` without
    // disturbing this loop.
    auto all = std::move(running_);
    running_.clear();
    for (auto& s : all) s->End();
}

size_t RoutineScheduler::runningCount() const {
    size_t n = 0;
    // Ended routines can still be listed until the next Compact, so the list's size would count
    // too many.
    for (auto& s : running_) n += s->ended ? 0 : 1;
    return n;
}

// --- Component
// -------------------------------------------------------------------------------------------------

RoutineHandle Component::StartRoutine(Routine r) {
    return RoutineScheduler::Instance().Start(*this, std::move(r));
}

void Component::StopRoutine(RoutineHandle h) {
    RoutineScheduler::Instance().Stop(*this, h);
}

void Component::StopAllRoutines() {
    RoutineScheduler::Instance().StopAll(*this);
}

}  // namespace Platform
