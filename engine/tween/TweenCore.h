#pragma once
// Internal to the tween library: the pooled record behind every tween handle, and the runner's
// operations on it. Game code uses Tween, Sequence and TweenRunner instead.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>
#include <variant>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/Object.h"
#include "engine/core/Ref.h"
#include "engine/tween/CycleMode.h"
#include "engine/tween/Ease.h"
#include "engine/tween/ShakeSettings.h"

namespace Engine::detail {

/// What a tween drives.
enum class TweenKind : std::uint8_t { Value, Shake, Sequence, Callback, Interval };

/// Where a tween stands: waiting in its start delay, playing its cycles, waiting in its end delay;
/// Dead once stopped or finished (its slot goes back to the pool at the next flush); Free in the pool.
enum class TweenPhase : std::uint8_t { Free, Delay, Cycles, EndDelay, Dead };

/// A transform value driven without a callback.
enum class TransformProperty : std::uint8_t {
    None,
    Position,
    LocalPosition,
    LocalScale,
    PositionX,
    PositionY,
    PositionZ,
    LocalPositionX,
    LocalPositionY,
    LocalPositionZ,
    LocalScaleX,
    LocalScaleY,
    LocalScaleZ,
};

/// Setter of a custom value tween, by value type.
using ValueSetter = std::variant<std::monostate, std::function<void(float)>, std::function<void(glm::vec2)>,
                                 std::function<void(glm::vec3)>, std::function<void(glm::vec4)>>;
/// Getter of a custom value tween (or of a custom shake), by value type.
using ValueGetter = std::variant<std::monostate, std::function<float()>, std::function<glm::vec2()>,
                                 std::function<glm::vec3()>, std::function<glm::vec4()>>;

/// One element of a sequence's timeline.
struct SequenceChild {
    std::uint32_t slot = 0;
    float start = 0.0f;       // sequence time at which it begins
    float length = 0.0f;      // start delay + cycles + end delay
    float lastLocal = -1.0f;  // local time last applied; -1 before the first
    bool before = true;       // the sequence time is before `start`
};

/// The pooled record of one tween or sequence.
struct TweenCore {
    std::uint32_t slot = 0;
    std::uint32_t generation = 1;  // bumped when the tween dies, so that its handles expire
    TweenPhase phase = TweenPhase::Free;
    TweenKind kind = TweenKind::Value;

    // Ownership
    bool hasTarget = false;
    Ref<Object> target;
    bool inSequence = false;  // a child: its sequence drives it; it is not stepped on its own

    // Timing
    Ease ease = Ease::Default;
    std::function<float(float)> customEase;
    float duration = 0.0f;
    float startDelay = 0.0f;
    float endDelay = 0.0f;
    int cycles = 1;  // -1: endless
    CycleMode cycleMode = CycleMode::Restart;
    bool unscaled = false;

    // Progress
    bool started = false;  // the start delay has passed and start values were taken
    float delayElapsed = 0.0f;
    int cycleIndex = 0;
    float cycleTime = 0.0f;
    float endDelayElapsed = 0.0f;

    // Callbacks
    std::function<void()> onUpdate;
    std::function<void()> onComplete;

    // Value tweens
    int dims = 1;  // 1 to 4 components used of from/to
    bool captureStart = false;  // take `from` from the getter when the tween starts
    TransformProperty property = TransformProperty::None;
    glm::vec4 from{0.0f};
    glm::vec4 to{0.0f};
    ValueSetter setter;
    ValueGetter getter;

    // Shakes and punches: applied as an offset from `base`, so that they end exactly where they began
    // and several on one value add up.
    bool isPunch = false;
    ShakeSettings shake;
    int extremes = 1;
    std::uint64_t seed = 0;
    glm::vec3 base{0.0f};
    glm::vec3 lastWritten{0.0f};
    glm::vec3 lastOffset{0.0f};
    int cachedSegment = -1;  // the path segment whose ends are cached below; -1 for none
    int cachedCycleKey = 0;
    glm::vec3 cachedFrom{0.0f};
    glm::vec3 cachedTo{0.0f};

    // Sequences
    std::vector<SequenceChild> children;  // ordered by start time, insertion order within a time
    float lastAddedStart = 0.0f;
    float sequenceTime = -1.0f;  // -1 before the first move of a cycle

    /// True while the tween runs (in any phase).
    bool IsAlive() const { return phase != TweenPhase::Free && phase != TweenPhase::Dead; }
    /// Length of the whole timeline of a finite tween: delays and every cycle.
    float TotalLength() const { return startDelay + static_cast<float>(cycles) * duration + endDelay; }
};

/// A length of time as the tweens take it: negative, NaN and infinite values count as 0.
inline float Seconds(float value) { return std::isfinite(value) ? std::max(value, 0.0f) : 0.0f; }

/// A fresh record of `kind`, registered to run from the next runner pass.
TweenCore& Acquire(TweenKind kind);
/// The live record a handle names, or null when it has expired.
TweenCore* Find(std::uint32_t slot, std::uint32_t generation);
/// The record in `slot` whatever its state (internal use).
TweenCore& At(std::uint32_t slot);
/// Stops a tween without callbacks; a sequence takes its children with it.
void Kill(TweenCore& core);
/// Jumps a top-level tween to its end (the end of its current cycle when endless), applies it and
/// runs the completion; a tween whose target is gone is stopped without callbacks instead.
void CompleteNow(TweenCore& core);
/// Lets an endless or finite tween play `remaining` more cycles, the current one included.
void SetRemaining(TweenCore& core, int remaining);
/// Adds `child` to `sequence` at time `at`; false (and a warning) when it cannot be added.
bool AddChild(TweenCore& sequence, TweenCore& child, float at, bool updateLastAdded);
/// The runner's busy depth: records killed inside stay in place until the outermost scope ends.
struct BusyScope {
    BusyScope();
    ~BusyScope();
    BusyScope(const BusyScope&) = delete;
    BusyScope& operator=(const BusyScope&) = delete;
};
/// A shake's or punch's offset at `fraction` (0 to 1) of cycle `cycleKey` (caches the current segment).
glm::vec3 ShakeOffset(TweenCore& core, int cycleKey, float fraction);
/// Fills the shake fields of `core` from `settings`.
void SetUpShake(TweenCore& core, const ShakeSettings& settings, bool punch);

}  // namespace Engine::detail
