#pragma once
// A component that can be enabled and disabled, and that owns routines: they stop when it is
// disabled or destroyed.
#include "engine/core/Component.h"
#include "engine/core/Routine.h"

namespace Engine {

class Behaviour : public Component {
public:
    /// Enables or disables the component; OnEnable/OnDisable run when that changes its live state.
    void SetEnabled(bool enabled) { SetEnabledInternal(enabled); }
    /// Starts a routine owned by this behaviour; it stops when the behaviour is disabled or destroyed.
    RoutineHandle StartRoutine(Routine&& routine) { return m_routines.Start(std::move(routine)); }
    /// Stops one routine of this behaviour; unknown or finished handles are ignored.
    void StopRoutine(RoutineHandle handle) { m_routines.Stop(handle); }
    /// The routines this behaviour runs.
    RoutineSet& Routines() { return m_routines; }
    /// Stops every routine of this behaviour.
    void StopAllRoutines() { m_routines.StopAll(); }

protected:
    void AfterDisable() override { m_routines.StopAll(); }

private:
    RoutineSet m_routines;
};

}  // namespace Engine
