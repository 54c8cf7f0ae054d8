// Fuzz target for the component-held settings asset (content/Settings/ComponentSettings.json) through
// the game's settings loader. Only Engine::JsonError may come out, naming the file.
#include "engine/json/Json.h"
#include "fuzz/FuzzSupport.h"
#include "game/Services/Settings/SettingsLoader.h"

using Orbelle::Dustwain::Services::Settings::ComponentSettings;
using Orbelle::Dustwain::Services::Settings::SettingsLoader;

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    FuzzSupport::QuietLogs();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const std::string kFile = "ComponentSettings.json";
    try {
        const Engine::Json document = Engine::ParseJsonText(FuzzSupport::Text(data, size), kFile);
        const ComponentSettings settings = SettingsLoader::ReadComponentSettings(document, kFile);
        (void)settings;
    } catch (const Engine::JsonError& error) {
        FuzzSupport::Check(error.File() == kFile, "a settings error does not name the file");
    }
    return 0;
}
