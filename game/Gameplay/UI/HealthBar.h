#pragma once
// A small bar over an actor (on a world-space canvas that follows it) whose fill shows its health:
// invisible at full health and when the actor is dead, shown at once when it is hurt, and faded away
// half a second after it is healed back to full. Fades run on scaled time.
#include <cstdint>

#include "engine/core/Behaviour.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/tween/Tween.h"
#include "engine/ui/InterfaceGroup.h"
#include "packages/procedural_polygon/Runtime/ProceduralPolygon.h"

namespace Orbelle::Dustwain::Gameplay::HealthSystem {
class Health;
}

namespace Orbelle::Dustwain::Gameplay::UI {

class HealthBar : public Engine::Behaviour {
public:
    /// Seconds of a fade out.
    static constexpr float FadeDuration = 0.25f;

    /// The health shown.
    Engine::Ref<HealthSystem::Health> health;
    /// The bar's group alpha.
    Engine::Ref<Engine::InterfaceGroup> canvasGroup;
    /// The fill whose fraction shows the health.
    Engine::Ref<Kitwork::ProceduralPolygons::ProceduralPolygon> fillImage;

    /// Fades in.
    void Show(float fadeDuration, float delay) { Fade(1.0f, fadeDuration, delay); }
    /// Fades out.
    void Hide(float fadeDuration, float delay) { Fade(0.0f, fadeDuration, delay); }
    /// Sets the fill, then hides (dead), fades out (full) or shows (hurt).
    void UpdateHealth(std::int32_t currentHealth);
    /// The fill fraction: current over maximum health.
    void SetFillAmount(std::int32_t currentHealth);
    /// Stops the running fade; sets `alpha` at once for a duration of 0, else tweens to it after `delay`.
    void Fade(float alpha, float fadeDuration, float delay);

    /// Hides at once.
    void Awake() override;
    /// Listens to the health.
    void OnEnable() override;
    /// Stops listening.
    void OnDisable() override;
    /// Shows the current health.
    void Start() override;
    /// Stops the fade.
    void OnDestroy() override;

private:
    void OnHealthChanged(std::int32_t currentHealth, std::int32_t delta, Engine::Component* source);
    Engine::Tween _tween;
};

}  // namespace Orbelle::Dustwain::Gameplay::UI
