/*
 * Shows the player's level through a text format. Awake must run before Start, which reads the
 * service pointer stored there; level-up events then carry the new level themselves.
 */
#include "game/Gameplay/UI/ExperienceDisplay.h"

#include "game/Common/ServiceLocator.h"
#include "game/Services/Experience/ExperienceService.h"
#include "game/Services/Experience/LevelUpEvent.h"
#include "packages/event-bus/Runtime/EventManager.h"

namespace Orbelle::Dustwain::Gameplay::UI {

using Services::Experience::LevelUpEvent;

void ExperienceDisplay::SetLevelText(std::int32_t currentLevel) {
    Engine::Text* text = levelText.Get();
    if (!text) return;
    // Widened before adding 1, so the largest 32-bit level does not overflow.
    const std::string number = std::to_string(static_cast<std::int64_t>(currentLevel) + 1);
    std::string shown = levelTextFormat;
    // The search resumes behind the inserted number: for level 9, "{0}/{0}" becomes "10/{0}",
    // continues from index 2 and ends as "10/10".
    for (std::size_t at = shown.find("{0}"); at != std::string::npos; at = shown.find("{0}", at + number.size()))
        shown.replace(at, 3, number);
    text->SetText(std::move(shown));
}

void ExperienceDisplay::Awake() { _experienceService = Orbelle::Common::ServiceLocator::Get<Services::Experience::ExperienceService>(); }

void ExperienceDisplay::OnEnable() {
    Relaywork::EventManager::Instance().AddListener<LevelUpEvent>(Engine::MakeDelegate(this, &ExperienceDisplay::OnLevelUp));
}

void ExperienceDisplay::OnDisable() {
    Relaywork::EventManager::Instance().RemoveListener<LevelUpEvent>(Engine::MakeDelegate(this, &ExperienceDisplay::OnLevelUp));
}

// Without the service, level 0 is used and shown as 1.
void ExperienceDisplay::Start() { SetLevelText(_experienceService ? _experienceService->CurrentLevel() : 0); }

void ExperienceDisplay::OnLevelUp(const LevelUpEvent& levelUpEvent) { SetLevelText(levelUpEvent.CurrentLevel()); }

}  // namespace Orbelle::Dustwain::Gameplay::UI
