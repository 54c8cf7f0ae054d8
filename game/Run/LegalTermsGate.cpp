#include "game/Run/LegalTermsGate.h"

#include "engine/core/SceneLoader.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Task.h"
#include "engine/core/World.h"
#include "engine/prefs/PreferenceStore.h"
#include "game/Common/ServiceLocator.h"
#include "packages/user-consent/Runtime/Scripts/LegalTerms.h"
#include "packages/user-consent/Runtime/Scripts/UserConsentModule.h"

namespace Orbelle::Dustwain::Run {
namespace {
int s_waiting = 0;
}  // namespace

void LegalTermsGate::Open() {
    if (Kitwork::UserConsent::UserConsentModule::legalTerms().consent()) return;
    Engine::SceneObject* holder = Engine::SceneObject::Create("LegalTermsGate");
    Engine::SceneLoader::KeepAlive(*holder);
    holder->AddComponent<LegalTermsGate>();
}

bool LegalTermsGate::IsWaiting() { return s_waiting > 0; }

void LegalTermsGate::Start() {
    _waiting = true;
    ++s_waiting;
    StartRoutine(AskAndRelease());
}

void LegalTermsGate::OnDestroy() {
    if (_waiting) --s_waiting;
    _waiting = false;
}

Engine::Routine LegalTermsGate::AskAndRelease() {
    // The game stands still behind the popup, as behind every popup of the game.
    auto* timeScale = Common::ServiceLocator::Get<Services::TimeScale::TimeScaleService>();
    if (timeScale) timeScale->AddTimeScaleOverride(_pause, 0.0f);
    Engine::Task<void> answered = Kitwork::UserConsent::UserConsentModule::legalTerms().ShowPopupAsync();
    co_await answered;
    // The consent module leaves saving to its user: the answer is kept for the next launch.
    Engine::PreferenceStore::Main().Save();
    if (timeScale && _pause.HasRequest()) timeScale->RemoveTimeScaleOverride(_pause);
    _waiting = false;
    --s_waiting;
    Engine::Destroy(&GetSceneObject());
}

}  // namespace Orbelle::Dustwain::Run
