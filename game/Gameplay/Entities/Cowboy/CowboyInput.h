#pragma once
// The cowboy's movement input: the "Move" action of the "Player" map while a movement key is held,
// else the on-screen joystick.
#include <memory>
#include <glm/vec2.hpp>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"

namespace Emberly::Joystick {
class JoystickUI;
}
namespace Orbelle::Dustwain {
class InputActions;
}

namespace Orbelle::Dustwain::Gameplay::Entities::Cowboy {

class CowboyInput : public Engine::Behaviour {
public:
    CowboyInput();
    ~CowboyInput() override;
    /// The joystick (set in the scene; may be absent).
    Engine::Ref<Emberly::Joystick::JoystickUI> joystickUI;

    /// The keys' direction while one is held, else the joystick's value.
    glm::vec2 MoveInput() const;
    /// MoveInput made unit length (zero for a length of 0.00001 or less).
    glm::vec2 NormalizedMoveInput() const;

    /// Creates the input actions and enables the "Player" map (a broken asset is logged; keys then do
    /// nothing and the joystick still works).
    void Awake() override;
    /// Disables the map.
    void OnDestroy() override;

private:
    std::unique_ptr<Dustwain::InputActions> _inputActions;
};

}  // namespace Orbelle::Dustwain::Gameplay::Entities::Cowboy
