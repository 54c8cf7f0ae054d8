#pragma once
// The consent module's analytics tracker: reports the personalised-ads popup and its buttons, and owns
// the consent user data.
#include <string>

#include "packages/analytics/Runtime/Core/EventTrackers/AScriptableTracker.h"
#include "packages/user-consent/Runtime/Scripts/AnalyticsTracker/UserConsentUserData.h"

namespace Kitwork::UserConsent {

class UserConsentTracker final : public Kitwork::Analytics::AScriptableTrackerOf<UserConsentUserData> {
public:
    /// The preference key of the user data.
    static constexpr const char* PLAYER_PREFS_KEY = "UserConsent_Analytics_UserData";
    /// The name analytics settings list this tracker by ({"type": "UserConsentTracker"}).
    static constexpr const char* TYPE_NAME = "UserConsentTracker";

    /// "UserConsent_Analytics_UserData".
    std::string playerPrefsKey() const override { return PLAYER_PREFS_KEY; }
    /// Nothing to do.
    void Initialize() override {}

    /// Raises "POPUP_SCREEN_SHOWN" for the personalised-ads popup (to Amplitude).
    void OnAdsPersonalizationPopupShown();
    /// Raises "POPUP_SCREEN_CLICKED" with the pressed button's text (to Amplitude).
    void OnAdsPersonalizationButtonPressed(const std::string& button);
};

}  // namespace Kitwork::UserConsent
