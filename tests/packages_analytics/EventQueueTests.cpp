// The persisted event queue: its record, stored text, older member names, the null marker, the order
// of held and queued events, and a process killed with events queued.
#include <set>

#include "tests/packages_analytics/AnalyticsTestSupport.h"

namespace AnalyticsTests {
namespace {

using Names = std::vector<std::string>;

// The suite adds nothing to AnalyticsTest; the set-up, and the data folder m_data that one test
// reopens, come from that base. The kill test at the end uses plain TEST and does this work
// itself.
class EventQueueTest : public AnalyticsTest {};

// Takes two records through Save and the static Load. The loaded queue is a separate object, so
// whatever it holds must have come through the stored text.
TEST_F(EventQueueTest, ValuesSurviveASaveAndLoadWithTheirTypes) {
    ValueDictionary data;
    // A null value and, further down, the text "null" sit in one dictionary, so a store that wrote
    // both the same way would fail one of the two checks after loading.
    data.Add("nothing", AnalyticsValue{});
    data.Add("count", 5);
    data.Add("flag", true);
    data.Add("ratio", 0.25);
    data.Add("name", std::string("null"));
    data.Add("digits", std::string("5"));  // text that looks like a number stays text
    // 0.25 and 1.5 have exact binary forms, so comparing them for equality after the trip through
    // text does not hang on rounding. 1e300 is far beyond the range of a float and would be lost
    // if doubles were narrowed on the way.
    data.Add("scale", 1.5f);
    data.Add("huge", 1e300);
    ValueDictionary user;
    user.Add("session", 3);
    TrackEventCacheDataQueue queue;
    queue.Enqueue("WITH_DATA", &data, &user, ETrackingEndpoint::ADJUST);
    queue.Enqueue("WITHOUT_DATA", nullptr, nullptr, ETrackingEndpoint::AMPLITUDE);
    queue.Save();

    TrackEventCacheDataQueue loaded = TrackEventCacheDataQueue::Load();
    ASSERT_EQ(loaded.Count(), 2);
    // The reference points at a record the queue keeps for reuse: it stays good until an Enqueue
    // takes that record again, and none follows in this test.
    const TrackEventCacheData& first = loaded.Dequeue();
    EXPECT_EQ(first.eventName, "WITH_DATA");
    EXPECT_EQ(first.endPoint, ETrackingEndpoint::ADJUST);
    ValueDictionary rebuilt;
    ASSERT_TRUE(first.GetEventData(rebuilt));
    // Compares the whole dictionary, which also covers "huge", the one entry without a check of
    // its own below.
    EXPECT_EQ(rebuilt, data);
    EXPECT_TRUE(IsNull(*rebuilt.Find("nothing")));  // absent, not the text "null"
    EXPECT_EQ(*rebuilt.Find("count"), AnalyticsValue(5));
    EXPECT_EQ(*rebuilt.Find("flag"), AnalyticsValue(true));
    EXPECT_EQ(*rebuilt.Find("ratio"), AnalyticsValue(0.25));
    EXPECT_EQ(*rebuilt.Find("name"), AnalyticsValue(std::string("null")));
    EXPECT_EQ(*rebuilt.Find("digits"), AnalyticsValue(std::string("5")));
    EXPECT_EQ(*rebuilt.Find("scale"), AnalyticsValue(1.5f));
    // The dictionary that held the event data is filled again here, and once more for the second
    // record. The last check finds it empty, so a successful rebuild must also remove what the
    // dictionary held before.
    ASSERT_TRUE(first.GetUserData(rebuilt));
    EXPECT_EQ(*rebuilt.Find("session"), AnalyticsValue(3));
    // The texts stay as the stored format says; the types sit beside them.
    EXPECT_EQ(first.m_eventDataValues[1], "5");
    // Keys, values and types are parallel lists in the order of the Add calls, so index 1 is
    // "count": the text "5" with the type "int".
    EXPECT_EQ(first.m_eventDataTypes[1], "int");

    const TrackEventCacheData& second = loaded.Dequeue();
    // A null dictionary is stored as empty lists, and these rebuild successfully into an empty
    // dictionary; having no data does not count as a failure.
    EXPECT_TRUE(second.m_eventDataKeys.empty());
    EXPECT_TRUE(second.m_eventDataValues.empty());
    ASSERT_TRUE(second.GetEventData(rebuilt));
    EXPECT_TRUE(rebuilt.Empty());
}

// Compares the full text, so the order of the members, and which numbers are quoted, are part of
// the format: the value 1 is stored as "1" in a list, while endPoint and the times are bare
// numbers.
TEST_F(EventQueueTest, TheStoredTextHasTheDocumentedShape) {
    ValueDictionary data;
    data.Add("session_during_day", 1);
    ValueDictionary user;
    user.Add("session", 3);
    TrackEventCacheDataQueue queue;
    // The stamp is handed in rather than made by the queue, because a fresh time and id would
    // differ on each run and the text could not be compared.
    EventStamp stamp;
    stamp.timeMilliseconds = 1710072000123;
    stamp.sessionId = 1710072000000;
    stamp.insertId = "0b7e4f6c-1d2a-4c3b-9e8f-7a6b5c4d3e2f";
    queue.Enqueue("LAUNCH_SESSION_STARTED", &data, &user, ETrackingEndpoint::AMPLITUDE, &stamp);
    EXPECT_EQ(queue.ToJsonText(),
              R"({"m_data":[{"eventName":"LAUNCH_SESSION_STARTED","m_eventDataKeys":["session_during_day"],)"
              R"("m_eventDataValues":["1"],"m_userDataKeys":["session"],"m_userDataValues":["3"],"endPoint":0,)"
              R"("m_eventDataTypes":["int"],"m_userDataTypes":["int"],"m_time":1710072000123,"m_sessionId":1710072000000,)"
              R"("m_insertId":"0b7e4f6c-1d2a-4c3b-9e8f-7a6b5c4d3e2f"}]})");
}

// The stored lists here lack the m_ prefix of the current names, and there are no type lists or
// stamp members. Loading has to accept that form, or events queued before the change would lose
// their data.
TEST_F(EventQueueTest, AStoredQueueWithTheOlderListNamesLoadsWithItsLists) {
    Engine::PreferenceStore::Main().SetString(
        TrackEventCacheDataQueue::EVENTS_TO_TRACK_KEY,
        R"({"m_data":[{"eventName":"OLD","eventDataKeys":["a","b"],"eventDataValues":["1","__ANALYTICS_MODULE_NULL_VALUE"],)"
        R"("userDataKeys":["u"],"userDataValues":["x"],"endPoint":2}]})");
    TrackEventCacheDataQueue queue = TrackEventCacheDataQueue::Load();
    ASSERT_EQ(queue.Count(), 1);
    const TrackEventCacheData& record = queue.Dequeue();
    EXPECT_EQ(record.m_eventDataKeys, (Names{"a", "b"}));
    EXPECT_EQ(record.m_userDataValues, (Names{"x"}));
    // The endpoint is stored as a number, and 2 has to read as FIREBASE. Reordering the enum would
    // send events already in a store to another service.
    EXPECT_EQ(record.endPoint, ETrackingEndpoint::FIREBASE);
    ValueDictionary data;
    ASSERT_TRUE(record.GetEventData(data));
    // "b" held the null marker, which turns back into a null value even though no type list says
    // so.
    EXPECT_TRUE(IsNull(*data.Find("b")));
    // Stored without types, as older builds did: every value reads as text, as it always did.
    EXPECT_EQ(*data.Find("a"), AnalyticsValue(std::string("1")));
    // Nor did it keep a stamp: it gets a fresh one.
    const EventStamp stamp = record.GetStamp();
    // 36 characters is the length of a UUID written with its hyphens, the same form as the fixed
    // id in the stored text test.
    EXPECT_EQ(stamp.insertId.size(), 36u);
    EXPECT_GT(stamp.timeMilliseconds, 0);
}

// Covers two fallbacks. In SHORT one type stands beside two values, so the list is ignored as a
// whole and even "a", whose "1" would read as an int, stays text. In WRONG the lengths match and
// each value is judged alone: "1.5" becomes a double, while "x1", "maybe" and the unknown type
// "colour" leave text.
TEST_F(EventQueueTest, TypeListsThatDoNotMatchOrTextsThatDoNotReadAsTheirTypeStayText) {
    Engine::PreferenceStore::Main().SetString(
        TrackEventCacheDataQueue::EVENTS_TO_TRACK_KEY,
        R"({"m_data":[{"eventName":"SHORT","m_eventDataKeys":["a","b"],"m_eventDataValues":["1","2"],"m_eventDataTypes":["int"],"endPoint":0},)"
        R"({"eventName":"WRONG","m_eventDataKeys":["a","b","c","d"],"m_eventDataValues":["x1","maybe","1.5","7"],)"
        R"("m_eventDataTypes":["int","bool","double","colour"],"endPoint":0}]})");
    TrackEventCacheDataQueue queue = TrackEventCacheDataQueue::Load();
    ASSERT_EQ(queue.Count(), 2);
    ValueDictionary data;
    ASSERT_TRUE(queue.Dequeue().GetEventData(data));
    EXPECT_EQ(*data.Find("a"), AnalyticsValue(std::string("1")));
    EXPECT_EQ(*data.Find("b"), AnalyticsValue(std::string("2")));
    // The second Dequeue moves on to WRONG. The same dictionary is filled again, so "a" has to
    // change from "1" to "x1".
    ASSERT_TRUE(queue.Dequeue().GetEventData(data));
    EXPECT_EQ(*data.Find("a"), AnalyticsValue(std::string("x1")));
    EXPECT_EQ(*data.Find("b"), AnalyticsValue(std::string("maybe")));
    EXPECT_EQ(*data.Find("c"), AnalyticsValue(1.5));
    EXPECT_EQ(*data.Find("d"), AnalyticsValue(std::string("7")));
}

TEST_F(EventQueueTest, BrokenStoredTextGivesAnEmptyQueue) {
    // The texts fail at different depths: nothing to parse, no JSON at all, JSON that is not an
    // object, an m_data that is not a list, and an object without m_data. Load has to return an
    // empty queue for each instead of throwing.
    for (const char* text : {"", "   ", "not json", "[1,2]", R"({"m_data":5})", "{}"}) {
        Engine::PreferenceStore::Main().SetString(TrackEventCacheDataQueue::EVENTS_TO_TRACK_KEY, text);
        EXPECT_EQ(TrackEventCacheDataQueue::Load().Count(), 0) << text;
    }
}

// Compares addresses, not contents: the record given out by Dequeue is the one the next Enqueue
// fills. A caller that keeps the reference across an Enqueue therefore reads the new event, here
// "B" instead of "A".
TEST_F(EventQueueTest, DequeuedRecordsAreReused) {
    TrackEventCacheDataQueue queue;
    queue.Enqueue("A", nullptr, nullptr, ETrackingEndpoint::AMPLITUDE);
    const TrackEventCacheData* spent = &queue.Dequeue();
    queue.Enqueue("B", nullptr, nullptr, ETrackingEndpoint::AMPLITUDE);
    EXPECT_EQ(&queue.At(0), spent);
    EXPECT_EQ(queue.At(0).eventName, "B");
}

// UNEQUAL has two keys for one value and REPEATED has the key "a" twice, so neither can become a
// dictionary. Both stand before GOOD, which shows that a bad record does not block those behind
// it.
TEST_F(EventQueueTest, RecordsThatCannotBeRebuiltAreDroppedUnsentAndLeaveTheStore) {
    WriteSettings(AttributionSettings(1000));
    Engine::PreferenceStore::Main().SetString(
        TrackEventCacheDataQueue::EVENTS_TO_TRACK_KEY,
        R"({"m_data":[{"eventName":"UNEQUAL","m_eventDataKeys":["a","b"],"m_eventDataValues":["1"],"endPoint":0},)"
        R"({"eventName":"REPEATED","m_eventDataKeys":["a","a"],"m_eventDataValues":["1","2"],"endPoint":0},)"
        R"({"eventName":"GOOD","m_eventDataKeys":["a"],"m_eventDataValues":["1"],"endPoint":0}]})");
    StartAndSettle(0);
    // Has to stop the test on failure, because the next line calls through this pointer.
    ASSERT_NE(RecordedClient(), nullptr);
    RecordedClient()->DeliverAttribution(AdjustAttribution{});
    Step(20);
    const Names names = Recorded().AmplitudeNames();
    ASSERT_FALSE(names.empty());
    // GOOD comes before the events of this start, since records loaded from the store are sent
    // ahead of new ones.
    EXPECT_EQ(names.front(), "GOOD");
    EXPECT_EQ(std::count(names.begin(), names.end(), "UNEQUAL"), 0);
    EXPECT_EQ(std::count(names.begin(), names.end(), "REPEATED"), 0);
    // Reads the store rather than the queue in memory: a dropped record left there would come back
    // at the next start.
    EXPECT_EQ(Engine::PreferenceStore::Main().GetString(TrackEventCacheDataQueue::EVENTS_TO_TRACK_KEY), R"({"m_data":[]})");
}

TEST_F(EventQueueTest, EventsRaisedBeforeTheFirstSessionFollowTheFirstEventOfTheSession) {
    Engine::Json settings = DefaultSettings();
    settings["trackers"].push_back({{"type", "TestTracker"}, {"tag", "t"}});
    WriteSettings(settings);
    // This provider answers when the test completes it, which keeps Initialize waiting and opens
    // the time before the first session in which the three events are raised.
    auto provider = std::make_shared<PendingAdvertisingIdentifier>();
    SetAdvertisingIdentifierProvider(provider);
    Engine::Task<void> startUp = AnalyticsModule::Initialize();
    Step(2);
    ASSERT_FALSE(AnalyticsModule::isInitialized());
    ValueDictionary data;
    data.Add("level", 1);
    TestTracker::Find("t")->Raise("HELD_1", &data);
    // Changing the dictionary after Raise shows whether HELD_1 kept a copy. If it held a pointer,
    // its level would later read 2.
    data.Clear();
    data.Add("level", 2);  // the held event keeps its own copy
    TestTracker::Find("t")->Raise("HELD_2", &data, ETrackingEndpoint::FIREBASE);
    TestTracker::Find("t")->Raise("HELD_3");
    ASSERT_EQ(Module().eventsBeforeSession().size(), 3u);
    EXPECT_TRUE(Recorded().amplitude.empty());

    provider->completion.SetResult("ad-id-1");
    Step(3);
    ASSERT_TRUE(startUp.IsCompleted());
    // HELD_2 is missing from this list because it was raised for FIREBASE. The other held events
    // go between the first launch and the session start, in the order they were raised.
    EXPECT_EQ(Recorded().AmplitudeNames(), (Names{"LAUNCH_FIRST_TIME", "HELD_1", "HELD_3", "LAUNCH_SESSION_STARTED"}));
    EXPECT_EQ(Recorded().amplitude[1].Event("level"), AnalyticsValue(1));
    EXPECT_EQ(Recorded().amplitude[1].Event("t_extra"), AnalyticsValue(true));
    // The identifier became known after HELD_1 was raised, so the user data has to be put together
    // when a held event is released, not when it is raised.
    EXPECT_EQ(Recorded().amplitude[1].User("idfa_gaid"), AnalyticsValue(std::string("ad-id-1")));
    EXPECT_TRUE(Module().eventsBeforeSession().empty());
}

TEST_F(EventQueueTest, WhileAttributionIsPendingEventsQueueAndThenGoOutOnePerFrameInOrder) {
    Engine::Json settings = AttributionSettings(1000);
    settings["trackers"].push_back({{"type", "TestTracker"}, {"tag", "t"}});
    WriteSettings(settings);
    StartAndSettle(0);
    TestTracker* tracker = TestTracker::Find("t");
    ValueDictionary data;
    data.Add("n", 1);
    tracker->Raise("GAME_1", &data);
    Step(5);
    EXPECT_TRUE(Recorded().amplitude.empty());
    EXPECT_EQ(Module().eventsToTrack().Count(), 3);  // first launch, session start, GAME_1

    AdvanceClock(60);  // sent a minute after they were tracked
    AdjustAttribution attribution;
    attribution.network = "Organic";
    RecordedClient()->DeliverAttribution(attribution);
    Step(1);  // the relay hands the attribution to the module: INSTALL_PARAMETERS_RECEIVED joins the queue
    tracker->Raise("GAME_2");
    // Five events have been tracked by now: the first three, INSTALL_PARAMETERS_RECEIVED and
    // GAME_2. The frame just run may have sent one of them, which leaves at least 4, enough for
    // the three frames below to find one each.
    const int queued = Module().eventsToTrack().Count();
    EXPECT_GE(queued, 4);
    for (int frame = 0; frame < 3; ++frame) {
        const std::size_t before = Recorded().amplitude.size();
        Step(1);
        EXPECT_EQ(Recorded().amplitude.size(), before + 1) << "one queued event per frame";
    }
    Step(10);
    EXPECT_EQ(Recorded().AmplitudeNames(),
              (Names{"LAUNCH_FIRST_TIME", "LAUNCH_SESSION_STARTED", "GAME_1", "INSTALL_PARAMETERS_RECEIVED", "GAME_2"}));
    EXPECT_EQ(Recorded().AdjustNames(), (Names{"INSTALL_PARAMETERS_RECEIVED"}));
    // Rebuilt from the queue, values keep their types; the install parameters are added when sending.
    EXPECT_EQ(Recorded().amplitude[2].Event("n"), AnalyticsValue(1));
    EXPECT_EQ(Recorded().amplitude[2].User("session"), AnalyticsValue(1));
    EXPECT_EQ(Recorded().amplitude[2].Event("t_extra"), AnalyticsValue(true));
    // Each keeps the time it was tracked at, its session and an id of its own.
    const std::int64_t base = DateTime::FromTimePoint(BaseTime()).ToUnixMilliseconds();
    // Index 2 is GAME_1, tracked before the clock moved, so its time and its session start are
    // both the base time although it was sent a minute later. GAME_2 at index 4 was tracked after
    // AdvanceClock(60), hence 60 * 1000 = 60000 more.
    EXPECT_EQ(Recorded().amplitude[2].stamp.timeMilliseconds, base);
    EXPECT_EQ(Recorded().amplitude[2].stamp.sessionId, base);
    EXPECT_EQ(Recorded().amplitude[4].stamp.timeMilliseconds, base + 60000);
    std::set<std::string> ids;
    for (const AmplitudeRecord& record : Recorded().amplitude) ids.insert(record.stamp.insertId);
    // A set drops duplicates, so equal sizes mean that no two events share an insert id.
    EXPECT_EQ(ids.size(), Recorded().amplitude.size());
    // GAME_1 was queued before the attribution arrived and still carries its network, so these
    // parameters cannot come from the queued record.
    EXPECT_EQ(Recorded().amplitude[2].User("adjust_network_init"), AnalyticsValue(std::string("Organic")));
    EXPECT_EQ(Module().eventsToTrack().Count(), 0);

    tracker->Raise("GAME_3");  // the queue is empty and the parameters are in: sent at once, typed
    ASSERT_EQ(Recorded().amplitude.back().name, "GAME_3");
    EXPECT_EQ(Recorded().amplitude.back().User("session"), AnalyticsValue(1));
}

// Every enqueue and dequeue of a frame, and the session record they touch, reach the store in the one
// commit at the end of that frame; a reader of the file then sees the queue as the module holds it.
TEST_F(EventQueueTest, AFramesEnqueuesAndDequeuesReachTheStoreInOneCommit) {
    Engine::Json settings = AttributionSettings(1000);
    settings["trackers"].push_back({{"type", "TestTracker"}, {"tag", "t"}});
    WriteSettings(settings);
    StartAndSettle(0);
    TestTracker* tracker = TestTracker::Find("t");
    // Raises the events from a temporary Update system, so they happen inside a frame and fall
    // under its closing commit. The system is removed before returning: it would otherwise raise
    // again in later frames, through references to locals of this call.
    const auto raiseInFrame = [&](int events) {
        const int id = Engine::Frame::AddSystem(Engine::FramePhase::Update, [&, events] {
            for (int i = 0; i < events; ++i) tracker->Raise("IN_FRAME");
        });
        const std::uint64_t before = Engine::PreferenceStore::Main().CommitCount();
        Step(1);
        Engine::Frame::RemoveSystem(id);
        return Engine::PreferenceStore::Main().CommitCount() - before;
    };
    // Opens a second store on the folder, so the count comes from the file and not from the values
    // the main store holds in memory.
    const auto storedCount = [&] {
        const Engine::PreferenceStore reader = Engine::PreferenceStore::Open(m_data.Path());
        const Engine::Json stored = Engine::Json::parse(reader.GetString(TrackEventCacheDataQueue::EVENTS_TO_TRACK_KEY));
        return static_cast<int>(stored.at("m_data").size());
    };
    EXPECT_EQ(raiseInFrame(4), 1u) << "four enqueues, one commit";
    EXPECT_EQ(storedCount(), Module().eventsToTrack().Count());

    AdjustAttribution attribution;
    attribution.network = "Organic";
    RecordedClient()->DeliverAttribution(attribution);
    Step(1);
    // Each round adds two events and sends one, so the queue grows by one and cannot run empty;
    // with an empty queue the events would be sent at once instead of being queued.
    for (int frame = 0; frame < 3; ++frame) {
        const std::size_t sent = Recorded().amplitude.size();
        EXPECT_EQ(raiseInFrame(2), 1u) << "two enqueues and a dequeue, one commit";
        EXPECT_EQ(Recorded().amplitude.size(), sent + 1);
        EXPECT_EQ(storedCount(), Module().eventsToTrack().Count());
    }
}

// A second process is started with events queued (attribution pending) and killed with SIGKILL; the
// next start on the same data folder sends the same three events, in order, before any new one.
TEST(EventQueueKillTest, AProcessKilledWithThreeQueuedEventsLosesNone) {
    // Both folders belong to the parent and outlive the child, so the second start finds exactly
    // what the killed process had committed.
    TempFolder data("-kill-data");
    TempFolder content("-kill-content");
    Engine::Json settings = AttributionSettings(100000);
    settings["trackers"].push_back({{"type", "TestTracker"}, {"tag", "t"}});
    WriteFile(content.Path() / "Resources" / "Analytics" / "Settings.json", settings.dump());

    ChildProcess child([&](const ChildProcess::Report& report) {
        // The second process: nothing of the parent's module state exists here.
        UseFolders(data.Path(), content.Path());
        Engine::Clock::SetUtcNow(BaseTime());
        AnalyticsTest::UseRecordingClients();
        AnalyticsModule::Initialize();
        for (int i = 0; i < 3; ++i) Engine::Frame::Run(1.0f / 60.0f);
        ValueDictionary payload;
        // A null value is the payload so that the check after the restart also shows the null
        // marker surviving the kill.
        payload.Add("kept", AnalyticsValue{});
        if (TestTracker* tracker = TestTracker::Find("t")) tracker->Raise("KILLED_WHILE_QUEUED", &payload);
        AnalyticsModule* module = AnalyticsModule::Instance();
        // -1 stands for a module that does not exist. The parent compares the report with "ready",
        // so a failed start shows up as "queued -1" in its message.
        const int queued = module ? module->eventsToTrack().Count() : -1;
        report(queued == 3 ? "ready" : "queued " + std::to_string(queued));
        // Killed while waiting here, with nothing saved on the way out.
    });
    ASSERT_EQ(child.Reported(), "ready");
    // SIGKILL cannot be caught, so no destructor or exit handler of the child gets to save. What
    // survives was written by the commits at the ends of its frames or by the raise itself.
    ASSERT_TRUE(child.Kill());

    // The next start: attribution released at once, so the queue drains.
    Recorded() = Journal{};
    UseFolders(data.Path(), content.Path());
    Engine::Clock::SetUtcNow(BaseTime() + std::chrono::hours(1));
    settings["enableAdjustAndroid"] = false;
    settings["enableAdjustIos"] = false;
    WriteFile(content.Path() / "Resources" / "Analytics" / "Settings.json", settings.dump());
    AnalyticsTest::UseRecordingClients();
    AnalyticsModule::Initialize();
    for (int i = 0; i < 10; ++i) Engine::Frame::Run(1.0f / 60.0f);

    const Names names = Recorded().AmplitudeNames();
    ASSERT_GE(names.size(), 5u);
    // The first three events come out of the store. The new start then closes session 1 and opens
    // session 2, and both of its events have to wait behind the stored ones.
    EXPECT_EQ(std::vector<std::string>(names.begin(), names.begin() + 5),
              (Names{"LAUNCH_FIRST_TIME", "LAUNCH_SESSION_STARTED", "KILLED_WHILE_QUEUED", "LAUNCH_SESSION_COMPLETED",
                     "LAUNCH_SESSION_STARTED"}));
    EXPECT_TRUE(IsNull(Recorded().amplitude[2].Event("kept")));
    // The queued session start still says session 1 although session 2 is running when it is sent:
    // the user data was stored with the event.
    EXPECT_EQ(Recorded().amplitude[1].User("session"), AnalyticsValue(1));
    EXPECT_EQ(Recorded().amplitude[4].User("session"), AnalyticsValue(2));

    // There is no fixture here to restore the shared state, so the test does it by hand. Clients,
    // clock, folders or a store left behind would reach whatever test runs next in this process.
    Engine::World::Instance().Shutdown();
    Engine::TaskScheduler::Main().Reset();
    ServiceClients::SetAmplitudeClientFactory({});
    ServiceClients::SetAdjustClientFactory({});
    Engine::Clock::UseSystemTime();
    Engine::DataDirectory::Clear();
    Engine::PreferenceStore::Main() = Engine::PreferenceStore();
}

}  // namespace
}  // namespace AnalyticsTests
