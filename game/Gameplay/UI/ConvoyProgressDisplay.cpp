/*
 * Looks up the convoy once at start, then copies its progress to the slider each frame.
 */
#include "game/Gameplay/UI/ConvoyProgressDisplay.h"

#include "game/Common/ServiceLocator.h"
#include "game/Gameplay/Entities/Convoy/ConvoyEntity.h"
#include "game/Gameplay/Level/LevelController.h"

namespace Orbelle::Dustwain::Gameplay::UI {

void ConvoyProgressDisplay::Start() {
    auto* level = Common::ServiceLocator::Get<Level::LevelController>();
    _convoyEntity = level ? level->ConvoyEntity() : nullptr;
}

void ConvoyProgressDisplay::Update() {
    auto* convoy = _convoyEntity.Get();
    auto* bar = slider.Get();
    // Without a convoy or a slider the frame is skipped and the bar keeps its last value.
    if (convoy && bar) bar->SetNormalizedValue(convoy->GetProgress());
}

}  // namespace Orbelle::Dustwain::Gameplay::UI
