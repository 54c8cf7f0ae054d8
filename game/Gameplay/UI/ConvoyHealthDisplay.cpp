/*
 * Shows the convoy's health as a percentage and animates changes. Start finds the convoy through
 * the level controller, subscribes to its health and writes the first value without animation.
 * After that each HealthChanged event passes through OnHealthChanged to SetHealthText, which
 * writes the text and replaces the running sequence. OnDestroy stops that sequence and
 * unsubscribes.
 */
#include "game/Gameplay/UI/ConvoyHealthDisplay.h"

#include <string>

#include "engine/core/Delegate.h"
#include "engine/tween/Tween.h"
#include "game/Common/ServiceLocator.h"
#include "game/Gameplay/Entities/Convoy/ConvoyEntity.h"
#include "game/Gameplay/HealthSystem/Health.h"
#include "game/Gameplay/Level/LevelController.h"

namespace Orbelle::Dustwain::Gameplay::UI {

std::int32_t ConvoyHealthDisplay::Percent(std::int32_t currentHealth, std::int32_t maxHealth) {
    if (maxHealth <= 0) return 0;
    // Whole numbers throughout: in floating point 180 / 300 * 100 lands a hair above 60 and rounds up to 61.
    const std::int64_t scaled = static_cast<std::int64_t>(currentHealth) * 100;
    // 181 of 300 gives 18100 / 300 = 60 with remainder 100, so 61 is shown; 180 of 300 has no
    // remainder and stays 60. A negative remainder adds nothing, since truncation has already
    // rounded up.
    const std::int64_t quotient = scaled / maxHealth;  // truncated toward zero
    return static_cast<std::int32_t>(quotient + (scaled % maxHealth > 0 ? 1 : 0));
}

void ConvoyHealthDisplay::SetHealthText(std::int32_t currentHealth, std::int32_t delta, std::int32_t maxHealth, bool isAnimated) {
    Engine::Text* text = healthText.Get();
    if (!text) return;
    text->SetText(std::to_string(Percent(currentHealth, maxHealth)) + "%");
    if (!isAnimated) return;
    // Must come before the new colour is set: completing the old fade writes its final white,
    // which would wipe out the new flash.
    _sequence.Complete();
    const bool damaged = delta < 0;
    const Engine::ShakeSettings& settings = damaged ? shakeSettings : healShakeSettings;
    text->SetColor(damaged ? Engine::Color(1, 0, 0, 1) : Engine::Color(0, 1, 0, 1));
    _sequence = Engine::Sequence::Create();
    _sequence.Join(Engine::Tween::To(
        text, [text] { return glm::vec4(text->GetColor().r, text->GetColor().g, text->GetColor().b, text->GetColor().a); },
        [text](glm::vec4 c) { text->SetColor(Engine::Color(c.r, c.g, c.b, c.a)); }, glm::vec4(1, 1, 1, 1), settings.duration));
    if (Engine::Transform* target = shakeTransform.Get())
        _sequence.Join(damaged ? Engine::Tween::ShakeLocalPosition(*target, settings) : Engine::Tween::PunchScale(*target, settings));
}

void ConvoyHealthDisplay::Start() {
    auto* level = Common::ServiceLocator::Get<Level::LevelController>();
    Entities::Convoy::ConvoyEntity* convoy = level ? level->ConvoyEntity() : nullptr;
    HealthSystem::Health* health = convoy ? convoy->Health() : nullptr;
    // Without a level, convoy or health nothing is subscribed, and the text keeps what it was
    // built with.
    if (!health) return;
    _convoyEntity = convoy;
    _health = health;
    health->HealthChanged.Add(Engine::MakeDelegate(this, &ConvoyHealthDisplay::OnHealthChanged));
    SetHealthText(health->CurrentHealth(), 0, health->MaxHealth(), false);
}

void ConvoyHealthDisplay::OnDestroy() {
    // The running tween holds a raw pointer to the text, so it must not outlive this display.
    _sequence.Stop();
    if (HealthSystem::Health* health = _health.Get())
        health->HealthChanged.Remove(Engine::MakeDelegate(this, &ConvoyHealthDisplay::OnHealthChanged));
}

void ConvoyHealthDisplay::OnHealthChanged(std::int32_t currentHealth, std::int32_t delta, Engine::Component*) {
    const HealthSystem::Health* health = _health.Get();
    // If the health component is gone the maximum becomes 0, which Percent turns into 0%.
    SetHealthText(currentHealth, delta, health ? health->MaxHealth() : 0, true);
}

}  // namespace Orbelle::Dustwain::Gameplay::UI
