/*
 * Fills one perk card and forwards its button's click. Initialize stores the perk and the
 * callback, and OnClicked later passes the one to the other. The button is listened to only while
 * the card is enabled.
 */
#include "game/Gameplay/Popups/LevelUp/PerkDisplay.h"

#include "game/Gameplay/Popups/LevelUp/PerkIcons.h"
#include "game/Gameplay/UI/TextLayout.h"
#include "game/Services/Settings/PerkSettings.h"

namespace Orbelle::Dustwain::Gameplay::Popups {

// On an active card the listener is taken off the old button before the swap and put on the new
// one after it; otherwise the old button would keep triggering this card.
void PerkDisplay::SetParts(Kitwork::ProceduralPolygons::ProceduralPolygon* icon, Engine::Text* title, Engine::Text* description,
                           Engine::Button* cardButton) {
    const bool listening = IsActiveAndEnabled();
    if (listening) OnDisable();
    iconImage = icon;
    titleText = title;
    descriptionText = description;
    button = cardButton;
    if (listening) OnEnable();
}

void PerkDisplay::Initialize(const Services::Settings::PerkSettingsData& perkSettingsData, PerkSelected perkSelected) {
    // Keeps a pointer, not a copy: the settings must outlive the card's use of them.
    _perkSettingsData = &perkSettingsData;
    _perkSelected = std::move(perkSelected);
    if (auto* icon = iconImage.Get()) ApplyPerkIcon(*icon, perkSettingsData.IconSprite());
    if (auto* title = titleText.Get()) title->SetText(perkSettingsData.Title());
    if (auto* description = descriptionText.Get()) description->SetText(_descriptionLineLength > 0 ? UI::BreakLines(perkSettingsData.Description(), _descriptionLineLength)
                                                                             : perkSettingsData.Description());
}

void PerkDisplay::OnEnable() {
    if (button) button->OnClick.Add(Engine::MakeDelegate(this, &PerkDisplay::OnClicked));
}

void PerkDisplay::OnDisable() {
    if (button) button->OnClick.Remove(Engine::MakeDelegate(this, &PerkDisplay::OnClicked));
}

void PerkDisplay::OnClicked() {
    // The card can be enabled, and so listening, before Initialize has run; such a click does
    // nothing.
    if (_perkSelected && _perkSettingsData) _perkSelected(*_perkSettingsData);
}

}  // namespace Orbelle::Dustwain::Gameplay::Popups
