// Fuzz target for the consent module's settings asset (content/Resources/User Consent/Settings.json),
// with the module's templates registered. Only Engine::JsonError may come out, naming the file;
// settings that load name templates that exist.
#include <memory>

#include "engine/json/Json.h"
#include "fuzz/FuzzSupport.h"
#include "packages/user-consent/Runtime/Scripts/Popups/ConsentPopups.h"
#include "packages/user-consent/Runtime/Scripts/UserConsentSettings.h"

using Kitwork::UserConsent::UserConsentSettings;

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    FuzzSupport::QuietLogs();
    Kitwork::UserConsent::ConsentPopups::RegisterTemplates();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const std::string kFile = "User Consent/Settings.json";
    try {
        const std::unique_ptr<UserConsentSettings> settings =
            UserConsentSettings::FromJsonText(std::string(FuzzSupport::Text(data, size)), kFile);
        FuzzSupport::Check(settings != nullptr, "settings read as nothing");
        FuzzSupport::Check(settings->canvas() && settings->legalTermsPopup() && settings->personalizedAdsPopup(),
                           "settings name a template that does not exist");
    } catch (const Engine::JsonError& error) {
        FuzzSupport::Check(error.File() == kFile, "a settings error does not name the file");
    }
    return 0;
}
