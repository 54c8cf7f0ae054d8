/*
 * Turns the personalised-ads popup's two moments, shown and answered, into analytics events, and
 * adds the consent values to the user data. Both event methods fill the one shared eventData, so
 * each clears it first and then hands its address to TrackEvent.
 */
#include "packages/user-consent/Runtime/Scripts/AnalyticsTracker/UserConsentTracker.h"

#include <cstdint>

#include "packages/user-consent/Runtime/Scripts/AdvertisingIdentifier/AAdvertisingIdentifier.h"
#include "packages/user-consent/Runtime/Scripts/AnalyticsTracker/AnalyticsEvents_UserConsent.h"
#include "packages/user-consent/Runtime/Scripts/PersonalizedAds.h"
#include "packages/user-consent/Runtime/Scripts/UserConsentModule.h"

namespace Kitwork::UserConsent {

using Kitwork::Analytics::ETrackingEndpoint;

// Both values are read from the module on each call, not stored here. The accessors set the module
// up when it isn't yet, so this can throw when the settings are broken.
void UserConsentUserData::Populate(Kitwork::Analytics::ValueDictionary& map) const {
    map.Add("ads_personalized", UserConsentModule::personalizedAds().consent());
    map.Add("isLAT", UserConsentModule::advertisingIdentifier().isTrackingAllowed());
}

void UserConsentTracker::OnAdsPersonalizationPopupShown() {
    eventData.Clear();
    eventData.Add("name", std::string("personalized_ads"));
    eventData.Add("screen_stage", std::int32_t{0});
    TrackEvent(AnalyticsEvents_UserConsent::POPUP_SCREEN_SHOWN, &eventData, ETrackingEndpoint::AMPLITUDE);
}

void UserConsentTracker::OnAdsPersonalizationButtonPressed(const std::string& button) {
    // Without the clear, entries from an earlier event, such as an old "button", could travel with
    // this one.
    eventData.Clear();
    eventData.Add("name", std::string("personalized_ads"));
    eventData.Add("screen_stage", std::int32_t{0});
    eventData.Add("button", button);
    TrackEvent(AnalyticsEvents_UserConsent::POPUP_SCREEN_CLICKED, &eventData, ETrackingEndpoint::AMPLITUDE);
}

}  // namespace Kitwork::UserConsent
