#pragma once
// The cowboy's visuals: the animator follows the horse shown, and each volley sets "RangeAttack_Gun".
#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"
#include "game/Gameplay/Entities/EntityVisuals.h"

namespace Orbelle::Dustwain::Gameplay::Entities::Cowboy {

class CowboyEntity;
class CowboyAttackController;

class CowboyEntityVisuals : public EntityVisuals {
public:
    /// Id of the animation trigger "RangeAttack_Gun", computed once.
    static int RangeAttackGunTrigger();
    /// The cowboy.
    Engine::Ref<Cowboy::CowboyEntity> cowboyEntity;
    /// The cowboy's attack.
    Engine::Ref<Cowboy::CowboyAttackController> cowboyAttackController;

    /// The base set-up, then listens to the horse changes and the volleys.
    void Awake() override;
    /// Stops listening.
    void OnDestroy() override;

private:
    void OnChangedHorse(Engine::SceneObject& horse);
    void OnShot();
};

}  // namespace Orbelle::Dustwain::Gameplay::Entities::Cowboy
