/*
 * Ties the pause panel's three buttons to their actions and decides when the panel opens and
 * closes. PauseController holds a reference to the PausePopup: Escape toggles it and a loss of
 * focus opens it. While the panel is enabled, its buttons hide it, reset the run through the game
 * state service or quit the application. The buttons must be set before the panel is enabled,
 * since OnEnable hooks up only those it finds then.
 */
#include "game/Gameplay/Popups/PausePopup.h"

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/input/Input.h"
#include "engine/platform/Application.h"
#include "game/Common/ServiceLocator.h"

#include <string>
#include "game/Services/GameState/GameStateService.h"

namespace Orbelle::Dustwain::Gameplay::Popups {

void PausePopup::SetButtons(Engine::Button* resume, Engine::Button* restart, Engine::Button* quit) {
    resumeButton = resume;
    restartButton = restart;
    quitButton = quit;
}

// Reuses a SoundControls already on the panel's object, so a second call replaces the controls
// instead of adding another component that works the same settings.
void PausePopup::SetSoundControls(const PauseSoundControls& c) {
    auto* controls = GetSceneObject().GetComponent<SoundControls>();
    if (!controls) controls = GetSceneObject().AddComponent<SoundControls>();
    controls->SetControls(c);
}

bool PausePopup::IsShown() const { return GetSceneObject().ActiveSelf(); }

void PausePopup::OnEnable() {
    BasePopup::OnEnable();
    if (resumeButton) resumeButton->OnClick.Add(Engine::MakeDelegate(this, &PausePopup::OnResumeClicked));
    if (restartButton) restartButton->OnClick.Add(Engine::MakeDelegate(this, &PausePopup::OnRestartClicked));
    if (quitButton) quitButton->OnClick.Add(Engine::MakeDelegate(this, &PausePopup::OnQuitClicked));
}

// A handler is taken off by naming the same object and method again, so these lines must mirror
// OnEnable.
void PausePopup::OnDisable() {
    BasePopup::OnDisable();
    if (resumeButton) resumeButton->OnClick.Remove(Engine::MakeDelegate(this, &PausePopup::OnResumeClicked));
    if (restartButton) restartButton->OnClick.Remove(Engine::MakeDelegate(this, &PausePopup::OnRestartClicked));
    if (quitButton) quitButton->OnClick.Remove(Engine::MakeDelegate(this, &PausePopup::OnQuitClicked));
}

void PausePopup::OnResumeClicked() { Hide(); }

// Without the service the click only logs the error, and the panel stays open.
void PausePopup::OnRestartClicked() {
    auto* gameState = Orbelle::Common::ServiceLocator::Get<Services::GameState::GameStateService>();
    if (!gameState) {
        Engine::Log::Error("PausePopup: GameStateService is not registered; the run cannot be restarted");
        return;
    }
    gameState->Reset();
}

void PausePopup::OnQuitClicked() { Engine::Application::Quit(); }

void PauseController::OnEnable() {
    Engine::Application::FocusPaused().Add(Engine::MakeDelegate(this, &PauseController::OnFocusPaused));
}

void PauseController::OnDisable() {
    Engine::Application::FocusPaused().Remove(Engine::MakeDelegate(this, &PauseController::OnFocusPaused));
}

void PauseController::Update() {
    if (!Engine::Input::GetKeyDown(Engine::Key::Escape)) return;
    PausePopup* popup = pausePopup.Get();
    if (!popup) return;
    if (popup->IsShown())
        popup->Hide();
    else
        popup->SetActive(true);
}

// Shows the panel rather than toggling it, so losing focus while it is already open does not close
// it.
void PauseController::OnFocusPaused(bool paused) {
    if (!paused) return;
    if (PausePopup* popup = pausePopup.Get()) popup->SetActive(true);
}

}  // namespace Orbelle::Dustwain::Gameplay::Popups
