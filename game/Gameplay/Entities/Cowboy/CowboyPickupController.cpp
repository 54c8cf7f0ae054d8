/*
 * Keeps carried pickups in a list whose order is also their height, and eases them toward their
 * places every frame. A contact runs through a double dispatch: the touched object accepts this
 * controller, which visits it back and delivers the stack if it is a collector. Delivery only
 * schedules flights; an entry leaves the list later, when the collector runs the callback it was
 * given.
 */
#include "game/Gameplay/Entities/Cowboy/CowboyPickupController.h"

#include <algorithm>

#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/physics/Collider2D.h"
#include "game/Gameplay/Entities/Convoy/ConvoyPickupCollector.h"
#include "game/Gameplay/Pickups/Pickup.h"

namespace Orbelle::Dustwain::Gameplay::Entities::Cowboy {

Pickups::Pickup* CowboyPickupController::PickupAt(int index) const {
    if (index < 0 || index >= PickupCount()) return nullptr;
    return _pickups[static_cast<std::size_t>(index)].Get();
}

void CowboyPickupController::Accept(Core::IVisitor& visitor) { visitor.Visit(*this); }

void CowboyPickupController::Visit(Core::IVisitable& visitable) {
    if (auto* collector = dynamic_cast<Convoy::ConvoyPickupCollector*>(&visitable)) CollectPickups(*collector);
}

void CowboyPickupController::AddPickup(Pickups::Pickup& pickup) { _pickups.emplace_back(&pickup); }

void CowboyPickupController::CollectPickups(Convoy::ConvoyPickupCollector& collector) {
    // Sent from the last taken to the first; a pickup still waiting from an earlier contact keeps its
    // schedule and is never sent (nor credited) twice.
    int k = 0;
    // The callback erases from _pickups, which would invalidate iterators into that list, so the
    // loop walks a copy.
    const std::vector<Engine::Ref<Pickups::Pickup>> stack = _pickups;
    for (auto it = stack.rbegin(); it != stack.rend(); ++it) {
        Pickups::Pickup* pickup = it->Get();
        if (!pickup || pickup->IsScheduled()) continue;
        // Counts only the pickups sent now: with a delay of 0.25, three fresh ones get 0.25, 0.5
        // and 0.75 seconds.
        ++k;
        Engine::Ref<Pickups::Pickup> handle = pickup;
        // The callback can run after either object is gone, so it captures handles, which then
        // read null, and not raw pointers.
        Engine::Ref<CowboyPickupController> self = this;
        collector.CollectPickup(*pickup, collectDelayBetweenPickups * static_cast<float>(k), collectSpeed, [self, handle] {
            if (auto* controller = self.Get()) controller->Remove(handle.Get());
        });
    }
}

void CowboyPickupController::Remove(Pickups::Pickup* pickup) {
    for (auto it = _pickups.begin(); it != _pickups.end(); ++it)
        if (it->Get() == pickup) {
            _pickups.erase(it);
            return;
        }
}

void CowboyPickupController::OnTriggerEnter2D(Engine::Collider2D& other) {
    for (const auto& component : other.GetSceneObject().Components())
        if (auto* visitable = dynamic_cast<Core::IVisitable*>(component.get())) {
            visitable->Accept(*this);
            return;
        }
}

void CowboyPickupController::Update() {
    const auto* follow = followTransform ? followTransform.Get() : &GetTransform();
    // At a rate of 6, a 0.1 s frame covers 0.6 of the gap; a 0.5 s frame would give 3 and
    // overshoot without the clamp.
    const float t = std::clamp(Engine::Time::DeltaTime() * followSpeed, 0.0f, 1.0f);
    for (std::size_t i = 0; i < _pickups.size(); ++i) {
        Pickups::Pickup* pickup = _pickups[i].Get();
        // A skipped pickup still holds its index, so those above it sink only once its entry is
        // erased.
        if (!pickup || pickup->IsFlying()) continue;
        const glm::vec3 target = follow->Position() + glm::vec3(0.0f, verticalSpaceBetweenPickups * static_cast<float>(i), 0.0f);
        glm::vec3 p = pickup->GetTransform().Position();
        p += (target - p) * t;
        p.z = 0.0f;
        pickup->GetTransform().SetPosition(p);
    }
}

}  // namespace Orbelle::Dustwain::Gameplay::Entities::Cowboy
