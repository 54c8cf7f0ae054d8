#pragma once
// Tween: a handle on one running tween (a value tween, a shake, a punch or a delay). Create one with a
// factory below, configure it by chaining (ease, cycles, delays, time mode, callbacks) in the same
// frame, and keep the handle to stop or complete it later.
//
// Semantics:
// - A tween is advanced by the engine-wide TweenRunner in the frame's update phase, by the scaled frame
//   time (stands still at time scale 0) or, when unscaled, by the real frame time. Its first step is
//   the first runner pass after its creation; "to" tweens take their start value then (after the
//   start delay), "from-to" tweens start from the given value.
// - Timeline: start delay, then `cycles` cycles of `duration` (restart or yoyo), then end delay, then
//   completion. Zero-duration tweens end on their first step where their cycles end (a two-cycle
//   yoyo on its start), the same place Complete() puts them; an endless one ends its first cycle.
// - Each tween may belong to a target object (the transform for transform tweens). Once the target is
//   destroyed the tween stops at its next step without calling anything.
// - Complete() jumps to the end (the end of the current cycle for an endless tween), applies it and
//   runs the completion; Stop() ends the tween where it is, without callbacks. Both, and every other
//   call, are harmless on an expired handle (a finished, stopped or never-started tween).
// - Running tweens never allocate per frame: records are pooled and callbacks are set at creation.
// Main thread only.
#include <cstdint>
#include <functional>

#include <glm/glm.hpp>

#include "engine/core/Object.h"
#include "engine/core/Ref.h"
#include "engine/tween/CycleMode.h"
#include "engine/tween/Ease.h"
#include "engine/tween/ShakeSettings.h"

namespace Engine {

class Transform;
class Sequence;
namespace detail {
struct TweenCore;
}

class Tween {
public:
    /// An expired handle.
    Tween() = default;

    // Custom values, through a setter: from `start` to `end`.

    /// Tweens a float from `start` to `end`, calling `setter` with each value.
    static Tween Custom(Ref<Object> target, float start, float end, float duration, std::function<void(float)> setter,
                        Ease ease = Ease::Default);
    /// Tweens a 2D vector from `start` to `end`.
    static Tween Custom(Ref<Object> target, glm::vec2 start, glm::vec2 end, float duration,
                        std::function<void(glm::vec2)> setter, Ease ease = Ease::Default);
    /// Tweens a 3D vector from `start` to `end`.
    static Tween Custom(Ref<Object> target, glm::vec3 start, glm::vec3 end, float duration,
                        std::function<void(glm::vec3)> setter, Ease ease = Ease::Default);
    /// Tweens a colour (or any 4D vector) from `start` to `end`.
    static Tween Custom(Ref<Object> target, glm::vec4 start, glm::vec4 end, float duration,
                        std::function<void(glm::vec4)> setter, Ease ease = Ease::Default);

    // Custom values, through a getter and a setter: from the value when the tween starts to `end`.

    /// Tweens a float from `getter()` at the start to `end`.
    static Tween To(Ref<Object> target, std::function<float()> getter, std::function<void(float)> setter, float end,
                    float duration, Ease ease = Ease::Default);
    /// Tweens a 2D vector from `getter()` at the start to `end`.
    static Tween To(Ref<Object> target, std::function<glm::vec2()> getter, std::function<void(glm::vec2)> setter,
                    glm::vec2 end, float duration, Ease ease = Ease::Default);
    /// Tweens a 3D vector from `getter()` at the start to `end`.
    static Tween To(Ref<Object> target, std::function<glm::vec3()> getter, std::function<void(glm::vec3)> setter,
                    glm::vec3 end, float duration, Ease ease = Ease::Default);
    /// Tweens a colour (or any 4D vector) from `getter()` at the start to `end`.
    static Tween To(Ref<Object> target, std::function<glm::vec4()> getter, std::function<void(glm::vec4)> setter,
                    glm::vec4 end, float duration, Ease ease = Ease::Default);

    // Transform values: the transform is the target. The two-value forms start from `start`, the
    // others from the value when the tween starts.

    /// World position to `end`.
    static Tween Position(Transform& transform, glm::vec3 end, float duration, Ease ease = Ease::Default);
    /// World position from `start` to `end`.
    static Tween Position(Transform& transform, glm::vec3 start, glm::vec3 end, float duration,
                          Ease ease = Ease::Default);
    /// World x to `end`.
    static Tween PositionX(Transform& transform, float end, float duration, Ease ease = Ease::Default);
    /// World x from `start` to `end`.
    static Tween PositionX(Transform& transform, float start, float end, float duration, Ease ease = Ease::Default);
    /// World y to `end`.
    static Tween PositionY(Transform& transform, float end, float duration, Ease ease = Ease::Default);
    /// World y from `start` to `end`.
    static Tween PositionY(Transform& transform, float start, float end, float duration, Ease ease = Ease::Default);
    /// World z to `end`.
    static Tween PositionZ(Transform& transform, float end, float duration, Ease ease = Ease::Default);
    /// World z from `start` to `end`.
    static Tween PositionZ(Transform& transform, float start, float end, float duration, Ease ease = Ease::Default);
    /// Local position to `end`.
    static Tween LocalPosition(Transform& transform, glm::vec3 end, float duration, Ease ease = Ease::Default);
    /// Local position from `start` to `end`.
    static Tween LocalPosition(Transform& transform, glm::vec3 start, glm::vec3 end, float duration,
                               Ease ease = Ease::Default);
    /// Local x to `end`.
    static Tween LocalPositionX(Transform& transform, float end, float duration, Ease ease = Ease::Default);
    /// Local x from `start` to `end`.
    static Tween LocalPositionX(Transform& transform, float start, float end, float duration,
                                Ease ease = Ease::Default);
    /// Local y to `end`.
    static Tween LocalPositionY(Transform& transform, float end, float duration, Ease ease = Ease::Default);
    /// Local y from `start` to `end`.
    static Tween LocalPositionY(Transform& transform, float start, float end, float duration,
                                Ease ease = Ease::Default);
    /// Local z to `end`.
    static Tween LocalPositionZ(Transform& transform, float end, float duration, Ease ease = Ease::Default);
    /// Local z from `start` to `end`.
    static Tween LocalPositionZ(Transform& transform, float start, float end, float duration,
                                Ease ease = Ease::Default);
    /// Local scale to `end`.
    static Tween LocalScale(Transform& transform, glm::vec3 end, float duration, Ease ease = Ease::Default);
    /// Local scale from `start` to `end`.
    static Tween LocalScale(Transform& transform, glm::vec3 start, glm::vec3 end, float duration,
                            Ease ease = Ease::Default);
    /// Local scale's x to `end`.
    static Tween LocalScaleX(Transform& transform, float end, float duration, Ease ease = Ease::Default);
    /// Local scale's x from `start` to `end`.
    static Tween LocalScaleX(Transform& transform, float start, float end, float duration, Ease ease = Ease::Default);
    /// Local scale's y to `end`.
    static Tween LocalScaleY(Transform& transform, float end, float duration, Ease ease = Ease::Default);
    /// Local scale's y from `start` to `end`.
    static Tween LocalScaleY(Transform& transform, float start, float end, float duration, Ease ease = Ease::Default);
    /// Local scale's z to `end`.
    static Tween LocalScaleZ(Transform& transform, float end, float duration, Ease ease = Ease::Default);
    /// Local scale's z from `start` to `end`.
    static Tween LocalScaleZ(Transform& transform, float start, float end, float duration, Ease ease = Ease::Default);

    // Shakes and punches: offsets around the value at their start; each cycle ends exactly there.

    /// Shakes the local position as `settings` describe.
    static Tween ShakeLocalPosition(Transform& transform, const ShakeSettings& settings);
    /// Shakes the local position with `strength` per axis for `duration` seconds.
    static Tween ShakeLocalPosition(Transform& transform, glm::vec3 strength, float duration, float frequency = 10.0f,
                                    bool enableFalloff = true);
    /// Shakes the local scale as `settings` describe.
    static Tween ShakeLocalScale(Transform& transform, const ShakeSettings& settings);
    /// Punches the local position along `settings.strength` and lets it spring back.
    static Tween PunchLocalPosition(Transform& transform, const ShakeSettings& settings);
    /// Punches the local scale along `settings.strength` and lets it spring back.
    static Tween PunchScale(Transform& transform, const ShakeSettings& settings);
    /// Punches the local scale by `punch`; `elasticity` (0 to 1) is how far the swings back pass the
    /// start relative to the swings out.
    static Tween PunchScale(Transform& transform, glm::vec3 punch, float duration, float frequency = 10.0f,
                            float elasticity = 1.0f);
    /// Shakes any 3D value read by `getter` and written by `setter`.
    static Tween ShakeCustom(Ref<Object> target, std::function<glm::vec3()> getter,
                             std::function<void(glm::vec3)> setter, const ShakeSettings& settings);
    /// Punches any 3D value read by `getter` and written by `setter`.
    static Tween PunchCustom(Ref<Object> target, std::function<glm::vec3()> getter,
                             std::function<void(glm::vec3)> setter, const ShakeSettings& settings);

    /// Waits `duration` seconds, then runs `onComplete` (a timer that belongs to `target`).
    static Tween Delay(Ref<Object> target, float duration, std::function<void()> onComplete = nullptr);

    // Configuration, chained after creation.

    /// Sets the curve; `Ease::Default` is out-quad.
    Tween& SetEase(Ease ease);
    /// Sets a curve of one's own over [0, 1] (it should give 0 at 0 and 1 at 1).
    Tween& SetEase(std::function<float(float)> curve);
    /// Plays `cycles` cycles (-1: endless) in `mode`.
    Tween& SetCycles(int cycles, CycleMode mode = CycleMode::Restart);
    /// Waits `seconds` before the first cycle.
    Tween& SetDelay(float seconds);
    /// Waits `seconds` after the last cycle before completing.
    Tween& SetEndDelay(float seconds);
    /// Runs on real time (true) or scaled time (false, the default).
    Tween& SetUnscaledTime(bool unscaled = true);
    /// Called after every step that moved the tween, and after Complete().
    Tween& OnUpdate(std::function<void()> callback);
    /// Called once when the tween completes (not when it is stopped or its target is destroyed).
    Tween& OnComplete(std::function<void()> callback);

    // Control.

    /// True while the tween runs (it has not completed or been stopped).
    bool IsAlive() const;
    /// True while the tween runs.
    explicit operator bool() const { return IsAlive(); }
    /// Ends the tween where it is, without callbacks.
    void Stop();
    /// Jumps to the end, applies it and runs the completion (see the file comment).
    void Complete();
    /// Lets the tween play `remaining` more cycles, the current one included (1: end after this
    /// cycle; -1: endless). Values below 1 other than -1 count as 1.
    void SetRemainingCycles(int remaining);
    /// Cycles in all (-1 when endless); 0 for an expired handle.
    int CyclesTotal() const;
    /// Cycles already finished; 0 for an expired handle.
    int CyclesDone() const;
    /// Seconds of one cycle; 0 for an expired handle.
    float Duration() const;
    /// Seconds played in the current cycle; 0 for an expired handle.
    float CycleTime() const;

    /// Same tween.
    friend bool operator==(const Tween&, const Tween&) = default;

private:
    friend class Sequence;
    Tween(std::uint32_t slot, std::uint32_t generation) : m_slot(slot), m_generation(generation) {}
    static Tween Handle(const detail::TweenCore& core);
    std::uint32_t m_slot = 0;
    std::uint32_t m_generation = 0;  // 0: never named a tween
};

}  // namespace Engine
