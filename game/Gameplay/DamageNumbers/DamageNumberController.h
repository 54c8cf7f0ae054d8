#pragma once
// Shows a fresh floating number for every damage-number request on the bus (not pooled: each lives
// one second).
#include "engine/core/Behaviour.h"

namespace Engine {
class ObjectTemplate;
}
namespace Orbelle::Dustwain::Gameplay::HealthSystem {
class ShowDamageNumberEvent;
}

namespace Orbelle::Dustwain::Gameplay::DamageNumbers {

class DamageNumberController : public Engine::Behaviour {
public:
    /// Template of a DamageNumberDisplay (set in the scene); templates live for the process.
    const Engine::ObjectTemplate* damageNumberDisplayTemplate = nullptr;

    void OnEnable() override;
    void OnDisable() override;

private:
    void OnShowDamageNumber(const HealthSystem::ShowDamageNumberEvent& e);
};

}  // namespace Orbelle::Dustwain::Gameplay::DamageNumbers
