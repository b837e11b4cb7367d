/*
 * Moves values over time. A factory wraps getter, setter and end value in a Core and gives it to
 * the one Runner, whose frame hook steps it until it is done or its target is gone. The returned
 * Tween is a handle whose setters change the Core and do nothing once it can no longer be locked.
 * The start value is read when the tween begins, not when it is created, so chained settings and
 * delays come first. Callbacks run inside Step or Finish and may start or kill tweens, which the
 * Runner's second list and copied pointers allow for.
 */
#include "platform/tween/Tween.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"

namespace Platform {

// Tweens step in the frame hooks after routines (order 0) and before the physics transform sync, so a
// tweened collider is queried where it is drawn.
constexpr int kTweenHookOrder = 20;

namespace TweenDetail {

// Every tweened type travels as four floats; `kind` says how many are used (1 float ... 4 colour).
using Value = std::array<float, 4>;

// State of one tween. It goes from waiting to `begun` to `done`, and `done` is not taken back.
// Apply blends all four slots whatever `kind` is; `kind` serves to check the type given to From.
struct Core {
    std::function<Value()> get;
    std::function<void(const Value&)> set;
    std::function<void(Value& start, Value& end)> prepare;  // adjusts the ends when the tween begins
    int kind = 1;
    Value start{}, end{}, from{};
    bool hasFrom = false;

    // Only compared by address in Kill, not dereferenced, so it may dangle; `life` tells whether
    // the object still exists.
    const Object* target = nullptr;
    std::shared_ptr<bool> life;  // the target's life flag; the tween dies with it

    float duration = 0.0f;
    float delay = 0.0f;
    float delayLeft = 0.0f;
    Ease ease = Ease::OutQuad;
    int loops = 1;
    LoopType loopType = LoopType::Restart;
    bool unscaled = false;
    std::function<void()> onPlay, onUpdate, onComplete;

    // Seconds into the current cycle, not since the beginning: Step takes whole cycles off.
    float elapsed = 0.0f;
    int cycle = 0;
    bool begun = false;
    bool paused = false;
    // OnPlay is owed at the next step, after beginning or after a resume.
    bool playPending = false;
    bool done = false;

    // Without a target there is no flag, and the tween counts as alive.
    bool TargetGone() const { return life && !*life; }
    void Begin();
    void Apply(float progress, bool forward);
    void Step(float dt);
    void Finish();

    static Tween Handle(const std::shared_ptr<Core>& c) { return Tween(c); }
};

// Reading the start this late lets a delayed tween set off from wherever the value is by then.
// OnPlay is only marked here, so a tween that Finish has to begin itself completes without it.
void Core::Begin() {
    begun = true;
    start = hasFrom ? from : get();
    if (prepare) prepare(start, end);
    playPending = true;
}

// A backward cycle feeds 1 - progress to the curve and so retraces the way out: from 0 to 10,
// linear, a backward progress of 0.25 gives 7.5.
void Core::Apply(float progress, bool forward) {
    float p = EaseValue(ease, forward ? progress : 1.0f - progress);
    Value v{};
    for (int i = 0; i < 4; ++i) v[i] = start[i] + (end[i] - start[i]) * p;
    set(v);
}

void Core::Step(float dt) {
    if (done) return;
    if (TargetGone()) {
        done = true;
        return;
    }
    if (paused) return;
    if (!begun) {
        if (delayLeft > dt) {
            delayLeft -= dt;
            return;
        }
        // What remains of the frame goes into the first cycle: with 0.25 s of delay left and a
        // step of 0.5 s, the tween starts 0.25 s in.
        dt -= delayLeft;
        delayLeft = 0.0f;
        Begin();
    }
    if (playPending) {
        playPending = false;
        if (onPlay) onPlay();
        // OnPlay may have killed the tween or destroyed its target, and the setter must not run
        // after that.
        if (done || TargetGone()) return;
    }
    const bool endless = loops < 0;
    bool finished = false;
    float t = 1.0f;
    // A zero length cannot be divided by, so the tween ends in this step, even an endless one.
    // Moving to the last cycle lets a two-loop Yoyo end at its start value.
    if (duration <= 0.0f) {
        if (!endless) cycle = loops - 1;
        finished = true;
    } else {
        elapsed += dt;
        if (elapsed >= duration) {
            // Whole cycles passed in this step; the last cycle keeps its overshoot so it can finish.
            double passed = std::floor(static_cast<double>(elapsed) / duration);
            // Three loops of 1 s and a step of 2.5 s: passed 2, room 2, leaving cycle 2 at 0.5 s.
            // With 3.5 s passed is 3 but room stays 2, so 1.5 s remain in the last cycle and it
            // finishes.
            double room = endless ? passed : std::min(passed, static_cast<double>(loops - 1 - cycle));
            if (room > 0.0) {
                elapsed -= static_cast<float>(room * duration);
                // Rounding in the subtraction can dip just below zero. The cap below keeps the
                // counter of an endless tween from overflowing.
                elapsed = std::max(elapsed, 0.0f);
                cycle = static_cast<int>(std::min<double>(cycle + room, 1 << 30));
            }
        }
        finished = !endless && cycle >= loops - 1 && elapsed >= duration;
        t = finished ? 1.0f : elapsed / duration;
    }
    // Yoyo runs its odd cycles backward, counted from 0.
    bool forward = loopType == LoopType::Restart || cycle % 2 == 0;
    Apply(t, forward);
    if (onUpdate) onUpdate();
    // OnUpdate may have killed the tween, in which case OnComplete stays silent. `done` is set
    // before the callback so that a Kill from inside finds nothing left to do.
    if (finished && !done) {
        done = true;
        if (onComplete) onComplete();
    }
}

// Jumps to the final value and completes, skipping the rest of the delay and the remaining cycles.
// An endless tween lands on its end value.
void Core::Finish() {
    if (done) return;
    if (TargetGone()) {
        done = true;
        return;
    }
    if (!begun) Begin();
    // An even number of Yoyo cycles ends where it began: two loops go out and back.
    bool backAtStart = loopType == LoopType::Yoyo && loops > 0 && loops % 2 == 0;
    if (duration > 0.0f && loops > 0) cycle = loops - 1;
    Apply(1.0f, !backAtStart);
    done = true;
    if (onComplete) onComplete();
}

namespace {

// Owns the live tweens and steps them from one engine frame hook.
class Runner {
  public:
    static Runner& Instance() {
        static Runner runner;
        return runner;
    }

    // During a step new tweens wait in `pending_`, so `live_` does not change under the loop and
    // they take their first step in the next frame.
    void Add(std::shared_ptr<Core> c) { (stepping_ ? pending_ : live_).push_back(std::move(c)); }

    // Collects the matches before running any callback and returns their number. If one completion
    // callback kills a later match, Finish sees `done` and skips it.
    template <class Pred>
    int Kill(Pred pred, bool complete) {
        // Copies: a completion callback may start or kill tweens.
        std::vector<std::shared_ptr<Core>> hit;
        for (auto* list : {&live_, &pending_})
            for (auto& c : *list)
                if (!c->done && pred(*c)) hit.push_back(c);
        for (auto& c : hit) {
            if (complete)
                c->Finish();
            else
                c->done = true;
        }
        // During a step the sweep is left to StepAll, because erasing now would shift the elements
        // it is indexing.
        if (!stepping_) Sweep();
        return static_cast<int>(hit.size());
    }

    // Paused and delayed tweens count too.
    int Active() const {
        int n = 0;
        for (auto* list : {&live_, &pending_})
            for (auto& c : *list)
                if (!c->done && !c->TargetGone()) ++n;
        return n;
    }

  private:
    Runner() {
        // The hook is registered on first use and stays for good, so the runner must live as long
        // as the program.
        Engine::Instance().AddFrameHook([this] { StepAll(); }, kTweenHookOrder);
    }

    void StepAll() {
        stepping_ = true;
        for (size_t i = 0; i < live_.size(); ++i) {
            std::shared_ptr<Core> c = live_[i];  // kept alive through its own callbacks
            // Unscaled tweens keep moving at time scale 0, for example behind a rewarded video.
            c->Step(c->unscaled ? Time::unscaledDeltaTime : Time::deltaTime);
        }
        stepping_ = false;
        Sweep();
    }

    // Waiting tweens join behind the live ones in the order they were added; those killed before
    // their first step are dropped.
    void Sweep() {
        live_.erase(
            std::remove_if(live_.begin(), live_.end(), [](auto& c) { return c->done || c->TargetGone(); }),
            live_.end());
        for (auto& c : pending_)
            if (!c->done) live_.push_back(std::move(c));
        pending_.clear();
    }

    std::vector<std::shared_ptr<Core>> live_;
    std::vector<std::shared_ptr<Core>> pending_;
    bool stepping_ = false;
};

// Unused slots are 0 at both ends, so blending leaves them at 0.
Value Pack(float v) {
    return {v, 0.0f, 0.0f, 0.0f};
}
Value Pack(Vector2 v) {
    return {v.x, v.y, 0.0f, 0.0f};
}
Value Pack(Vector3 v) {
    return {v.x, v.y, v.z, 0.0f};
}
Value Pack(Color c) {
    return {c.r, c.g, c.b, c.a};
}
float UnpackFloat(const Value& v) {
    return v[0];
}
Vector2 UnpackVector2(const Value& v) {
    return {v[0], v[1]};
}
Vector3 UnpackVector3(const Value& v) {
    return {v[0], v[1], v[2]};
}
Color UnpackColor(const Value& v) {
    return {v[0], v[1], v[2], v[3]};
}

std::shared_ptr<Core> NewCore(int kind, Value end, float duration, const Object* target) {
    auto c = std::make_shared<Core>();
    c->kind = kind;
    c->end = end;
    // Negative, NaN or infinite durations become 0, an instant tween.
    c->duration = std::isfinite(duration) ? std::max(duration, 0.0f) : 0.0f;
    c->ease = Tween::defaultEase;
    if (target) {
        c->target = target;
        c->life = target->LifeFlag();
    }
    return c;
}

// Nothing is stepped here, so setters chained onto the handle take effect before the tween begins.
Tween Start(std::shared_ptr<Core> c) {
    Runner::Instance().Add(c);
    return Core::Handle(c);
}

// Brings an angle into -180..180: 270 becomes -90 and -270 becomes 90, while 180 stays.
float WrapDegrees(float d) {
    d = std::fmod(d, 360.0f);
    if (d > 180.0f) d -= 360.0f;
    if (d < -180.0f) d += 360.0f;
    return d;
}

}  // namespace
}  // namespace TweenDetail

using TweenDetail::Core;
using TweenDetail::NewCore;
using TweenDetail::Pack;
using TweenDetail::Start;
using TweenDetail::Value;

Tween Tween::Rotate(Transform& tr, float degrees, float duration, RotateMode mode) {
    auto c = NewCore(1, Pack(degrees), duration, &tr.gameObject());
    c->get = [&tr] { return Pack(tr.localRotation()); };
    c->set = [&tr](const Value& v) { tr.SetLocalRotation(v[0]); };
    // Fast takes the short way round: from 350 to 10 the difference -340 wraps to 20 and the end
    // becomes 370. Other modes turn to the given number as it stands.
    if (mode == RotateMode::Fast)
        c->prepare = [](Value& s, Value& e) { e[0] = s[0] + TweenDetail::WrapDegrees(e[0] - s[0]); };
    return Start(std::move(c));
}

// An empty getter starts from 0 and an empty setter makes a plain timer. Without a target nothing
// ends the tween early, so whatever the functions capture must outlive it or the tween must be
// killed. The overloads below work alike.
Tween Tween::To(std::function<float()> get, std::function<void(float)> set, float to, float duration,
                Object* target) {
    auto c = NewCore(1, Pack(to), duration, target);
    c->get = [g = std::move(get)] { return Pack(g ? g() : 0.0f); };
    c->set = [s = std::move(set)](const Value& v) {
        if (s) s(TweenDetail::UnpackFloat(v));
    };
    return Start(std::move(c));
}

Tween Tween::To(std::function<Vector2()> get, std::function<void(Vector2)> set, Vector2 to, float duration,
                Object* target) {
    auto c = NewCore(2, Pack(to), duration, target);
    c->get = [g = std::move(get)] { return Pack(g ? g() : Vector2{}); };
    c->set = [s = std::move(set)](const Value& v) {
        if (s) s(TweenDetail::UnpackVector2(v));
    };
    return Start(std::move(c));
}

Tween Tween::To(std::function<Vector3()> get, std::function<void(Vector3)> set, Vector3 to, float duration,
                Object* target) {
    auto c = NewCore(3, Pack(to), duration, target);
    c->get = [g = std::move(get)] { return Pack(g ? g() : Vector3{}); };
    c->set = [s = std::move(set)](const Value& v) {
        if (s) s(TweenDetail::UnpackVector3(v));
    };
    return Start(std::move(c));
}

Tween Tween::To(std::function<Color()> get, std::function<void(Color)> set, Color to, float duration,
                Object* target) {
    auto c = NewCore(4, Pack(to), duration, target);
    c->get = [g = std::move(get)] { return Pack(g ? g() : Color{}); };
    c->set = [s = std::move(set)](const Value& v) {
        if (s) s(TweenDetail::UnpackColor(v));
    };
    return Start(std::move(c));
}

// Has no effect once the tween has begun.
Tween& Tween::SetDelay(float seconds) {
    if (auto c = Lock(); c && !c->begun)
        c->delay = c->delayLeft = std::isfinite(seconds) ? std::max(seconds, 0.0f) : 0.0f;
    return *this;
}

Tween& Tween::SetEase(Ease ease) {
    if (auto c = Lock()) c->ease = ease;
    return *this;
}

Tween& Tween::SetLoops(int loops, LoopType type) {
    if (auto c = Lock()) {
        // Zero loops become one, and any negative count becomes -1, endless.
        c->loops = loops == 0 ? 1 : (loops < 0 ? -1 : loops);
        c->loopType = type;
    }
    return *this;
}

Tween& Tween::SetUnscaledTime(bool unscaled) {
    if (auto c = Lock()) c->unscaled = unscaled;
    return *this;
}

Tween& Tween::SetTarget(Object* target) {
    if (auto c = Lock()) {
        c->target = target;
        // Replaces the lifetime guard as well: null removes it, and with another object the tween
        // no longer stops when the object it moves is destroyed.
        c->life = target ? target->LifeFlag() : nullptr;
    }
    return *this;
}

namespace {
// Works only before the start value is taken. The kind must match, since a Vector3 on a Vector2
// tween would put a value in a slot its setter ignores.
void SetFrom(const std::shared_ptr<Core>& c, int kind, const Value& v) {
    if (!c || c->begun) return;
    if (c->kind != kind) {
        Log::Warn("Tween::From: the start value's type does not match the tween; ignored");
        return;
    }
    c->from = v;
    c->hasFrom = true;
}
}  // namespace

Tween& Tween::From(float value) {
    SetFrom(Lock(), 1, Pack(value));
    return *this;
}
Tween& Tween::From(Vector2 value) {
    SetFrom(Lock(), 2, Pack(value));
    return *this;
}
Tween& Tween::From(Vector3 value) {
    SetFrom(Lock(), 3, Pack(value));
    return *this;
}
Tween& Tween::From(Color value) {
    SetFrom(Lock(), 4, Pack(value));
    return *this;
}

// Each event holds one callback; setting it again replaces the earlier one.
Tween& Tween::OnPlay(std::function<void()> callback) {
    if (auto c = Lock()) c->onPlay = std::move(callback);
    return *this;
}
Tween& Tween::OnUpdate(std::function<void()> callback) {
    if (auto c = Lock()) c->onUpdate = std::move(callback);
    return *this;
}
Tween& Tween::OnComplete(std::function<void()> callback) {
    if (auto c = Lock()) c->onComplete = std::move(callback);
    return *this;
}

bool Tween::IsActive() const {
    auto c = Lock();
    return c && !c->done && !c->TargetGone();
}

// False during the delay, when IsActive is already true.
bool Tween::IsPlaying() const {
    auto c = Lock();
    return c && !c->done && !c->TargetGone() && !c->paused && c->begun;
}

void Tween::Pause() {
    if (auto c = Lock()) c->paused = true;
}

void Tween::Play() {
    auto c = Lock();
    if (!c || !c->paused) return;
    c->paused = false;
    // A resumed tween raises OnPlay again. One paused before it began gets it from Begin.
    if (c->begun) c->playPending = true;
}

void Tween::Kill(bool complete) {
    auto c = Lock();
    if (!c || c->done) return;
    // Goes through the Runner so that removal is put off when this is called from a tween's
    // callback.
    TweenDetail::Runner::Instance().Kill([&](const Core& x) { return &x == c.get(); }, complete);
}

float Tween::Elapsed() const {
    auto c = Lock();
    return c ? c->elapsed : 0.0f;
}

int Tween::Kill(const Object& target, bool complete) {
    return TweenDetail::Runner::Instance().Kill([&](const Core& x) { return x.target == &target; }, complete);
}

int Tween::Kill(const Transform& transform, bool complete) {
    // Rotate registers the game object as its target, so a transform is matched through its
    // object.
    return Kill(transform.gameObject(), complete);
}

int Tween::KillAll(bool complete) {
    return TweenDetail::Runner::Instance().Kill([](const Core&) { return true; }, complete);
}

int Tween::ActiveCount() {
    return TweenDetail::Runner::Instance().Active();
}

}  // namespace Platform
