/*
 * Holds the consent module's single state and builds it on first use. Each accessor goes through
 * SetUp, which registers the popup templates, loads the settings, makes the identifier and then
 * the two areas. ConnectToAnalytics hands the tracker and the identifier to analytics, and Reset
 * drops the state so that the next use builds it anew.
 */
#include "packages/user-consent/Runtime/Scripts/UserConsentModule.h"

#include <string>

#include "engine/core/Task.h"
#include "packages/analytics/Runtime/Core/IAdvertisingIdentifierProvider.h"
#include "packages/analytics/Runtime/Core/TrackerRegistry.h"
#include "packages/user-consent/Runtime/Scripts/AdvertisingIdentifier/AAdvertisingIdentifier.h"
#include "packages/user-consent/Runtime/Scripts/AnalyticsTracker/UserConsentTracker.h"
#include "packages/user-consent/Runtime/Scripts/LegalTerms.h"
#include "packages/user-consent/Runtime/Scripts/PersonalizedAds.h"
#include "packages/user-consent/Runtime/Scripts/Popups/ConsentPopups.h"
#include "packages/user-consent/Runtime/Scripts/UserConsentSettings.h"

namespace Kitwork::UserConsent {
namespace {

// A non-null settings pointer marks the whole state as ready; SetUp tests nothing else.
struct ModuleState {
    std::unique_ptr<UserConsentSettings> settings;
    std::unique_ptr<LegalTerms> legalTerms;
    std::unique_ptr<PersonalizedAds> personalizedAds;
    std::unique_ptr<AAdvertisingIdentifier> advertisingIdentifier;
};

ModuleState& State() {
    // Allocated once and never deleted, so it stays usable while other static objects are
    // destroyed at exit.
    static auto* state = new ModuleState();
    return *state;
}

// Kept apart from ModuleState, so an installed factory survives Reset.
UserConsentModule::AdvertisingIdentifierFactory& Factory() {
    static auto* factory = new UserConsentModule::AdvertisingIdentifierFactory();
    return *factory;
}

ModuleState& SetUp() {
    ModuleState& state = State();
    if (state.settings) return state;
    // Must come before Load, which rejects a template name that isn't registered.
    ConsentPopups::RegisterTemplates();
    std::unique_ptr<UserConsentSettings> settings = UserConsentSettings::Load();  // throws when broken
    std::unique_ptr<AAdvertisingIdentifier> identifier = Factory() ? Factory()() : nullptr;
    // Covers both an empty factory and one that returns null.
    if (!identifier) identifier = std::make_unique<UnsupportedAdId>();
    state.legalTerms = std::make_unique<LegalTerms>(*settings);
    state.personalizedAds = std::make_unique<PersonalizedAds>(*settings);
    state.advertisingIdentifier = std::move(identifier);
    // Stored last: if an earlier step throws, settings stays null and the next use starts over.
    // Moving the pointer doesn't move the object, so the reference given to the areas stays valid.
    state.settings = std::move(settings);
    return state;
}

// Hands analytics the consent module's identifier; setting the module up on the way, as its first use.
class ConsentIdentifierProvider final : public Kitwork::Analytics::IAdvertisingIdentifierProvider {
public:
    Engine::Task<std::string> GetAdvertisingIdentifierAsync() override {
        Engine::Task<std::string> lookup = UserConsentModule::advertisingIdentifier().GetAsync();
        std::string identifier = co_await lookup;
        co_return identifier;
    }
};

}  // namespace

LegalTerms& UserConsentModule::legalTerms() { return *SetUp().legalTerms; }
PersonalizedAds& UserConsentModule::personalizedAds() { return *SetUp().personalizedAds; }
AAdvertisingIdentifier& UserConsentModule::advertisingIdentifier() { return *SetUp().advertisingIdentifier; }
UserConsentSettings& UserConsentModule::settings() { return *SetUp().settings; }
void UserConsentModule::Initialize() { SetUp(); }

// Takes effect at the next set-up; an identifier already made stays until Reset.
void UserConsentModule::SetAdvertisingIdentifierFactory(AdvertisingIdentifierFactory factory) { Factory() = std::move(factory); }

void UserConsentModule::ConnectToAnalytics() {
    // The lambda ignores its JSON and returns the settings' own tracker, so analytics shares that
    // instance instead of getting a second one. The module is set up only when the lambda runs.
    Kitwork::Analytics::TrackerRegistry::Register(UserConsentTracker::TYPE_NAME, [](Engine::JsonReader&) {
        return std::static_pointer_cast<Kitwork::Analytics::AScriptableTracker>(settings().tracker());
    });
    Kitwork::Analytics::SetAdvertisingIdentifierProvider(std::make_shared<ConsentIdentifierProvider>());
}

void UserConsentModule::Reset() {
    ModuleState& state = State();
    // The areas go before the settings they were built with. References obtained from the
    // accessors earlier are dangling after this.
    state.legalTerms.reset();
    state.personalizedAds.reset();
    state.advertisingIdentifier.reset();
    state.settings.reset();
}

}  // namespace Kitwork::UserConsent
