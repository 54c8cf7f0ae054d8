// The restart rules of the two popups that end a run.
#include "engine/core/Log.h"
#include "engine/core/SceneLoader.h"
#include "engine/core/SceneObject.h"
#include "game/Common/ServiceLocator.h"
#include "game/Gameplay/Popups/BestResult.h"
#include "game/Gameplay/Popups/LosePopup.h"
#include "game/Gameplay/Popups/WinPopup.h"
#include "game/Services/GameState/GameStateService.h"

namespace Orbelle::Dustwain::Gameplay::Popups {
namespace {

/// Shows the stored best result (the level records the run before it asks for the popup).
void ShowBestResult(Engine::Text* text) {
    if (text) text->SetText(BestResults::Describe(BestResults::Load()));
}

}  // namespace

void WinPopup::OnEnable() {
    BasePopup::OnEnable();
    ShowBestResult(bestResultText.Get());
    if (restartButton) restartButton->OnClick.Add(Engine::MakeDelegate(this, &WinPopup::OnRestartClicked));
}

void WinPopup::OnDisable() {
    BasePopup::OnDisable();
    if (restartButton) restartButton->OnClick.Remove(Engine::MakeDelegate(this, &WinPopup::OnRestartClicked));
}

void WinPopup::SetNextLevel(std::string level, const std::string& buttonText) {
    _nextLevel = std::move(level);
    if (Engine::Button* button = restartButton.Get())
        if (auto* label = button->GetSceneObject().GetComponentInChildren<Engine::Text>(true)) label->SetText(buttonText);
}

void WinPopup::OnRestartClicked() {
    // Nothing is reset: the run rides on into the next level with all it earned.
    if (_nextLevel.empty() || !Engine::SceneLoader::LoadScene(_nextLevel)) Engine::SceneLoader::ReloadActiveScene();
}

void LosePopup::OnEnable() {
    BasePopup::OnEnable();
    ShowBestResult(bestResultText.Get());
    if (restartButton) restartButton->OnClick.Add(Engine::MakeDelegate(this, &LosePopup::OnRestartClicked));
}

void LosePopup::OnDisable() {
    BasePopup::OnDisable();
    if (restartButton) restartButton->OnClick.Remove(Engine::MakeDelegate(this, &LosePopup::OnRestartClicked));
}

void LosePopup::OnRestartClicked() {
    auto* gameState = Orbelle::Common::ServiceLocator::Get<Services::GameState::GameStateService>();
    if (!gameState) {
        // Without the service nothing can be reset; reloading alone would carry the lost run over.
        Engine::Log::Error("LosePopup: GameStateService is not registered; the run cannot be reset");
        return;
    }
    gameState->Reset();
}

}  // namespace Orbelle::Dustwain::Gameplay::Popups
