/*
 * Decides when each consent area shows its popup and what is reported around it. Both areas pass
 * their popup template to the base class and wait on its ShowPopupWithResult.
 */
#include "packages/user-consent/Runtime/Scripts/AnalyticsTracker/UserConsentTracker.h"
#include "packages/user-consent/Runtime/Scripts/LegalTerms.h"
#include "packages/user-consent/Runtime/Scripts/PersonalizedAds.h"
#include "packages/user-consent/Runtime/Scripts/UserConsentSettings.h"

namespace Kitwork::UserConsent {

// The template is looked up once, here, so the settings must already be loaded.
LegalTerms::LegalTerms(UserConsentSettings& settings) : AConsentArea(settings, settings.legalTermsPopup()) {}

namespace {
// The settings' forceLegalTermsPopup works in debug builds only.
#ifdef NDEBUG
constexpr bool kDebugBuild = false;
#else
constexpr bool kDebugBuild = true;
#endif
}  // namespace

Engine::Task<void> LegalTerms::ShowPopupAsync() {
    const bool forced = kDebugBuild && settings.forceLegalTermsPopup;
    // Acceptance ends the task without a popup unless a debug build forces it.
    if (consent() && !forced) co_return;
    // The answer itself is dropped; callers read the outcome through consent().
    Engine::Task<EConsent> answered = ShowPopupWithResult();
    co_await answered;
}

PersonalizedAds::PersonalizedAds(UserConsentSettings& settings) : AConsentArea(settings, settings.personalizedAdsPopup()) {}

Engine::Task<void> PersonalizedAds::ShowPopupAsync() {
    tracker->OnAdsPersonalizationPopupShown();
    // The press is reported only after the answer arrives; a cancel counts too and goes out as
    // "cancel".
    const EConsent answer = co_await ShowPopupWithResult();
    tracker->OnAdsPersonalizationButtonPressed(ButtonText(answer));
}

}  // namespace Kitwork::UserConsent
