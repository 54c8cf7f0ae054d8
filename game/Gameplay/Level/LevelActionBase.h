#pragma once
// A scripted event of the level, fired by a LevelActionTrigger on the same object.
#include "engine/core/Behaviour.h"

namespace Orbelle::Dustwain::Gameplay::Level {

class LevelActionTrigger;

class LevelActionBase : public Engine::Behaviour {
public:
    /// Does what the action does.
    virtual void Trigger() = 0;
    /// Editor drawing of the action for `trigger`; nothing by default (there is no editor here).
    virtual void DrawGizmos(LevelActionTrigger& trigger) { (void)trigger; }
};

}  // namespace Orbelle::Dustwain::Gameplay::Level
