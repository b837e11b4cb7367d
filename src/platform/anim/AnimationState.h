#pragma once
// Plays a skeleton's animations on numbered tracks: set or queue by name, short mixes, completion callbacks.

#include <functional>
#include <memory>
#include <string_view>
#include <vector>

#include "platform/anim/Skeleton.h"
#include "platform/anim/SkeletonData.h"

namespace Platform::Anim {

enum class AnimationEvent {
    Complete,  // the animation reached its end: once per finished loop, or once for a one-shot
    End,       // the entry left its track (replaced, cleared, or followed by the queued one)
};

// One animation on a track. The state owns it; hold the shared pointer to keep it past its end.
struct TrackEntry {
    const SkeletonData::Animation* animation = nullptr;
    int track = 0;
    bool loop = false;
    float delay = 0.0f;        // queued entries: seconds after the entry before it completes (may be < 0)
    float timeScale = 1.0f;    // multiplies the state's time scale, at least 0
    float mixDuration = 0.0f;  // seconds of blending from the entry it replaced (0: a cut)
    float trackTime = 0.0f;    // seconds played; below 0 while an entry on an empty track waits its delay
    int completedLoops = 0;
    std::function<void(TrackEntry&)> onComplete;  // may set or queue animations
    std::function<void(TrackEntry&)> onEnd;

    // Where in the animation it is: wrapped when looping, else held at the end.
    float AnimationTime() const;

    // Kept by the state.
    std::shared_ptr<TrackEntry> mixingFrom;  // the entry being blended out, if any
    float mixTime = 0.0f;
    std::vector<char> mixHold;  // per timeline of this entry while it is blended out: the new one keys it too
    float nextStartAt = 0.0f;   // track time at which the first queued entry takes over
};

// Unknown animation names and bad track numbers write one log line and change nothing. Events are handed
// out after the state has changed, so a callback may set, queue or clear animations (also on its own
// track); events that callbacks cause are handed out in the same round.
class AnimationState {
  public:
    static constexpr int kMaxTracks = 16;

    explicit AnimationState(std::shared_ptr<const SkeletonData> data);
    AnimationState(const AnimationState&) = delete;
    AnimationState& operator=(const AnimationState&) = delete;

    float timeScale = 1.0f;   // at least 0
    float defaultMix = 0.0f;  // seconds a newly set or queued entry blends from the one it replaces
    std::function<void(TrackEntry&, AnimationEvent)> listener;  // every entry's events, after its own

    // Replaces the track's animation (and drops what was queued there) at once.
    std::shared_ptr<TrackEntry> SetAnimation(int track, std::string_view name, bool loop);
    // Queues after the last entry of the track: it starts `delay` seconds after that one completes (the
    // end of a one-shot, the end of the loop being played); on an empty track it starts after `delay`.
    std::shared_ptr<TrackEntry> AddAnimation(int track, std::string_view name, bool loop, float delay);
    void ClearTrack(int track);
    void ClearTracks();
    TrackEntry* GetCurrent(int track) const;

    // Advances every track by `dt` seconds (times the time scales) and hands out the events.
    void Update(float dt);
    // Poses the skeleton: bones and slot colours from the setup pose, then every track in order (later
    // tracks win). Slot attachments change only where an animation keys them. Does not update world
    // transforms.
    void Apply(Skeleton& skeleton) const;

  private:
    struct Track {
        std::shared_ptr<TrackEntry> current;
        std::vector<std::shared_ptr<TrackEntry>> queue;
    };
    struct Event {
        std::shared_ptr<TrackEntry> entry;
        AnimationEvent type;
    };

    std::shared_ptr<TrackEntry> NewEntry(int track, std::string_view name, bool loop, const char* op);
    void Begin(Track& t, std::shared_ptr<TrackEntry> entry);
    void Completions(const std::shared_ptr<TrackEntry>& entry, float before);
    void Emit(const std::shared_ptr<TrackEntry>& e, AnimationEvent type);
    void Drain();

    std::shared_ptr<const SkeletonData> data_;
    std::vector<Track> tracks_;
    std::vector<Event> events_;
    bool draining_ = false;
};

}  // namespace Platform::Anim
