// The attribution adapter: its client configuration, progression events, ad revenue, deep links, the
// attribution time-out and the cross-thread attribution relay; the desktop JSON-lines clients.
#include <thread>

#include "packages/analytics/Runtime/Core/Adapters/DesktopAdjustClient.h"
#include "tests/packages_analytics/AnalyticsTestSupport.h"

namespace AnalyticsTests {
namespace {

using Names = std::vector<std::string>;

// Shared base for the attribution tests. A test writes its settings, starts a run, steps frames
// and reads what the recording clients stored. The arithmetic in these tests takes sixty frames as
// one second, so Step(590) is about 9.8 s.
class AttributionTest : public AnalyticsTest {
protected:
    // Has to run before the module starts, since it works by writing the settings that start-up
    // reads. It adds a test tracker tagged "t" to the configured trackers, which is the one
    // Tracker() looks up.
    void UseAttribution(double maxWait = 10, double simulateDelay = 0) {
        Engine::Json settings = AttributionSettings(maxWait, simulateDelay);
        settings["trackers"].push_back({{"type", "TestTracker"}, {"tag", "t"}});
        WriteSettings(settings);
    }
    // Dereferences the lookup directly, so a test may call it only after starting with settings
    // that list a tracker tagged "t".
    static TestTracker& Tracker() { return *TestTracker::Find("t"); }
    // Returns an unsigned count so that it compares cleanly with literals such as 1u in the
    // EXPECT_EQ checks.
    static std::size_t Count(const Names& names, const std::string& name) {
        return static_cast<std::size_t>(std::count(names.begin(), names.end(), name));
    }
    // Static and free of fixture state, so the lambdas running on other threads can call it
    // without capturing the fixture.
    static AdjustAttribution Attribution(const std::string& network, const std::string& campaign) {
        AdjustAttribution attribution;
        attribution.network = network;
        attribution.campaign = campaign;
        return attribution;
    }
};

TEST_F(AttributionTest, TheClientIsStartedOnTheAdjustObjectWithTheConfiguration) {
    UseAttribution();
    Start();
    RecordingAdjustClient* client = RecordedClient();
    // Asserted rather than expected: the lines below dereference the client, and RecordedClient()
    // is null when no client was made.
    ASSERT_NE(client, nullptr);
    ASSERT_TRUE(client->started);
    EXPECT_EQ(client->GetSceneObject().Name(), "Adjust");
    EXPECT_EQ(client->GetSceneObject().GetScene(), &Engine::World::Instance().PersistentScene());
    const AdjustConfig& config = client->config;
    EXPECT_EQ(config.appToken, "secret-token-123");
    EXPECT_EQ(config.environment, AdjustEnvironment::Sandbox);
    EXPECT_EQ(config.logLevel, AdjustLogLevel::Verbose);
    EXPECT_TRUE(config.allowSuppressLogLevel);
    EXPECT_TRUE(config.sendInBackground);
    EXPECT_TRUE(config.eventBufferingEnabled);
    EXPECT_TRUE(config.needsCost);
    EXPECT_EQ(config.urlStrategy, "india");
    // Both receiver names have to equal the scene object's name checked above, because callbacks
    // are addressed to an object by its name.
    EXPECT_EQ(config.deferredDeeplinkReceiver, "Adjust");
    EXPECT_EQ(config.attributionChangedReceiver, "Adjust");
    // The token reaches the client's configuration, as checked above, but must not turn up in the
    // log.
    EXPECT_FALSE(Logged("secret-token-123"));
}

TEST_F(AttributionTest, EnvironmentsAndLogLevelsMapToTheClientsAndOutOfRangeValuesFail) {
    EXPECT_EQ(AdjustAdapterEnabled::ToClientEnvironment(EnvironmentType::Development), AdjustEnvironment::Sandbox);
    EXPECT_EQ(AdjustAdapterEnabled::ToClientEnvironment(EnvironmentType::Production), AdjustEnvironment::Production);
    // Development and Production are the valid values; 2 stands for a number read from settings
    // that matches neither, and it has to throw rather than fall back to one of them.
    EXPECT_THROW(AdjustAdapterEnabled::ToClientEnvironment(static_cast<EnvironmentType>(2)), std::invalid_argument);
    // The client's levels are numbered one higher than the module's: 0 becomes 1 and 6 becomes 7.
    // A plain cast without the shift would therefore pick the wrong level.
    for (int level = 0; level <= 6; ++level)
        EXPECT_EQ(static_cast<int>(AdjustAdapterEnabled::ToClientLogLevel(static_cast<LogLevel>(level))), level + 1);
    // 7 and -1 lie just outside the two ends of the valid range 0 to 6, so both bounds are
    // covered.
    EXPECT_THROW(AdjustAdapterEnabled::ToClientLogLevel(static_cast<LogLevel>(7)), std::invalid_argument);
    EXPECT_THROW(AdjustAdapterEnabled::ToClientLogLevel(static_cast<LogLevel>(-1)), std::invalid_argument);
}

TEST_F(AttributionTest, ProgressionNamesParseLikeTheStandardEnumerationParse) {
    // Outer spaces are ignored, comma-separated lists are accepted, and so is an integer whether
    // or not a name belongs to it (42, -7). Names are case-sensitive. The refused cases include a
    // number too large for 32 bits, trailing letters after digits, and a list whose last entry is
    // empty.
    const std::pair<const char*, bool> cases[] = {
        {"D3PROGRESSION_TOP_5", true},  {"D3PROGRESSION_TOP_50", true}, {" D3PROGRESSION_TOP_20 ", true},
        {"D3PROGRESSION_TOP_5, D3PROGRESSION_TOP_20", true},            {"3005", true},
        {"42", true},                   {"-7", true},                   {"d3progression_top_5", false},
        {"D3PROGRESSION_TOP_6", false}, {"LAUNCH_SESSION_STARTED", false}, {"", false},
        {"3005x", false},               {"99999999999", false},         {"D3PROGRESSION_TOP_5,", false},
    };
    for (const auto& [name, expected] : cases) EXPECT_EQ(AdjustAdapterEnabled::IsProgressionEvent(name), expected) << name;
}

TEST_F(AttributionTest, AProgressionEventIsSentOnceWithinFourDaysAlsoAcrossRestarts) {
    // With a maximum wait of 0, events go out without an attribution, so the test does not have to
    // deliver one.
    UseAttribution(0);
    StartAndSettle();  // install day
    QuitRun();

    // The clock moves between the runs, so the second run starts on day two after the install,
    // inside the window of four days.
    AdvanceClock(2 * 86400.0);
    StartAndSettle();
    ValueDictionary parameters;
    parameters.Add("rank", 5);
    // An empty value is still passed on as a parameter and arrives as the text "null", as the
    // expected list below shows.
    parameters.Add("missing", AnalyticsValue{});
    AScriptableTracker::TrackProgressionEvent(EProgressionEvent::D3PROGRESSION_TOP_5, &parameters);
    // The repeat in the same run has to be suppressed: two calls, but a count of one below.
    AScriptableTracker::TrackProgressionEvent(EProgressionEvent::D3PROGRESSION_TOP_5, &parameters);
    Step(5);
    ASSERT_EQ(Count(Recorded().AdjustNames(), "D3PROGRESSION_TOP_5"), 1u);
    // The count asserted just above is what allows the search result to be dereferenced. The
    // reference points into the journal, so it must not be used once the journal is replaced
    // further down.
    const AdjustEvent& sent = *std::find_if(Recorded().adjustEvents.begin(), Recorded().adjustEvents.end(),
                                            [](const AdjustEvent& e) { return e.eventToken == "D3PROGRESSION_TOP_5"; });
    // The comparison covers order as well as content: the caller's parameters come first, then the
    // added t_extra. All values are sent as text, so 5 becomes "5" and a true flag becomes "True".
    EXPECT_EQ(sent.callbackParameters,
              (std::vector<std::pair<std::string, std::string>>{{"rank", "5"}, {"missing", "null"}, {"t_extra", "True"}}));
    // The names already sent are kept in the preference store, and that is what carries the
    // once-only rule into the next run.
    EXPECT_EQ(Engine::PreferenceStore::Main().GetString(AdjustAdapterEnabled::PROGRESSION_EVENTS_TRACKED_KEY),
              R"({"list":["D3PROGRESSION_TOP_5"]})");
    QuitRun();

    // Clears what the first send recorded, so that the zero below speaks for the new run alone.
    // The preference store is left as it is.
    Recorded() = Journal{};
    // One hour later is still well within the four days, so the stored list, not the age of the
    // install, is what stops the event.
    AdvanceClock(3600);
    StartAndSettle();
    AScriptableTracker::TrackProgressionEvent(EProgressionEvent::D3PROGRESSION_TOP_5, nullptr);
    Step(5);
    EXPECT_EQ(Count(Recorded().AdjustNames(), "D3PROGRESSION_TOP_5"), 0u);
}

TEST_F(AttributionTest, AProgressionEventOnDayFourIsNeitherSentNorRecorded) {
    UseAttribution(0);
    StartAndSettle();
    QuitRun();
    // Four full days plus a minute, 345,660 s, puts the start just past the boundary, where
    // daysAfterInstall() gives 4 and the window has closed.
    AdvanceClock(4 * 86400.0 + 60);
    StartAndSettle();
    ASSERT_EQ(Module().analyticsTracker()->daysAfterInstall(), 4);
    AScriptableTracker::TrackProgressionEvent(EProgressionEvent::D3PROGRESSION_TOP_20, nullptr);
    // A control event to the same endpoint. Its arrival shows that the adapter was sending, so the
    // missing progression event is due to its age.
    Tracker().Raise("ORDINARY", nullptr, ETrackingEndpoint::ADJUST);
    Step(5);
    EXPECT_EQ(Count(Recorded().AdjustNames(), "D3PROGRESSION_TOP_20"), 0u);
    EXPECT_EQ(Count(Recorded().AdjustNames(), "ORDINARY"), 1u);
    // A refused event must not be listed as sent, so the key is not even created.
    EXPECT_FALSE(Engine::PreferenceStore::Main().HasKey(AdjustAdapterEnabled::PROGRESSION_EVENTS_TRACKED_KEY));
}

TEST_F(AttributionTest, AdRevenueGoesToTheAttributionServiceOnlyAndAMissingAmountIsZeroDollars) {
    UseAttribution(0);
    StartAndSettle();
    AScriptableTracker::TrackAdRevenue(std::nullopt, "sample_network", "banner", "menu", ETrackingEndpoint::ADJUST);
    // This call and the next name other endpoints and must leave no ad revenue record. Of the four
    // calls two remain, which is why the 0.25 one is found at index 1.
    AScriptableTracker::TrackAdRevenue(0.5, "sample_network", "banner", "menu", ETrackingEndpoint::AMPLITUDE);
    AScriptableTracker::TrackAdRevenue(0.5, "sample_network", "banner", "menu", ETrackingEndpoint::FIREBASE);
    AScriptableTracker::TrackAdRevenue(0.25, "ironsource", "video", "shop", ETrackingEndpoint::ADJUST);
    ASSERT_EQ(Recorded().adRevenues.size(), 2u);
    const AdjustAdRevenue& missing = Recorded().adRevenues[0];
    // The source is the same fixed name although the network passed in was "sample_network"; the
    // network travels in its own field.
    EXPECT_EQ(missing.source, "ironsource_sdk");
    EXPECT_EQ(missing.revenue, 0.0);
    EXPECT_EQ(missing.currency, "USD");
    EXPECT_EQ(missing.adRevenueNetwork, "sample_network");
    EXPECT_EQ(missing.adRevenueUnit, "banner");
    EXPECT_EQ(missing.adRevenuePlacement, "menu");
    EXPECT_EQ(Recorded().adRevenues[1].revenue, 0.25);
}

TEST_F(AttributionTest, WithoutAnAttributionHeldEventsAreReleasedAfterTheWholeSecondsOfTheWait) {
    UseAttribution(10.9);  // waits 10 s, not 10.9
    Start();
    Tracker().Raise("WAITING");
    Step(590);  // 9.8 s
    EXPECT_FALSE(Module().installParameters()->canBeSent());
    EXPECT_TRUE(Recorded().amplitude.empty());
    // 605 frames are about 10.1 s. If the fraction of 10.9 were kept, events would still be held
    // at this point, so the check tells the two readings apart.
    Step(15);  // 10.1 s
    EXPECT_TRUE(Module().installParameters()->canBeSent());
    // Permission to send comes first; these extra frames give the held events time to leave the
    // queue.
    Step(10);
    // Held events come out in the order they were raised, with the launch events ahead of the
    // tracker's own.
    EXPECT_EQ(Recorded().AmplitudeNames(), (Names{"LAUNCH_FIRST_TIME", "LAUNCH_SESSION_STARTED", "WAITING"}));
    // Released without an attribution: nothing of it in the user data.
    EXPECT_EQ(Recorded().amplitude[2].User("adjust_network_init"), AnalyticsValue{});
    EXPECT_EQ(Recorded().amplitude[2].userData.Find("media_source"), nullptr);
}

TEST_F(AttributionTest, AnAttributionFromAnotherThreadReachesTheModuleOnTheMainThread) {
    // A wait of 1000 s keeps the time-out from releasing events, so whatever changes below is
    // caused by the attribution.
    UseAttribution(1000);
    Start();
    RecordingAdjustClient* client = RecordedClient();
    std::thread network([client] { client->DeliverAttribution(Attribution("Instagram Installs", "spring")); });
    // Joining first means the delivery has fully returned before the check. The attribution is
    // then still missing because it waits for a frame, not because the thread was slow.
    network.join();
    EXPECT_FALSE(Module().installParameters()->haveBeenReceived());  // nothing runs on the network thread
    Step(1);
    EXPECT_TRUE(Module().installParameters()->haveBeenReceived());
    EXPECT_EQ(Module().installParameters()->m_adjustInit.network, "Instagram Installs");
    EXPECT_EQ(Module().analyticsTracker()->userData().installParamChanged, "2024-03-10");
    Step(10);
    const Names names = Recorded().AmplitudeNames();
    // The received event goes to both services, once each.
    EXPECT_EQ(Count(names, "INSTALL_PARAMETERS_RECEIVED"), 1u);
    EXPECT_EQ(Count(Recorded().AdjustNames(), "INSTALL_PARAMETERS_RECEIVED"), 1u);
}

TEST_F(AttributionTest, ASecondAttributionDuringTheSimulatedDelayIsDroppedAndALaterOneIsKept) {
    // A simulated delay of one second is sixty frames; the step counts below are chosen around
    // that number.
    UseAttribution(1000, 1.0);
    Start();
    RecordingAdjustClient* client = RecordedClient();
    std::thread network([client] {
        client->DeliverAttribution(Attribution("Facebook Installs", "first"));
        client->DeliverAttribution(Attribution("Twitter Installs", "second"));
    });
    network.join();
    // 30 frames are half the delay, so the first attribution is still pending when the next one
    // arrives.
    Step(30);
    EXPECT_FALSE(Module().installParameters()->haveBeenReceived());  // still in the simulated delay
    std::thread late([client] { client->DeliverAttribution(Attribution("Snapchat Installs", "too early")); });
    late.join();
    // 70 frames in total is past the 60 of the first delivery. Had the delivery at frame 30
    // restarted the delay, it would run until frame 90 and nothing would have been received yet.
    Step(40);
    InstallParameters& parameters = *Module().installParameters();
    ASSERT_TRUE(parameters.haveBeenReceived());
    EXPECT_EQ(parameters.m_adjustInit.campaign, "first");
    EXPECT_EQ(parameters.m_adjustAct.campaign, "first");
    Step(10);
    EXPECT_EQ(Count(Recorded().AmplitudeNames(), "INSTALL_PARAMETERS_RECEIVED"), 1u);

    std::thread later([client] { client->DeliverAttribution(Attribution("Snapchat Installs", "third")); });
    later.join();
    // Enough frames for another full delay of 60. The earlier delay is over, so this attribution
    // is accepted.
    Step(70);
    // The first attribution stays in m_adjustInit for good, while m_adjustAct follows the latest
    // accepted one.
    EXPECT_EQ(parameters.m_adjustInit.campaign, "first");
    EXPECT_EQ(parameters.m_adjustAct.campaign, "third");
    // The count runs over the whole test: one event for "first" and one for "third", none for the
    // two that were dropped.
    EXPECT_EQ(Count(Recorded().AmplitudeNames(), "INSTALL_PARAMETERS_RECEIVED"), 2u);
}

TEST_F(AttributionTest, DeferredDeepLinksReachTheModulesListeners) {
    UseAttribution(0);
    StartAndSettle();
    std::vector<std::string> links;
    // Kept in a variable so that the same delegate can be handed to both Add and Remove.
    const Engine::Delegate<void(const std::string&)> listener([&links](const std::string& url) { links.push_back(url); });
    AnalyticsModule::DeferredDeeplinkReceived().Add(listener);
    RecordedClient()->DeliverDeeplink("dustwain://reward?id=7");
    // The listener holds a reference to the local vector, and the listener list is reached through
    // the module's static accessor. It has to be removed before the test returns, or a later link
    // would write to a dead object.
    AnalyticsModule::DeferredDeeplinkReceived().Remove(listener);
    EXPECT_EQ(links, (Names{"dustwain://reward?id=7"}));
}

TEST_F(AttributionTest, TheIdleAdapterNeverHoldsEvents) {
    StartAndSettle(0);  // default settings: attribution adapter off
    EXPECT_TRUE(Module().installParameters()->canBeSent());
    EXPECT_EQ(Recorded().AmplitudeNames(), (Names{"LAUNCH_FIRST_TIME", "LAUNCH_SESSION_STARTED"}));
    // With the adapter off no client is created at all, so nothing would ever deliver an
    // attribution and events must not wait for one.
    EXPECT_EQ(RecordedClient(), nullptr);
}

TEST_F(AttributionTest, AnOutOfRangeEnvironmentEndsStartUpSilently) {
    Engine::Json settings = AttributionSettings();
    // 5 matches no environment, and the conversion throws for such values.
    settings["adjustEnvironment"] = 5;
    WriteSettings(settings);
    Engine::Task<void> startUp = Start();
    // The task ends as completed rather than failed, so a caller has to ask isInitialized() to
    // learn whether start-up worked.
    EXPECT_TRUE(startUp.IsCompletedSuccessfully());
    EXPECT_FALSE(AnalyticsModule::isInitialized());
}

TEST_F(AttributionTest, AFailedStartUpLeavesAStoredQueueUnsentAndStored) {
    // Attribution received in an earlier run and one event still queued: the queue could be drained
    // at once, but the start-up fails (no session tracker), so there is no service to send it to.
    Engine::PreferenceStore& store = Engine::PreferenceStore::Main();
    store.SetString(InstallParameters::PLAYER_PREFS_KEY, R"({"playerPrefsKey":"Analytics_InstallParameters","m_haveBeenReceived":true})");
    const std::string queued = R"({"m_data":[{"eventName":"QUEUED","m_eventDataKeys":[],"m_eventDataValues":[],)"
                               R"("m_userDataKeys":[],"m_userDataValues":[],"endPoint":0}]})";
    store.SetString(TrackEventCacheDataQueue::EVENTS_TO_TRACK_KEY, queued);
    Engine::Json settings = DefaultSettings();
    // Assigning replaces the whole tracker list, where the other tests append to it. That removes
    // the session tracker and makes start-up fail.
    settings["trackers"] = Engine::Json::array({{{"type", "TestTracker"}, {"tag", "t"}}});
    WriteSettings(settings);

    Engine::Task<void> startUp = Start();
    Step(5);
    EXPECT_TRUE(startUp.IsCompletedSuccessfully());
    EXPECT_FALSE(AnalyticsModule::isInitialized());
    EXPECT_TRUE(Recorded().amplitude.empty());
    // The stored text has to be exactly what was seeded, so the event is neither lost nor
    // rewritten and remains available to a later start.
    EXPECT_EQ(store.GetString(TrackEventCacheDataQueue::EVENTS_TO_TRACK_KEY), queued);
}

TEST_F(AttributionTest, NothingLeavesTheStoredQueueOrCountsAsSentBeforeTheAdaptersStart) {
    // An earlier run got its attribution and crashed with its session open and three events queued,
    // one of them a progression event.
    Engine::Json settings = DefaultSettings();
    settings["trackers"].push_back({{"type", "TestTracker"}, {"tag", "t"}});
    WriteSettings(settings);
    StartAndSettle();
    // The open session is a precondition: the next run is expected to close it and report it as
    // completed.
    ASSERT_TRUE(Module().analyticsTracker()->hasOpenSession());
    Engine::PreferenceStore& store = Engine::PreferenceStore::Main();
    store.SetString(InstallParameters::PLAYER_PREFS_KEY, R"({"playerPrefsKey":"Analytics_InstallParameters","m_haveBeenReceived":true})");
    // In this stored form endPoint 0 leads to Amplitude and endPoint 3 to Adjust, as the checks at
    // the end show. The progression event sits between the two others to test that order is kept
    // around it.
    const std::string queued =
        R"({"m_data":[{"eventName":"QUEUED_1","m_eventDataKeys":["a"],"m_eventDataValues":["1"],"m_userDataKeys":[],"m_userDataValues":[],"endPoint":0},)"
        R"({"eventName":"D3PROGRESSION_TOP_5","m_eventDataKeys":[],"m_eventDataValues":[],"m_userDataKeys":[],"m_userDataValues":[],"endPoint":3},)"
        R"({"eventName":"QUEUED_2","m_eventDataKeys":[],"m_eventDataValues":[],"m_userDataKeys":[],"m_userDataValues":[],"endPoint":0}]})";
    store.SetString(TrackEventCacheDataQueue::EVENTS_TO_TRACK_KEY, queued);
    // Saved explicitly, so the seeded values do not depend on an orderly quit, which a crash does
    // not give.
    ASSERT_TRUE(store.Save());
    CrashRun();
    Recorded() = Journal{};

    // This run: the advertising identifier answers only after 30 frames.
    UseAttribution(1000);
    SetAdvertisingIdentifierProvider(std::make_shared<LateAdvertisingIdentifier>(30, "late-id"));
    Engine::Task<void> startUp = AnalyticsModule::Initialize();
    Step(5);
    // Raised at frame 5 while the advertising identifier is still awaited, so there is no session
    // yet that the event could belong to.
    Tracker().Raise("DURING_START_UP");
    Step(15);
    // Twenty frames have passed and the identifier needs 30, so start-up is still waiting. The
    // stored queue could be sent by its own state, yet it has to stay untouched.
    EXPECT_FALSE(AnalyticsModule::isInitialized());
    EXPECT_TRUE(Recorded().amplitude.empty());
    EXPECT_TRUE(Recorded().adjustEvents.empty());
    EXPECT_EQ(store.GetString(TrackEventCacheDataQueue::EVENTS_TO_TRACK_KEY), queued);
    EXPECT_FALSE(store.HasKey(AdjustAdapterEnabled::PROGRESSION_EVENTS_TRACKED_KEY));
    // The event raised during start-up is held in memory, apart from the stored queue, which is
    // why that queue is still unchanged above.
    EXPECT_EQ(Module().eventsBeforeSession().size(), 1u);

    // Sixty frames in total, well past the 30 of the identifier, with time left to drain the
    // queue.
    Step(40);
    ASSERT_TRUE(AnalyticsModule::isInitialized());
    EXPECT_EQ(Recorded().amplitudeBeforeInit, 0);
    EXPECT_EQ(Recorded().adjustBeforeStart, 0);
    const Names amplitude = Recorded().AmplitudeNames();
    // Guards the range of two elements built from begin() on the next line.
    ASSERT_GE(amplitude.size(), 2u);
    // Events stored by the earlier run go out ahead of anything from this run, in their stored
    // order.
    EXPECT_EQ(Names(amplitude.begin(), amplitude.begin() + 2), (Names{"QUEUED_1", "QUEUED_2"}));
    EXPECT_EQ(Count(amplitude, "DURING_START_UP"), 1u);
    EXPECT_EQ(Count(amplitude, "LAUNCH_SESSION_COMPLETED"), 1u);  // the crashed session, closed once
    EXPECT_EQ(Count(Recorded().AdjustNames(), "D3PROGRESSION_TOP_5"), 1u);
    // The progression event is listed as sent only now that a started client has taken it; at
    // frame 20 the key did not exist.
    EXPECT_EQ(store.GetString(AdjustAdapterEnabled::PROGRESSION_EVENTS_TRACKED_KEY), R"({"list":["D3PROGRESSION_TOP_5"]})");
    EXPECT_EQ(Recorded().amplitude[0].User("idfa_gaid"), AnalyticsValue{}) << "queued user data is the stored one";
}

TEST_F(AttributionTest, AnAdapterWithoutAStartedClientRecordsNoProgressionEventAsSent) {
    Engine::Json settings = AttributionSettings(0);
    WriteSettings(settings);
    StartAndSettle();
    AnalyticsModuleTracker& tracker = *Module().analyticsTracker();
    // Built by hand with a null client, next to the module's own adapter. The install is new, so
    // the window of days is open and the missing client is the reason nothing is recorded. Listing
    // the event here would block it for good.
    AdjustAdapterEnabled unstarted(*AnalyticsModule::settings(), tracker, nullptr);
    unstarted.TrackEvent("D3PROGRESSION_TOP_5", ValueDictionary{});
    EXPECT_TRUE(unstarted.progressionEventsTracked().empty());
    EXPECT_FALSE(Engine::PreferenceStore::Main().HasKey(AdjustAdapterEnabled::PROGRESSION_EVENTS_TRACKED_KEY));
}

// The desktop clients: the real path from the attribution thread to the JSON-lines files.
class DesktopClientTest : public AttributionTest {
protected:
    void SetUp() override {
        AttributionTest::SetUp();
        // Clearing the factories after the base set-up makes the module create its own desktop
        // clients, which write real files, in place of the recording ones.
        ServiceClients::SetAmplitudeClientFactory({});
        ServiceClients::SetAdjustClientFactory({});
        Engine::Json settings = AttributionSettings(1000);
        // The desktop client attributes after 10 ms of real time, while the wait of 1000 s keeps
        // the time-out from releasing events first.
        settings["desktopAttributionDelay"] = 0.01;
        // Only this event gets a token, and tracked events without one are not written to the
        // Adjust file.
        settings["adjustEventTokens"] = {{"INSTALL_PARAMETERS_RECEIVED", "ipr123"}};
        WriteSettings(settings);
    }
    /// Steps frames until the install parameters arrived (the desktop client's thread runs on the
    /// wall clock); false when they never did.
    bool StepUntilAttributed() {
        const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(60);  // generous: a busy machine
        while (std::chrono::steady_clock::now() < until) {
            Step();
            if (Module().installParameters()->haveBeenReceived()) return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return false;
    }
    std::filesystem::path File(const char* name) const { return m_data.Path() / "analytics" / name; }
};

TEST_F(DesktopClientTest, TheDesktopClientsRecordEventsAsJsonLinesAndAttributeOnce) {
    Start();
    ASSERT_TRUE(StepUntilAttributed());
    Step(10);
    AScriptableTracker::TrackAdRevenue(1.25, "sample_network", "banner", "menu", ETrackingEndpoint::ADJUST);
    // Quitting closes the session, which adds LAUNCH_SESSION_COMPLETED as the last line before the
    // files are read.
    QuitRun();

    const std::vector<Engine::Json> amplitude = ReadJsonLines(File("amplitude.jsonl"));
    Names names;
    for (const Engine::Json& line : amplitude) names.push_back(line.at("event_type").get<std::string>());
    EXPECT_EQ(names, (Names{"LAUNCH_FIRST_TIME", "LAUNCH_SESSION_STARTED", "INSTALL_PARAMETERS_RECEIVED", "LAUNCH_SESSION_COMPLETED"}));
    const Engine::Json& completed = amplitude.back();
    // Checks the order of the first two keys in the written line. It is not alphabetical, so the
    // check also relies on Engine::Json keeping the order found in the file.
    EXPECT_EQ((std::vector<std::string>{completed.begin().key(), std::next(completed.begin()).key()}), (Names{"event_type", "device_id"}));
    EXPECT_TRUE(completed.at("event_properties").at("session_time").is_number());
    EXPECT_EQ(completed.at("event_properties").at("session_during_day"), 1);
    EXPECT_EQ(completed.at("user_properties").at("session"), 1);
    EXPECT_EQ(completed.at("user_properties").at("adjust_network_init"), "Organic");
    EXPECT_EQ(completed.at("user_properties").at("media_source"), "Organic");
    EXPECT_EQ(completed.at("device_id"), completed.at("user_properties").at("uuid"));
    // Stepping frames does not move the clock used for event times, so the last event still
    // carries the start time, which is also the session id.
    const std::int64_t base = DateTime::FromTimePoint(BaseTime()).ToUnixMilliseconds();
    EXPECT_EQ(completed.at("time"), base);
    EXPECT_EQ(completed.at("session_id"), base);

    const std::vector<Engine::Json> adjust = ReadJsonLines(File("adjust.jsonl"));
    // One line for the install parameters event and one for the ad revenue, in that order; the
    // indexes below depend on it.
    ASSERT_EQ(adjust.size(), 2u);
    EXPECT_EQ(adjust[0].at("event_token"), "ipr123");
    EXPECT_EQ(adjust[0].at("callback_params"), "{}");
    EXPECT_EQ(adjust[0].at("app_token"), "secret-token-123");  // the app token names the app; the secret is the uploader's
    EXPECT_EQ(adjust[0].at("environment"), "sandbox");
    // Adjust lines hold seconds and Amplitude lines hold milliseconds, hence the division by 1000.
    EXPECT_EQ(adjust[0].at("created_at_unix"), base / 1000);
    EXPECT_EQ(adjust[1].at("source"), "publisher");  // the server-to-server endpoint's name for it
    EXPECT_EQ(adjust[1].at("ad_impressions_count"), 1);
    EXPECT_EQ(adjust[1].at("revenue"), 1.25);
    EXPECT_EQ(adjust[1].at("currency"), "USD");
    EXPECT_EQ(adjust[1].at("ad_revenue_network"), "sample_network");
    EXPECT_FALSE(adjust[1].contains("event_token"));
    // 36 is the length of a UUID as text: 32 hex digits and 4 hyphens.
    for (const Engine::Json& line : adjust) EXPECT_EQ(line.at("insert_id").get<std::string>().size(), 36u) << line.dump();
    EXPECT_NE(adjust[0].at("insert_id"), adjust[1].at("insert_id"));

    EXPECT_EQ(ReadFile(File("amplitude.jsonl")).find("test-key"), std::string::npos) << "the API key is the uploader's";
    EXPECT_FALSE(Logged("secret-token-123"));

    // The next start on this device gets no second attribution; events flow at once.
    StartAndSettle();
    Step(30);
    QuitRun();
    const std::vector<Engine::Json> later = ReadJsonLines(File("amplitude.jsonl"));
    // The file is appended to across runs. The second run adds just its session start and
    // completion, so neither the first-launch event nor the install parameters event comes again.
    ASSERT_EQ(later.size(), amplitude.size() + 2);
    EXPECT_EQ(later[amplitude.size()].at("event_type"), "LAUNCH_SESSION_STARTED");
    EXPECT_EQ(later[amplitude.size()].at("user_properties").at("session"), 2);
    EXPECT_EQ(later.back().at("event_type"), "LAUNCH_SESSION_COMPLETED");
}

TEST_F(DesktopClientTest, AttributionLinesNameTheDeviceAndOnlyEventsWithATokenAreWritten) {
    struct Case {
        const char* advertisingId;
        const char* idKey;  // where the device goes
        const char* idValue;
    };
    const Case cases[] = {
        {"38400000-8cf0-11bd-b23e-10b96e40000d", "gps_adid", "38400000-8cf0-11bd-b23e-10b96e40000d"},
        {"00000000-0000-0000-0000-000000000000", "web_uuid", "device-uuid-1"},  // no advertising id: the backup
        {"", "web_uuid", "device-uuid-1"},
    };
    for (const Case& c : cases) {
        // The client appends to an existing file, so it is removed first; otherwise the check for
        // exactly one line would fail from the second case on.
        std::filesystem::remove(File("adjust-test.jsonl"));
        Engine::SceneObject* host = Engine::SceneObject::Create("client-host");
        // The delay of -1 turns attribution off, so this client writes lines without delivering
        // anything to the module.
        auto* client = host->AddComponent<DesktopAdjustClient>(File("adjust-test.jsonl"), -1.0f, JsonLinesFile::kDefaultMaxBytes,
                                                               std::map<std::string, std::string>{{"KNOWN", "tok001"}});
        AdjustConfig config;
        config.appToken = "app-token";
        config.environment = AdjustEnvironment::Production;
        config.advertisingIdentifier = c.advertisingId;
        // Set in every case, but used only when the advertising id is empty or all zeros; the
        // first case shows that a real advertising id wins.
        config.deviceId = "device-uuid-1";
        client->StartClient(config);
        AdjustEvent known;
        known.eventToken = "KNOWN";
        known.createdAtUnix = 1710072000;
        known.AddCallbackParameter("level", "3");
        known.insertId = "0f8e7d6c-5b4a-4392-8170-6f5e4d3c2b1a";  // the tracked event's id, kept through the queue
        AdjustEvent unknown;
        unknown.eventToken = "UNKNOWN";
        client->TrackEvent(known);
        client->TrackEvent(unknown);
        // Sent twice on purpose: neither call may write a line, and the second must not add
        // another log message.
        client->TrackEvent(unknown);
        const std::vector<Engine::Json> lines = ReadJsonLines(File("adjust-test.jsonl"));
        ASSERT_EQ(lines.size(), 1u) << c.advertisingId;
        EXPECT_EQ(lines[0].at(c.idKey), c.idValue);
        EXPECT_EQ(lines[0].at("event_token"), "tok001");
        EXPECT_EQ(lines[0].at("environment"), "production");
        EXPECT_EQ(lines[0].at("created_at_unix"), 1710072000);
        EXPECT_EQ(lines[0].at("callback_params"), R"({"level":"3"})");
        EXPECT_EQ(lines[0].at("insert_id"), "0f8e7d6c-5b4a-4392-8170-6f5e4d3c2b1a") << "a line written again is known as the same line";
        // The host is destroyed and a frame stepped before the next case, so the old client is
        // gone before its file is removed and a new one made.
        Engine::Destroy(host);
        Step(1);
    }
    // Three cases with two unknown events each make six calls but only three messages, since each
    // new client reports the token afresh.
    EXPECT_EQ(std::count_if(m_log.begin(), m_log.end(), [](const std::string& line) { return line.find("'UNKNOWN'") != std::string::npos; }),
              3) << "reported once per client";
}

TEST_F(DesktopClientTest, AmplitudeLinesCarryTheCustomUserIdAPaddedShortDeviceIdAndRevenue) {
    JsonLinesAmplitudeClient client(File("amplitude-test.jsonl"));
    client.Init("api-key", std::string("player-0001"));
    ValueDictionary data;
    data.Add("score", 12);
    ValueDictionary user;
    // "abc" has three characters, too few for a device id, so the line carries it with a prefix as
    // "device-abc".
    user.Add("uuid", std::string("abc"));
    // Given as user data, but written at the top level of the line, where the check below reads
    // it.
    user.Add("app_version", std::string("9.9"));
    EventStamp stamp;
    stamp.timeMilliseconds = 1710072000500;
    stamp.sessionId = 1710072000000;
    stamp.insertId = "id-1";
    client.LogEvent("SCORED", data, user, stamp);
    stamp.insertId = "id-2";
    // No user data is passed here, yet the line is expected to carry the same device id. The
    // client keeps it from the event logged before, so the order of the two calls matters.
    client.LogRevenue("gold_pack", 2, 1.5, stamp);
    const std::vector<Engine::Json> lines = ReadJsonLines(File("amplitude-test.jsonl"));
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0].at("user_id"), "player-0001");
    EXPECT_EQ(lines[0].at("device_id"), "device-abc");  // the service drops ids under 5 characters
    EXPECT_EQ(lines[0].at("event_properties").at("score"), 12);
    EXPECT_EQ(lines[0].at("app_version"), "9.9");
    EXPECT_EQ(lines[0].at("time"), 1710072000500);
    EXPECT_EQ(lines[0].at("insert_id"), "id-1");
    EXPECT_EQ(lines[1].at("event_type"), "revenue_amount");
    EXPECT_EQ(lines[1].at("productId"), "gold_pack");
    EXPECT_EQ(lines[1].at("quantity"), 2);
    EXPECT_EQ(lines[1].at("price"), 1.5);
    // Revenue is quantity times price: 2 × 1.5 = 3.0.
    EXPECT_EQ(lines[1].at("revenue"), 3.0);
    EXPECT_EQ(lines[1].at("device_id"), "device-abc");
    EXPECT_EQ(ReadFile(File("amplitude-test.jsonl")).find("api-key"), std::string::npos);
}

TEST_F(DesktopClientTest, AClientSetNeverToAttributeLeavesEventsToTheTimeOut) {
    Engine::Json settings = AttributionSettings(1);
    // A negative delay means the client's attribution never comes, so only the wait of one second
    // can release events.
    settings["desktopAttributionDelay"] = -1;
    WriteSettings(settings);
    Start();
    // 30 frames are half a second, still inside the wait; the 40 that follow make about 1.17 s,
    // just past it.
    Step(30);
    EXPECT_FALSE(Module().installParameters()->canBeSent());
    Step(40);
    EXPECT_TRUE(Module().installParameters()->canBeSent());
    // Being allowed to send and having received an attribution are separate states: the time-out
    // sets the first and leaves the second false.
    EXPECT_FALSE(Module().installParameters()->haveBeenReceived());
}

}  // namespace
}  // namespace AnalyticsTests
