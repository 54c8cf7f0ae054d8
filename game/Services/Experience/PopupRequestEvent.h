#pragma once
// Asks the popup manager to show a popup: raised on a level-up and by the convoy at the end of a run.
#include "game/Services/Experience/PopupId.h"
#include "packages/event-bus/Runtime/GameEvent.h"

namespace Orbelle::Dustwain::Services::Experience {

/// A request to show one popup.
class PopupRequestEvent : public Relaywork::GameEvent {
public:
    /// The request for `popupId`.
    explicit PopupRequestEvent(Gameplay::Popups::PopupId popupId) : _popupId(popupId) {}
    /// The popup to show.
    Gameplay::Popups::PopupId PopupId() const { return _popupId; }

private:
    Gameplay::Popups::PopupId _popupId;
};

}  // namespace Orbelle::Dustwain::Services::Experience
