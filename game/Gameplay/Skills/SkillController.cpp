/*
 * Awake fills a fixed array of skills, Update steps them and TryGetSkill searches them by id.
 * Without a settings service the slots stay null, which is why both loops test a slot before using
 * it.
 */
#include "game/Gameplay/Skills/SkillController.h"

#include "engine/core/Log.h"
#include "game/Common/ServiceLocator.h"
#include "game/Services/Settings/GameSettingsService.h"

namespace Orbelle::Dustwain::Gameplay::Skills {

// The output is written on both paths, so the caller need not initialise it. The pointer handed
// out stays owned by the array.
bool SkillController::TryGetSkill(Skills::SkillId skillId, Skill*& skill) const {
    for (const auto& candidate : _skills) {
        if (candidate && candidate->SkillId() == skillId) {
            skill = candidate.get();
            return true;
        }
    }
    skill = nullptr;
    return false;
}

void SkillController::Awake() {
    auto* service = Common::ServiceLocator::Get<Services::Settings::GameSettingsService>();
    if (!service) {
        Engine::Log::Error("SkillController: no GameSettingsService is registered; the level has no skills");
        return;
    }
    // The record is a value: keep a copy that outlives the skills referring into it.
    _skillSettings = service->GameSettings().SkillSettings();
    // The skills keep pointers to their settings, so _skillSettings has to be filled before this
    // and not moved afterwards.
    _skills[0] = std::make_unique<Skill>(SkillId::Frenzy, _skillSettings.FrenzySkillSettingsData());
    _skills[1] = std::make_unique<Skill>(SkillId::Slowdown, _skillSettings.SlowdownSkillSettingsData());
    _skills[2] = std::make_unique<Skill>(SkillId::Accelerate, _skillSettings.AccelerateSkillSettingsData());
}

void SkillController::Update() {
    for (const auto& skill : _skills)
        if (skill) skill->Update();
}

}  // namespace Orbelle::Dustwain::Gameplay::Skills
