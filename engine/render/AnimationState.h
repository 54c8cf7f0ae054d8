#pragma once
// Tracks of skeletal animations. Setting an animation on a track replaces what plays there (the old
// entry ends); adding one queues it after the current entry. Each entry plays at the state's time scale
// times its own, loops or holds its last pose, and the state raises Start when an entry begins, Complete
// each time an entry reaches the end of its animation (every loop for a looping one, once otherwise),
// and End when an entry is replaced or cleared. Listeners get the entry itself; they may set other
// animations from within, and the entry stays valid until their call returns.
#include <deque>
#include <memory>
#include <string_view>
#include <vector>

#include "engine/core/Event.h"
#include "engine/render/Skeleton.h"

namespace Engine {

class TrackEntry {
public:
    /// The animation played; compare by identity with the data's animations.
    const std::shared_ptr<SkeletalAnimation>& Animation() const { return m_animation; }
    /// The track it plays on.
    int TrackIndex() const { return m_track; }
    /// True when it repeats.
    bool Loop() const { return m_loop; }
    /// Makes it repeat or not.
    void SetLoop(bool loop) { m_loop = loop; }
    /// Seconds played (grows past the animation's end).
    float TrackTime() const { return m_trackTime; }
    /// Its own speed factor (default 1).
    float TimeScale() const { return m_timeScale; }
    /// Sets its own speed factor.
    void SetTimeScale(float scale) { m_timeScale = scale; }
    /// Seconds the entry waits after the previous one before it starts (queued entries).
    float Delay() const { return m_delay; }
    /// The time within the animation: wrapped for a looping entry, held at the end otherwise.
    float AnimationTime() const;
    /// True once it has reached the end of its animation at least once.
    bool IsComplete() const;

private:
    friend class AnimationState;
    std::shared_ptr<SkeletalAnimation> m_animation;
    int m_track = 0;
    bool m_loop = false;
    float m_trackTime = 0.0f;
    float m_timeScale = 1.0f;
    float m_delay = 0.0f;
    bool m_started = false;
};

class AnimationState {
public:
    /// A state for skeletons of `data` (names are looked up there).
    explicit AnimationState(std::shared_ptr<SkeletonData> data) : m_data(std::move(data)) {}

    /// Plays an animation on a track now, replacing what plays there; null animation clears the track.
    TrackEntry* SetAnimation(int track, const std::shared_ptr<SkeletalAnimation>& animation, bool loop);
    /// Plays an animation by name; an unknown name logs an error and returns null.
    TrackEntry* SetAnimation(int track, std::string_view name, bool loop);
    /// Queues an animation after the track's current entry: it starts `delay` seconds into the
    /// current entry, or, for a delay <= 0, at the current entry's end plus the delay.
    TrackEntry* AddAnimation(int track, const std::shared_ptr<SkeletalAnimation>& animation, bool loop, float delay);
    /// The entry playing on a track, or null.
    TrackEntry* GetCurrent(int track) const;
    /// Ends the track's entry and its queue.
    void ClearTrack(int track);
    /// Ends every track.
    void ClearTracks();
    /// The speed factor of every track (default 1).
    float TimeScale() const { return m_timeScale; }
    /// Sets the speed factor of every track.
    void SetTimeScale(float scale) { m_timeScale = scale; }

    /// Advances every track by `deltaTime` seconds (times the scales) and raises the events.
    void Update(float deltaTime);
    /// Poses the skeleton: set-up pose, then every track in order.
    void Apply(Skeleton& skeleton) const;

    /// Raised when an entry begins.
    Event<TrackEntry*> Start;
    /// Raised each time an entry reaches the end of its animation.
    Event<TrackEntry*> Complete;
    /// Raised when an entry is replaced or cleared.
    Event<TrackEntry*> End;

private:
    struct Track {
        std::shared_ptr<TrackEntry> current;
        std::deque<std::shared_ptr<TrackEntry>> queue;
    };
    Track& TrackAt(int track);
    void Begin(Track& track, std::shared_ptr<TrackEntry> entry);

    std::shared_ptr<SkeletonData> m_data;
    std::vector<Track> m_tracks;
    float m_timeScale = 1.0f;
};

}  // namespace Engine
