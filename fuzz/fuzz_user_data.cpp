// Fuzz target for the user-data records the analytics trackers keep in the preference store (the
// module's "AnalyticsModule_User_Data", the consent module's "UserConsent_Analytics_UserData", the
// empty record of trackers without data) and the stored list of progression events already sent.
// Each is read back through its public loader: loading never throws and always gives a record (the
// stored one, or a new one when the text is unusable); that record writes text that reads back as the
// same record; the module's own record, once loaded, carries its app name into the user-data map.
#include "engine/prefs/PreferenceStore.h"
#include "fuzz/FuzzSupport.h"
#include "packages/analytics/Runtime/Core/Adapters/IAdjustAdapter.h"
#include "packages/analytics/Runtime/Core/EventTrackers/AnalyticsModuleTracker.h"
#include "packages/analytics/Runtime/Core/JsonListUtility.h"
#include "packages/analytics/Runtime/Core/UserData/AnalyticsUserData.h"
#include "packages/analytics/Runtime/Core/UserData/UserData_AnalyticsModule.h"
#include "packages/analytics/Runtime/Core/UserData/UserDataLoader.h"
#include "packages/analytics/Runtime/Core/ValueDictionary.h"
#include "packages/user-consent/Runtime/Scripts/AnalyticsTracker/UserConsentTracker.h"
#include "packages/user-consent/Runtime/Scripts/AnalyticsTracker/UserConsentUserData.h"

using namespace Kitwork::Analytics;

namespace {

template <class Record>
std::unique_ptr<Record> LoadStored(std::string_view text, const char* key) {
    Engine::PreferenceStore& store = Engine::PreferenceStore::Main();  // in memory: nothing is opened
    store.DeleteAll();
    store.SetString(key, text);
    std::unique_ptr<Record> record = UserDataLoader::Load<Record>(key);
    FuzzSupport::Check(record != nullptr, "the user-data loader gave no record");
    FuzzSupport::Check(record->IsValid(), "the user-data loader gave a record that is not valid");
    const std::string written = record->ToJsonText();
    Record again;
    FuzzSupport::Check(again.FromJsonText(written), "a user-data record does not read its own text");
    FuzzSupport::Check(again.ToJsonText() == written, "a user-data record reads its own text as another record");
    return record;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    FuzzSupport::QuietLogs();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text = FuzzSupport::Text(data, size);

    const std::unique_ptr<AnalyticsUserData> module = LoadStored<AnalyticsUserData>(text, AnalyticsModuleTracker::PLAYER_PREFS_KEY);
    ValueDictionary map;
    module->Populate(map);
    const AnalyticsValue* app = map.Find(UserData_AnalyticsModule::APP_NAME);
    const std::string* appName = app ? std::get_if<std::string>(app) : nullptr;
    FuzzSupport::Check(appName && *appName == module->appName, "the stored app name is not what the user data carries");

    LoadStored<Kitwork::UserConsent::UserConsentUserData>(text, Kitwork::UserConsent::UserConsentTracker::PLAYER_PREFS_KEY);
    LoadStored<EmptyUserData>(text, "NO_USER_DATA");

    // The stored list of progression events already sent: a list that reads writes itself back.
    const std::vector<std::string> sent = JsonListUtility::FromJson(text);
    FuzzSupport::Check(JsonListUtility::FromJson(JsonListUtility::ToJson(sent)) == sent, "a stored list reads back as another list");
    return 0;
}
