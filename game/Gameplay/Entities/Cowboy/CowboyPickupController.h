#pragma once
// The cowboy's stack of pickups: what he rides over is taken and trails above him, the first taken
// lowest; riding against a wagon's collector sends the stack into it, the last taken first, one
// delay apart (even the first waits one), each leaving the stack when its flight starts.
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/physics/ITriggerListener2D.h"
#include "game/Gameplay/Core/IVisitor.h"

namespace Engine {
class Collider2D;
class Transform;
}  // namespace Engine
namespace Orbelle::Dustwain::Gameplay::Pickups {
class Pickup;
}
namespace Orbelle::Dustwain::Gameplay::Entities::Convoy {
class ConvoyPickupCollector;
}

namespace Orbelle::Dustwain::Gameplay::Entities::Cowboy {

class CowboyPickupController : public Engine::Behaviour, public Core::IVisitable, public Core::IVisitor, public Engine::ITriggerListener2D {
public:
    /// Room for a tall stack is made with the cowboy, not in the frame he first carries many.
    CowboyPickupController() { _pickups.reserve(32); }

    /// The stack trails above this transform.
    Engine::Ref<Engine::Transform> followTransform;
    /// Units between stacked pickups.
    float verticalSpaceBetweenPickups = 1.0f;
    /// Smoothing rate of the stack.
    float followSpeed = 6.0f;
    /// Seconds between the starts of delivered pickups.
    float collectDelayBetweenPickups = 0.25f;
    /// Smoothing rate of the delivery flight.
    float collectSpeed = 8.0f;

    /// Pickups carried now.
    int PickupCount() const { return static_cast<int>(_pickups.size()); }
    /// The carried pickup at `index` in the order taken (null for a bad index or a destroyed one).
    Pickups::Pickup* PickupAt(int index) const;

    /// Calls `visitor.Visit(*this)`.
    void Accept(Core::IVisitor& visitor) override;
    /// A collector: deliver the stack to it; anything else is ignored.
    void Visit(Core::IVisitable& visitable) override;
    /// Adds `pickup` on top of the stack.
    void AddPickup(Pickups::Pickup& pickup);
    /// Sends the stack into `collector`; pickups already on their way are not sent again.
    void CollectPickups(Convoy::ConvoyPickupCollector& collector);

    /// Offers itself to the collector it touched.
    void OnTriggerEnter2D(Engine::Collider2D& other) override;
    /// Moves the stack after the follow point.
    void Update() override;

private:
    void Remove(Pickups::Pickup* pickup);
    std::vector<Engine::Ref<Pickups::Pickup>> _pickups;
};

}  // namespace Orbelle::Dustwain::Gameplay::Entities::Cowboy
