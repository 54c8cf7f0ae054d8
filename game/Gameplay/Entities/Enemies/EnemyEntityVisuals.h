#pragma once
// An enemy's visuals: on each shot it faces the side it fired to and plays "Shoot".
#include "engine/core/Ref.h"
#include "game/Gameplay/Entities/EntityVisuals.h"

namespace Orbelle::Dustwain::Gameplay::Entities::Enemies {

class EnemyEntity;

class EnemyEntityVisuals : public EntityVisuals {
public:
    /// Id of the animation trigger "Shoot", computed once.
    static int ShootTrigger();
    /// The enemy (set on the template).
    Engine::Ref<EnemyEntity> enemyEntity;

    /// The base set-up, then listens to the enemy's shots.
    void Awake() override;
    /// Stops listening.
    void OnDestroy() override;

private:
    void OnShot(bool isShootingRight);
};

}  // namespace Orbelle::Dustwain::Gameplay::Entities::Enemies
