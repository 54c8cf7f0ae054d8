/*
 * Builds timelines by turning calls on a handle into elements of the sequence core that the
 * handle's slot and generation name. An addition takes its start time from the core's current
 * duration, from the last added start or from the caller, then goes to detail::AddChild. The
 * timeline is open only until the sequence starts or its delay begins to elapse; later additions
 * warn and change nothing. Ease, cycles, delay and callbacks pass through the plain tween handle
 * to that same core.
 */
#include "engine/tween/Sequence.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <utility>

#include "engine/core/Log.h"
#include "engine/tween/TweenCore.h"

namespace Engine {
namespace {

using detail::TweenCore;
using detail::TweenKind;

using detail::Seconds;

void Warn(const char* message) { Log::Warning(std::string("Sequence: ") + message); }

// True when the sequence may still be built; warns otherwise.
TweenCore* Building(std::uint32_t slot, std::uint32_t generation) {
    TweenCore* sequence = detail::Find(slot, generation);
    // An expired handle is ignored silently; only a late addition to a living sequence is
    // reported.
    if (!sequence) return nullptr;
    // Time already spent in the start delay closes the timeline too, even though the first cycle
    // has not begun.
    if (sequence->started || sequence->delayElapsed > 0.0f) {
        Warn("a sequence cannot take new elements once it has started");
        return nullptr;
    }
    return sequence;
}

void Add(TweenCore& sequence, std::uint32_t childSlot, std::uint32_t childGeneration, float at, bool updateLast) {
    // Checked before the child is looked up, so a refused tween is left untouched and stays
    // independent.
    if (!Building(sequence.slot, sequence.generation)) return;
    TweenCore* child = detail::Find(childSlot, childGeneration);
    if (!child) {
        Warn("an expired tween cannot be added");
        return;
    }
    detail::AddChild(sequence, *child, at, updateLast);
}

// Passes true for updateLast, so a Join after a callback or interval lines up with that element
// rather than with the tween before it.
TweenCore& NewElement(TweenCore& sequence, TweenKind kind, float at, float duration) {
    TweenCore& element = detail::Acquire(kind);
    element.duration = Seconds(duration);
    detail::AddChild(sequence, element, at, true);
    return element;
}

}  // namespace

Sequence Sequence::Create(int cycles, CycleMode mode, Ease ease, bool useUnscaledTime) {
    TweenCore& c = detail::Acquire(TweenKind::Sequence);
    // Any negative count becomes -1 (endless) and 0 becomes 1: -3 gives -1, 0 gives 1, 4 stays 4.
    c.cycles = cycles < 0 ? -1 : std::max(cycles, 1);
    c.cycleMode = mode;
    c.ease = ease;
    c.unscaled = useUnscaledTime;
    return Sequence(c.slot, c.generation);
}

Sequence& Sequence::Append(Tween tween) {
    if (TweenCore* c = detail::Find(m_slot, m_generation)) Add(*c, tween.m_slot, tween.m_generation, c->duration, true);
    return *this;
}

// With A (2 s) and B (1 s) appended, B starts at 2; joining C (3 s) also starts it at 2 and moves
// the end to 5, where the next Append lands.
Sequence& Sequence::Join(Tween tween) {
    if (TweenCore* c = detail::Find(m_slot, m_generation))
        Add(*c, tween.m_slot, tween.m_generation, c->lastAddedStart, true);
    return *this;
}

Sequence& Sequence::Insert(float time, Tween tween) {
    if (TweenCore* c = detail::Find(m_slot, m_generation))
        Add(*c, tween.m_slot, tween.m_generation, Seconds(time), true);
    return *this;
}

Sequence& Sequence::AppendCallback(std::function<void()> callback) {
    return AppendCallback(Ref<Object>(), std::move(callback));
}

Sequence& Sequence::AppendCallback(Ref<Object> target, std::function<void()> callback) {
    if (TweenCore* c = Building(m_slot, m_generation)) {
        TweenCore& element = NewElement(*c, TweenKind::Callback, c->duration, 0.0f);
        // Must be worked out before the move below, which may leave `target` empty.
        element.hasTarget = !(target == Ref<Object>());
        element.target = std::move(target);
        element.onComplete = std::move(callback);
    }
    return *this;
}

Sequence& Sequence::InsertCallback(float time, std::function<void()> callback) {
    if (TweenCore* c = Building(m_slot, m_generation)) {
        TweenCore& element = NewElement(*c, TweenKind::Callback, Seconds(time), 0.0f);
        element.onComplete = std::move(callback);
    }
    return *this;
}

Sequence& Sequence::AppendInterval(float seconds) {
    // The gap is an element of its own, so an interval at the end still lengthens each cycle.
    if (TweenCore* c = Building(m_slot, m_generation)) NewElement(*c, TweenKind::Interval, c->duration, seconds);
    return *this;
}

Sequence& Sequence::SetEase(Ease ease) {
    // The temporary handle names the same core, so the change sticks; returning *this keeps the
    // chain on Sequence, where Append and Join are available.
    AsTween().SetEase(ease);
    return *this;
}

Sequence& Sequence::SetCycles(int cycles, CycleMode mode) {
    AsTween().SetCycles(cycles, mode);
    return *this;
}

Sequence& Sequence::SetDelay(float seconds) {
    AsTween().SetDelay(seconds);
    return *this;
}

Sequence& Sequence::SetUnscaledTime(bool unscaled) {
    AsTween().SetUnscaledTime(unscaled);
    return *this;
}

Sequence& Sequence::OnUpdate(std::function<void()> callback) {
    AsTween().OnUpdate(std::move(callback));
    return *this;
}

Sequence& Sequence::OnComplete(std::function<void()> callback) {
    AsTween().OnComplete(std::move(callback));
    return *this;
}

}  // namespace Engine
