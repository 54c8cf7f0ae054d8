/*
 * Turns health events into a fill fraction and a group alpha. An event reaches OnHealthChanged and
 * then UpdateHealth, which sets the fill and picks a fade; Start sets only the fill, so the bar
 * stays hidden until the first event. The fades share one tween, stopped before the next begins.
 */
#include "game/Gameplay/UI/HealthBar.h"

#include "engine/core/Delegate.h"
#include "game/Gameplay/HealthSystem/Health.h"

namespace Orbelle::Dustwain::Gameplay::UI {

void HealthBar::SetFillAmount(std::int32_t currentHealth) {
    const HealthSystem::Health* shown = health.Get();
    auto* fill = fillImage.Get();
    // A maximum of 0 cannot be divided by, so the fill then stays as it was. Both values become
    // floats first: 30 of 40 gives 0.75, where whole-number division would give 0.
    if (!shown || !fill || shown->MaxHealth() <= 0) return;
    fill->SetFillAmount(static_cast<float>(currentHealth) / static_cast<float>(shown->MaxHealth()));
}

void HealthBar::UpdateHealth(std::int32_t currentHealth) {
    SetFillAmount(currentHealth);
    const HealthSystem::Health* shown = health.Get();
    if (currentHealth < 1)
        Fade(0.0f, 0.0f, 0.0f);
    else if (shown && currentHealth == shown->MaxHealth())
        Fade(0.0f, FadeDuration, 0.5f);
    else
        Fade(1.0f, 0.0f, 0.0f);
}

void HealthBar::Fade(float alpha, float fadeDuration, float delay) {
    _tween.Stop();
    Engine::InterfaceGroup* group = canvasGroup.Get();
    if (!group) return;
    if (fadeDuration == 0.0f) {
        group->SetAlpha(alpha);
        return;
    }
    _tween = Engine::Tween::Custom(group, group->Alpha(), alpha, fadeDuration, [group](float a) { group->SetAlpha(a); });
    _tween.SetDelay(delay);
}

void HealthBar::Awake() { Fade(0.0f, 0.0f, 0.0f); }

void HealthBar::OnEnable() {
    if (auto* shown = health.Get()) shown->HealthChanged.Add(Engine::MakeDelegate(this, &HealthBar::OnHealthChanged));
}

void HealthBar::OnDisable() {
    if (auto* shown = health.Get()) shown->HealthChanged.Remove(Engine::MakeDelegate(this, &HealthBar::OnHealthChanged));
}

void HealthBar::Start() {
    if (const auto* shown = health.Get()) SetFillAmount(shown->CurrentHealth());
}

void HealthBar::OnDestroy() { _tween.Stop(); }

void HealthBar::OnHealthChanged(std::int32_t currentHealth, std::int32_t, Engine::Component*) { UpdateHealth(currentHealth); }

}  // namespace Orbelle::Dustwain::Gameplay::UI
