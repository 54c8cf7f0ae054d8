#pragma once
// One car of the convoy: its kind, its length along the column, its collider, its dust and its hit
// flash, which follows the convoy's health: a short tint of the wagon nearest to what hurt the convoy.
#include <cstdint>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/render/Color.h"
#include <glm/vec2.hpp>
#include "engine/physics/BoxCollider2D.h"
#include "engine/render/ParticleSystem.h"
#include "game/Gameplay/Entities/Convoy/WagonType.h"

namespace Orbelle::Common::ColorFlasher {
class MeshColorFlasher;
}

namespace Orbelle::Dustwain::Gameplay::Entities::Convoy {

class ConvoyEntity;

class Wagon : public Engine::Behaviour {
public:
    /// The tint of a hit: short and not fully red, so a convoy under fire does not read as red.
    static constexpr Engine::Color HitFlashColor = Engine::Color(1.0f, 0.45f, 0.4f, 1.0f);
    /// The whole hit flash, there and back, seconds.
    static constexpr float HitFlashDuration = 0.12f;

    /// The kind.
    Convoy::WagonType wagonType = Convoy::WagonType::Dustwain;
    /// Length along the column, units.
    float wagonSize = 3.0f;
    /// The hit flash of the wagon's meshes.
    Engine::Ref<Common::ColorFlasher::MeshColorFlasher> meshRendererColorFlasher;
    /// The wagon's collider (on the Entities layer).
    Engine::Ref<Engine::BoxCollider2D> wagonBoxCollider2D;
    /// Dust behind the wagon.
    Engine::Ref<Engine::ParticleSystem> dustParticleSystem;

    /// The kind.
    Convoy::WagonType WagonType() const { return wagonType; }
    /// The collider, or null.
    Engine::BoxCollider2D* WagonBoxCollider2D() const { return wagonBoxCollider2D.Get(); }
    /// The convoy, once initialized.
    Convoy::ConvoyEntity* ConvoyEntity() const;
    /// The dust, or null.
    Engine::ParticleSystem* DustParticleSystem() const { return dustParticleSystem.Get(); }
    /// Length along the column.
    float WagonSize() const { return wagonSize; }

    /// Joins `convoyEntity` and flashes whenever its health reports damage.
    void Initialize(Convoy::ConvoyEntity* convoyEntity);
    /// Sets the local horizontal position.
    void SetOffset(float offset);
    /// Leaves the convoy's health.
    void OnDestroy() override;
    /// True when no other active wagon of the convoy lies nearer to `point` (world units).
    bool IsNearestTo(glm::vec2 point) const;

private:
    void OnConvoyHealthChanged(std::int32_t currentHealth, std::int32_t delta, Engine::Component* source);
    void Unsubscribe();
    Engine::Ref<Convoy::ConvoyEntity> _convoyEntity;
};

}  // namespace Orbelle::Dustwain::Gameplay::Entities::Convoy
