#pragma once
// The consent module's settings, loaded from the resource "User Consent/Settings": which templates
// make the canvas and the two popups, the text of the iOS tracking prompt, and the module's tracker.
#include <memory>
#include <string>

namespace Engine {
class ObjectTemplate;
}

namespace Kitwork::UserConsent {

class UserConsentTracker;

class UserConsentSettings {
public:
    /// The resource the settings are read from.
    static constexpr const char* RESOURCE_NAME = "User Consent/Settings";
    /// The prompt text used when the settings leave it out.
    static constexpr const char* DEFAULT_TRACKING_USAGE_DESCRIPTION =
        "This allows the developer and its partners to provide you with a more personalized ad and user experience";

    /// Name of the canvas template every consent popup is shown on.
    std::string m_canvas;
    /// Name of the legal-terms popup template (its root carries an AUserConsentPopup).
    std::string m_legalTermsPopup;
    /// Name of the personalised-ads popup template.
    std::string m_personalizedAdsPopup;
    /// The explanation the iOS tracking prompt shows.
    std::string m_nsUserTrackingUsageDescription = DEFAULT_TRACKING_USAGE_DESCRIPTION;
    /// Debug builds only: show the legal-terms popup even when accepted. No effect in a release program.
    bool forceLegalTermsPopup = false;

    /// The canvas template (registered when the settings were loaded).
    Engine::ObjectTemplate* canvas() const;
    /// The legal-terms popup template.
    Engine::ObjectTemplate* legalTermsPopup() const;
    /// The personalised-ads popup template.
    Engine::ObjectTemplate* personalizedAdsPopup() const;
    /// The prompt text.
    const std::string& nsUserTrackingUsageDescription() const { return m_nsUserTrackingUsageDescription; }
    /// The module's tracker, created on first access.
    const std::shared_ptr<UserConsentTracker>& tracker();

    /// Reads settings from JSON text (`file` names the source in errors). Strict: a wrong type, an
    /// unknown member or a template name that no template is registered under throws Engine::JsonError
    /// naming the file and the field.
    static std::unique_ptr<UserConsentSettings> FromJsonText(const std::string& text, const std::string& file);
    /// Loads the resource; Engine::JsonError when it is missing or broken.
    static std::unique_ptr<UserConsentSettings> Load();

private:
    std::shared_ptr<UserConsentTracker> m_tracker;
};

}  // namespace Kitwork::UserConsent
