#pragma once
// The warning on a railway: from the moment its train sets off until the train has passed the road,
// the crossing's lamps at both verges blink and a striped band lies across the road on the rails, so
// a player sees where and when the train will cross while there is still time to slow the convoy down
// or speed it up. Dark while the train waits and after it has gone. Blinks on game time, so it stands
// still while a popup pauses the game.
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/render/SpriteRenderer.h"
#include "game/Gameplay/Hazards/Train.h"

namespace Orbelle::Dustwain::Gameplay::Hazards {

class RailWarning : public Engine::Behaviour {
public:
    /// Seconds of one blink (on, then off).
    static constexpr float BlinkSeconds = 0.5f;
    /// How much of a light shows while it is dark: an unlit lamp, a faint band.
    static constexpr float DarkAlpha = 0.2f;

    /// The train it warns of.
    Engine::Ref<Train> train;
    /// The world y of the rails.
    float railY = 0.0f;
    /// What lights up: the lamps and the band across the road.
    std::vector<Engine::Ref<Engine::SpriteRenderer>> lights;

    /// True while the train is on its way and has not passed the road yet.
    bool IsWarning() const;

    void Update() override;

private:
    float _time = 0.0f;
    bool _shown = true;  // so that the first step sets every light
};

}  // namespace Orbelle::Dustwain::Gameplay::Hazards
