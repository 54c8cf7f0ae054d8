#include "game/Common/Extensions/RoutineExtensions.h"

#include <utility>

namespace Orbelle::Common::Extensions {

Engine::Task<bool> RoutineExtensions::AsTask(Engine::Routine routine, Engine::Behaviour& owner) {
    Engine::TaskCompletionSource<bool> completion;
    Engine::Task<bool> task = completion.Task();
    // A disabled or inactive owner runs no routines, as one that stops later runs them no more.
    if (!owner.IsActiveAndEnabled()) return task;
    owner.Routines().Start(ExecuteRoutine(std::move(routine), completion));
    return task;
}

Engine::Routine RoutineExtensions::ExecuteRoutine(Engine::Routine routine,
                                                  Engine::TaskCompletionSource<bool> completion) {
    co_await routine;
    completion.TrySetCompleted(true);
}

}  // namespace Orbelle::Common::Extensions
