// Fuzz target for the install parameters the analytics module keeps in the preference store
// ("Analytics_InstallParameters") and the carried-over conversion data it reads when it creates them
// ("Analytics_Conversion_Data"). Each input is tried as both. Loading never throws and always gives a
// record; that record writes text that reads back as the same record, and fills an event's user data
// (nothing before an attribution) without failing.
#include "engine/prefs/PreferenceStore.h"
#include "fuzz/FuzzSupport.h"
#include "packages/analytics/Runtime/Core/UserData/InstallParameters.h"
#include "packages/analytics/Runtime/Core/UserData/UserDataLoader.h"
#include "packages/analytics/Runtime/Core/ValueDictionary.h"

using namespace Kitwork::Analytics;

namespace {

void CheckLoaded(const std::unique_ptr<InstallParameters>& record) {
    FuzzSupport::Check(record != nullptr, "the loader gave no install parameters");
    const std::string written = record->ToJsonText();
    InstallParameters again;
    FuzzSupport::Check(again.FromJsonText(written), "install parameters do not read their own text");
    FuzzSupport::Check(again.ToJsonText() == written, "install parameters read their own text as another record");
    FuzzSupport::Check(again.haveBeenReceived() == record->haveBeenReceived(), "the received flag does not survive its own text");
    // Whatever was stored, the record fills an event's user data without failing (an exception here
    // would escape the module's event path).
    ValueDictionary map;
    record->Populate(map);
    FuzzSupport::Check(record->haveBeenReceived() || map.Empty(), "install parameters filled user data before an attribution");
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    FuzzSupport::QuietLogs();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text = FuzzSupport::Text(data, size);
    Engine::PreferenceStore& store = Engine::PreferenceStore::Main();  // in memory: nothing is opened

    // As the stored record.
    store.DeleteAll();
    store.SetString(InstallParameters::PLAYER_PREFS_KEY, text);
    CheckLoaded(UserDataLoader::Load<InstallParameters>(InstallParameters::PLAYER_PREFS_KEY));

    // As conversion data found when the record is first created.
    store.DeleteAll();
    store.SetString(AppsFlyerConversionData::PLAYER_PREFS_KEY, text);
    const std::unique_ptr<InstallParameters> created = UserDataLoader::Load<InstallParameters>(InstallParameters::PLAYER_PREFS_KEY);
    CheckLoaded(created);
    FuzzSupport::Check(!created->haveBeenReceived(), "a new record says an attribution was received");
    return 0;
}
