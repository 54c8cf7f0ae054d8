#pragma once
// One floating number: shows a signed health change in a colour, pops in, rises with a random
// sideways drift, shrinks and fades out, and destroys itself after exactly 1 s of scaled time.
#include <cstdint>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/render/Color.h"
#include "engine/tween/Sequence.h"

namespace Engine {
class TextRenderer;
class Transform;
}  // namespace Engine

namespace Orbelle::Dustwain::Gameplay::DamageNumbers {

class DamageNumberDisplay : public Engine::Behaviour {
public:
    /// The number's text in the world.
    Engine::Ref<Engine::TextRenderer> text;
    /// The transform animated.
    Engine::Ref<Engine::Transform> visualsTransform;
    /// Units the number rises.
    float verticalOffset = 1.5f;
    /// Largest sideways drift either way, units.
    float randomHorizontalOffset = 0.75f;

    /// Shows `damage` as a signed decimal ("-5", "20") in `color`, then animates.
    void Initialize(std::int32_t damage, Engine::Color color);
    /// Plays the one-second rise and fade, then Destroy().
    void Animate();
    /// Destroys the display's object.
    void Destroy();

private:
    Engine::Sequence _sequence;
};

}  // namespace Orbelle::Dustwain::Gameplay::DamageNumbers
