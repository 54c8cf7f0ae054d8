#include "game/Services/Analytics/AnalyticsRecording.h"

#include "engine/prefs/PreferenceStore.h"
#include "packages/analytics/Runtime/Core/AnalyticsModule.h"

namespace Orbelle::Dustwain::Services::Analytics {

void AnalyticsRecording::Load() {
    // Only an explicit 0 is "off": a damaged or missing value keeps the shipped default.
    Kitwork::Analytics::AnalyticsModule::SetRecording(Engine::PreferenceStore::Main().GetInt(StoreKey, 1) != 0);
}

bool AnalyticsRecording::IsOn() { return Kitwork::Analytics::AnalyticsModule::IsRecording(); }

void AnalyticsRecording::Set(bool on) {
    Kitwork::Analytics::AnalyticsModule::SetRecording(on);
    Engine::PreferenceStore& store = Engine::PreferenceStore::Main();
    store.SetInt(StoreKey, on ? 1 : 0);
    store.Save();
}

}  // namespace Orbelle::Dustwain::Services::Analytics
