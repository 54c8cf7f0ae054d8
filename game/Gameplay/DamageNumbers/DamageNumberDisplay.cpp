/*
 * Writes the number into its label and runs one tween sequence that animates the visuals and
 * finally destroys the object. Initialize sets text and colour before Animate starts the sequence,
 * whose fade later rewrites only the colour's alpha. The full animation and the fallback for
 * missing parts both end in the same Destroy call.
 */
#include "game/Gameplay/DamageNumbers/DamageNumberDisplay.h"

#include <string>

#include "engine/core/Random.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/render/TextRenderer.h"
#include "engine/tween/Tween.h"

namespace Orbelle::Dustwain::Gameplay::DamageNumbers {

void DamageNumberDisplay::Initialize(std::int32_t damage, Engine::Color color) {
    if (auto* label = text.Get()) {
        label->SetText(std::to_string(damage));
        label->SetColor(color);
    }
    Animate();
}

void DamageNumberDisplay::Animate() {
    auto* visuals = visualsTransform.Get();
    auto* label = text.Get();
    if (!visuals || !label) {
        // Nothing to animate: still live exactly as long as a shown number would.
        _sequence = Engine::Sequence::Create();
        _sequence.Insert(0.0f, Engine::Tween::Delay(this, 1.0f)).OnComplete([this] { Destroy(); });
        return;
    }
    // Drawn once per number, so that numbers shown at one spot spread apart.
    const float drift = Engine::Random::Range(-randomHorizontalOffset, randomHorizontalOffset);
    Engine::Ref<Engine::TextRenderer> labelRef = label;
    _sequence = Engine::Sequence::Create();
    // The first argument is the start time in seconds: the pop-in covers 0 to 0.25, the rise and
    // drift 0 to 1, and the shrink and fade start at 0.75 and take 0.25, so they end together with
    // the rise.
    _sequence.Insert(0.0f, Engine::Tween::LocalScale(*visuals, glm::vec3(0.0f), glm::vec3(1.0f), 0.25f, Engine::Ease::OutBack))
        .Insert(0.0f, Engine::Tween::LocalPositionY(*visuals, 0.0f, verticalOffset, 1.0f, Engine::Ease::OutQuart))
        .Insert(0.0f, Engine::Tween::LocalPositionX(*visuals, 0.0f, drift, 1.0f, Engine::Ease::OutSine))
        .Insert(0.75f, Engine::Tween::LocalScale(*visuals, glm::vec3(0.0f), 0.25f, Engine::Ease::InOutSine))
        .Insert(0.75f, Engine::Tween::Custom(
                           label, 1.0f, 0.0f, 0.25f,
                           [labelRef](float alpha) {
                               if (auto* l = labelRef.Get()) {
                                   // Reads the colour back on each step, so that the red, green
                                   // and blue set by Initialize survive the fade.
                                   Engine::Color c = l->GetColor();
                                   c.a = alpha;
                                   l->SetColor(c);
                               }
                           }))
        .OnComplete([this] { Destroy(); });
}

void DamageNumberDisplay::Destroy() { Engine::Destroy(&GetSceneObject()); }

}  // namespace Orbelle::Dustwain::Gameplay::DamageNumbers
