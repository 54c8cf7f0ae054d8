#include "engine/tween/TweenRunner.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Frame.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/tween/TweenCore.h"

namespace Engine {
namespace detail {
namespace {

/// A running top-level tween as the runner lists it; the generation tells a reused slot apart.
struct ActiveEntry {
    std::uint32_t slot;
    std::uint32_t generation;
};

/// The tween records, in blocks laid end to end: a runner pass reads them nearly in a row, and a
/// record never moves, so references to it stay valid while more are made.
class RecordStore {
public:
    std::size_t size() const { return m_count; }
    TweenCore& operator[](std::size_t slot) const { return m_blocks[slot / kBlockSize][slot % kBlockSize]; }
    /// A new default record at the end.
    TweenCore& Add() {
        if (m_count % kBlockSize == 0) m_blocks.push_back(std::make_unique<TweenCore[]>(kBlockSize));
        return (*this)[m_count++];
    }

private:
    static constexpr std::size_t kBlockSize = 256;
    std::vector<std::unique_ptr<TweenCore[]>> m_blocks;
    std::size_t m_count = 0;
};

/// Room for `count` entries, growing by doubling so that growing one entry at a time stays linear.
template <typename T>
void ReserveGeometric(std::vector<T>& list, std::size_t count) {
    if (list.capacity() < count) list.reserve(std::max(count, list.capacity() * 2));
}

struct RunnerState {
    RecordStore cores;
    // Used as a stack: the slot freed last is reused first, so an old handle often names a slot in
    // use again and only its generation shows that it expired.
    std::vector<std::uint32_t> freeSlots;
    // May hold entries that have died or joined a sequence; Advance drops them at the end of its
    // pass.
    std::vector<ActiveEntry> active;
    std::vector<ActiveEntry> added;         // created since the last pass began
    std::vector<std::uint32_t> released;    // dead, waiting for the outermost scope to free them
    // Open BusyScopes, plus a running Flush; records are only freed when this falls to 0.
    int busy = 0;
    bool advancing = false;
    bool installed = false;
};

RunnerState& State() {
    static auto* state = new RunnerState();  // never destroyed: tweens may be touched during exit
    return *state;
}

// Prepares a record for a new tween. Slot and generation stay as they are, because handles to the
// slot's earlier tween must remain expired. Callbacks, accessors and children are not touched
// here: ReleaseCore emptied them when the record was freed.
void ResetCore(TweenCore& c, TweenKind kind) {
    // Delay even without a start delay: the tween counts as alive at once, and its first step
    // passes straight through to the cycles.
    c.phase = TweenPhase::Delay;
    c.kind = kind;
    c.hasTarget = false;
    c.target.Reset();
    c.inSequence = false;
    c.ease = Ease::Default;
    c.duration = c.startDelay = c.endDelay = 0.0f;
    c.cycles = 1;
    c.cycleMode = CycleMode::Restart;
    c.unscaled = false;
    c.started = false;
    c.delayElapsed = c.cycleTime = c.endDelayElapsed = 0.0f;
    c.cycleIndex = 0;
    c.dims = 1;
    c.captureStart = false;
    c.property = TransformProperty::None;
    c.from = c.to = glm::vec4(0.0f);
    c.isPunch = false;
    c.extremes = 1;
    c.seed = 0;
    c.base = c.lastWritten = c.lastOffset = glm::vec3(0.0f);
    // Marks the cached segment as empty, so its end points need no clearing.
    c.cachedSegment = -1;
    c.lastAddedStart = 0.0f;
    c.sequenceTime = -1.0f;
}

// Drops everything a dead record holds (callbacks and their captures); keeps buffers for reuse.
void ReleaseCore(TweenCore& c) {
    c.onUpdate = nullptr;
    c.onComplete = nullptr;
    c.customEase = nullptr;
    c.setter = std::monostate{};
    c.getter = std::monostate{};
    c.shake.strengthOverTime = nullptr;
    c.children.clear();
    c.target.Reset();
    c.phase = TweenPhase::Free;
}

void Flush() {
    RunnerState& state = State();
    ++state.busy;  // a destructor run here that touches tweens must not flush recursively
    while (!state.released.empty()) {
        const std::uint32_t slot = state.released.back();
        state.released.pop_back();
        ReleaseCore(state.cores[slot]);
        state.freeSlots.push_back(slot);
    }
    --state.busy;
}

// True while the record still runs the same tween as when `generation` was noted. Code that calls
// out to setters or callbacks notes it before and asks again after.
bool Alive(const TweenCore& c, std::uint32_t generation) { return c.generation == generation && c.IsAlive(); }

// The cast is unchecked: the record must have a Transform as its target, and that target must
// still exist. Callers look at the target before they read or write a value.
Transform& TransformOf(const TweenCore& c) { return *static_cast<Transform*>(c.target.Get()); }

// A tween without a target passes. A sequence also needs the targets of its elements, so one
// destroyed object ends the whole sequence.
bool TargetsAlive(const TweenCore& c) {
    if (c.hasTarget && !c.target) return false;
    if (c.kind == TweenKind::Sequence)
        for (const SequenceChild& child : c.children) {
            const TweenCore& element = At(child.slot);
            if (element.hasTarget && !element.target) return false;
        }
    return true;
}

// A custom curve takes precedence over the named ease. The result is not limited to 0 to 1, so a
// value tween can overshoot its end; Render clamps it for shakes and sequences.
float Eased(const TweenCore& c, float progress) {
    if (c.customEase) return c.customEase(std::clamp(progress, 0.0f, 1.0f));
    return EvaluateEase(c.ease, progress);
}

// Exact at both ends, so that a finished tween lands on its end value bit for bit.
template <typename V>
V LerpExact(const V& a, const V& b, float t) {
    // The formula alone can miss the end through rounding: with floats a = 100000000 and b = 1, b
    // - a rounds to -100000000 and the sum gives 0 instead of 1.
    if (t == 0.0f) return a;
    if (t == 1.0f) return b;
    return a + (b - a) * t;
}

// Reads the driven value widened to four components. A single axis is delivered in x whichever
// axis it is, matching how WriteValue takes it. A transform property takes precedence over a
// getter.
glm::vec4 ReadValue(const TweenCore& c) {
    switch (c.property) {
        case TransformProperty::Position: return glm::vec4(TransformOf(c).Position(), 0.0f);
        case TransformProperty::LocalPosition: return glm::vec4(TransformOf(c).LocalPosition(), 0.0f);
        case TransformProperty::LocalScale: return glm::vec4(TransformOf(c).LocalScale(), 0.0f);
        case TransformProperty::PositionX: return glm::vec4(TransformOf(c).Position().x, 0, 0, 0);
        case TransformProperty::PositionY: return glm::vec4(TransformOf(c).Position().y, 0, 0, 0);
        case TransformProperty::PositionZ: return glm::vec4(TransformOf(c).Position().z, 0, 0, 0);
        case TransformProperty::LocalPositionX: return glm::vec4(TransformOf(c).LocalPosition().x, 0, 0, 0);
        case TransformProperty::LocalPositionY: return glm::vec4(TransformOf(c).LocalPosition().y, 0, 0, 0);
        case TransformProperty::LocalPositionZ: return glm::vec4(TransformOf(c).LocalPosition().z, 0, 0, 0);
        case TransformProperty::LocalScaleX: return glm::vec4(TransformOf(c).LocalScale().x, 0, 0, 0);
        case TransformProperty::LocalScaleY: return glm::vec4(TransformOf(c).LocalScale().y, 0, 0, 0);
        case TransformProperty::LocalScaleZ: return glm::vec4(TransformOf(c).LocalScale().z, 0, 0, 0);
        case TransformProperty::None: break;
    }
    if (auto* get = std::get_if<std::function<float()>>(&c.getter)) return glm::vec4((*get)(), 0, 0, 0);
    if (auto* get = std::get_if<std::function<glm::vec2()>>(&c.getter)) return glm::vec4((*get)(), 0, 0);
    if (auto* get = std::get_if<std::function<glm::vec3()>>(&c.getter)) return glm::vec4((*get)(), 0);
    if (auto* get = std::get_if<std::function<glm::vec4()>>(&c.getter)) return (*get)();
    // Neither property nor getter: the stored start value stands in.
    return c.from;
}

// Replaces one component of the current vector and writes the whole back. As the other two are
// read at the moment of writing, tweens on different axes of one transform do not undo each other.
template <int Axis>
void SetAxis(glm::vec3 value, float axisValue, Transform& t, void (Transform::*set)(const glm::vec3&)) {
    value[Axis] = axisValue;
    (t.*set)(value);
}

// Counterpart of ReadValue. Without a property or a setter nothing is written.
void WriteValue(const TweenCore& c, const glm::vec4& v) {
    switch (c.property) {
        case TransformProperty::Position: TransformOf(c).SetPosition(glm::vec3(v)); return;
        case TransformProperty::LocalPosition: TransformOf(c).SetLocalPosition(glm::vec3(v)); return;
        case TransformProperty::LocalScale: TransformOf(c).SetLocalScale(glm::vec3(v)); return;
        case TransformProperty::PositionX: {
            Transform& t = TransformOf(c);
            return SetAxis<0>(t.Position(), v.x, t, &Transform::SetPosition);
        }
        case TransformProperty::PositionY: {
            Transform& t = TransformOf(c);
            // The value is in v.x for every single-axis property; only the template argument
            // selects the axis.
            return SetAxis<1>(t.Position(), v.x, t, &Transform::SetPosition);
        }
        case TransformProperty::PositionZ: {
            Transform& t = TransformOf(c);
            return SetAxis<2>(t.Position(), v.x, t, &Transform::SetPosition);
        }
        case TransformProperty::LocalPositionX: {
            Transform& t = TransformOf(c);
            return SetAxis<0>(t.LocalPosition(), v.x, t, &Transform::SetLocalPosition);
        }
        case TransformProperty::LocalPositionY: {
            Transform& t = TransformOf(c);
            return SetAxis<1>(t.LocalPosition(), v.x, t, &Transform::SetLocalPosition);
        }
        case TransformProperty::LocalPositionZ: {
            Transform& t = TransformOf(c);
            return SetAxis<2>(t.LocalPosition(), v.x, t, &Transform::SetLocalPosition);
        }
        case TransformProperty::LocalScaleX: {
            Transform& t = TransformOf(c);
            return SetAxis<0>(t.LocalScale(), v.x, t, &Transform::SetLocalScale);
        }
        case TransformProperty::LocalScaleY: {
            Transform& t = TransformOf(c);
            return SetAxis<1>(t.LocalScale(), v.x, t, &Transform::SetLocalScale);
        }
        case TransformProperty::LocalScaleZ: {
            Transform& t = TransformOf(c);
            return SetAxis<2>(t.LocalScale(), v.x, t, &Transform::SetLocalScale);
        }
        case TransformProperty::None: break;
    }
    if (auto* set = std::get_if<std::function<void(float)>>(&c.setter)) return (*set)(v.x);
    if (auto* set = std::get_if<std::function<void(glm::vec2)>>(&c.setter)) return (*set)(glm::vec2(v));
    if (auto* set = std::get_if<std::function<void(glm::vec3)>>(&c.setter)) return (*set)(glm::vec3(v));
    if (auto* set = std::get_if<std::function<void(glm::vec4)>>(&c.setter)) return (*set)(v);
}

// Takes the values a tween starts from, once, when its start delay has passed.
void Begin(TweenCore& c) {
    c.started = true;
    if (c.kind == TweenKind::Value && c.captureStart) {
        // Reading only now makes the tween start from whatever the value has become during its
        // delay. A from-to tween skips this and keeps the `from` it was given.
        c.from = ReadValue(c);
    } else if (c.kind == TweenKind::Shake) {
        c.base = glm::vec3(ReadValue(c));
        // Equal to the base, so that the first ApplyShake sees a later change by someone else and
        // nothing otherwise.
        c.lastWritten = c.base;
        c.lastOffset = glm::vec3(0.0f);
    }
}

// A shake writes base + offset. Where someone else changed a component since the last write (another
// shake on the same value, say), the base of that component follows, so that the shake adds to what
// the others did and overlapping shakes leave the value where it was. Untouched components keep their
// base exactly, so a lone shake ends bit for bit where it began.
void ApplyShake(TweenCore& c, int cycleKey, float fraction) {
    const glm::vec3 offset = ShakeOffset(c, cycleKey, fraction);
    const glm::vec3 current(ReadValue(c));
    // Example: base 5 and last offset 2 wrote 7, then something moved the value to 8. The base
    // becomes 8 - 2 = 6, and a new offset of -1 writes 5. The comparison is exact on purpose:
    // recomputing an untouched base would let rounding creep in.
    for (int axis = 0; axis < 3; ++axis)
        if (current[axis] != c.lastWritten[axis]) c.base[axis] = current[axis] - c.lastOffset[axis];
    const glm::vec3 value = c.base + offset;
    WriteValue(c, glm::vec4(value, 0.0f));
    // A transform keeps what it is given; a custom setter may not, so read back what it kept.
    c.lastWritten = c.property == TransformProperty::None ? glm::vec3(ReadValue(c)) : value;
    // Kept for the next call, which has to take this offset out of the value to find a moved base.
    c.lastOffset = offset;
}

// Declared early because the calls form a ring: Render, MoveChildren, UpdateChild, GotoLocal,
// Render. It goes only one level deep, as AddChild refuses a sequence inside a sequence.
void MoveChildren(TweenCore& sequence, float time);

// Applies the tween at its current cycle and cycle time.
void Render(TweenCore& c) {
    const float d = c.duration;
    // A zero duration counts as a finished cycle. On an odd yoyo cycle the flip below then turns 1
    // into 0, which puts a two-cycle yoyo on its start.
    float progress = d > 0.0f ? std::min(c.cycleTime / d, 1.0f) : 1.0f;
    const bool back = c.cycleMode == CycleMode::Yoyo && (c.cycleIndex & 1) != 0;
    // Flipped before easing, so the way back retraces the same curve in reverse.
    if (back) progress = 1.0f - progress;
    const float eased = Eased(c, progress);
    switch (c.kind) {
        case TweenKind::Value: WriteValue(c, LerpExact(c.from, c.to, eased)); break;
        case TweenKind::Shake:
            // The key picks the shake's path. In yoyo, cycles 0 and 1 share key 0 and cycles 2 and
            // 3 share key 1, so each way back follows the path just taken; in restart mode every
            // cycle has its own key.
            ApplyShake(c, c.cycleMode == CycleMode::Yoyo ? c.cycleIndex / 2 : c.cycleIndex, std::clamp(eased, 0.0f, 1.0f));
            break;
        // Easing a sequence bends its time. The clamp keeps an overshooting curve inside the
        // timeline.
        case TweenKind::Sequence: MoveChildren(c, std::clamp(eased, 0.0f, 1.0f) * d); break;
        // Nothing to apply; what these do happens in their completion.
        case TweenKind::Callback:
        case TweenKind::Interval: break;
    }
}

// Puts a sequence element at local time `t` of its own finite timeline.
void GotoLocal(TweenCore& c, float t) {
    if (t < c.startDelay) {
        // Still waiting and never begun, so there is no start value to return to. An element that
        // has begun is put back on its start instead.
        if (!c.started) return;
        c.cycleIndex = 0;
        c.cycleTime = 0.0f;
        Render(c);
        return;
    }
    // Once per element: when later cycles of the sequence play it again, it keeps the start values
    // taken the first time.
    if (!c.started) Begin(c);
    const float inCycles = t - c.startDelay;
    const float d = c.duration;
    if (d <= 0.0f || inCycles >= static_cast<float>(c.cycles) * d) {
        c.cycleIndex = c.cycles - 1;
        c.cycleTime = d;
    } else {
        // The limit guards against a division that rounds up to one cycle too many.
        int index = std::min(static_cast<int>(inCycles / d), c.cycles - 1);
        float time = inCycles - static_cast<float>(index) * d;
        // Example: three cycles of 2 seconds at local time 4 give index 2 and time 0, which
        // becomes index 1 and time 2, the end of the second cycle.
        if (!(time > 0.0f) && index > 0) {  // exactly on a cycle's end: that end, not the next start
            --index;
            time = d;
        }
        c.cycleIndex = index;
        c.cycleTime = std::clamp(time, 0.0f, d);
    }
    Render(c);
}

// Moves one element to sequence time `time`; false when a callback ended the sequence.
bool UpdateChild(TweenCore& sequence, std::uint32_t sequenceGeneration, SequenceChild& child, float time) {
    TweenCore& element = At(child.slot);
    if (element.hasTarget && !element.target) {  // gone while the sequence ran (a callback destroyed it)
        Kill(sequence);
        return false;
    }
    if (time < child.start) {
        // Not reached yet, or already taken back: nothing changes.
        if (child.before) return true;
        child.before = true;
        // Time moved back past the element's start. It returns to its start value unless it
        // already stands there.
        if (element.started && child.lastLocal != 0.0f) {
            child.lastLocal = 0.0f;
            GotoLocal(element, 0.0f);
            if (!Alive(sequence, sequenceGeneration)) return false;
            if (element.onUpdate) element.onUpdate();
        }
        return Alive(sequence, sequenceGeneration);
    }
    const float local = std::min(time - child.start, child.length);
    // True only on the move that arrives at the end. With start 1 and length 2, going from
    // sequence time 2.5 to 3.5 takes local time from 1.5 to 2 and completes; going on to 4 does
    // not complete again. A zero-length element completes when it is first reached.
    const bool reachesEnd = (child.before || child.lastLocal < child.length) && local >= child.length;
    // An element resting at its end, or whose time did not change, is neither written nor
    // reported.
    const bool moved = child.before || local != child.lastLocal;
    child.before = false;
    if (moved) {
        child.lastLocal = local;
        GotoLocal(element, local);
        if (!Alive(sequence, sequenceGeneration)) return false;
        // Inside its own start delay the element has not started and reports no updates.
        if (element.started && element.onUpdate) {
            element.onUpdate();
            if (!Alive(sequence, sequenceGeneration)) return false;
        }
    }
    if (reachesEnd && element.onComplete) {
        // The element is not killed here: it stays alive with its sequence so that further cycles
        // can play it again.
        element.onComplete();
        if (!Alive(sequence, sequenceGeneration)) return false;
    }
    return true;
}

// Moves the elements in timeline order, or in reverse when time runs back, so that where several
// drive one value the one that should show is written last.
void MoveChildren(TweenCore& sequence, float time) {
    const std::uint32_t generation = sequence.generation;
    const float previous = sequence.sequenceTime;
    sequence.sequenceTime = time;
    auto& children = sequence.children;  // not changed once the sequence has started
    // The stored time is -1 at the start of a cycle, so the first move always counts as forward.
    if (time >= previous) {
        for (std::size_t i = 0; i < children.size(); ++i)
            if (!UpdateChild(sequence, generation, children[i], time)) return;
    } else {
        for (std::size_t i = children.size(); i-- > 0;)
            if (!UpdateChild(sequence, generation, children[i], time)) return;
    }
}

// Restart cycles of a sequence: every element back to its start value, last first, silently.
void Rewind(TweenCore& sequence) {
    for (std::size_t i = sequence.children.size(); i-- > 0;) {
        SequenceChild& child = sequence.children[i];
        // Never reached in this cycle, so there is nothing to undo.
        if (child.before) continue;
        child.before = true;
        TweenCore& element = At(child.slot);
        if (element.hasTarget && !element.target) {
            Kill(sequence);
            return;
        }
        if (element.started && child.lastLocal != 0.0f) {
            child.lastLocal = 0.0f;
            GotoLocal(element, 0.0f);
            if (!sequence.IsAlive()) return;
        }
    }
    // Makes the first move of the next cycle run forward again.
    sequence.sequenceTime = -1.0f;
}

// Plays `dt` seconds of cycles. Returns the time left over once the last cycle ended, or -1 while
// cycles remain (also when a callback ended the tween: the caller checks).
float AdvanceCycles(TweenCore& c, float dt) {
    const std::uint32_t generation = c.generation;
    const float d = c.duration;
    // For an endless tween this is an index the loop treats as out of reach.
    const int last = c.cycles < 0 ? INT_MAX : c.cycles - 1;
    if (d <= 0.0f) {  // all its cycles at once: it ends where they end, as Complete() puts it
        if (c.cycles > 0) c.cycleIndex = c.cycles - 1;
        c.cycleTime = 0.0f;
        Render(c);
        // No time was used, so all of it passes on to the end delay.
        return dt;
    }
    for (;;) {
        const float room = d - c.cycleTime;
        if (dt < room) {
            c.cycleTime += dt;
            Render(c);
            return -1.0f;
        }
        dt -= room;
        c.cycleTime = d;
        if (c.cycleIndex >= last) {
            Render(c);
            // The surplus goes to the end delay, so a long frame loses no time.
            return std::max(dt, 0.0f);
        }
        // The cycle time stays at the full duration; the next step finds no room left and moves
        // straight into the next cycle.
        if (!(dt > 0.0f)) {  // landed exactly on the end of a cycle: show that end, go on next step
            Render(c);
            return -1.0f;
        }
        if (c.kind == TweenKind::Sequence) {
            // Each cycle's callbacks and completions run, so the end of the cycle is played out.
            Render(c);
            if (!Alive(c, generation)) return -1.0f;
            // A yoyo sequence is not rewound, since its next cycle plays back from where this one
            // ended.
            if (c.cycleMode == CycleMode::Restart) {
                Rewind(c);
                if (!Alive(c, generation)) return -1.0f;
            }
            ++c.cycleIndex;
            c.cycleTime = 0.0f;
        } else {
            ++c.cycleIndex;
            c.cycleTime = 0.0f;
            // Example: four cycles of 1 second, at 0.75 in the first, with a step of 2.5. The
            // first takes 0.25 and leaves 2.25, two whole cycles are skipped, and the last is
            // shown at 0.25.
            if (dt >= d) {  // whole cycles inside one step need no rendering
                const double whole = std::floor(static_cast<double>(dt) / d);
                // Limited while still a double, because a tiny duration can give a count too large
                // for an int.
                const int skip = static_cast<int>(std::min<double>(whole, static_cast<double>(last - c.cycleIndex)));
                c.cycleIndex += skip;
                dt = std::max(0.0f, dt - static_cast<float>(skip) * d);
            }
        }
    }
}

void Finish(TweenCore& c) {
    Kill(c);  // dead first: inside the completion the tween no longer reads as alive
    // Kill leaves the callback in place; it is cleared only by Flush, which waits for the
    // BusyScope the callers hold.
    if (c.onComplete) c.onComplete();
}

// Advances one top-level tween. The phases are tested in turn rather than exclusively, so a single
// long step can finish the delay, play the cycles and complete.
void Step(TweenCore& c, float dt) {
    const std::uint32_t generation = c.generation;
    if (!TargetsAlive(c)) {
        Kill(c);
        return;
    }
    bool begun = false;
    if (c.phase == TweenPhase::Delay) {
        c.delayElapsed += dt;
        if (c.delayElapsed < c.startDelay) return;
        // The part of the step beyond the delay: 0.75 elapsed of a 0.5 delay leaves 0.25 to play.
        dt = c.delayElapsed - c.startDelay;
        c.phase = TweenPhase::Cycles;
        Begin(c);
        begun = true;  // shows the start even when no time passes
    }
    if (c.phase == TweenPhase::Cycles) {
        if (!(dt > 0.0f) && !begun) return;  // scaled tweens stand still at time scale 0
        const float left = AdvanceCycles(c, dt);
        if (!Alive(c, generation)) return;
        if (c.onUpdate) {
            c.onUpdate();
            if (!Alive(c, generation)) return;
        }
        // Negative means cycles remain; 0 or more is time left for the end delay.
        if (left < 0.0f) return;
        c.phase = TweenPhase::EndDelay;
        dt = left;
    }
    if (c.phase == TweenPhase::EndDelay) {
        c.endDelayElapsed += dt;
        if (c.endDelayElapsed < c.endDelay) return;
        Finish(c);
    }
}

void Warn(const char* message) { Log::Warning(std::string("Tween: ") + message); }

}  // namespace

BusyScope::BusyScope() { ++State().busy; }

// The only place that starts a Flush. A record killed outside any scope therefore waits until the
// next scope closes.
BusyScope::~BusyScope() {
    RunnerState& state = State();
    if (--state.busy == 0 && !state.released.empty()) Flush();
}

TweenCore& At(std::uint32_t slot) { return State().cores[slot]; }

constexpr std::size_t kSequenceChildrenReserved = 8;

TweenCore& Acquire(TweenKind kind) {
    TweenRunner::Install();
    RunnerState& state = State();
    std::uint32_t slot;
    if (!state.freeSlots.empty()) {
        slot = state.freeSlots.back();
        state.freeSlots.pop_back();
    } else {
        slot = static_cast<std::uint32_t>(state.cores.size());
        TweenCore& added = state.cores.Add();
        added.slot = slot;
        // Any record may later hold a sequence: room for a usual one's elements, so that building a
        // sequence on a reused record does not allocate.
        added.children.reserve(kSequenceChildrenReserved);
        // Room for every record to be freed at once, so that finishing tweens never allocates.
        ReserveGeometric(state.freeSlots, state.cores.size());
        ReserveGeometric(state.released, state.cores.size());
    }
    TweenCore& core = state.cores[slot];
    ResetCore(core, kind);
    state.added.push_back({slot, core.generation});
    return core;
}

TweenCore* Find(std::uint32_t slot, std::uint32_t generation) {
    RunnerState& state = State();
    if (generation == 0 || slot >= state.cores.size()) return nullptr;
    TweenCore& core = state.cores[slot];
    return Alive(core, generation) ? &core : nullptr;
}

void Kill(TweenCore& core) {
    // A second kill must do nothing, or the slot would be released twice and later be given to two
    // tweens.
    if (!core.IsAlive()) return;
    core.phase = TweenPhase::Dead;
    // Expires every handle and list entry at once. On wrap-around 0 is skipped, as it means "no
    // tween".
    if (++core.generation == 0) core.generation = 1;
    State().released.push_back(core.slot);
    if (core.kind == TweenKind::Sequence)
        for (const SequenceChild& child : core.children) Kill(At(child.slot));
}

void CompleteNow(TweenCore& c) {
    BusyScope scope;
    if (!c.IsAlive()) return;
    if (c.inSequence) {
        Warn("an element of a sequence completes with its sequence");
        return;
    }
    const std::uint32_t generation = c.generation;
    if (!TargetsAlive(c)) {
        Kill(c);
        return;
    }
    if (c.phase == TweenPhase::Delay) {
        c.phase = TweenPhase::Cycles;
        // The rest of the start delay is skipped, but start values still have to be taken before
        // anything is rendered.
        Begin(c);
    }
    if (c.phase == TweenPhase::Cycles) {
        // An endless tween has no last cycle, so the current one serves.
        const int last = c.cycles < 0 ? c.cycleIndex : c.cycles - 1;
        if (c.kind == TweenKind::Sequence) {
            // A sequence plays out each remaining cycle, so that its elements' callbacks and
            // completions run as often as they would have in time. Other tweens jump straight to
            // the last cycle.
            while (c.cycleIndex < last) {
                c.cycleTime = c.duration;
                Render(c);
                if (!Alive(c, generation)) return;
                if (c.cycleMode == CycleMode::Restart) {
                    Rewind(c);
                    if (!Alive(c, generation)) return;
                }
                ++c.cycleIndex;
                c.cycleTime = 0.0f;
            }
        }
        c.cycleIndex = std::max(c.cycleIndex, last);
        c.cycleTime = c.duration;
        Render(c);
        if (!Alive(c, generation)) return;
        c.phase = TweenPhase::EndDelay;  // a Complete() from the update callback goes straight to the end
        if (c.onUpdate) {
            c.onUpdate();
            if (!Alive(c, generation)) return;
        }
    }
    Finish(c);
}

void SetRemaining(TweenCore& c, int remaining) {
    if (!c.IsAlive()) return;
    if (c.inSequence) {
        Warn("an element of a sequence cannot change its cycles once added");
        return;
    }
    if (c.phase == TweenPhase::EndDelay) return;  // its cycles are over
    // Example: in the third cycle (index 2), `remaining` 1 gives 3 cycles in all, so the tween
    // ends with this one; 0 gives the same.
    c.cycles = remaining == -1 ? -1 : c.cycleIndex + std::max(remaining, 1);
}

// All checks come before any change, so a refused child is left as it was and goes on running on
// its own.
bool AddChild(TweenCore& sequence, TweenCore& child, float at, bool updateLastAdded) {
    if (!sequence.IsAlive() || sequence.kind != TweenKind::Sequence) return false;
    if (sequence.started || sequence.delayElapsed > 0.0f) {
        Warn("a sequence cannot take new elements once it has started");
        return false;
    }
    if (!child.IsAlive() || child.inSequence) {
        Warn("only a running tween that is in no sequence can be added to a sequence");
        return false;
    }
    if (child.kind == TweenKind::Sequence) {
        Warn("a sequence cannot be nested in a sequence");
        return false;
    }
    if (child.started || child.delayElapsed > 0.0f) {
        Warn("a tween that has already started cannot be added to a sequence");
        return false;
    }
    if (child.cycles < 0) {
        Warn("an endless tween plays one cycle in a sequence");
        child.cycles = 1;
    }
    // From here Advance skips the child and drops its entry; only the sequence moves it.
    child.inSequence = true;
    SequenceChild entry;
    entry.slot = child.slot;
    entry.start = std::max(at, 0.0f);
    // Measured once, now. A 0.5 start delay, two cycles of 1 second and a 0.5 end delay make 3.
    entry.length = std::max(child.TotalLength(), 0.0f);
    // Finds the place after any elements with the same start, which keeps them in the order they
    // were added.
    auto position = std::upper_bound(sequence.children.begin(), sequence.children.end(), entry.start,
                                     [](float start, const SequenceChild& c) { return start < c.start; });
    sequence.children.insert(position, entry);
    if (updateLastAdded) sequence.lastAddedStart = entry.start;
    // The sequence lasts until its latest end: adding an element of length 2 at time 1 stretches a
    // duration of 2.5 to 3.
    sequence.duration = std::max(sequence.duration, entry.start + entry.length);
    return true;
}

}  // namespace detail

void TweenRunner::Install() {
    detail::RunnerState& state = detail::State();
    if (state.installed) return;
    state.installed = true;
    Frame::AddSystem(FramePhase::Update, [] { Advance(Time::DeltaTime(), Time::UnscaledDeltaTime()); });
}

void TweenRunner::Advance(float deltaTime, float unscaledDeltaTime) {
    using namespace detail;
    RunnerState& state = State();
    if (state.advancing) {
        Log::Warning("Tween: TweenRunner::Advance called from inside a tween callback; ignored");
        return;
    }
    BusyScope scope;
    state.advancing = true;
    state.active.insert(state.active.end(), state.added.begin(), state.added.end());
    state.added.clear();
    const std::size_t count = state.active.size();  // tweens created from here on wait for the next pass
    for (std::size_t i = 0; i < count; ++i) {
        const ActiveEntry entry = state.active[i];
        TweenCore& core = state.cores[entry.slot];
        if (!Alive(core, entry.generation) || core.inSequence) continue;
        Step(core, core.unscaled ? unscaledDeltaTime : deltaTime);
    }
    std::erase_if(state.active, [&state](const ActiveEntry& entry) {
        const TweenCore& core = state.cores[entry.slot];
        return !Alive(core, entry.generation) || core.inSequence;
    });
    state.advancing = false;
}

std::size_t TweenRunner::ActiveCount() {
    std::size_t count = 0;
    const auto& cores = detail::State().cores;
    for (std::size_t i = 0; i < cores.size(); ++i)
        if (cores[i].IsAlive() && !cores[i].inSequence) ++count;
    return count;
}

// Every record ever made, since the pool does not shrink; it grows only when no free slot is left.
std::size_t TweenRunner::PoolSize() { return detail::State().cores.size(); }

int TweenRunner::StopAll() {
    detail::BusyScope scope;
    int count = 0;
    const auto& cores = detail::State().cores;
    for (std::size_t i = 0; i < cores.size(); ++i)
        if (cores[i].IsAlive() && !cores[i].inSequence) {
            detail::Kill(cores[i]);
            ++count;
        }
    return count;
}

namespace {
// A sequence belongs to a target as soon as one of its elements does, so stopping or completing by
// target takes the whole sequence, elements of other targets included.
bool BelongsTo(const detail::TweenCore& core, const Ref<Object>& target) {
    if (core.hasTarget && core.target == target) return true;
    if (core.kind == detail::TweenKind::Sequence)
        for (const detail::SequenceChild& child : core.children) {
            const detail::TweenCore& element = detail::At(child.slot);
            if (element.hasTarget && element.target == target) return true;
        }
    return false;
}
}  // namespace

int TweenRunner::StopAll(const Ref<Object>& target) {
    detail::BusyScope scope;
    int count = 0;
    const auto& cores = detail::State().cores;
    for (std::size_t i = 0; i < cores.size(); ++i)
        if (cores[i].IsAlive() && !cores[i].inSequence && BelongsTo(cores[i], target)) {
            detail::Kill(cores[i]);
            ++count;
        }
    return count;
}

int TweenRunner::CompleteAll(const Ref<Object>& target) {
    detail::BusyScope scope;
    struct Named {
        std::uint32_t slot, generation;
    };
    std::vector<Named> matching;  // a completion may start or stop other tweens: collect first
    const auto& cores = detail::State().cores;
    for (std::size_t i = 0; i < cores.size(); ++i)
        if (cores[i].IsAlive() && !cores[i].inSequence && BelongsTo(cores[i], target))
            matching.push_back({cores[i].slot, cores[i].generation});
    int count = 0;
    for (const Named& named : matching)
        if (detail::TweenCore* core = detail::Find(named.slot, named.generation)) {
            detail::CompleteNow(*core);
            ++count;
        }
    return count;
}

}  // namespace Engine
