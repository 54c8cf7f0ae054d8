/*
 * Turns each damage-number event on the bus into a new object in the world. Listening lasts from
 * OnEnable to OnDisable; in between, the handler instantiates the template, places the instance at
 * the event's position and hands damage and colour to its display. From then on the display runs
 * and ends itself, and nothing here keeps a reference to it.
 */
#include "game/Gameplay/DamageNumbers/DamageNumberController.h"

#include "engine/core/Delegate.h"
#include "engine/core/Log.h"
#include "engine/core/ObjectTemplate.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "game/Gameplay/DamageNumbers/DamageNumberDisplay.h"
#include "game/Gameplay/HealthSystem/ShowDamageNumberEvent.h"
#include "packages/event-bus/Runtime/EventManager.h"

namespace Orbelle::Dustwain::Gameplay::DamageNumbers {

void DamageNumberController::OnEnable() {
    Relaywork::EventManager::Instance().AddListener<HealthSystem::ShowDamageNumberEvent>(
        Engine::MakeDelegate(this, &DamageNumberController::OnShowDamageNumber));
}

// Builds the delegate from the same object and method as OnEnable, so that it matches the listener
// added there.
void DamageNumberController::OnDisable() {
    Relaywork::EventManager::Instance().RemoveListener<HealthSystem::ShowDamageNumberEvent>(
        Engine::MakeDelegate(this, &DamageNumberController::OnShowDamageNumber));
}

void DamageNumberController::OnShowDamageNumber(const HealthSystem::ShowDamageNumberEvent& e) {
    if (!damageNumberDisplayTemplate) {
        Engine::Log::Error("DamageNumberController: no damage number template is set");
        return;
    }
    Engine::SceneObject& instance = Engine::Instantiate(*damageNumberDisplayTemplate);
    auto* display = instance.GetComponent<DamageNumberDisplay>();
    if (!display) {
        Engine::Log::Error("DamageNumberController: template '" + damageNumberDisplayTemplate->Name() + "' has no DamageNumberDisplay");
        // The instance is already in the world, and without a display nothing here would remove it
        // later.
        Engine::Destroy(&instance);
        return;
    }
    instance.GetTransform().SetPosition(glm::vec3(e.Position(), 0.0f));
    display->Initialize(e.Damage(), e.Color());
}

}  // namespace Orbelle::Dustwain::Gameplay::DamageNumbers
