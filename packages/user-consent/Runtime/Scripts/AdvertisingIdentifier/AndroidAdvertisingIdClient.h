#pragma once
// The Android calls behind GAID: the engine player's current activity and Google Play services'
// AdvertisingIdClient. The platform layer supplies an implementation over the Java bridge; tests
// supply their own. Every object handed out is a platform reference released when it is destroyed.
#include <memory>
#include <stdexcept>
#include <string>

namespace Kitwork::UserConsent {

/// A failure raised by a platform call (a Java exception on Android).
class AndroidPlatformException : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

/// A reference to a Java object; destroying it releases the reference.
class IJavaObject {
public:
    virtual ~IJavaObject() = default;
};

/// The info object of "getAdvertisingIdInfo".
class IAdvertisingIdInfo : public IJavaObject {
public:
    /// "getId": the identifier text; may throw AndroidPlatformException.
    virtual std::string getId() = 0;
    /// "isLimitAdTrackingEnabled": the player's limit-ad-tracking choice; may throw.
    virtual bool isLimitAdTrackingEnabled() = 0;
};

/// The two static calls GAID makes.
class IAndroidAdvertisingIdClient {
public:
    virtual ~IAndroidAdvertisingIdClient() = default;
    /// The engine player class's static field "currentActivity"; may throw AndroidPlatformException.
    virtual std::unique_ptr<IJavaObject> GetCurrentActivity() = 0;
    /// "com.google.android.gms.ads.identifier.AdvertisingIdClient".getAdvertisingIdInfo(activity);
    /// throws AndroidPlatformException when Play services are missing or fail.
    virtual std::unique_ptr<IAdvertisingIdInfo> GetAdvertisingIdInfo(IJavaObject& activity) = 0;
};

}  // namespace Kitwork::UserConsent
