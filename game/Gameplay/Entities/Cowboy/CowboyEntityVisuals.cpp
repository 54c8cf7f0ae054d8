/*
 * Keeps the cowboy's animation in step with his horse and his gun. Awake subscribes to
 * ChangedHorse and Shot, and OnDestroy removes both. A horse change replaces the animator, while
 * each volley sets the gun attack trigger.
 */
#include "game/Gameplay/Entities/Cowboy/CowboyEntityVisuals.h"

#include "engine/core/Delegate.h"
#include "engine/render/Animator.h"
#include "game/Gameplay/Entities/Cowboy/CowboyAttackController.h"
#include "game/Gameplay/Entities/Cowboy/CowboyEntity.h"

namespace Orbelle::Dustwain::Gameplay::Entities::Cowboy {

int CowboyEntityVisuals::RangeAttackGunTrigger() {
    // The name is hashed on the first call only, and later shots reuse the id.
    static const int id = Engine::Animator::StringToHash("RangeAttack_Gun");
    return id;
}

void CowboyEntityVisuals::Awake() {
    EntityVisuals::Awake();
    if (auto* cowboy = cowboyEntity.Get()) cowboy->ChangedHorse.Add(Engine::MakeDelegate(this, &CowboyEntityVisuals::OnChangedHorse));
    if (auto* attack = cowboyAttackController.Get()) attack->Shot.Add(Engine::MakeDelegate(this, &CowboyEntityVisuals::OnShot));
}

void CowboyEntityVisuals::OnDestroy() {
    // The cowboy or the attack controller may be absent here, so each is checked separately before
    // its delegate is removed.
    if (auto* cowboy = cowboyEntity.Get()) cowboy->ChangedHorse.Remove(Engine::MakeDelegate(this, &CowboyEntityVisuals::OnChangedHorse));
    if (auto* attack = cowboyAttackController.Get()) attack->Shot.Remove(Engine::MakeDelegate(this, &CowboyEntityVisuals::OnShot));
}

void CowboyEntityVisuals::OnChangedHorse(Engine::SceneObject& horse) {
    // A horse without an Animator leaves the previous one in use instead of clearing it.
    if (auto* found = horse.GetComponentInChildren<Engine::Animator>(true)) animator = found;
}

void CowboyEntityVisuals::OnShot() { SetTrigger(RangeAttackGunTrigger()); }

}  // namespace Orbelle::Dustwain::Gameplay::Entities::Cowboy
