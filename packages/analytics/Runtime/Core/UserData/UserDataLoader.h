#pragma once
// Loads a user-data record from the preference store, or makes a new one.
#include <concepts>
#include <memory>
#include <string>

#include "engine/prefs/PreferenceStore.h"
#include "packages/analytics/Runtime/Core/UserData/AUserData.h"

namespace Kitwork::Analytics {

class UserDataLoader {
public:
    /// The record stored under `playerPrefsKey` when it parses and is valid; otherwise a new one.
    template <class T>
        requires std::derived_from<T, AUserData> && std::default_initializable<T>
    static std::unique_ptr<T> Load(const std::string& playerPrefsKey) {
        const std::string text = Engine::PreferenceStore::Main().GetString(playerPrefsKey);
        if (!text.empty()) {
            auto record = std::make_unique<T>();
            if (record->FromJsonText(text)) {
                record->OnAfterLoad();
                if (record->IsValid()) return record;
            }
        }
        return CreateNew<T>(playerPrefsKey);
    }

    /// A new record: constructed, InitializeUserData, key set, stored (not saved to disk).
    template <class T>
        requires std::derived_from<T, AUserData> && std::default_initializable<T>
    static std::unique_ptr<T> CreateNew(const std::string& playerPrefsKey) {
        auto record = std::make_unique<T>();
        record->InitializeUserData();
        record->playerPrefsKey = playerPrefsKey;
        record->Save();
        return record;
    }
};

}  // namespace Kitwork::Analytics
