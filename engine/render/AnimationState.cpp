/*
 * Plays skeletal animations on numbered tracks and reports their progress through events.
 * SetAnimation and AddAnimation fill a track, Update moves the current entries' clocks and
 * promotes the front of a queue once its delay is reached, and Apply poses a skeleton from those
 * clocks without changing them. Listeners run in the middle of these calls and may change the
 * tracks, so a track is updated before its event is raised.
 */
#include "engine/render/AnimationState.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"

namespace Engine {

// A 2-second animation at track time 5 gives 1 when looping and 2 when not; the negative time of
// an entry still waiting gives 0.
float TrackEntry::AnimationTime() const {
    const float duration = m_animation ? m_animation->Duration() : 0.0f;
    const float time = std::max(0.0f, m_trackTime);
    if (duration <= 0.0f) return 0.0f;
    return m_loop ? std::fmod(time, duration) : std::min(time, duration);
}

bool TrackEntry::IsComplete() const { return m_animation && m_trackTime >= m_animation->Duration(); }

// Growing m_tracks can move its elements, so a Track reference must not be used after anything
// that may add a track, event listeners included.
AnimationState::Track& AnimationState::TrackAt(int track) {
    const std::size_t index = static_cast<std::size_t>(std::max(0, track));
    if (index >= m_tracks.size()) m_tracks.resize(index + 1);
    return m_tracks[index];
}

void AnimationState::Begin(Track& track, std::shared_ptr<TrackEntry> entry) {
    track.current = entry;
    entry->m_started = true;
    Start.Invoke(entry.get());
}

TrackEntry* AnimationState::SetAnimation(int track, const std::shared_ptr<SkeletalAnimation>& animation, bool loop) {
    track = std::max(0, track);
    Track& slot = TrackAt(track);
    std::shared_ptr<TrackEntry> old = std::move(slot.current);
    slot.current.reset();
    slot.queue.clear();
    if (old) End.Invoke(old.get());
    if (!animation) return nullptr;
    auto entry = std::make_shared<TrackEntry>();
    entry->m_animation = animation;
    entry->m_track = track;
    entry->m_loop = loop;
    // Looked up afresh because an End listener may have grown m_tracks and left slot dangling.
    Begin(TrackAt(track), entry);
    return entry.get();
}

TrackEntry* AnimationState::SetAnimation(int track, std::string_view name, bool loop) {
    std::shared_ptr<SkeletalAnimation> animation = m_data ? m_data->FindAnimation(name) : nullptr;
    // An unknown name leaves the track playing as it was, whereas a null animation passed to the
    // other overload clears it.
    if (!animation) {
        Log::Error("skeleton has no animation '" + std::string(name) + "'");
        return nullptr;
    }
    return SetAnimation(track, animation, loop);
}

TrackEntry* AnimationState::AddAnimation(int track, const std::shared_ptr<SkeletalAnimation>& animation, bool loop, float delay) {
    if (!animation) return nullptr;
    track = std::max(0, track);
    Track& slot = TrackAt(track);
    auto entry = std::make_shared<TrackEntry>();
    entry->m_animation = animation;
    entry->m_track = track;
    entry->m_loop = loop;
    if (!slot.current) {
        entry->m_delay = std::max(0.0f, delay);
        // The delay becomes a negative clock: with 0.5 the entry is current and raises Start at
        // once, but Apply skips it until its time climbs from -0.5 to 0.
        entry->m_trackTime = -entry->m_delay;
        Begin(slot, entry);
        return entry.get();
    }
    const TrackEntry& previous = slot.queue.empty() ? *slot.current : *slot.queue.back();
    // Measured on the previous entry's clock. After a 2-second animation, -0.25 gives 1.75 and 0
    // gives 2, while 0.5 is used as is.
    entry->m_delay = delay > 0.0f ? delay : std::max(0.0f, previous.m_animation->Duration() + delay);
    slot.queue.push_back(entry);
    return entry.get();
}

TrackEntry* AnimationState::GetCurrent(int track) const {
    if (track < 0 || static_cast<std::size_t>(track) >= m_tracks.size()) return nullptr;
    return m_tracks[static_cast<std::size_t>(track)].current.get();
}

void AnimationState::ClearTrack(int track) {
    if (track < 0 || static_cast<std::size_t>(track) >= m_tracks.size()) return;
    Track& slot = m_tracks[static_cast<std::size_t>(track)];
    std::shared_ptr<TrackEntry> old = std::move(slot.current);
    slot.current.reset();
    slot.queue.clear();
    if (old) End.Invoke(old.get());
}

void AnimationState::ClearTracks() {
    for (std::size_t i = 0; i < m_tracks.size(); ++i) ClearTrack(static_cast<int>(i));
}

void AnimationState::Update(float deltaTime) {
    // Indexed: listeners may add tracks or replace entries while we walk.
    for (std::size_t i = 0; i < m_tracks.size(); ++i) {
        const std::shared_ptr<TrackEntry> entry = m_tracks[i].current;  // alive for the listeners' calls
        if (!entry) continue;
        const float step = deltaTime * m_timeScale * entry->m_timeScale;
        const float before = entry->m_trackTime;
        entry->m_trackTime += step;
        const float after = entry->m_trackTime;
        const float duration = entry->m_animation->Duration();
        int completions = 0;
        if (step > 0.0f && after >= 0.0f) {
            if (entry->m_loop) {
                // Counts the loop ends crossed: with duration 1, going from 0.9 to 2.1 gives 2 - 0
                // = 2. Raising before to 0 keeps a waiting entry's negative time from adding a
                // loop.
                if (duration > 0.0f)
                    completions = static_cast<int>(std::floor(after / duration) - std::floor(std::max(0.0f, before) / duration));
            } else if (before < duration && after >= duration) {
                completions = 1;
            } else if (duration <= 0.0f && before <= 0.0f && after >= 0.0f && !entry->IsComplete()) {
                completions = 1;
            }
        }
        for (int c = 0; c < completions; ++c) {
            Complete.Invoke(entry.get());
            if (i >= m_tracks.size() || m_tracks[i].current != entry) break;
        }
        if (i >= m_tracks.size() || m_tracks[i].current != entry || m_tracks[i].queue.empty()) continue;
        const std::shared_ptr<TrackEntry> next = m_tracks[i].queue.front();
        if (entry->m_trackTime < next->m_delay) continue;
        m_tracks[i].queue.pop_front();
        // The overshoot carries over: with a delay of 2 and a clock at 2.1, the next entry starts
        // at 0.1.
        next->m_trackTime = entry->m_trackTime - next->m_delay;
        m_tracks[i].current = next;
        End.Invoke(entry.get());
        // An End listener may already have replaced next, and then Start is not raised for it.
        if (i < m_tracks.size() && m_tracks[i].current == next) {
            next->m_started = true;
            Start.Invoke(next.get());
        }
    }
}

void AnimationState::Apply(Skeleton& skeleton) const {
    skeleton.SetToSetupPose();
    for (const Track& track : m_tracks)
        if (track.current && track.current->m_trackTime >= 0.0f) skeleton.Apply(*track.current->m_animation, track.current->AnimationTime());
}

}  // namespace Engine
