#pragma once
// Shows a floating number for every damage-number request on the bus, from the object pool. Requests
// for the same target (the health that changed) of the same kind (damage or heal) within `mergeWindow`
// seconds of its number's first showing add up in that number, so a burst reads as one total instead of a pile of
// overlapping digits; a request without a target always gets its own number.
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Random.h"
#include "engine/core/Ref.h"

namespace Engine {
class ObjectTemplate;
}
namespace Orbelle::Dustwain::Gameplay::HealthSystem {
class ShowDamageNumberEvent;
}

namespace Orbelle::Dustwain::Gameplay::DamageNumbers {

class DamageNumberDisplay;

class DamageNumberController : public Engine::Behaviour {
public:
    /// Template of a DamageNumberDisplay (set in the scene); templates live for the process.
    const Engine::ObjectTemplate* damageNumberDisplayTemplate = nullptr;
    /// Scaled seconds after a number first shows during which further hits on its target add to it.
    float mergeWindow = 0.4f;

    /// The numbers showing now (tests and diagnostics).
    std::size_t ShownCount() const;

    void OnEnable() override;
    void OnDisable() override;

private:
    void OnShowDamageNumber(const HealthSystem::ShowDamageNumberEvent& e);
    /// The last number shown for each target still on screen, one for its damage and one for its heals.
    struct Shown {
        Engine::Ref<Engine::Component> target;
        Engine::Ref<DamageNumberDisplay> display;
        bool damage = true;
    };
    std::vector<Shown> _shown;
    // The numbers' sideways drift: a generator of their own with a fixed seed, so that merging or
    // showing numbers never moves the game's random sequence (seeded runs play the same).
    Engine::RandomGenerator _random{0x6E756D62657273ull};
};

}  // namespace Orbelle::Dustwain::Gameplay::DamageNumbers
