#pragma once
// The timer and state of one skill: Idle (ready) -> Active on a press -> OnCooldown after activeTime
// -> Idle after cooldown, on scaled time. Each state change is assigned before the bus hears of it,
// so the button is updated before the actors switch their multipliers.
#include "game/Common/BindableProperties/BindableProperty.h"
#include "game/Gameplay/Skills/SkillId.h"
#include "game/Services/Settings/SkillSettings.h"

namespace Orbelle::Dustwain::Gameplay::Skills {

class Skill {
public:
    /// Starts OnCooldown when the settings say so, else Idle; `settings` outlives the skill.
    Skill(Skills::SkillId skillId, const Services::Settings::SkillSettingsData& settings);
    Skill(const Skill&) = delete;
    Skill& operator=(const Skill&) = delete;

    /// Which skill.
    Skills::SkillId SkillId() const { return _skillId; }
    /// The state (read-only view; notifies on every change); bind to it here.
    Common::BindableProperties::IBindableProperty<SkillState>& CurrentSkillState() { return _currentSkillState; }
    /// The state, for reading.
    const Common::BindableProperties::IBindableProperty<SkillState>& CurrentSkillState() const { return _currentSkillState; }
    /// Seconds spent in the current state.
    float StateTimer() const { return _stateTimer; }
    /// Advances the current state's timer by the scaled frame time.
    void Update();
    /// Starts the active phase when ready; otherwise nothing.
    void TryActivate();
    /// 1 - timer / cooldown: 1 when the cooldown has just begun, falling to 0 (0 without a cooldown).
    float GetRemainingNormalizedCooldown() const;

private:
    void SetSkillState(SkillState state);
    Skills::SkillId _skillId;
    const Services::Settings::SkillSettingsData* _skillSettingsData;
    Common::BindableProperties::BindableProperty<SkillState> _currentSkillState;
    float _stateTimer = 0.0f;
};

}  // namespace Orbelle::Dustwain::Gameplay::Skills
