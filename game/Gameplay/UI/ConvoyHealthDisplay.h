#pragma once
// The convoy's health in whole percent, rounded up (1 of 300 shows 1%, 299 of 300 shows 100%). Damage
// flashes the text red and shakes its transform; healing flashes it green and punches it. A change
// during the animation finishes the running one first. Correct from its first frame; scaled time.
#include <cstdint>

#include "engine/core/Behaviour.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/tween/Sequence.h"
#include "engine/tween/ShakeSettings.h"
#include "engine/ui/Text.h"

namespace Orbelle::Dustwain::Gameplay::Entities::Convoy {
class ConvoyEntity;
}
namespace Orbelle::Dustwain::Gameplay::HealthSystem {
class Health;
}

namespace Orbelle::Dustwain::Gameplay::UI {

class ConvoyHealthDisplay : public Engine::Behaviour {
public:
    /// The text showing the percentage.
    Engine::Ref<Engine::Text> healthText;
    /// The transform that shakes on damage and punches on healing.
    Engine::Ref<Engine::Transform> shakeTransform;
    /// The shake of a damage.
    Engine::ShakeSettings shakeSettings;
    /// The punch of a heal.
    Engine::ShakeSettings healShakeSettings;

    /// Writes "{percent}%"; when animated, flashes and shakes (delta < 0) or punches (delta >= 0).
    void SetHealthText(std::int32_t currentHealth, std::int32_t delta, std::int32_t maxHealth, bool isAnimated);
    /// The percentage shown for `currentHealth` of `maxHealth`: the smallest whole number not below
    /// current / maximum x 100, computed exactly (0 for a maximum of 0 or less).
    static std::int32_t Percent(std::int32_t currentHealth, std::int32_t maxHealth);

    /// Takes the convoy from the level, listens to its health and shows it without animation.
    void Start() override;
    /// Stops listening.
    void OnDestroy() override;

private:
    void OnHealthChanged(std::int32_t currentHealth, std::int32_t delta, Engine::Component* source);
    Engine::Ref<Entities::Convoy::ConvoyEntity> _convoyEntity;
    Engine::Ref<HealthSystem::Health> _health;
    Engine::Sequence _sequence;
};

}  // namespace Orbelle::Dustwain::Gameplay::UI
