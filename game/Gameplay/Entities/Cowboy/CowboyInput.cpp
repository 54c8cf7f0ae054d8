/*
 * Answers movement queries on demand, trying the held keys first and the joystick second. Awake
 * builds the actions that the queries read; while that pointer is null, queries go straight to the
 * joystick.
 */
#include "game/Gameplay/Entities/Cowboy/CowboyInput.h"

#include <glm/geometric.hpp>

#include "engine/core/Log.h"
#include "engine/json/Json.h"
#include "game/Plugins/Joystick/JoystickUI.h"
#include "game/ProjectSettings/Input/InputActions.h"

namespace Orbelle::Dustwain::Gameplay::Entities::Cowboy {

// Constructor and destructor are defined here, where InputActions is a complete type, because the
// unique_ptr member must be able to delete it.
CowboyInput::CowboyInput() = default;
CowboyInput::~CowboyInput() = default;

void CowboyInput::Awake() {
    try {
        _inputActions = std::make_unique<Dustwain::InputActions>();
        _inputActions->Player().Enable();
    } catch (const Engine::JsonError& broken) {
        _inputActions.reset();
        Engine::Log::Error(std::string("CowboyInput: the input actions could not be read: ") + broken.what());
    }
}

void CowboyInput::OnDestroy() {
    if (_inputActions) _inputActions->Player().Disable();
}

glm::vec2 CowboyInput::MoveInput() const {
    if (_inputActions) {
        const Engine::InputAction& move = _inputActions->Player().Move();
        if (move.IsPressed()) return move.ReadValue();
    }
    const auto* joystick = joystickUI.Get();
    return joystick ? joystick->Value() : glm::vec2(0.0f);
}

glm::vec2 CowboyInput::NormalizedMoveInput() const {
    const glm::vec2 input = MoveInput();
    const float length = glm::length(input);
    // A stick at (0.3, 0.4) has length 0.5 and gives (0.6, 0.8), so a half push counts as a full
    // one.
    return length > 0.00001f ? input / length : glm::vec2(0.0f);
}

}  // namespace Orbelle::Dustwain::Gameplay::Entities::Cowboy
