#pragma once
// A collectible lying in the level. Life: lying (collider on) -> taken by the cowboy (drawn in the
// world-interface layer, collider off, in his stack) -> scheduled for delivery (waits its delay) ->
// flying into a wagon -> hiding (its value is applied on arrival) -> destroyed. It sits on the
// Pickups layer, which meets entity colliders only.
#include <cstdint>
#include <functional>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/physics/ITriggerListener2D.h"
#include "engine/tween/Sequence.h"
#include "engine/tween/Tween.h"
#include "game/Gameplay/Core/IVisitor.h"
#include "game/Gameplay/Pickups/PickupType.h"

namespace Engine {
class Collider2D;
class SpriteRenderer;
class Transform;
}  // namespace Engine

namespace Orbelle::Dustwain::Gameplay::Pickups {

class Pickup : public Engine::Behaviour, public Core::IVisitor, public Engine::ITriggerListener2D {
public:
    /// What it carries.
    Pickups::PickupType pickupType = Pickups::PickupType::None;
    /// Coins or health points it is worth.
    std::int32_t pickupValue = 0;
    /// Its sprite.
    Engine::Ref<Engine::SpriteRenderer> spriteRenderer;
    /// Its trigger.
    Engine::Ref<Engine::Collider2D> pickupCollider2D;

    /// What it carries.
    Pickups::PickupType PickupType() const { return pickupType; }
    /// What it is worth.
    std::int32_t PickupValue() const { return pickupValue; }
    /// True while it flies to its target.
    bool IsFlying() const { return _isFlying; }
    /// True once a delivery was scheduled (it then waits, flies, or hides).
    bool IsScheduled() const { return _isScheduled; }

    /// Taken by the cowboy's stack: drawn above the world, collider off, added to the stack.
    void Visit(Core::IVisitable& visitable) override;
    /// Flies to `targetTransform` after `delay` seconds of scaled time at the smoothing rate
    /// `collectionSpeed`; `started` runs when it sets off, `completed` on arrival. A pickup already
    /// scheduled ignores a second schedule, so it is never credited twice.
    void FlyTo(Engine::Transform& targetTransform, float delay, float collectionSpeed, std::function<void()> started,
               std::function<void()> completed);
    /// Starts the flight now.
    void Follow();
    /// Arrival: stops, runs `completed`, fades and grows, then destroys itself.
    void Hide();
    /// Destroys the pickup's object.
    void Destroy();

    /// Offers itself to what it touched.
    void OnTriggerEnter2D(Engine::Collider2D& other) override;
    /// The flight.
    void Update() override;

private:
    bool _isFlying = false;
    bool _isScheduled = false;
    Engine::Ref<Engine::Transform> _targetTransform;
    std::function<void()> _started;
    std::function<void()> _completed;
    float _flySpeed = 0.0f;
    Engine::Tween _delay;
    Engine::Sequence _hide;
};

}  // namespace Orbelle::Dustwain::Gameplay::Pickups
