#pragma once
// The show or hide animation of a popup. Popups run while the game is paused (time scale 0), so every
// implementation plays on unscaled time.
#include <functional>

#include "engine/core/Behaviour.h"

namespace Orbelle::Dustwain::Gameplay::Popups {

class PopupAnimation : public Engine::Behaviour {
public:
    /// Plays the animation once; `completed` (may be empty) runs when it ends.
    virtual void Play(std::function<void()> completed) = 0;
};

}  // namespace Orbelle::Dustwain::Gameplay::Popups
