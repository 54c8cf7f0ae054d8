#pragma once
// The consent module's static entry. On first use it loads "User Consent/Settings" (registering the
// module's popup templates first, so the settings can name them), builds the two consent areas and
// makes the platform's advertising identifier. When the settings are missing or broken it cannot set
// up: every accessor throws (Engine::JsonError naming the file and field), and the next use tries
// again.
#include <functional>
#include <memory>

namespace Kitwork::UserConsent {

class AAdvertisingIdentifier;
class LegalTerms;
class PersonalizedAds;
class UserConsentSettings;

class UserConsentModule {
public:
    /// Makes the platform's advertising identifier.
    using AdvertisingIdentifierFactory = std::function<std::unique_ptr<AAdvertisingIdentifier>()>;

    /// The legal-terms area.
    static LegalTerms& legalTerms();
    /// The personalised-ads area.
    static PersonalizedAds& personalizedAds();
    /// The advertising identifier of this platform.
    static AAdvertisingIdentifier& advertisingIdentifier();
    /// The loaded settings.
    static UserConsentSettings& settings();
    /// Does nothing but make sure the module is set up (throws as the accessors do).
    static void Initialize();

    /// Installs how the identifier is made (GAID over the Java bridge on Android, IDFA over the native
    /// part on iOS; a platform layer or a test installs its own before the module is first used).
    /// Without one the module makes UnsupportedAdId, which is what a desktop has. Null restores that.
    static void SetAdvertisingIdentifierFactory(AdvertisingIdentifierFactory factory);

    /// Joins the module to the analytics module: registers the tracker type "UserConsentTracker" (the
    /// settings' tracker, which analytics settings can list) and installs the advertising identifier as
    /// the one analytics waits for at start-up. Call before the analytics module starts.
    static void ConnectToAnalytics();

    /// Forgets the set-up, so the next use sets up again (tests, and a reload of the settings).
    static void Reset();
};

}  // namespace Kitwork::UserConsent
