#pragma once
// Facts about an iOS device, read through a provider: the system version, the pre-14 tracking flag and
// the advertising identifier. The platform layer installs the real provider; the default one answers
// "0.0", false and no identifier, as on any platform other than iOS.
#include <compare>
#include <memory>
#include <string>
#include <string_view>

namespace Kitwork::UserConsent {

class IosDevice {
public:
    /// What the device reports.
    class IProvider {
    public:
        virtual ~IProvider() = default;
        /// The system version text, e.g. "14.5.1".
        virtual std::string systemVersion() = 0;
        /// The tracking flag of systems before 14.
        virtual bool advertisingTrackingEnabled() = 0;
        /// The advertising identifier, or empty.
        virtual std::string advertisingIdentifier() = 0;
    };

    /// A version number "major.minor.patch"; missing parts are 0.
    struct Version {
        int major = 0;
        int minor = 0;
        int patch = 0;
        auto operator<=>(const Version&) const = default;
        /// Parses "14", "14.5" or "14.5.1"; anything else reads as 0.0.0.
        static Version Parse(std::string_view text);
    };

    /// The provider in use (the default one until another is installed).
    static IProvider& provider();
    /// Installs a provider (null restores the default).
    static void SetProvider(std::shared_ptr<IProvider> provider);

    /// The system version, parsed.
    static Version systemVersion() { return Version::Parse(provider().systemVersion()); }
    /// The pre-14 tracking flag.
    static bool advertisingTrackingEnabled() { return provider().advertisingTrackingEnabled(); }
    /// The advertising identifier.
    static std::string advertisingIdentifier() { return provider().advertisingIdentifier(); }
};

}  // namespace Kitwork::UserConsent
