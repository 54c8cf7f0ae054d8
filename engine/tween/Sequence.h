#pragma once
// Sequence: a handle on a timeline of tweens and callbacks that plays as one tween. Build it in the
// frame it is created, before it starts: Append puts a tween after everything so far, Join starts a
// tween together with the one added last, Insert puts one at a given time, AppendCallback and
// InsertCallback put a call on the timeline, AppendInterval leaves a gap.
//
// Semantics:
// - The sequence's time runs from 0 to its duration (the latest end of its elements) through its own
//   ease (linear unless set) and cycles; it drives each element to its local time, elements in time
//   order when moving forward and in reverse when moving back (yoyo). An element begins (takes its
//   start value) when the sequence time first reaches it; elements not yet reached are untouched.
// - An element's completion and a callback run each time the sequence time passes their end going
//   forward; a restart cycle rewinds the elements to their start values, last first.
// - An element's own time mode is ignored (the sequence's counts); an endless element plays one cycle.
// - Elements belong to the sequence: their handles can no longer stop or complete them. When the
//   target of any element is destroyed, the whole sequence stops without callbacks.
// - Complete() runs the rest of the timeline at once (every remaining callback and completion in
//   order) and ends on the final values. Nesting a sequence in a sequence is not supported.
// Main thread only.
#include <cstdint>
#include <functional>

#include "engine/core/Object.h"
#include "engine/core/Ref.h"
#include "engine/tween/CycleMode.h"
#include "engine/tween/Ease.h"
#include "engine/tween/Tween.h"

namespace Engine {

class Sequence {
public:
    /// An expired handle.
    Sequence() = default;

    /// A new, empty sequence.
    static Sequence Create(int cycles = 1, CycleMode mode = CycleMode::Restart, Ease ease = Ease::Linear,
                           bool useUnscaledTime = false);

    /// Puts `tween` after everything added so far.
    Sequence& Append(Tween tween);
    /// Starts `tween` together with the element added last (at 0 when there is none).
    Sequence& Join(Tween tween);
    /// Puts `tween` at `time` seconds (negative counts as 0).
    Sequence& Insert(float time, Tween tween);
    /// Puts a call after everything added so far.
    Sequence& AppendCallback(std::function<void()> callback);
    /// Puts a call after everything added so far; it belongs to `target` (see the file comment).
    Sequence& AppendCallback(Ref<Object> target, std::function<void()> callback);
    /// Puts a call at `time` seconds.
    Sequence& InsertCallback(float time, std::function<void()> callback);
    /// Leaves `seconds` of nothing after everything added so far.
    Sequence& AppendInterval(float seconds);

    /// Sets the sequence's own curve over its timeline.
    Sequence& SetEase(Ease ease);
    /// Plays `cycles` cycles (-1: endless) in `mode`.
    Sequence& SetCycles(int cycles, CycleMode mode = CycleMode::Restart);
    /// Waits `seconds` before the first cycle.
    Sequence& SetDelay(float seconds);
    /// Runs on real time (true) or scaled time (false, the default).
    Sequence& SetUnscaledTime(bool unscaled = true);
    /// Called after every step that moved the sequence.
    Sequence& OnUpdate(std::function<void()> callback);
    /// Called once when the sequence completes.
    Sequence& OnComplete(std::function<void()> callback);

    /// True while the sequence runs.
    bool IsAlive() const { return AsTween().IsAlive(); }
    /// True while the sequence runs.
    explicit operator bool() const { return IsAlive(); }
    /// Ends the sequence where it is, without callbacks.
    void Stop() { AsTween().Stop(); }
    /// Runs the rest of the timeline at once and completes.
    void Complete() { AsTween().Complete(); }
    /// As Tween::SetRemainingCycles.
    void SetRemainingCycles(int remaining) { AsTween().SetRemainingCycles(remaining); }
    /// Cycles in all (-1 when endless); 0 for an expired handle.
    int CyclesTotal() const { return AsTween().CyclesTotal(); }
    /// Cycles already finished.
    int CyclesDone() const { return AsTween().CyclesDone(); }
    /// Seconds of one cycle: the latest end of its elements.
    float Duration() const { return AsTween().Duration(); }

    /// The same sequence as a plain tween handle.
    Tween AsTween() const { return Tween(m_slot, m_generation); }
    /// The same sequence as a plain tween handle.
    operator Tween() const { return AsTween(); }

private:
    Sequence(std::uint32_t slot, std::uint32_t generation) : m_slot(slot), m_generation(generation) {}
    std::uint32_t m_slot = 0;
    std::uint32_t m_generation = 0;
};

}  // namespace Engine
