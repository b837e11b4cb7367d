/*
 * Plays animations on numbered tracks and poses a skeleton from them. Each track has a current
 * entry, perhaps an older one it is fading from, and a queue of entries to follow. Update moves
 * the clocks, counts finished passes and promotes queued entries; Apply then computes the pose
 * from those clocks without changing them. Events are only collected while tracks change and are
 * handed to callbacks at the end of the operation, so a callback may start or clear animations
 * without disturbing a loop over the tracks.
 */
#include "platform/anim/AnimationState.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "platform/core/Log.h"

namespace Platform::Anim {

namespace {

using Timeline = SkeletonData::Timeline;
using Kind = Timeline::Kind;

constexpr int kMaxCompletionsPerUpdate = 100;  // a huge step reports this many loops at most
constexpr size_t kMaxEventsPerRound = 1000;    // callbacks that keep causing events are cut off

// NaN and infinities are replaced here because std::max and std::clamp do not reliably filter NaN
// out.
float Finite(float v, float fallback) {
    return std::isfinite(v) ? v : fallback;
}

// The timeline's value at `time`: held before the first and after the last key.
const float* ValueAt(const Timeline& t, float time, float out[4]) {
    // Needs at least one key. The result points either into the timeline or at `out`, so it must
    // not outlive the caller's buffer.
    const auto& k = t.keys;
    if (time <= k.front().time) return k.front().value;
    if (time >= k.back().time) return k.back().value;
    // First key later than `time`; the checks above guarantee that it exists and has a
    // predecessor. With keys 10 at 0 s and 30 at 1 s, time 0.25 gives f = 0.25 and the value 15.
    auto next = std::upper_bound(k.begin(), k.end(), time,
                                 [](float v, const SkeletonData::Key& key) { return v < key.time; });
    const SkeletonData::Key& b = *next;
    const SkeletonData::Key& a = *(next - 1);
    if (a.curve.type == SkeletonData::CurveType::Stepped) return a.value;
    float f = (time - a.time) / (b.time - a.time);
    if (a.curve.type == SkeletonData::CurveType::Eased) f = EaseValue(a.curve.ease, f);
    for (int i = 0; i < 4; ++i) out[i] = a.value[i] + (b.value[i] - a.value[i]) * f;
    return out;
}

void Blend(float& v, float target, float alpha) {
    // At full weight the target is assigned directly, which avoids rounding error from the
    // interpolation.
    v = alpha >= 1.0f ? target : v + (target - v) * alpha;
}

// One animation's timelines at `time`; `hold` (when given) marks timelines applied fully whatever alpha.
void ApplyAnimation(const SkeletonData::Animation& anim, float time, float alpha,
                    const std::vector<char>* hold, bool attachments, Skeleton& skeleton) {
    const SkeletonData& data = skeleton.data();
    for (size_t i = 0; i < anim.timelines.size(); ++i) {
        const Timeline& t = anim.timelines[i];
        float a = hold && i < hold->size() && (*hold)[i] ? 1.0f : alpha;
        if (t.kind == Kind::Attachment) {
            // Before the first key the slot keeps whatever it shows. This also guarantees that
            // `next - 1` below is a real key.
            if (!attachments || time < t.attachments.front().time) continue;
            auto next = std::upper_bound(
                t.attachments.begin(), t.attachments.end(), time,
                [](float v, const SkeletonData::AttachmentKey& key) { return v < key.time; });
            skeleton.SetAttachmentAt(t.target, (next - 1)->name);
            continue;
        }
        if (a <= 0.0f) continue;
        float buf[4];
        const float* v = ValueAt(t, time, buf);
        switch (t.kind) {
            case Kind::Rotate: {
                Skeleton::Bone& b = skeleton.bones()[t.target];
                // Rotation and translation keys are offsets from the setup pose, scale keys are
                // factors of it, and color keys are absolute. With setup rotation 30, key 15 and
                // weight 0.5, a bone at 30 moves toward 45 and lands on 37.5.
                Blend(b.rotation, data.bones[t.target].rotation + v[0], a);
                break;
            }
            case Kind::Translate: {
                Skeleton::Bone& b = skeleton.bones()[t.target];
                Blend(b.x, data.bones[t.target].x + v[0], a);
                Blend(b.y, data.bones[t.target].y + v[1], a);
                break;
            }
            case Kind::Scale: {
                Skeleton::Bone& b = skeleton.bones()[t.target];
                Blend(b.scaleX, data.bones[t.target].scaleX * v[0], a);
                Blend(b.scaleY, data.bones[t.target].scaleY * v[1], a);
                break;
            }
            case Kind::Color: {
                Color& c = skeleton.slots()[t.target].color;
                Blend(c.r, v[0], a);
                Blend(c.g, v[1], a);
                Blend(c.b, v[2], a);
                Blend(c.a, v[3], a);
                break;
            }
            case Kind::Alpha:
                Blend(skeleton.slots()[t.target].color.a, v[0], a);
                break;
            // Attachment timelines have already left through the `continue` above; the case keeps
            // the switch complete.
            case Kind::Attachment:
                break;
        }
    }
}

// Track time at which an entry queued behind the playing `e` with `delay` takes over (not before now).
float StartAt(const TrackEntry& e, float delay) {
    const float d = e.animation->duration;
    float end = d;
    // A looping entry finishes its running pass first: with duration 2, track time 5 and delay 0.5
    // the pass ends at 6 and the next entry starts at 6.5. A non-looping entry long past its end
    // hands over at its present time.
    if (e.trackTime >= 0.0f && e.loop && d > 0.0f) end = (std::floor(e.trackTime / d) + 1.0f) * d;
    return std::max(end + delay, std::max(e.trackTime, 0.0f));
}

}  // namespace

float TrackEntry::AnimationTime() const {
    const float d = animation->duration;
    const float t = std::max(trackTime, 0.0f);
    // Without this, fmod by zero would give NaN for a looping animation of no length. With
    // duration 2 and track time 5, a loop yields 1 and a single play holds at 2.
    if (d <= 0.0f) return 0.0f;
    return loop ? std::fmod(t, d) : std::min(t, d);
}

AnimationState::AnimationState(std::shared_ptr<const SkeletonData> data) : data_(std::move(data)) {
    tracks_.reserve(4);
    events_.reserve(8);
}

std::shared_ptr<TrackEntry> AnimationState::NewEntry(int track, std::string_view name, bool loop,
                                                     const char* op) {
    if (track < 0 || track >= kMaxTracks) {
        Log::Warn("skeleton " + data_->source + ": " + op + " on track " + std::to_string(track) +
                  " (tracks are 0 to " + std::to_string(kMaxTracks - 1) + ")");
        return nullptr;
    }
    const SkeletonData::Animation* anim = data_->FindAnimation(name);
    if (!anim) {
        Log::Warn("skeleton " + data_->source + ": " + op + ": no animation '" + std::string(name) + "'");
        return nullptr;
    }
    // Grown only after both checks, so a rejected request adds no tracks. Resizing can move the
    // tracks, which is why callers take their Track reference after this call.
    if (static_cast<int>(tracks_.size()) <= track) tracks_.resize(track + 1);
    auto e = std::make_shared<TrackEntry>();
    e->animation = anim;
    e->track = track;
    e->loop = loop;
    e->mixDuration = std::max(Finite(defaultMix, 0.0f), 0.0f);
    return e;
}

// `entry` takes the track over from its current entry, blending from it when it has played and a mix is
// set. Its track time must already be set.
void AnimationState::Begin(Track& t, std::shared_ptr<TrackEntry> entry) {
    if (std::shared_ptr<TrackEntry> old = std::move(t.current)) {
        // Only one level of fading is kept. If B is still fading from A when C arrives, A ends at
        // once and C fades from B alone.
        if (old->mixingFrom) {
            Emit(old->mixingFrom, AnimationEvent::End);
            old->mixingFrom.reset();
        }
        // An entry still waiting out its delay has posed nothing, so there is nothing to fade
        // from; it just ends.
        if (entry->mixDuration > 0.0f && old->trackTime >= 0.0f) {
            const auto& from = old->animation->timelines;
            const auto& to = entry->animation->timelines;
            // Marks properties that both animations drive. The old one is applied fully to these
            // and the new one blends over it, which avoids a dip toward the setup pose. With setup
            // 0, both at 40 and the mix halfway, holding gives 40; without it the old reaches 20
            // and the new only 30.
            old->mixHold.assign(from.size(), 0);
            for (size_t i = 0; i < from.size(); ++i)
                for (const Timeline& x : to)
                    if (from[i].SameProperty(x)) old->mixHold[i] = 1;
            entry->mixingFrom = std::move(old);
            entry->mixTime = 0.0f;
        } else {
            Emit(old, AnimationEvent::End);
        }
    }
    t.current = std::move(entry);
    // A fresh entry's first pass ends at its duration, whatever time it starts with.
    if (!t.queue.empty())
        t.current->nextStartAt = std::max(t.current->animation->duration + t.queue.front()->delay, 0.0f);
}

std::shared_ptr<TrackEntry> AnimationState::SetAnimation(int track, std::string_view name, bool loop) {
    std::shared_ptr<TrackEntry> e = NewEntry(track, name, loop, "SetAnimation");
    if (!e) return nullptr;
    Track& t = tracks_[track];
    // Cleared before Begin, which would otherwise compute a start time from the old queue. Entries
    // dropped here never played and cause no event.
    t.queue.clear();
    Begin(t, e);
    // Callbacks of the replaced entry may run before this returns, and may themselves have
    // replaced `e` by then.
    Drain();
    return e;
}

std::shared_ptr<TrackEntry> AnimationState::AddAnimation(int track, std::string_view name, bool loop,
                                                         float delay) {
    std::shared_ptr<TrackEntry> e = NewEntry(track, name, loop, "AddAnimation");
    if (!e) return nullptr;
    e->delay = std::clamp(Finite(delay, 0.0f), -1e6f, 1e6f);
    Track& t = tracks_[track];
    if (!t.current) {
        // Negative track time is a countdown: a delay of 0.5 starts at -0.5, and Apply skips the
        // entry until it reaches 0. A negative delay starts it immediately.
        e->trackTime = -std::max(e->delay, 0.0f);
        t.current = e;
        return e;
    }
    t.queue.push_back(e);
    // Only the head of the queue needs a start time; Begin computes the next one when that entry
    // takes over.
    if (t.queue.size() == 1) t.current->nextStartAt = StartAt(*t.current, e->delay);
    return e;
}

void AnimationState::ClearTrack(int track) {
    if (track < 0 || track >= static_cast<int>(tracks_.size())) return;
    Track& t = tracks_[track];
    t.queue.clear();
    if (std::shared_ptr<TrackEntry> old = std::move(t.current)) {
        if (old->mixingFrom) Emit(old->mixingFrom, AnimationEvent::End);
        old->mixingFrom.reset();
        Emit(old, AnimationEvent::End);
    }
    Drain();
}

void AnimationState::ClearTracks() {
    // Each ClearTrack runs callbacks that may add tracks, so the loop uses an index and reads the
    // size again on every pass.
    for (int i = 0; i < static_cast<int>(tracks_.size()); ++i) ClearTrack(i);
}

TrackEntry* AnimationState::GetCurrent(int track) const {
    if (track < 0 || track >= static_cast<int>(tracks_.size())) return nullptr;
    // Also returns an entry still counting down. The pointer does not keep the entry alive once
    // the track moves on.
    return tracks_[track].current.get();
}

void AnimationState::Completions(const std::shared_ptr<TrackEntry>& entry, float before) {
    TrackEntry& e = *entry;
    const float now = e.trackTime;
    if (now < 0.0f) return;
    const float d = e.animation->duration;
    int count = 0;
    if (d <= 0.0f) {
        count = e.completedLoops == 0 ? 1 : 0;  // a zero-length animation completes once
    } else if (e.loop) {
        // Counts the pass boundaries crossed: duration 2, from 1.5 to 6.5, gives 3 - 0 = 3
        // completions. The cap is applied before the cast because an out-of-range conversion to
        // int is undefined.
        double from = std::floor(std::max(before, 0.0f) / d), to = std::floor(now / d);
        count = static_cast<int>(std::min(to - from, static_cast<double>(kMaxCompletionsPerUpdate)));
    } else {
        // True only on the step that crosses the end; later steps already begin at or past it.
        count = before < d && now >= d ? 1 : 0;
    }
    for (int i = 0; i < count; ++i) {
        ++e.completedLoops;
        Emit(entry, AnimationEvent::Complete);
    }
}

void AnimationState::Update(float dt) {
    // Negative or non-finite factors count as zero, so clocks can stand still but not run
    // backward.
    const float step = std::max(Finite(dt, 0.0f), 0.0f) * std::max(Finite(timeScale, 0.0f), 0.0f);
    for (Track& t : tracks_) {
        if (!t.current) continue;
        // A shared copy keeps the entry alive while Begin moves it out of the track.
        std::shared_ptr<TrackEntry> cur = t.current;
        const float d = step * std::max(Finite(cur->timeScale, 0.0f), 0.0f);
        if (cur->mixingFrom) {
            TrackEntry& from = *cur->mixingFrom;
            // The outgoing entry keeps moving at its own speed, while the fade advances at the
            // incoming entry's. It reports no completions during the fade.
            from.trackTime += step * std::max(Finite(from.timeScale, 0.0f), 0.0f);
            cur->mixTime += d;
            if (cur->mixTime >= cur->mixDuration) {
                Emit(cur->mixingFrom, AnimationEvent::End);
                cur->mixingFrom.reset();
            }
        }
        float before = cur->trackTime;
        cur->trackTime += d;
        Completions(cur, before);
        // Queued entries whose time has come, each starting with the time the one before overshot.
        while (!t.queue.empty() && cur->trackTime >= cur->nextStartAt) {
            // If the start was due at 2.0 and the track has reached 2.1, the next entry begins at
            // 0.1, so no time is lost between them.
            float over = cur->trackTime - cur->nextStartAt;
            std::shared_ptr<TrackEntry> next = std::move(t.queue.front());
            t.queue.erase(t.queue.begin());
            next->trackTime = over;
            Begin(t, next);
            cur = t.current;
            // Counts from 0 because the overshoot may already cover whole passes of a short
            // animation. The loop then tests the following queued entry against the start time
            // Begin has just set.
            Completions(cur, 0.0f);
        }
    }
    Drain();
}

void AnimationState::Apply(Skeleton& skeleton) const {
    // Blending starts from the current values, so bones and colors must return to setup on each
    // call or partial weights would accumulate. Attachments are not reset and keep their last
    // key's choice.
    skeleton.SetBonesToSetupPose();
    const SkeletonData& data = skeleton.data();
    for (size_t i = 0; i < data.slots.size(); ++i) skeleton.slots()[i].color = data.slots[i].color;
    // Tracks run in ascending order, so a higher track overrides the lower ones on properties they
    // share.
    for (const Track& t : tracks_) {
        const TrackEntry* cur = t.current.get();
        if (!cur || cur->trackTime < 0.0f) continue;
        if (const TrackEntry* from = cur->mixingFrom.get()) {
            float a =
                cur->mixDuration > 0.0f ? std::clamp(cur->mixTime / cur->mixDuration, 0.0f, 1.0f) : 1.0f;
            // The outgoing pose goes first so that the incoming one blends over it. With mixTime
            // 0.1 of 0.4, `a` is 0.25 and the old animation gets 0.75, except for its held
            // timelines. Attachments follow the incoming animation alone.
            ApplyAnimation(*from->animation, from->AnimationTime(), 1.0f - a, &from->mixHold, false,
                           skeleton);
            ApplyAnimation(*cur->animation, cur->AnimationTime(), a, nullptr, true, skeleton);
        } else {
            ApplyAnimation(*cur->animation, cur->AnimationTime(), 1.0f, nullptr, true, skeleton);
        }
    }
}

void AnimationState::Emit(const std::shared_ptr<TrackEntry>& e, AnimationEvent type) {
    // The shared pointer keeps a replaced entry alive until its callbacks have run.
    events_.push_back({e, type});
}

void AnimationState::Drain() {
    // A callback that calls SetAnimation or ClearTrack arrives here again; its events join the
    // list the outer loop is still walking.
    if (draining_) return;  // the round already running hands these out
    draining_ = true;
    size_t i = 0;
    for (; i < events_.size() && i < kMaxEventsPerRound; ++i) {
        Event ev = events_[i];  // callbacks may add events (and move the vector)
        // The entry's own callback runs before the state-wide listener.
        auto& callback = ev.type == AnimationEvent::Complete ? ev.entry->onComplete : ev.entry->onEnd;
        if (callback) callback(*ev.entry);
        if (listener) listener(*ev.entry, ev.type);
    }
    if (i < events_.size())
        Log::Warn("skeleton " + data_->source + ": animation callbacks kept causing events; " +
                  std::to_string(events_.size() - i) + " dropped");
    events_.clear();
    draining_ = false;
}

}  // namespace Platform::Anim
