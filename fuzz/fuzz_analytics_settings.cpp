// Fuzz target for the analytics module's settings asset (content/Resources/Analytics/Settings.json),
// with the consent module's tracker type registered as the game registers it. Only Engine::JsonError
// may come out, naming the file; settings that load hold a tracker for every entry and can be checked.
#include <memory>
#include <vector>

#include "engine/json/Json.h"
#include "fuzz/FuzzSupport.h"
#include "packages/analytics/Runtime/Core/AnalyticsModuleSettings.h"
#include "packages/analytics/Runtime/Core/TrackerRegistry.h"
#include "packages/user-consent/Runtime/Scripts/AnalyticsTracker/UserConsentTracker.h"

using namespace Kitwork::Analytics;

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    FuzzSupport::QuietLogs();
    TrackerRegistry::Register(Kitwork::UserConsent::UserConsentTracker::TYPE_NAME,
                              [](Engine::JsonReader&) { return std::make_shared<Kitwork::UserConsent::UserConsentTracker>(); });
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const std::string kFile = "Analytics/Settings.json";
    try {
        const std::unique_ptr<AnalyticsModuleSettings> settings =
            AnalyticsModuleSettings::FromJsonText(std::string(FuzzSupport::Text(data, size)), kFile);
        FuzzSupport::Check(settings != nullptr, "settings read as nothing");
        for (const auto& tracker : settings->trackers) FuzzSupport::Check(tracker != nullptr, "a tracker entry made no tracker");
        std::vector<std::string> errors;
        FuzzSupport::Check(settings->IsValid(errors) == errors.empty(), "the settings check disagrees with its own list of errors");
    } catch (const Engine::JsonError& error) {
        FuzzSupport::Check(error.File() == kFile, "a settings error does not name the file");
    }
    return 0;
}
