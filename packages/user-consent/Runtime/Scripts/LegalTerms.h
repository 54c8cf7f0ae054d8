#pragma once
// Consent to the terms of service and privacy policy. Not accepted on a fresh install; the popup shows
// only while not accepted, and its answer is not reported to analytics.
#include "packages/user-consent/Runtime/Scripts/AConsentArea.h"

namespace Kitwork::UserConsent {

class LegalTerms final : public AConsentArea {
public:
    /// The legal text's version: the digit in the preference key.
    static constexpr const char* LEGAL_TEXT_VERSION = "1";

    /// The area with the settings' legal-terms popup.
    explicit LegalTerms(UserConsentSettings& settings);

    /// "Legal Terms".
    std::string logName() const override { return "Legal Terms"; }
    /// "TOS_AND_PP_1_ACCEPTED".
    std::string playerPrefsKey() const override { return std::string("TOS_AND_PP_") + LEGAL_TEXT_VERSION + "_ACCEPTED"; }
    /// False: the terms must be accepted.
    bool defaultConsent() const override { return false; }
    /// Shows the popup and waits for it while the terms are not accepted; finishes at once otherwise.
    Engine::Task<void> ShowPopupAsync() override;
};

}  // namespace Kitwork::UserConsent
