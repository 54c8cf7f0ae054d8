/*
 * Maintains a list of entities from trigger contacts and searches it for the nearest. Entering
 * adds an entity and subscribes to its Died event; leaving and dying both go through Remove, which
 * undoes the two together. Update sweeps up what those paths miss, and OnDestroy drops the
 * remaining subscriptions. The list holds handles, so readers must expect a null entry until the
 * next sweep.
 */
#include "game/Gameplay/Entities/EntityDetector.h"

#include <limits>

#include "engine/core/Delegate.h"
#include "engine/core/SceneObject.h"
#include "engine/physics/CircleCollider2D.h"
#include "game/Extensions/SceneObjectExtensions.h"
#include "game/Gameplay/Entities/Entity.h"

namespace Orbelle::Dustwain::Gameplay::Entities {

Entity* EntityDetector::EntityAt(int index) const {
    if (index < 0 || index >= EntityCount()) return nullptr;
    return _entities[static_cast<std::size_t>(index)].Get();
}

void EntityDetector::SetRadius(float radius) {
    if (auto* circle = detectorCircleCollider2D.Get()) circle->SetRadius(radius);
}

bool EntityDetector::TryGetClosestEntity(Entity*& entity) const {
    entity = nullptr;
    float best = std::numeric_limits<float>::max();
    const glm::vec3 origin = GetTransform().Position();
    for (const auto& handle : _entities) {
        Entity* candidate = handle.Get();
        if (!candidate) continue;
        const glm::vec3 d = candidate->GetTransform().Position() - origin;
        // Squared distances rank the same as real ones and need no square root: an offset of (3,
        // 4, 0) compares as 25.
        const float squared = d.x * d.x + d.y * d.y + d.z * d.z;
        if (squared < best) {
            best = squared;
            entity = candidate;
        }
    }
    return entity != nullptr;
}

bool EntityDetector::IsEntityValid(const Entity& entity) const { return IsTypeInMask(entity.EntityType(), targetEntityType); }

Entity* EntityDetector::FindEntity(Engine::Collider2D& collider) {
    Entity* entity = nullptr;
    Emberly::Extensions::SceneObjectExtensions::TryGetComponentEverywhere(collider.GetSceneObject(), entity);
    return entity;
}

void EntityDetector::OnTriggerEnter2D(Engine::Collider2D& other) {
    Entity* entity = FindEntity(other);
    if (!entity || !IsEntityValid(*entity)) return;
    // An entity with several colliders can enter more than once; listing it once also keeps it to
    // one Died subscription.
    for (const auto& listed : _entities)
        if (listed.Get() == entity) return;
    _entities.emplace_back(entity);
    entity->Died.Add(Engine::MakeDelegate(this, &EntityDetector::OnEntityDied));
}

void EntityDetector::OnTriggerExit2D(Engine::Collider2D& other) {
    Entity* entity = FindEntity(other);
    if (entity && IsEntityValid(*entity)) Remove(*entity);
}

void EntityDetector::Update() {
    // Counts down so that an erase, here or in Remove, shifts only entries already visited. The
    // test comes before the decrement: three entries are visited as 2, 1, 0, and an empty list
    // skips the body.
    for (std::size_t i = _entities.size(); i-- > 0;) {
        Entity* entity = _entities[i].Get();
        if (!entity) {
            // Destroyed without dying (a scene teardown): nothing to unsubscribe from.
            _entities.erase(_entities.begin() + static_cast<std::ptrdiff_t>(i));
        } else if (entity->IsDead()) {
            // Catches an entity that was dead on entry, whose Died event had already been raised
            // before this detector subscribed.
            Remove(*entity);
        }
    }
}

void EntityDetector::OnDestroy() {
    // Unsubscribes directly, because Remove would erase from the list this loop is walking. A
    // subscription left behind would call into a destroyed detector.
    for (const auto& handle : _entities)
        if (Entity* entity = handle.Get()) entity->Died.Remove(Engine::MakeDelegate(this, &EntityDetector::OnEntityDied));
    _entities.clear();
}

void EntityDetector::Remove(Entity& entity) {
    for (auto it = _entities.begin(); it != _entities.end(); ++it) {
        if (it->Get() != &entity) continue;
        _entities.erase(it);
        entity.Died.Remove(Engine::MakeDelegate(this, &EntityDetector::OnEntityDied));
        // The erase invalidated the iterator, so the loop must end here. An entity that is not
        // listed falls through without effect, which makes a second removal harmless.
        return;
    }
}

// Runs while Died is being raised, so the handler is taken off the event during its own call.
void EntityDetector::OnEntityDied(Entity& entity) { Remove(entity); }

}  // namespace Orbelle::Dustwain::Gameplay::Entities
