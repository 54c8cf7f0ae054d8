#pragma once
// Announces the start and the end of a skill's active phase; the affected actors switch their
// multipliers on it.
#include "game/Gameplay/Skills/SkillId.h"
#include "packages/event-bus/Runtime/GameEvent.h"

namespace Orbelle::Dustwain::Gameplay::Skills {

/// A skill became active (true) or stopped being active (false).
class SkillActiveStateChangedEvent : public Relaywork::GameEvent {
public:
    /// The edge of `skillId`'s active phase.
    SkillActiveStateChangedEvent(Skills::SkillId skillId, bool isActive) : _skillId(skillId), _isActive(isActive) {}
    /// Which skill.
    Skills::SkillId SkillId() const { return _skillId; }
    /// True when the active phase starts.
    bool IsActive() const { return _isActive; }

private:
    Skills::SkillId _skillId;
    bool _isActive;
};

}  // namespace Orbelle::Dustwain::Gameplay::Skills
