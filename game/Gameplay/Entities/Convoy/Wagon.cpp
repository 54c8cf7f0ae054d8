/*
 * Ties a wagon to its convoy's health so that damage makes its meshes flash. Initialize subscribes
 * to HealthChanged and OnDestroy ends the subscription. Both rely on _convoyEntity to find the
 * Health that holds the current delegate.
 */
#include "game/Gameplay/Entities/Convoy/Wagon.h"

#include "engine/core/Delegate.h"
#include "engine/core/Transform.h"
#include "game/Common/ColorFlasher/MeshColorFlasher.h"
#include "game/Gameplay/Entities/Convoy/ConvoyEntity.h"
#include "game/Gameplay/HealthSystem/Health.h"

namespace Orbelle::Dustwain::Gameplay::Entities::Convoy {

Convoy::ConvoyEntity* Wagon::ConvoyEntity() const { return _convoyEntity.Get(); }

void Wagon::Initialize(Convoy::ConvoyEntity* convoyEntity) {
    // A second Initialize moves the subscription instead of doubling it.
    Unsubscribe();
    // Must come after Unsubscribe, which finds the old Health through this field. A null convoy is
    // accepted and leaves the wagon without a subscription.
    _convoyEntity = convoyEntity;
    if (auto* health = convoyEntity ? convoyEntity->Health() : nullptr)
        health->HealthChanged.Add(Engine::MakeDelegate(this, &Wagon::OnConvoyHealthChanged));
}

void Wagon::SetOffset(float offset) {
    // Reads the whole position first so that y and z are kept.
    glm::vec3 p = GetTransform().LocalPosition();
    p.x = offset;
    GetTransform().SetLocalPosition(p);
}

void Wagon::OnDestroy() { Unsubscribe(); }

void Wagon::Unsubscribe() {
    auto* convoy = _convoyEntity.Get();
    if (auto* health = convoy ? convoy->Health() : nullptr) health->HealthChanged.Remove(Engine::MakeDelegate(this, &Wagon::OnConvoyHealthChanged));
}

void Wagon::OnConvoyHealthChanged(std::int32_t, std::int32_t delta, Engine::Component*) {
    // Healing and zero changes do not flash: a delta of -5 goes on, while 0 or 5 stops here.
    if (delta >= 0) return;
    if (auto* flasher = meshRendererColorFlasher.Get()) flasher->Flash(Engine::Color::White(), Engine::Color::Red(), 0.25f);
}

}  // namespace Orbelle::Dustwain::Gameplay::Entities::Convoy
