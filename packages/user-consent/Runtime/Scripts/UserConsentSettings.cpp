/*
 * Reads the consent settings from JSON and resolves the template names in them. Load fetches the
 * resource text and passes it to FromJsonText, which checks each name against the registered
 * templates, so these must be registered first. The settings keep names, not pointers, and the
 * accessors look them up on each call.
 */
#include "packages/user-consent/Runtime/Scripts/UserConsentSettings.h"

#include <optional>

#include "engine/core/ObjectTemplate.h"
#include "engine/core/Resources.h"
#include "engine/json/Json.h"
#include "packages/user-consent/Runtime/Scripts/AnalyticsTracker/UserConsentTracker.h"

namespace Kitwork::UserConsent {
namespace {

// Reads a required name and checks at load time that it resolves, so a typo fails here with its
// file and field and not later, when a popup is due.
void RequireTemplate(Engine::JsonReader& reader, const char* key, std::string& out) {
    reader.Required(key, out);
    if (!Engine::ObjectTemplates::Find(out))
        throw Engine::JsonError(reader.File(), Engine::JsonDetail::MemberPath(reader.Path(), key), "no object template is named '" + out + "'");
}

}  // namespace

// Looked up by name each time, so the result follows the current registration.
Engine::ObjectTemplate* UserConsentSettings::canvas() const { return Engine::ObjectTemplates::Find(m_canvas); }
Engine::ObjectTemplate* UserConsentSettings::legalTermsPopup() const { return Engine::ObjectTemplates::Find(m_legalTermsPopup); }
Engine::ObjectTemplate* UserConsentSettings::personalizedAdsPopup() const {
    return Engine::ObjectTemplates::Find(m_personalizedAdsPopup);
}

const std::shared_ptr<UserConsentTracker>& UserConsentSettings::tracker() {
    // Created once and then shared; callers holding the pointer keep the tracker alive beyond
    // these settings.
    if (!m_tracker) m_tracker = std::make_shared<UserConsentTracker>();
    return m_tracker;
}

std::unique_ptr<UserConsentSettings> UserConsentSettings::FromJsonText(const std::string& text, const std::string& file) {
    const Engine::Json document = Engine::ParseJsonText(text, file);
    Engine::JsonReader reader(document, file);
    auto settings = std::make_unique<UserConsentSettings>();
    RequireTemplate(reader, "m_canvas", settings->m_canvas);
    RequireTemplate(reader, "m_legalTermsPopup", settings->m_legalTermsPopup);
    RequireTemplate(reader, "m_personalizedAdsPopup", settings->m_personalizedAdsPopup);
    // Optional members keep their initial values when absent: the default prompt text, and false
    // for the forced popup.
    reader.Optional("m_nsUserTrackingUsageDescription", settings->m_nsUserTrackingUsageDescription);
    reader.Optional("forceLegalTermsPopup", settings->forceLegalTermsPopup);
    // Comes after all the reads, so that only members none of them asked for count as unknown.
    reader.RejectUnknownMembers();
    return settings;
}

std::unique_ptr<UserConsentSettings> UserConsentSettings::Load() {
    // This name serves error messages only; the resource is loaded without the extension.
    const std::string file = std::string(RESOURCE_NAME) + ".json";
    const std::optional<std::string> text = Engine::Resources::LoadText(RESOURCE_NAME);
    if (!text) throw Engine::JsonError(file, "", "the resource is missing or unreadable");
    return FromJsonText(*text, file);
}

}  // namespace Kitwork::UserConsent
