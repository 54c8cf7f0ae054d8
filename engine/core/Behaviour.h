#pragma once
// A component that can be enabled and disabled, and that owns routines. Routines run only while the
// behaviour is active and enabled: a start on one that is not (disabled, on an inactive object, in
// OnDisable or OnDestroy, on an object being destroyed) is logged and refused, and every routine
// stops when the behaviour is disabled, deactivated or destroyed. Starting in Awake works when the
// behaviour is about to be enabled.
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Routine.h"

namespace Engine {

class Behaviour : public Component {
public:
    /// Enables or disables the component; OnEnable/OnDisable run when that changes its live state.
    void SetEnabled(bool enabled) { SetEnabledInternal(enabled); }
    /// Starts a routine owned by this behaviour; it stops when the behaviour is disabled or destroyed.
    /// On a behaviour that is not active and enabled it logs and returns an empty handle.
    RoutineHandle StartRoutine(Routine&& routine) { return m_routines.Start(std::move(routine)); }
    /// Stops one routine of this behaviour; unknown or finished handles are ignored.
    void StopRoutine(RoutineHandle handle) { m_routines.Stop(handle); }
    /// The routines this behaviour runs; starts through it obey the same rule as StartRoutine.
    RoutineSet& Routines() { return m_routines; }
    /// Stops every routine of this behaviour.
    void StopAllRoutines() { m_routines.StopAll(); }

protected:
    Behaviour() : m_routines(&Behaviour::AdmitsRoutine, this) {}
    void AfterDisable() override { m_routines.StopAll(); }

private:
    static bool AdmitsRoutine(const void* owner, std::string& refusal) {
        const auto& self = *static_cast<const Behaviour*>(owner);
        if (self.CanBeLive()) return true;
        refusal = self.IsAttached() ? "'" + self.Name() + "' is not active and enabled" : "a behaviour not yet on an object";
        return false;
    }
    RoutineSet m_routines;
};

}  // namespace Engine
