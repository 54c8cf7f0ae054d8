/*
 * Builds clips by sorting keys and events by time as they are added, and samples a curve with a
 * binary search that relies on that order.
 */
#include "engine/render/AnimationClip.h"

#include <algorithm>
#include <cmath>

namespace Engine {

float AnimationCurve::Evaluate(float t) const {
    if (keys.empty()) return 0.0f;
    if (t <= keys.front().time) return keys.front().value;
    if (t >= keys.back().time) return keys.back().value;
    // With keys at 1, 2, 2 and 3, t = 2 picks the key at 3 as next, so the later of the two at 2
    // supplies the value.
    const auto next = std::upper_bound(keys.begin(), keys.end(), t, [](float time, const Keyframe& k) { return time < k.time; });
    const Keyframe& b = *next;
    const Keyframe& a = *(next - 1);
    if (property == AnimatedProperty::Active) return a.value;
    const float span = b.time - a.time;
    // Keys (1, 10) and (3, 20) at t = 1.5 give 10 + 10 * 0.25 = 12.5.
    return span > 0.0f ? a.value + (b.value - a.value) * ((t - a.time) / span) : b.value;
}

void AnimationClip::SetLength(float seconds) {
    // Never shortens: after a key at 2, SetLength(1) leaves 2.
    if (seconds >= 0.0f && std::isfinite(seconds)) m_length = std::max(m_length, seconds);
}

AnimationClip& AnimationClip::AddCurve(std::string path, AnimatedProperty property, std::vector<Keyframe> keys) {
    // Stable, so keys sharing a time keep their given order.
    std::stable_sort(keys.begin(), keys.end(), [](const Keyframe& a, const Keyframe& b) { return a.time < b.time; });
    if (!keys.empty()) m_length = std::max(m_length, keys.back().time);
    m_curves.push_back(AnimationCurve{std::move(path), property, std::move(keys)});
    return *this;
}

AnimationClip& AnimationClip::AddEvent(float time, std::string name) {
    m_length = std::max(m_length, time);
    // Events at equal times stay in the order added.
    const auto at = std::upper_bound(m_events.begin(), m_events.end(), time,
                                     [](float t, const AnimationEventMarker& e) { return t < e.time; });
    m_events.insert(at, AnimationEventMarker{time, std::move(name)});
    return *this;
}

}  // namespace Engine
