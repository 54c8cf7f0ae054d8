/*
 * A small state machine driven by elapsed time. After construction the state changes through
 * SetSkillState alone, which also zeroes the timer, so the timer counts from the latest change.
 * The bus hears when Active begins and ends; the return to Idle is seen only by those bound to the
 * state property.
 */
#include "game/Gameplay/Skills/Skill.h"

#include "engine/core/Time.h"
#include "game/Gameplay/Skills/SkillActiveStateChangedEvent.h"
#include "packages/event-bus/Runtime/EventManager.h"

namespace Orbelle::Dustwain::Gameplay::Skills {

Skill::Skill(Skills::SkillId skillId, const Services::Settings::SkillSettingsData& settings)
    : _skillId(skillId),
      _skillSettingsData(&settings),
      _currentSkillState(settings.StartOnCooldown() ? SkillState::OnCooldown : SkillState::Idle) {}

void Skill::Update() {
    const float dt = Engine::Time::DeltaTime();
    switch (_currentSkillState.Value()) {
        case SkillState::Idle:
            break;
        case SkillState::OnCooldown:
            _stateTimer += dt;
            // Time past the limit is dropped, and one call makes at most one change: with a
            // cooldown of 2, a timer at 1.99 and a step of 0.05 end in Idle at 0.
            if (_stateTimer >= _skillSettingsData->Cooldown()) SetSkillState(SkillState::Idle);
            break;
        case SkillState::Active:
            _stateTimer += dt;
            if (_stateTimer >= _skillSettingsData->ActiveTime()) {
                SetSkillState(SkillState::OnCooldown);
                Relaywork::EventManager::Instance().Raise(SkillActiveStateChangedEvent(_skillId, false));
            }
            break;
    }
}

void Skill::TryActivate() {
    if (_currentSkillState.Value() != SkillState::Idle) return;
    SetSkillState(SkillState::Active);
    Relaywork::EventManager::Instance().Raise(SkillActiveStateChangedEvent(_skillId, true));
}

float Skill::GetRemainingNormalizedCooldown() const {
    const float cooldown = _skillSettingsData->Cooldown();
    // A zero cooldown is over at once; dividing by it would give infinities.
    if (cooldown <= 0.0f) return 0.0f;
    // Meaningful during OnCooldown, since the timer is shared by the states: 2.5 s into a cooldown
    // of 10 gives 0.75.
    return 1.0f - _stateTimer / cooldown;
}

void Skill::SetSkillState(SkillState state) {
    _currentSkillState.SetValue(state);
    _stateTimer = 0.0f;
}

}  // namespace Orbelle::Dustwain::Gameplay::Skills
