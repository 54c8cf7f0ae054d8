#pragma once
// Asks for a floating number over an actor whose health changed.
#include <cstdint>
#include <glm/vec2.hpp>

#include "engine/core/Component.h"
#include "engine/render/Color.h"
#include "packages/event-bus/Runtime/GameEvent.h"

namespace Orbelle::Dustwain::Gameplay::HealthSystem {

/// A health change to show as a number: the requested change (negative for damage), where, in which
/// colour, and whose (the health that changed, so that a burst on one target can read as one number).
class ShowDamageNumberEvent : public Relaywork::GameEvent {
public:
    /// The request for `damage` shown at `position` in `color`.
    ShowDamageNumberEvent(std::int32_t damage, glm::vec2 position, Engine::Color color, const Engine::Component* target = nullptr)
        : _damage(damage), _position(position), _color(color), _target(target) {}
    /// The requested change, before clamping (negative: damage, positive: healing).
    std::int32_t Damage() const { return _damage; }
    /// World position of the number.
    glm::vec2 Position() const { return _position; }
    /// Colour of the number.
    const Engine::Color& Color() const { return _color; }
    /// The component whose change it shows (its health), or null; only compared, never kept.
    const Engine::Component* Target() const { return _target; }

private:
    std::int32_t _damage;
    glm::vec2 _position;
    Engine::Color _color;
    const Engine::Component* _target;
};

}  // namespace Orbelle::Dustwain::Gameplay::HealthSystem
