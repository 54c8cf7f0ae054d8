#pragma once
// Shows popups on request. When created it collects every popup below it (inactive ones too), files
// each under its id (a later popup of the same id replaces an earlier one) and hides them all. While
// enabled it listens to PopupRequestEvent and shows the popup of the requested id; there is no queue:
// a shown popup stays shown, and two different popups may be shown together, except the two that end a
// run: while the win or the lose popup shows, a request for the other is ignored. Requests for an id no
// popup has (None included) are ignored. Popups whose id is None (the pause panel) are hidden like the
// others but cannot be requested.
#include <map>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "game/Gameplay/Popups/BasePopup.h"

namespace Orbelle::Dustwain::Services::Experience {
class PopupRequestEvent;
}

namespace Orbelle::Dustwain::Gameplay::Popups {

class PopupManager : public Engine::Behaviour {
public:
    /// The popup filed under `popupId`, or null.
    BasePopup* Find(Popups::PopupId popupId) const;

    /// Collects and hides the popups.
    void Awake() override;
    /// Starts listening to requests.
    void OnEnable() override;
    /// Stops listening.
    void OnDisable() override;

private:
    void OnPopupRequest(const Services::Experience::PopupRequestEvent& popupRequestEvent);
    std::map<Popups::PopupId, Engine::Ref<BasePopup>> _popups;
};

}  // namespace Orbelle::Dustwain::Gameplay::Popups
