/*
 * Serves the advertising identifier from the preference store and asks the platform subclass only
 * when the cached text fails IsValid.
 */
#include "packages/user-consent/Runtime/Scripts/AdvertisingIdentifier/AAdvertisingIdentifier.h"

#include <algorithm>
#include <cctype>

#include "engine/prefs/PreferenceStore.h"

namespace Kitwork::UserConsent {

Engine::Task<std::string> AAdvertisingIdentifier::GetAsync() {
    std::string cached = Engine::PreferenceStore::Main().GetString(PLAYER_PREFS_KEY);
    // A valid cached value ends the call here, so a later change on the platform is not noticed
    // while it stays stored.
    if (IsValid(cached)) co_return cached;
    std::string fetched = co_await GetInternal();
    Engine::PreferenceStore::Main().SetString(PLAYER_PREFS_KEY, fetched);
    co_return fetched;
}

bool AAdvertisingIdentifier::IsValid(std::string_view value) {
    // all_of is true for an empty range, so empty text counts as blank. The cast matters because
    // isspace is undefined for negative char values.
    const bool blank = std::all_of(value.begin(), value.end(), [](char c) { return std::isspace(static_cast<unsigned char>(c)) != 0; });
    return !blank && value != INVALID;
}

}  // namespace Kitwork::UserConsent
