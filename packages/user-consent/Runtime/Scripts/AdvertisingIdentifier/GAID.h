#pragma once
// Android's advertising identifier, read once from Google Play services when the object is made.
#include <memory>
#include <string>

#include "packages/user-consent/Runtime/Scripts/AdvertisingIdentifier/AAdvertisingIdentifier.h"
#include "packages/user-consent/Runtime/Scripts/AdvertisingIdentifier/AndroidAdvertisingIdClient.h"

namespace Kitwork::UserConsent {

class GAID final : public AAdvertisingIdentifier {
public:
    /// Reads the identifier and the limit-ad-tracking choice through `client`, synchronously; a
    /// platform failure leaves INVALID and "not limited". The platform objects are released before
    /// the constructor returns.
    explicit GAID(IAndroidAdvertisingIdClient& client);

    /// Not limit-ad-tracking.
    bool isTrackingAllowed() override { return !_isLimitAdTrackingEnabled; }
    /// Finishes at once: Android has no prompt.
    Engine::Task<void> RequestTrackingAuthorizationAsync() override { return Engine::Task<void>::CompletedTask(); }
    /// The identifier read at construction.
    Engine::Task<std::string> GetInternal() override { return Engine::Task<std::string>::FromResult(std::string(_advertisingId)); }

private:
    // Shared by every GAID object, as the platform's answer is the device's.
    static inline std::string _advertisingId = INVALID;
    static inline bool _isLimitAdTrackingEnabled = false;
};

}  // namespace Kitwork::UserConsent
