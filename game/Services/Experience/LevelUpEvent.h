#pragma once
// Raised by the experience service when a level is gained.
#include <cstdint>

#include "packages/event-bus/Runtime/GameEvent.h"

namespace Orbelle::Dustwain::Services::Experience {

/// A level was gained.
class LevelUpEvent : public Relaywork::GameEvent {
public:
    /// The event for the new level `currentLevel` (counting from 0).
    explicit LevelUpEvent(std::int32_t currentLevel) : _currentLevel(currentLevel) {}
    /// The new level, counting from 0.
    std::int32_t CurrentLevel() const { return _currentLevel; }

private:
    std::int32_t _currentLevel;
};

}  // namespace Orbelle::Dustwain::Services::Experience
