#pragma once
// A circular trigger area that lists the entities of the wanted kinds inside it, in order of entry,
// and names the nearest. Entities leave the list when their contact ends, when they die, and (for
// one that was already dead when it touched the area) at the next frame.
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/physics/ITriggerListener2D.h"
#include "game/Gameplay/Entities/EntityType.h"

namespace Engine {
class CircleCollider2D;
class Collider2D;
}  // namespace Engine

namespace Orbelle::Dustwain::Gameplay::Entities {

class Entity;

class EntityDetector : public Engine::Behaviour, public Engine::ITriggerListener2D {
public:
    /// The detection area (a trigger on the detector's layer; set on the template).
    Engine::Ref<Engine::CircleCollider2D> detectorCircleCollider2D;
    /// Which kinds count.
    Entities::EntityType targetEntityType = Entities::EntityType::None;

    /// Number of entities listed.
    int EntityCount() const { return static_cast<int>(_entities.size()); }
    /// The listed entity at `index` in order of entry (null for a bad index or a destroyed one).
    Entity* EntityAt(int index) const;
    /// Sets the area's radius; membership follows from the contacts the resize causes.
    void SetRadius(float radius);
    /// The nearest listed entity (the earlier entry on a tie); false when none (or it is gone).
    bool TryGetClosestEntity(Entity*& entity) const;
    /// Whether the entity's kind is wanted.
    bool IsEntityValid(const Entity& entity) const;

    void OnTriggerEnter2D(Engine::Collider2D& other) override;
    void OnTriggerExit2D(Engine::Collider2D& other) override;
    /// Drops dead entities (walking the list from its end).
    void Update() override;
    /// Unsubscribes from every listed entity.
    void OnDestroy() override;

private:
    static Entity* FindEntity(Engine::Collider2D& collider);
    void Remove(Entity& entity);
    void OnEntityDied(Entity& entity);
    std::vector<Engine::Ref<Entity>> _entities;
};

}  // namespace Orbelle::Dustwain::Gameplay::Entities
