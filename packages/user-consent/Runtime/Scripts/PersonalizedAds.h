#pragma once
// Consent to personalised ads. Allowed on a fresh install; the popup always shows, and the popup and
// the button pressed are reported to analytics.
#include "packages/user-consent/Runtime/Scripts/AConsentArea.h"

namespace Kitwork::UserConsent {

class PersonalizedAds final : public AConsentArea {
public:
    /// The area with the settings' personalised-ads popup.
    explicit PersonalizedAds(UserConsentSettings& settings);

    /// "Personalized Ads".
    std::string logName() const override { return "Personalized Ads"; }
    /// "ALLOW_PERSONALIZED_ADS_1".
    std::string playerPrefsKey() const override { return "ALLOW_PERSONALIZED_ADS_1"; }
    /// True: allowed until the player says otherwise.
    bool defaultConsent() const override { return true; }
    /// Reports the popup, shows it, waits for the answer and reports the button ("accept", "deny",
    /// "cancel").
    Engine::Task<void> ShowPopupAsync() override;
};

}  // namespace Kitwork::UserConsent
