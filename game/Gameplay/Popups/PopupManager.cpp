/*
 * Turns popup requests from the event bus into shown popups. Awake fills the id map that Find
 * reads, and OnPopupRequest goes through Find for both the requested popup and the end-of-run
 * check.
 */
#include "game/Gameplay/Popups/PopupManager.h"

#include <vector>

#include "engine/core/SceneObject.h"
#include "game/Services/Experience/PopupRequestEvent.h"
#include "packages/event-bus/Runtime/EventManager.h"

namespace Orbelle::Dustwain::Gameplay::Popups {

using Services::Experience::PopupRequestEvent;

BasePopup* PopupManager::Find(Popups::PopupId popupId) const {
    auto found = _popups.find(popupId);
    return found == _popups.end() ? nullptr : found->second.Get();
}

void PopupManager::Awake() {
    std::vector<BasePopup*> popups;
    GetSceneObject().GetComponentsInChildren<BasePopup>(popups, true);
    for (BasePopup* popup : popups) {
        // A None popup stays out of the map, so Find(None) gives null and such a request ends at
        // the null check below.
        if (popup->PopupId() != Popups::PopupId::None) _popups[popup->PopupId()] = popup;
        popup->SetActive(false);
    }
}

void PopupManager::OnEnable() {
    Relaywork::EventManager::Instance().AddListener<PopupRequestEvent>(Engine::MakeDelegate(this, &PopupManager::OnPopupRequest));
}

void PopupManager::OnDisable() {
    Relaywork::EventManager::Instance().RemoveListener<PopupRequestEvent>(Engine::MakeDelegate(this, &PopupManager::OnPopupRequest));
}

// Example: with LosePopup shown, a WinPopup request skips its own id in the loop, finds LosePopup
// active and returns. A repeated LosePopup request is not refused, as only the other end counts.
void PopupManager::OnPopupRequest(const PopupRequestEvent& popupRequestEvent) {
    const Popups::PopupId id = popupRequestEvent.PopupId();
    BasePopup* popup = Find(id);
    if (!popup) return;
    // A run ends once: while one end's popup shows, the other end's request is refused.
    if (IsEndOfRun(id))
        for (Popups::PopupId end : {Popups::PopupId::WinPopup, Popups::PopupId::LosePopup})
            if (const BasePopup* shown = Find(end); end != id && shown && shown->GetSceneObject().ActiveSelf()) return;
    popup->SetActive(true);
}

}  // namespace Orbelle::Dustwain::Gameplay::Popups
