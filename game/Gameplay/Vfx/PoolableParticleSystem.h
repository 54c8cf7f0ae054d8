#pragma once
// A short particle effect handed out by the object pool: it plays from the start when the pool
// activates it and hands itself back when its particles have stopped. Its system must be finite.
#include "engine/core/Ref.h"
#include "packages/object-manager/Runtime/ObjectPool/PoolableComponent.h"

namespace Orbelle::Dustwain::Gameplay::Vfx {

class PoolableParticleSystemStopTrigger;

class PoolableParticleSystem : public Kitwork::ObjectManager::PoolableComponent {
public:
    /// The stop trigger on the same object; found there when left empty.
    Engine::Ref<PoolableParticleSystemStopTrigger> poolableParticleSystemStopTrigger;

    /// Finds the trigger when it was not set.
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    void OnStopped();
};

}  // namespace Orbelle::Dustwain::Gameplay::Vfx
