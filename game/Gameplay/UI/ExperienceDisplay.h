#pragma once
// The player's level, shown from 1 (the service counts from 0) through a format whose "{0}" takes the
// number; the text follows every level-up.
#include <string>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/ui/Text.h"

namespace Orbelle::Dustwain::Services::Experience {
class ExperienceService;
class LevelUpEvent;
}  // namespace Orbelle::Dustwain::Services::Experience

namespace Orbelle::Dustwain::Gameplay::UI {

class ExperienceDisplay : public Engine::Behaviour {
public:
    /// Sets the text that shows the level.
    void SetLevelText(Engine::Text* text) { levelText = text; }
    /// The format ("<size=80%>LVL</size>{0}" for a new display).
    const std::string& LevelTextFormat() const { return levelTextFormat; }
    /// Sets the format; every "{0}" takes the level as shown.
    void SetLevelTextFormat(std::string format) { levelTextFormat = std::move(format); }

    /// Writes `currentLevel` + 1 through the format.
    void SetLevelText(std::int32_t currentLevel);

    /// Looks up the experience service.
    void Awake() override;
    /// Listens to level-ups.
    void OnEnable() override;
    /// Stops listening.
    void OnDisable() override;
    /// Shows the current level.
    void Start() override;

private:
    void OnLevelUp(const Services::Experience::LevelUpEvent& levelUpEvent);
    Engine::Ref<Engine::Text> levelText;
    std::string levelTextFormat = "<size=80%>LVL</size>{0}";
    Services::Experience::ExperienceService* _experienceService = nullptr;
};

}  // namespace Orbelle::Dustwain::Gameplay::UI
