#pragma once
// Creates the level's three skills from the game settings (before the scene's other components,
// execution order -1) and advances them every frame: frenzy, slowdown, accelerate, in that order.
#include <array>
#include <memory>

#include "engine/core/Behaviour.h"
#include "game/Gameplay/Skills/Skill.h"
#include "game/Services/Settings/SkillSettings.h"

namespace Orbelle::Dustwain::Gameplay::Skills {

class SkillController : public Engine::Behaviour {
public:
    /// Created before the scene's other components.
    static constexpr int kExecutionOrder = -1;

    /// True and the skill of `skillId` when there is one; false and null otherwise.
    bool TryGetSkill(Skills::SkillId skillId, Skill*& skill) const;

    /// Creates the skills from the registered game settings (none without them, logged).
    void Awake() override;
    /// Advances every skill.
    void Update() override;

private:
    Services::Settings::SkillSettings _skillSettings;
    std::array<std::unique_ptr<Skill>, 3> _skills;
};

}  // namespace Orbelle::Dustwain::Gameplay::Skills
