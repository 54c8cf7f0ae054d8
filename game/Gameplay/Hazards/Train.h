#pragma once
// A train crossing the road. Life: inactive in the level -> activated by a level action -> hazard on
// and a camera shake -> runs along its own x axis at constant speed, crushing (instant damage) or
// grinding (damage per tick while overlapping) the entities it touches -> hazard off and the shake
// told to stop at the hazard-end point -> switches itself off at the deactivation point.
//
// It runs by its kinematic body's velocity (physics on scaled time, so a pause stops it) and its
// trigger sits on the Hazards layer, which meets entity colliders only. Left-facing trains are
// mirrored (negative x scale) and still run along their x axis, which the rotation alone sets.
#include <cstdint>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/physics/ITriggerListener2D.h"
#include "game/Gameplay/Entities/EntityType.h"
#include "game/Services/Settings/CameraShakeSettings.h"

namespace Engine {
class Body2D;
class BoxCollider2D;
class Collider2D;
}  // namespace Engine
namespace Orbelle::Dustwain::Gameplay::Entities {
class Entity;
}
namespace Orbelle::Dustwain::Gameplay::Level {
class LevelController;
}

namespace Orbelle::Dustwain::Gameplay::Hazards {

class Train : public Engine::Behaviour, public Engine::ITriggerListener2D {
public:
    /// The train's body for contacts (a trigger); its x offset shifts a left-facing train's points.
    Engine::Ref<Engine::BoxCollider2D> trainBoxCollider2D;
    /// The kinematic body that carries the train.
    Engine::Ref<Engine::Body2D> trainRigidbody2D;
    /// Units per second along the train's own x axis.
    float speed = 0.0f;
    /// Kinds that take `instantDamage` once per contact.
    Entities::EntityType instantDamageEntityType = Entities::EntityType::None;
    /// Kinds that take `constantDamage` per tick while they overlap.
    Entities::EntityType constantDamageEntityType = Entities::EntityType::None;
    /// One-off damage.
    std::int32_t instantDamage = 999;
    /// Damage per tick.
    std::int32_t constantDamage = 1;
    /// Seconds between ticks.
    float constantDamageRate = 1.0f;
    /// x distance from the start to the hazard-end point.
    float distanceToHideWarning = 50.0f;
    /// x distance from the start to the switch-off point.
    float distanceToDeactivate = 50.0f;
    /// The shake requested when the train starts.
    Services::Settings::CameraShakeSettings cameraShakeSettings;

    /// World x of the hazard-end point.
    float HideWarningX() const { return _hideWarningX; }
    /// World x of the switch-off point.
    float DeactivateX() const { return _deactivateX; }
    /// True when the points are crossed going right.
    bool IsFacingRight() const { return _isFacingRight; }
    /// True when the move from `previousX` crossed the hazard-end point this frame.
    bool ShouldHideWarning(float previousX) const { return Crossed(previousX, _hideWarningX); }
    /// True when the move from `previousX` crossed the switch-off point this frame.
    bool ShouldDeactivate(float previousX) const { return Crossed(previousX, _deactivateX); }
    /// Entities taking constant damage, in order of contact (one entry per contact).
    std::size_t OverlappingCount() const { return _overlappingEntities.size(); }

    /// The level and the two points.
    void Awake() override;
    /// Hazard on, shake.
    void Start() override;
    /// Runs, ticks the damage, checks the points.
    void Update() override;
    void OnTriggerEnter2D(Engine::Collider2D& other) override;
    void OnTriggerExit2D(Engine::Collider2D& other) override;

private:
    bool Crossed(float previousX, float pointX) const;
    void UpdateDamage();
    static Entities::Entity* FindEntity(Engine::Collider2D& collider);
    Engine::Ref<Level::LevelController> _levelController;
    std::vector<Engine::Ref<Entities::Entity>> _overlappingEntities;
    std::vector<Engine::Ref<Entities::Entity>> _damagedThisTick;  // the list as a tick began (kept buffer)
    float _damageTimer = 0.0f;
    float _hideWarningX = 0.0f;
    float _deactivateX = 0.0f;
    bool _isFacingRight = true;
    float _previousX = 0.0f;
};

}  // namespace Orbelle::Dustwain::Gameplay::Hazards
