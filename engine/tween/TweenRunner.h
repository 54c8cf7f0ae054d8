#pragma once
// The engine-wide runner of tweens: it steps every running tween once per frame, in the update phase
// after every component's Update (installed on first use), and offers the calls that reach all tweens
// of a target.
#include <cstddef>

#include "engine/core/Object.h"
#include "engine/core/Ref.h"

namespace Engine {

class TweenRunner {
public:
    /// Hooks the runner into the frame's update phase; later calls do nothing. Creating a tween does it.
    static void Install();
    /// Steps every running tween: scaled ones by `deltaTime`, unscaled ones by `unscaledDeltaTime`.
    /// The frame calls it with Time's values; tools and benchmarks may call it directly.
    static void Advance(float deltaTime, float unscaledDeltaTime);
    /// Number of running top-level tweens and sequences.
    static std::size_t ActiveCount();
    /// Number of records in the pool, running or free (diagnostics).
    static std::size_t PoolSize();
    /// Stops every tween without callbacks; returns how many were running.
    static int StopAll();
    /// Stops without callbacks every tween of `target`, and every sequence holding one; returns how
    /// many stopped.
    static int StopAll(const Ref<Object>& target);
    /// Completes every tween of `target`, and every sequence holding one; returns how many completed.
    static int CompleteAll(const Ref<Object>& target);
};

}  // namespace Engine
