/*
 * Reads the identifier and the tracking choice from Play services during construction and keeps
 * them in static members that the header's getters answer from. Each construction overwrites those
 * members, on success and on a platform failure alike.
 */
#include "packages/user-consent/Runtime/Scripts/AdvertisingIdentifier/GAID.h"

#include "engine/core/Log.h"

namespace Kitwork::UserConsent {

GAID::GAID(IAndroidAdvertisingIdClient& client) {
    try {
        // Results are gathered in locals first, so a failure in the second query cannot leave a
        // new identifier beside an old choice.
        std::string id;
        bool limited = false;
        {
            std::unique_ptr<IJavaObject> activity = client.GetCurrentActivity();
            // A null result is turned into the same exception as a failed call, so both end in the
            // one handler below.
            if (!activity) throw AndroidPlatformException("no current activity");
            std::unique_ptr<IAdvertisingIdInfo> info = client.GetAdvertisingIdInfo(*activity);
            if (!info) throw AndroidPlatformException("no advertising id info");
            id = info->getId();
            limited = info->isLimitAdTrackingEnabled();
        }  // the info object and the activity are released here
        _advertisingId = std::move(id);
        _isLimitAdTrackingEnabled = limited;
    } catch (const AndroidPlatformException& failure) {
        Engine::Log::Warning(std::string("advertising identifier unavailable: ") + failure.what());
        _advertisingId = INVALID;
        _isLimitAdTrackingEnabled = false;
    }
}

}  // namespace Kitwork::UserConsent
