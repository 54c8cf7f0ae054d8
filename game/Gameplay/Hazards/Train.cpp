/*
 * Moves the train by setting its body's velocity and compares its x before and after each frame
 * with two fixed points, one ending the hazard and one switching the object off. Trigger contacts
 * either hurt an entity at once or put it on a list, which Update works through on a timer shared
 * by the whole list. Awake must come first, as it finds the level controller that Start reports to
 * and computes the points that Update tests.
 */
#include "game/Audio/GameSounds.h"
#include "game/Gameplay/Hazards/Train.h"

#include <cmath>

#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/physics/Body2D.h"
#include "engine/physics/BoxCollider2D.h"
#include "game/Common/ServiceLocator.h"
#include "game/Extensions/SceneObjectExtensions.h"
#include "game/Gameplay/Camera/CameraShakeEvent.h"
#include "game/Gameplay/Entities/Entity.h"
#include "game/Gameplay/Level/LevelController.h"
#include "packages/event-bus/Runtime/EventManager.h"

namespace Orbelle::Dustwain::Gameplay::Hazards {

void Train::Awake() {
    _levelController = Common::ServiceLocator::Get<Level::LevelController>();
    _overlappingEntities.reserve(8);  // room made with the train, not when riders first touch it
    _damagedThisTick.reserve(8);
    const float x = GetTransform().Position().x;
    // The distance is added with its sign, whichever way the train faces. From x 10, a distance of
    // 50 puts the point at 60; a left-facing train needs its points to the left of its start, so
    // from x 100 a distance of -50 gives 50, before the collider offset.
    _hideWarningX = x + distanceToHideWarning;
    _deactivateX = x + distanceToDeactivate;
    _isFacingRight = GetTransform().LocalScale().x > 0.0f;
    if (!_isFacingRight) {
        const float offset = trainBoxCollider2D ? trainBoxCollider2D->Offset().x : 0.0f;
        _hideWarningX += offset;
        _deactivateX += offset;
    }
}

void Train::Start() {
    if (auto* level = _levelController.Get()) level->SetHazardState(true);
    Audio::GameSounds::Play(Audio::SoundId::TrainHorn);
    Relaywork::EventManager::Instance().Raise(Camera::CameraShakeEvent(cameraShakeSettings));
    _previousX = GetTransform().Position().x;
}

void Train::Update() {
    // The body moved the train during this frame's physics steps; previousX is where the last frame
    // left it, so each crossing is seen in exactly one frame.
    const float previousX = _previousX;
    // Degrees to radians. An angle of 0 drives the train towards +x and one of 180 towards -x,
    // whatever the sign of its scale.
    const float angle = GetTransform().Angle() * 0.017453292519943295f;
    if (auto* body = trainRigidbody2D.Get()) body->SetVelocity(glm::vec2(std::cos(angle), std::sin(angle)) * speed);
    UpdateDamage();
    const float x = GetTransform().Position().x;
    _previousX = x;
    // With equal distances, as by default, both points are crossed in the same frame, so the
    // hazard is cleared and the shake stopped before the object goes inactive.
    if (ShouldHideWarning(previousX)) {
        if (auto* level = _levelController.Get()) level->SetHazardState(false);
        Relaywork::EventManager::Instance().Raise(Camera::StopCameraShakeEvent());
    }
    if (ShouldDeactivate(previousX)) GetSceneObject().SetActive(false);
}

// Strict on the old side and inclusive on the new, so landing exactly on a point counts once:
// going right past 60, a move from 59 to 60 crosses, and the next one from 60 to 61 does not. The
// old x is a parameter because Update has already overwritten _previousX when it asks.
bool Train::Crossed(float previousX, float pointX) const {
    const float x = GetTransform().Position().x;
    return _isFacingRight ? (previousX < pointX && x >= pointX) : (previousX > pointX && x <= pointX);
}

Entities::Entity* Train::FindEntity(Engine::Collider2D& collider) {
    Entities::Entity* entity = nullptr;
    Emberly::Extensions::SceneObjectExtensions::TryGetComponentEverywhere(collider.GetSceneObject(), entity);
    return entity;
}

void Train::OnTriggerEnter2D(Engine::Collider2D& other) {
    Entities::Entity* entity = FindEntity(other);
    if (!entity || entity->IsDead()) return;
    // The instant mask is tested first, so a kind in both masks takes only the instant damage. For
    // a mask of Convoy | Enemy (5), a Cowboy (2) leaves 2 & ~5 = 2, not zero, and falls through to
    // the constant mask.
    if (Entities::IsTypeInMask(entity->EntityType(), instantDamageEntityType)) {
        if (auto* health = entity->Health()) health->Change(-instantDamage, this);
        Audio::GameSounds::Play(Audio::SoundId::Impact);
    } else if (Entities::IsTypeInMask(entity->EntityType(), constantDamageEntityType)) {
        _overlappingEntities.emplace_back(entity);
    }
}

void Train::OnTriggerExit2D(Engine::Collider2D& other) {
    Entities::Entity* entity = FindEntity(other);
    if (!entity) return;
    for (auto it = _overlappingEntities.begin(); it != _overlappingEntities.end(); ++it) {
        // One exit removes one entry: an entity touching with two colliders is listed twice and
        // stays listed until the second one leaves. Erasing invalidates the iterator, hence the
        // immediate return.
        if (it->Get() == entity) {
            _overlappingEntities.erase(it);
            return;
        }
    }
}

void Train::UpdateDamage() {
    // Entries of destroyed entities (a scene teardown) cannot be hurt and would keep the timer going.
    std::erase_if(_overlappingEntities, [](const Engine::Ref<Entities::Entity>& e) { return !e; });
    if (_overlappingEntities.empty()) {
        _damageTimer = 0.0f;
        return;
    }
    // The timer starts with the first contact and is shared, so at a rate of 1 second an entity
    // joining 0.9 seconds in is hurt 0.1 seconds later.
    _damageTimer += Engine::Time::DeltaTime();
    if (_damageTimer < constantDamageRate) return;
    // Time beyond the rate is dropped, so a frame deals one tick at most: with frames of 0.4
    // seconds and a rate of 1, ticks come every 1.2 seconds.
    _damageTimer = 0.0f;
    // A tick may kill and so end contacts; walk a copy of the list as it stood.
    _damagedThisTick.assign(_overlappingEntities.begin(), _overlappingEntities.end());
    for (const auto& handle : _damagedThisTick)
        if (auto* entity = handle.Get())
            if (auto* health = entity->Health()) health->Change(-constantDamage, this);
}

}  // namespace Orbelle::Dustwain::Gameplay::Hazards
