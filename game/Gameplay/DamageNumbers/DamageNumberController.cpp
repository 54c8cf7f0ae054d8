#include "game/Gameplay/DamageNumbers/DamageNumberController.h"

#include <algorithm>

#include "engine/core/Delegate.h"
#include "engine/core/Log.h"
#include "engine/core/ObjectTemplate.h"
#include "engine/core/SceneObject.h"
#include "game/Gameplay/DamageNumbers/DamageNumberDisplay.h"
#include "game/Gameplay/HealthSystem/ShowDamageNumberEvent.h"
#include "packages/event-bus/Runtime/EventManager.h"
#include "packages/object-manager/Runtime/ObjectPool/ObjectPool.h"

namespace Orbelle::Dustwain::Gameplay::DamageNumbers {

namespace {
bool Showing(const DamageNumberDisplay* display) { return display && !display->isInPool && display->GetSceneObject().ActiveInHierarchy(); }
}  // namespace

void DamageNumberController::OnEnable() {
    Relaywork::EventManager::Instance().AddListener<HealthSystem::ShowDamageNumberEvent>(
        Engine::MakeDelegate(this, &DamageNumberController::OnShowDamageNumber));
}

void DamageNumberController::OnDisable() {
    Relaywork::EventManager::Instance().RemoveListener<HealthSystem::ShowDamageNumberEvent>(
        Engine::MakeDelegate(this, &DamageNumberController::OnShowDamageNumber));
    _shown.clear();
}

std::size_t DamageNumberController::ShownCount() const {
    return static_cast<std::size_t>(std::count_if(_shown.begin(), _shown.end(), [](const Shown& s) { return Showing(s.display.Get()); }));
}

void DamageNumberController::OnShowDamageNumber(const HealthSystem::ShowDamageNumberEvent& e) {
    if (!damageNumberDisplayTemplate) {
        Engine::Log::Error("DamageNumberController: no damage number template is set");
        return;
    }
    // Numbers gone back to the pool (or targets gone) leave the list; the rest are few, one per target hit lately.
    std::erase_if(_shown, [](const Shown& s) { return !Showing(s.display.Get()) || !s.target; });
    const Engine::Component* target = e.Target();
    const bool damage = e.Damage() < 0;
    // Damage and heals of one target are kept apart: a repair during a fight shows beside the damage.
    const auto sameKind = [&](const Shown& s) { return s.target.Get() == target && s.damage == damage; };
    if (target) {
        const auto it = std::find_if(_shown.begin(), _shown.end(), sameKind);
        if (it != _shown.end() && it->display->Age() <= mergeWindow) {
            it->display->AddDamage(e.Damage());
            return;
        }
    }
    auto* display = Kitwork::ObjectManager::ObjectPool::Get<DamageNumberDisplay>(*damageNumberDisplayTemplate, nullptr, false);
    if (!display) {
        Engine::Log::Error("DamageNumberController: template '" + damageNumberDisplayTemplate->Name() + "' has no DamageNumberDisplay");
        return;
    }
    display->GetTransform().SetPosition(glm::vec3(e.Position(), 0.0f));
    display->Initialize(e.Damage(), e.Color(), _random);
    if (!target) return;
    // The newest number of a target (of each kind) is the one later hits merge into.
    const auto it = std::find_if(_shown.begin(), _shown.end(), sameKind);
    if (it != _shown.end())
        it->display = display;
    else
        _shown.push_back({Engine::Ref<Engine::Component>(const_cast<Engine::Component*>(target)), display, damage});
}

}  // namespace Orbelle::Dustwain::Gameplay::DamageNumbers
