// The settings asset and the start-up's failure handling.
#include "packages/user-consent/Runtime/Scripts/AnalyticsTracker/UserConsentTracker.h"
#include "packages/user-consent/Runtime/Scripts/UserConsentModule.h"
#include "tests/packages_analytics/AnalyticsTestSupport.h"

namespace AnalyticsTests {
namespace {

using Names = std::vector<std::string>;

// Checks how the analytics settings are parsed, validated and loaded, and what a start-up does
// when they are missing or broken. The parsing tests hand text straight to FromJsonText or fill a
// settings object by hand. The start-up tests put a settings file in the fixture's content folder
// before calling Start, then use Step to run frames and Recorded to see which events went out. The
// last test holds a start-up open to show that overlapping Initialize calls share it.
class SettingsTest : public AnalyticsTest {};

TEST_F(SettingsTest, TheShippedSettingsLoadAndAreValid) {
    Engine::Resources::SetContentRoot(std::filesystem::path(DUSTWAIN_SOURCE_DIR) / "content");
    // The shipped settings also list the consent module's tracker, which the program registers.
    Kitwork::UserConsent::UserConsentModule::ConnectToAnalytics();
    // Loaded only once the consent tracker is registered: a tracker type the parser does not know
    // is an error, as the NoSuchTracker case below shows.
    const auto settings = AnalyticsModuleSettings::Load();
    ASSERT_EQ(settings->trackers.size(), 2u);
    EXPECT_NE(dynamic_cast<AnalyticsModuleTracker*>(settings->trackers[0].get()), nullptr);
    EXPECT_NE(dynamic_cast<Kitwork::UserConsent::UserConsentTracker*>(settings->trackers[1].get()), nullptr);
    EXPECT_EQ(settings->maxSessionPauseTime, 300.0f);
    EXPECT_EQ(settings->maxWaitForInstallParameters, 10.0f);
    EXPECT_TRUE(settings->isAmplitudeEnabled());
    EXPECT_TRUE(settings->isAdjustEnabled());
    EXPECT_FALSE(settings->isFirebaseEnabled());
    // The stale entry shows that IsValid empties the list itself, so callers can reuse one.
    std::vector<std::string> errors{"stale"};
    EXPECT_TRUE(settings->IsValid(errors));
    EXPECT_TRUE(errors.empty());
}

TEST_F(SettingsTest, IsValidNamesAMissingKeyAndAMissingToken) {
    AnalyticsModuleSettings settings;
    // A key made only of spaces counts as missing. The Adjust token keeps its default, which gives
    // the second error.
    settings.amplitudeApiKey = "  ";
    std::vector<std::string> errors;
    EXPECT_FALSE(settings.IsValid(errors));
    EXPECT_EQ(errors, (Names{"Invalid Amplitude key", "Adjust app token cannot be empty"}));
    // Turning a service off on both platforms lifts the need for its key or token, whichever
    // platform the check looks at.
    settings.enableAmplitudeAndroid = settings.enableAmplitudeIos = false;
    settings.enableAdjustAndroid = settings.enableAdjustIos = false;
    EXPECT_TRUE(settings.IsValid(errors));
    EXPECT_TRUE(errors.empty());
}

TEST_F(SettingsTest, MissingFieldsKeepTheirDefaults) {
    const auto settings = AnalyticsModuleSettings::FromJsonText("{}", "Settings.json");
    EXPECT_EQ(settings->maxSessionPauseTime, 300.0f);
    EXPECT_TRUE(settings->enableAmplitudeAndroid);
    EXPECT_FALSE(settings->enableFirebaseAndroid);
    EXPECT_EQ(settings->adjustEnvironment, EnvironmentType::Development);
    EXPECT_EQ(settings->adjustLogLevel, LogLevel::Verbose);
    EXPECT_EQ(settings->simulateDelayForInstallParameters, 0.0f);
    EXPECT_TRUE(settings->trackers.empty());
}

TEST_F(SettingsTest, BrokenSettingsNameTheirField) {
    // Each pair holds a text and the field path its error must contain. A misspelt name is
    // refused, not ignored, and a fault in a list carries its index, as in trackers[0].extra.
    const std::pair<const char*, const char*> cases[] = {
        {R"({"maxSessionPauseTime": "long"})", "maxSessionPauseTime"},
        {R"({"maxSesionPauseTime": 3})", "maxSesionPauseTime"},
        {R"({"adjustLogLevel": 9})", "adjustLogLevel"},
        {R"({"trackers": [{"type": "NoSuchTracker"}]})", "trackers[0].type"},
        {R"({"trackers": [{"type": "AnalyticsModuleTracker", "extra": 1}]})", "trackers[0].extra"},
    };
    for (const auto& [text, field] : cases) {
        try {
            AnalyticsModuleSettings::FromJsonText(text, "Settings.json");
            // Reached only when nothing was thrown; the failure is not fatal, so the remaining
            // cases still run.
            ADD_FAILURE() << "accepted " << text;
        } catch (const Engine::JsonError& error) {
            EXPECT_EQ(error.File(), "Settings.json");
            EXPECT_NE(std::string(error.what()).find(field), std::string::npos) << error.what();
        }
    }
}

struct FailureCase {
    // Becomes the end of the test's name, so it must be unique and hold only letters, digits or
    // underscores.
    const char* name;
    const char* settings;  // null: no settings resource at all
};

class StartUpFailureTest : public SettingsTest, public ::testing::WithParamInterface<FailureCase> {};

TEST_P(StartUpFailureTest, AFailedStartUpFinishesQuietlyAndDropsTrackerEvents) {
    // Removed first so that the null case really runs without a file; the other cases then write
    // their own.
    std::filesystem::remove(m_content.Path() / "Resources" / "Analytics" / "Settings.json");
    if (GetParam().settings) WriteFile(m_content.Path() / "Resources" / "Analytics" / "Settings.json", GetParam().settings);
    Engine::Task<void> startUp = Start();
    // The failure is logged and not carried by the task: awaiting callers see success, and only
    // isInitialized tells the difference.
    EXPECT_TRUE(startUp.IsCompletedSuccessfully());
    EXPECT_FALSE(AnalyticsModule::isInitialized());
    EXPECT_TRUE(Logged("start-up failed"));
    AScriptableTracker::TrackEvent("DROPPED", nullptr, ETrackingEndpoint::AMPLITUDE);
    EXPECT_FALSE(AScriptableTracker::onEventTracked().HasListeners());
    Step(5);
    EXPECT_TRUE(Recorded().amplitude.empty());

    // A later call tries again and can succeed.
    WriteSettings(DefaultSettings());
    Step(1);  // the failed host goes at the end of a frame
    Start();
    EXPECT_TRUE(AnalyticsModule::isInitialized());
    // The exact list also proves that DROPPED was not queued and sent late by the successful
    // start.
    EXPECT_EQ(Recorded().AmplitudeNames(), (Names{"LAUNCH_FIRST_TIME", "LAUNCH_SESSION_STARTED"}));

    // Focus and quit notices reach the failed host too until its destroy at the frame's end: only the
    // started one acts on them (the failed one has no tracker to act with).
    Engine::Application::SetPaused(true);
    Engine::Application::SetPaused(false);
    Engine::Application::NotifyQuitting();
    Step(1);
    const Names names = Recorded().AmplitudeNames();
    EXPECT_EQ(std::count(names.begin(), names.end(), "LAUNCH_SESSION_COMPLETED"), 1) << "one session, ended once";
}

INSTANTIATE_TEST_SUITE_P(Causes, StartUpFailureTest,
                         ::testing::Values(FailureCase{"MissingResource", nullptr}, FailureCase{"NotJson", "{trackers"},
                                           FailureCase{"NoSessionTracker", R"({"trackers": []})"},
                                           FailureCase{"UnknownLogLevel", R"({"adjustLogLevel": 12})"}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(SettingsTest, ASecondInitializeSharesTheRunningStartUpAndLaterOnesFinishAtOnce) {
    // The identifier stays pending until SetResult, which keeps the first start-up running while
    // the second Initialize is called.
    auto provider = std::make_shared<PendingAdvertisingIdentifier>();
    SetAdvertisingIdentifierProvider(provider);
    Engine::Task<void> first = AnalyticsModule::Initialize();
    Engine::Task<void> second = AnalyticsModule::Initialize();
    EXPECT_TRUE(first == second);
    provider->completion.SetResult("id");
    Step(2);
    EXPECT_TRUE(first.IsCompleted());
    EXPECT_TRUE(AnalyticsModule::Initialize().IsCompleted());
    std::vector<Engine::SceneObject*> hosts;
    for (int i = 0; i < Engine::World::Instance().PersistentScene().RootCount(); ++i)
        if (Engine::World::Instance().PersistentScene().GetRoot(i).Name() == AnalyticsModule::HOST_NAME)
            hosts.push_back(&Engine::World::Instance().PersistentScene().GetRoot(i));
    // A single host shows that neither the overlapping call nor the one after completion built
    // another.
    EXPECT_EQ(hosts.size(), 1u);
}

}  // namespace
}  // namespace AnalyticsTests
