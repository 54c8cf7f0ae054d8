/*
 * Assembles the HUD's pause button and ties its click to the pause popup. BuildPauseButton creates
 * the pill, the button and the two bars, then hands the button and the popup to the component.
 * While enabled, the component listens to the button.
 */
#include "game/Gameplay/UI/PauseButton.h"

#include "engine/core/SceneObject.h"
#include "game/Gameplay/UI/InterfaceKit.h"

namespace Orbelle::Dustwain::Gameplay::UI {

void PauseButton::OnEnable() {
    if (button) button->OnClick.Add(Engine::MakeDelegate(this, &PauseButton::OnClicked));
}

void PauseButton::OnDisable() {
    // Removal relies on this newly made delegate equalling the one OnEnable added, so change both
    // together.
    if (button) button->OnClick.Remove(Engine::MakeDelegate(this, &PauseButton::OnClicked));
}

void PauseButton::OnClicked() {
    // Without a popup, or with one already shown, the click does nothing.
    if (Popups::PausePopup* popup = pausePopup.Get(); popup && !popup->IsShown()) popup->SetActive(true);
}

PauseButton* BuildPauseButton(Engine::Transform& canvas, Popups::PausePopup* popup) {
    using namespace Kitwork::ProceduralPolygons;
    Engine::Transform& area = Kit::SafeArea("Pause Button Safe Area", canvas)->GetTransform();
    // Right of the level-state banner, clear of the top bar and the progress track above it.
    Engine::SceneObject* object = Kit::Element("Pause Button", area, {1, 1}, {1, 1}, {1, 1}, {-24, -214}, {120, 120});
    auto* polygon = Kit::HudPill(*object);
    polygon->SetRaycastTarget(true);
    auto* button = object->AddComponent<Engine::Button>();
    button->SetTargetGraphic(polygon);
    // Two bars: the pause sign.
    for (float x : {-18.0f, 18.0f}) {
        auto* bar = Kit::Centered("Bar", object->GetTransform(), {x, 0}, {20, 60})->AddComponent<ProceduralPolygon>();
        bar->SetBodySettings(BodySettings::Colored(Engine::Color::FromHex(Kit::HudInk)));
        bar->SetStrokeSettings(StrokeSettings::WithoutStroke());
        // The bars ignore raycasts, so a click on them reaches the pill behind.
        bar->SetRaycastTarget(false);
    }
    auto* pause = object->AddComponent<PauseButton>();
    pause->button = button;
    pause->pausePopup = popup;
    return pause;
}

}  // namespace Orbelle::Dustwain::Gameplay::UI
