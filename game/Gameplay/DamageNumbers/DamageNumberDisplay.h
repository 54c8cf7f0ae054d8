#pragma once
// One floating number: shows a signed health change in a colour on a dark backing plate (readable over
// sand, wagons and riders alike), pops in, rises with a random sideways drift, shrinks and fades out,
// and goes back to the object pool after exactly 1 s of scaled time. Hits on the same target within a
// short window add up in one number (AddDamage), which pops again and lives 1 s from the last hit.
#include <cstdint>

#include "engine/core/Random.h"
#include "engine/core/Ref.h"
#include "engine/render/Color.h"
#include "engine/tween/Sequence.h"
#include "packages/object-manager/Runtime/ObjectPool/PoolableComponent.h"

namespace Engine {
class SpriteRenderer;
class TextRenderer;
class Transform;
}  // namespace Engine

namespace Orbelle::Dustwain::Gameplay::DamageNumbers {

class DamageNumberDisplay : public Kitwork::ObjectManager::PoolableComponent {
public:
    /// The number's text in the world.
    Engine::Ref<Engine::TextRenderer> text;
    /// The dark plate behind the text, sized to it (optional).
    Engine::Ref<Engine::SpriteRenderer> backing;
    /// The transform animated.
    Engine::Ref<Engine::Transform> visualsTransform;
    /// Units the number rises.
    float verticalOffset = 1.5f;
    /// Largest sideways drift either way, units.
    float randomHorizontalOffset = 0.75f;
    /// Units of plate around the text, each side.
    float backingPadding = 0.08f;

    /// Shows `damage` as a signed decimal ("-5", "20") in `color`, then animates, drifting sideways by a
    /// random amount within randomHorizontalOffset drawn from the engine-wide generator.
    void Initialize(std::int32_t damage, Engine::Color color);
    /// The same with the drift drawn from `random` (the numbers' own generator, so that how many
    /// numbers show never changes the game's random sequence).
    void Initialize(std::int32_t damage, Engine::Color color, Engine::RandomGenerator& random);
    /// Adds a further change of the same target to the number shown and plays it again from the pop.
    void AddDamage(std::int32_t damage);
    /// The total change shown.
    std::int32_t Damage() const { return _damage; }
    /// Scaled seconds since the number first showed (Initialize).
    float Age() const;
    /// Plays the one-second rise and fade, then Destroy().
    void Animate();
    /// Hands the display back to the object pool it came from (destroys it when it came from none).
    void Destroy();

    /// Stops the animation when taken back by the pool.
    void OnBeforeRecycle() override;

private:
    void Show(std::int32_t damage, Engine::Color color, float drift);
    void ShowDamage();
    Engine::Sequence _sequence;
    std::int32_t _damage = 0;
    Engine::Color _color = Engine::Color::White();
    float _drift = 0.0f;
    double _shownAt = 0.0;
    bool _merged = false;  // the next Animate pops from larger instead of from nothing
};

}  // namespace Orbelle::Dustwain::Gameplay::DamageNumbers
