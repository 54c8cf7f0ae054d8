/*
 * Keeps one yes/no answer in the preference store with a cached copy, and runs the popup that asks
 * for it. ShowPopupWithResult drives the sequence: CreatePopup builds the objects, the coroutine
 * waits for the close signal, and SetConsent records a definite answer. The wait may span frames,
 * so both objects are held through Ref and tested again before use.
 */
#include "packages/user-consent/Runtime/Scripts/AConsentArea.h"

#include <stdexcept>

#include "engine/core/Log.h"
#include "engine/core/ObjectTemplate.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/prefs/PreferenceStore.h"
#include "packages/user-consent/Runtime/Scripts/AUserConsentPopup.h"
#include "packages/user-consent/Runtime/Scripts/UserConsentSettings.h"

namespace Kitwork::UserConsent {

// A null popup template is accepted here and rejected only when CreatePopup runs.
AConsentArea::AConsentArea(UserConsentSettings& settings_, Engine::ObjectTemplate* popup)
    : settings(settings_), tracker(settings_.tracker()), m_popup(popup) {}

bool AConsentArea::consent() {
    if (!m_cachedConsent) {
        // The default is used for this read but not written back, so the key stays unset until
        // SetConsent.
        const std::int32_t stored = Engine::PreferenceStore::Main().GetInt(playerPrefsKey(), defaultConsent() ? 1 : 0);
        m_cachedConsent = stored == 1;
    }
    return *m_cachedConsent;
}

void AConsentArea::SetConsent(bool value) {
    // Store and cache change together, because consent() does not look at the store again once the
    // cache is filled.
    Engine::PreferenceStore::Main().SetInt(playerPrefsKey(), value ? 1 : 0);
    m_cachedConsent = value;
}

std::pair<AUserConsentPopup*, Engine::SceneObject*> AConsentArea::CreatePopup() {
    Engine::ObjectTemplate* canvasTemplate = settings.canvas();
    // Both templates are checked before anything is instantiated, so this failure leaves no stray
    // canvas in the scene.
    if (!canvasTemplate || !m_popup) throw std::runtime_error(logName() + ": the consent canvas or popup template is not registered");
    Engine::SceneObject& canvas = Engine::Instantiate(*canvasTemplate);
    canvas.SetName(CANVAS_NAME);
    Engine::SceneObject& popupObject = Engine::Instantiate(*m_popup, &canvas.GetTransform(), false);
    return {popupObject.GetComponent<AUserConsentPopup>(), &canvas};
}

Engine::Task<EConsent> AConsentArea::ShowPopupWithResult() {
    onOpen.Invoke();
    const auto [createdPopup, createdCanvas] = CreatePopup();
    const Engine::Ref<AUserConsentPopup> popup(createdPopup);
    const Engine::Ref<Engine::SceneObject> canvas(createdCanvas);

    // CANCEL is the starting value, so a missing or destroyed popup leaves the stored answer
    // untouched while the canvas is still removed and onClose still raised.
    EConsent answer = EConsent::CANCEL;
    if (!popup) {
        Engine::Log::Error(logName() + ": the popup template's root has no consent popup; nothing is stored");
    } else {
        Engine::Task<bool> closed = popup->WaitUntilClosed();
        co_await closed;
        // A popup destroyed between its Close and this continuation counts as cancelled: nothing stored.
        if (popup) answer = popup->consent();
    }
    // Storing comes before onClose, so a handler that calls consent() sees the new answer.
    if (answer == EConsent::DENY) SetConsent(false);
    else if (answer == EConsent::ACCEPT) SetConsent(true);

    if (Engine::SceneObject* alive = canvas.Get()) Engine::World::Instance().Destroy(alive);
    onClose.Invoke();
    co_return answer;
}

}  // namespace Kitwork::UserConsent
