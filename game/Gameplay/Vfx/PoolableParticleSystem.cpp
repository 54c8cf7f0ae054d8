/*
 * Recycles a pooled effect when its stop trigger reports the end, listening only between OnEnable
 * and OnDisable.
 */
#include "game/Gameplay/Vfx/PoolableParticleSystem.h"

#include "engine/core/Delegate.h"
#include "game/Gameplay/Vfx/PoolableParticleSystemStopTrigger.h"
#include "packages/object-manager/Runtime/ObjectPool/ObjectPool.h"

namespace Orbelle::Dustwain::Gameplay::Vfx {

void PoolableParticleSystem::Awake() {
    if (!poolableParticleSystemStopTrigger) poolableParticleSystemStopTrigger = GetComponent<PoolableParticleSystemStopTrigger>();
}

void PoolableParticleSystem::OnEnable() {
    // Each activation adds one listener and OnDisable takes it off again; without that pairing a
    // reused instance would collect listeners and recycle itself several times for one stop.
    if (auto* trigger = poolableParticleSystemStopTrigger.Get()) trigger->Stopped.Add(Engine::MakeDelegate(this, &PoolableParticleSystem::OnStopped));
}

void PoolableParticleSystem::OnDisable() {
    if (auto* trigger = poolableParticleSystemStopTrigger.Get())
        trigger->Stopped.Remove(Engine::MakeDelegate(this, &PoolableParticleSystem::OnStopped));
}

void PoolableParticleSystem::OnStopped() { Kitwork::ObjectManager::ObjectPool::Recycle(this); }

}  // namespace Orbelle::Dustwain::Gameplay::Vfx
