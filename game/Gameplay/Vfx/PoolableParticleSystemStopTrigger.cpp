/*
 * Forwards the particle system's own stop event as Stopped, so that listeners depend on this
 * component alone.
 */
#include "game/Gameplay/Vfx/PoolableParticleSystemStopTrigger.h"

#include "engine/core/Delegate.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/render/ParticleSystem.h"

namespace Orbelle::Dustwain::Gameplay::Vfx {

void PoolableParticleSystemStopTrigger::Awake() {
    auto* particles = GetComponent<Engine::ParticleSystem>();
    if (!particles) {
        Engine::Log::Error("PoolableParticleSystemStopTrigger on '" + Name() + "': no particle system on the object");
        // _particleSystem stays empty here, so OnDestroy has nothing to unhook and this component
        // raises no Stopped.
        return;
    }
    _particleSystem = particles;
    particles->Settings().stopAction = Engine::ParticleStopAction::Callback;
    particles->Stopped.Add(Engine::MakeDelegate(this, &PoolableParticleSystemStopTrigger::OnParticleSystemStopped));
}

void PoolableParticleSystemStopTrigger::OnDestroy() {
    // Checked through the reference because the particle system may already be gone during
    // teardown.
    if (auto* particles = _particleSystem.Get())
        particles->Stopped.Remove(Engine::MakeDelegate(this, &PoolableParticleSystemStopTrigger::OnParticleSystemStopped));
}

void PoolableParticleSystemStopTrigger::OnParticleSystemStopped() { Stopped.Invoke(); }

}  // namespace Orbelle::Dustwain::Gameplay::Vfx
