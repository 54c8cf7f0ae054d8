#pragma once
// One area the player consents to (legal terms, personalised ads): the stored answer, read once and
// cached, and the area's popup.
//
// A popup's life: onOpen; a fresh "User Consent Canvas" from the settings' canvas template with the
// area's popup template inside it; the wait for the popup's Close (a popup destroyed unanswered, with
// its canvas or its scene, ends the wait as CANCEL); the answer stored (DENY false, ACCEPT true, CANCEL
// unchanged); the canvas destroyed with the popup; onClose, once. Several popups may be open at once,
// each on its own canvas.
#include <memory>
#include <optional>
#include <string>
#include <utility>

#include "engine/core/Event.h"
#include "engine/core/Task.h"
#include "packages/user-consent/Runtime/Scripts/EConsent.h"

namespace Engine {
class ObjectTemplate;
class SceneObject;
}  // namespace Engine

namespace Kitwork::UserConsent {

class AUserConsentPopup;
class UserConsentSettings;
class UserConsentTracker;

class AConsentArea {
public:
    /// The name the consent canvas of every popup gets.
    static constexpr const char* CANVAS_NAME = "User Consent Canvas";

    virtual ~AConsentArea() = default;
    AConsentArea(const AConsentArea&) = delete;
    AConsentArea& operator=(const AConsentArea&) = delete;

    /// A display name of the area.
    virtual std::string logName() const = 0;
    /// The preference key of the stored answer (a 32-bit integer: 1 consent, anything else none).
    virtual std::string playerPrefsKey() const = 0;
    /// The answer when none is stored.
    virtual bool defaultConsent() const = 0;
    /// Shows the area's popup as the area's rules say; finishes when it closed (or at once).
    virtual Engine::Task<void> ShowPopupAsync() = 0;

    /// The answer: read from the store on first use and cached; later reads never go back to the store.
    bool consent();
    /// Stores 1 or 0 under the key (the store is not saved to disk) and replaces the cached answer.
    void SetConsent(bool value);
    /// Shows the popup and returns the player's answer (see the file comment).
    Engine::Task<EConsent> ShowPopupWithResult();
    /// A new consent canvas with the area's popup inside it; the popup is null when the template's
    /// root carries no AUserConsentPopup.
    std::pair<AUserConsentPopup*, Engine::SceneObject*> CreatePopup();
    /// Stores defaultConsent().
    void ResetConsent() { SetConsent(defaultConsent()); }

    /// Raised when a popup of the area is created.
    Engine::Event<> onOpen;
    /// Raised after a popup of the area was removed.
    Engine::Event<> onClose;

protected:
    /// An area with the settings, its popup template and the settings' tracker.
    AConsentArea(UserConsentSettings& settings, Engine::ObjectTemplate* popup);

    UserConsentSettings& settings;
    std::shared_ptr<UserConsentTracker> tracker;
    Engine::ObjectTemplate* m_popup;
    std::optional<bool> m_cachedConsent;
};

}  // namespace Kitwork::UserConsent
