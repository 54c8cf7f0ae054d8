/*
 * Copies the experience service's progress into the bar's fill, with Start and Update both going
 * through Show; without a service the bar shows zero.
 */
#include "game/Gameplay/UI/ExperienceBarDisplay.h"

#include "game/Common/ServiceLocator.h"
#include "game/Services/Experience/ExperienceService.h"
#include "packages/procedural_polygon/Runtime/ProceduralPolygon.h"

namespace Orbelle::Dustwain::Gameplay::UI {

void ExperienceBarDisplay::Awake() {
    _experienceService = Orbelle::Common::ServiceLocator::Get<Services::Experience::ExperienceService>();
}

void ExperienceBarDisplay::Start() { Show(_experienceService ? _experienceService->ProgressToNextLevel() : 0.0f); }

void ExperienceBarDisplay::Update() {
    if (_experienceService) Show(_experienceService->ProgressToNextLevel());
}

void ExperienceBarDisplay::Show(float progress) {
    // _shown begins at -1, outside the 0 to 1 range, so the first call gets past this test.
    if (progress == _shown) return;
    _shown = progress;
    if (auto* fill = fillImage.Get()) fill->SetFillAmount(progress);
}

}  // namespace Orbelle::Dustwain::Gameplay::UI
