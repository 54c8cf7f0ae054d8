#pragma once
// One perk card of the level-up popup: the perk's icon, title and text, and a button that hands the
// perk to the popup's callback.
#include <functional>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "packages/procedural_polygon/Runtime/ProceduralPolygon.h"

namespace Orbelle::Dustwain::Services::Settings {
class PerkSettingsData;
}

namespace Orbelle::Dustwain::Gameplay::Popups {

class PerkDisplay : public Engine::Behaviour {
public:
    /// The callback of a picked card.
    using PerkSelected = std::function<void(const Services::Settings::PerkSettingsData&)>;

    /// Sets the card's parts: the icon (drawn by the polygon module from the perk's icon name), the two
    /// texts and the button.
    void SetParts(Kitwork::ProceduralPolygons::ProceduralPolygon* icon, Engine::Text* title, Engine::Text* description,
                  Engine::Button* cardButton);
    /// Shows `perkSettingsData` and calls `perkSelected` with it when the card is clicked.
    void Initialize(const Services::Settings::PerkSettingsData& perkSettingsData, PerkSelected perkSelected);
    /// The perk shown, or null before Initialize.
    const Services::Settings::PerkSettingsData* PerkSettingsData() const { return _perkSettingsData; }
    /// Breaks the description into lines of at most `characters` (0, the default: as written).
    void SetDescriptionLineLength(std::size_t characters) { _descriptionLineLength = characters; }
    /// The card's button.
    Engine::Button* CardButton() const { return button.Get(); }

    /// Listens to the button.
    void OnEnable() override;
    /// Stops listening.
    void OnDisable() override;

private:
    void OnClicked();
    Engine::Ref<Kitwork::ProceduralPolygons::ProceduralPolygon> iconImage;
    Engine::Ref<Engine::Text> titleText;
    Engine::Ref<Engine::Text> descriptionText;
    Engine::Ref<Engine::Button> button;
    PerkSelected _perkSelected;
    const Services::Settings::PerkSettingsData* _perkSettingsData = nullptr;
    std::size_t _descriptionLineLength = 0;
};

}  // namespace Orbelle::Dustwain::Gameplay::Popups
