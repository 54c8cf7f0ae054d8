#pragma once
// Keyframed animation of procedural art: curves over the local position, angle and scale of objects
// below the animated one (found by path, "" for the object itself), the tint of their sprite renderer,
// and their active flag; plus named events at given times (the art's hooks, such as fixing a grave's
// drawing order once it shows).
#include <string>
#include <string_view>
#include <vector>

namespace Engine {

/// What a curve drives.
enum class AnimatedProperty : int { PositionX, PositionY, Angle, ScaleX, ScaleY, ColorR, ColorG, ColorB, ColorA, Active };

/// One key: a value at a time in seconds.
struct Keyframe {
    float time = 0.0f;
    float value = 0.0f;
};

/// A property of one object over time, linear between keys and held before the first and after the last.
struct AnimationCurve {
    std::string path;
    AnimatedProperty property = AnimatedProperty::PositionX;
    std::vector<Keyframe> keys;  // by ascending time
    /// The value at time `t` (the active flag steps instead of interpolating).
    float Evaluate(float t) const;
};

/// A named event of a clip.
struct AnimationEventMarker {
    float time = 0.0f;
    std::string name;
};

class AnimationClip {
public:
    /// An empty clip; `loop` makes states that play it repeat.
    explicit AnimationClip(std::string name, bool loop = true) : m_name(std::move(name)), m_loop(loop) {}

    /// The clip's name.
    const std::string& Name() const { return m_name; }
    /// True when it repeats.
    bool IsLooping() const { return m_loop; }
    /// Length in seconds: the set length, or the last key's or event's time if later.
    float Length() const { return m_length; }
    /// Sets the length (keys and events beyond it still extend it).
    void SetLength(float seconds);
    /// Adds a curve (keys are sorted by time).
    AnimationClip& AddCurve(std::string path, AnimatedProperty property, std::vector<Keyframe> keys);
    /// Adds a named event at a time.
    AnimationClip& AddEvent(float time, std::string name);
    /// The curves.
    const std::vector<AnimationCurve>& Curves() const { return m_curves; }
    /// The events, by ascending time.
    const std::vector<AnimationEventMarker>& Events() const { return m_events; }

private:
    std::string m_name;
    bool m_loop;
    float m_length = 0.0f;
    std::vector<AnimationCurve> m_curves;
    std::vector<AnimationEventMarker> m_events;
};

}  // namespace Engine
