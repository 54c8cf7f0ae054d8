/*
 * Tints a wagon when its convoy loses health. Wagons joined to one convoy listen to the same
 * health, so a single hit reaches them all, and each decides alone, by comparing distances,
 * whether it is the one to flash. The stored convoy reference leads both to that health and to the
 * sibling wagons.
 */
#include "game/Gameplay/Entities/Convoy/Wagon.h"

#include "engine/core/Delegate.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "game/Common/ColorFlasher/MeshColorFlasher.h"
#include "game/Gameplay/Entities/Convoy/ConvoyEntity.h"
#include "game/Gameplay/HealthSystem/Health.h"

namespace Orbelle::Dustwain::Gameplay::Entities::Convoy {

Convoy::ConvoyEntity* Wagon::ConvoyEntity() const { return _convoyEntity.Get(); }

void Wagon::Initialize(Convoy::ConvoyEntity* convoyEntity) {
    // A second Initialize moves the subscription instead of doubling it.
    Unsubscribe();
    _convoyEntity = convoyEntity;
    if (auto* health = convoyEntity ? convoyEntity->Health() : nullptr)
        health->HealthChanged.Add(Engine::MakeDelegate(this, &Wagon::OnConvoyHealthChanged));
}

void Wagon::SetOffset(float offset) {
    glm::vec3 p = GetTransform().LocalPosition();
    p.x = offset;
    GetTransform().SetLocalPosition(p);
}

void Wagon::OnDestroy() { Unsubscribe(); }

// Finds the health through the stored convoy, so it has to run before that reference is replaced.
void Wagon::Unsubscribe() {
    auto* convoy = _convoyEntity.Get();
    if (auto* health = convoy ? convoy->Health() : nullptr) health->HealthChanged.Remove(Engine::MakeDelegate(this, &Wagon::OnConvoyHealthChanged));
}

// A wagon gives way only to a strictly nearer one, so ties flash together: for a point at x = 2,
// wagons at x = 1 and x = 3 on the same height both return true. Without a convoy there is nothing
// to compare with, and the answer is true.
bool Wagon::IsNearestTo(glm::vec2 point) const {
    const Convoy::ConvoyEntity* convoy = _convoyEntity.Get();
    if (!convoy) return true;
    const glm::vec3 own = GetTransform().Position();
    const float distance = glm::length(glm::vec2(own.x, own.y) - point);
    for (const auto& other : convoy->wagons) {
        const Wagon* wagon = other.Get();
        if (!wagon || wagon == this || !wagon->GetSceneObject().ActiveInHierarchy()) continue;
        const glm::vec3 at = wagon->GetTransform().Position();
        if (glm::length(glm::vec2(at.x, at.y) - point) < distance) return false;
    }
    return true;
}

void Wagon::OnConvoyHealthChanged(std::int32_t, std::int32_t delta, Engine::Component* source) {
    if (delta >= 0) return;
    // Only the wagon struck flashes: the one nearest to what did the damage (the bullet where it hit,
    // the train on its crossing); damage from nowhere in particular flashes them all.
    if (source) {
        const glm::vec3 at = source->GetTransform().Position();
        if (!IsNearestTo({at.x, at.y})) return;
    }
    if (auto* flasher = meshRendererColorFlasher.Get()) flasher->Flash(Engine::Color::White(), HitFlashColor, HitFlashDuration);
}

}  // namespace Orbelle::Dustwain::Gameplay::Entities::Convoy
