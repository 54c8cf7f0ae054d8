/*
 * Holds the one installed provider behind the static device queries and parses its version text
 * into comparable numbers. Installed owns the slot, SetProvider replaces its content and
 * provider() dereferences it, which requires that it is never null.
 */
#include "packages/user-consent/Runtime/Scripts/AdvertisingIdentifier/IosDevice.h"

#include <charconv>

namespace Kitwork::UserConsent {
namespace {

class DefaultIosProvider final : public IosDevice::IProvider {
public:
    // Parses to 0.0.0, which is below each iOS threshold, so IDFA uses the false flag and shows no
    // prompt.
    std::string systemVersion() override { return "0.0"; }
    bool advertisingTrackingEnabled() override { return false; }
    std::string advertisingIdentifier() override { return {}; }
};

std::shared_ptr<IosDevice::IProvider>& Installed() {
    // The holder is allocated once and not deleted, so it stays usable while other static objects
    // are destroyed at exit.
    static auto* provider = new std::shared_ptr<IosDevice::IProvider>(std::make_shared<DefaultIosProvider>());
    return *provider;
}

}  // namespace

IosDevice::IProvider& IosDevice::provider() { return *Installed(); }

void IosDevice::SetProvider(std::shared_ptr<IProvider> provider) {
    // Replacing the provider drops this slot's ownership of the old one, so a reference from
    // provider() should not be kept across this call.
    Installed() = provider ? std::move(provider) : std::make_shared<DefaultIosProvider>();
}

IosDevice::Version IosDevice::Version::Parse(std::string_view text) {
    Version version;
    int* parts[] = {&version.major, &version.minor, &version.patch};
    const char* cursor = text.data();
    const char* end = text.data() + text.size();
    for (int i = 0; i < 3; ++i) {
        int value = 0;
        const auto [next, error] = std::from_chars(cursor, end, value);
        // from_chars accepts a minus sign, hence the extra test. Returning a fresh Version
        // discards parts already read, so "14.x" gives 0.0.0 and not 14.0.0.
        if (error != std::errc() || value < 0) return {};
        *parts[i] = value;
        cursor = next;
        if (cursor == end) return version;
        // Only a dot may follow a number, and none after the third. "14." passes here but fails on
        // the next round, where no digits are left.
        if (*cursor != '.' || i == 2) return {};
        ++cursor;
    }
    return version;
}

}  // namespace Kitwork::UserConsent
