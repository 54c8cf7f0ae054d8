#pragma once
// Routines as awaitables: run a routine on a component and await its end.
#include "engine/core/Behaviour.h"
#include "engine/core/Routine.h"
#include "engine/core/Task.h"
#include "engine/core/TaskCompletionSource.h"

namespace Orbelle::Common::Extensions {

class RoutineExtensions {
public:
    /// Runs `routine` on `owner` and returns an awaitable that completes (with true) when the routine
    /// has run to its end. If the owner stops running routines first (disabled, deactivated or
    /// destroyed), or is not running at the call, the awaitable never completes; so it does when the
    /// routine fails (the failure goes to the scheduler's unhandled-exception handler).
    static Engine::Task<bool> AsTask(Engine::Routine routine, Engine::Behaviour& owner);

private:
    /// Runs the routine to its end, then completes the signal.
    static Engine::Routine ExecuteRoutine(Engine::Routine routine, Engine::TaskCompletionSource<bool> completion);
};

}  // namespace Orbelle::Common::Extensions
