/*
 * Puts a record's JSON text into the preference store and supplies the blank-text test that other
 * code uses to check stored strings.
 */
#include "packages/analytics/Runtime/Core/UserData/AUserData.h"

#include "engine/prefs/PreferenceStore.h"

namespace Kitwork::Analytics {

void AUserData::Save() const { Engine::PreferenceStore::Main().SetString(playerPrefsKey, ToJsonText()); }

bool IsNullOrWhiteSpace(std::string_view text) {
    for (char c : text)
        if (c != ' ' && c != '\t' && c != '\n' && c != '\r' && c != '\v' && c != '\f') return false;
    return true;
}

}  // namespace Kitwork::Analytics
