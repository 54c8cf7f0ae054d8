// User data: the standard keys, install parameters and conversion data, GetAllUserData, device type,
// dates and the text form of values.
#include <cmath>
#include <limits>

#include "tests/packages_analytics/AnalyticsTestSupport.h"

namespace AnalyticsTests {
namespace {

using Names = std::vector<std::string>;

// Lists the keys in the map's own order, so comparing the result checks the order as well as the
// content.
Names Keys(const ValueDictionary& map) {
    Names keys;
    for (const auto& entry : map) keys.push_back(entry.key);
    return keys;
}

/// An attribution for InstallParameters without a client.
struct Attribution final : IAttributionData {
    // Some texts are filled and others stay empty, so the tests can see how both are treated.
    // Network and campaign are set by the fixture's Network helper.
    std::string adid = "ad-1", network, adgroup = "group", campaign, creative = "banner", clickLabel, trackerName = "tr",
                trackerToken = "tok", costType, costCurrency;
    // Left empty, it stands for an attribution without cost, and then no cost entries appear in
    // the map, not even for the type and currency.
    std::optional<double> costAmount;
    const std::string& Adid() const override { return adid; }
    const std::string& Network() const override { return network; }
    const std::string& Adgroup() const override { return adgroup; }
    const std::string& Campaign() const override { return campaign; }
    const std::string& Creative() const override { return creative; }
    const std::string& ClickLabel() const override { return clickLabel; }
    const std::string& TrackerName() const override { return trackerName; }
    const std::string& TrackerToken() const override { return trackerToken; }
    const std::string& CostType() const override { return costType; }
    std::optional<double> CostAmount() const override { return costAmount; }
    const std::string& CostCurrency() const override { return costCurrency; }
};

class UserDataTest : public AnalyticsTest {
protected:
    // The record comes from the preference store, so a test that wants stored data must write it
    // before calling this. A second call builds a separate object from whatever the first has
    // saved by then.
    static std::unique_ptr<InstallParameters> NewInstallParameters() {
        return UserDataLoader::Load<InstallParameters>(InstallParameters::PLAYER_PREFS_KEY);
    }
    static Attribution Network(const std::string& network, const std::string& campaign = "spring") {
        Attribution attribution;
        attribution.network = network;
        attribution.campaign = campaign;
        return attribution;
    }
};

TEST_F(UserDataTest, TheStandardUserDataHasItsKeysInOrderWithTheirTypes) {
    // Set before the start, because the app name and both version entries are taken from it.
    Engine::Application::SetProductInfo("Dustwain", "1.2.3");
    StartAndSettle();
    // The second Amplitude record of the first run is examined; at() throws if fewer than two were
    // recorded.
    const AmplitudeRecord& started = Recorded().amplitude.at(1);
    EXPECT_EQ(Keys(started.userData),
              (Names{"app", "uuid", "idfa_gaid", "cohort_day", "cohort_day_number", "cohort_year_number", "cohort_weekday",
                     "cohort_week_number", "start_version", "device_type", "app_version", "session", "days_after_install",
                     "active_days_after_install", "time_spent_in_game", "install_parameters_updated",
                     "analytics_module_version"}));
    EXPECT_EQ(started.User("app"), AnalyticsValue(std::string("Dustwain")));
    EXPECT_EQ(started.User("app_version"), AnalyticsValue(std::string("1.2.3")));
    EXPECT_EQ(started.User("start_version"), AnalyticsValue(std::string("1.2.3")));
    EXPECT_EQ(started.User("idfa_gaid"), AnalyticsValue(std::string(IAdvertisingIdentifierProvider::INVALID)));
    // The test clock stands at 10 March 2024. Day 70 is 31 days of January, 29 of February and 10
    // of March. With 1 January on a Monday, week 10 covers days 64 to 70.
    EXPECT_EQ(started.User("cohort_day_number"), AnalyticsValue(70));
    EXPECT_EQ(started.User("cohort_year_number"), AnalyticsValue(2024));
    EXPECT_EQ(started.User("cohort_week_number"), AnalyticsValue(10));
    EXPECT_EQ(started.User("install_parameters_updated"), AnalyticsValue(std::string()));
    EXPECT_EQ(started.User("analytics_module_version"), AnalyticsValue(std::string("2.7.7")));
    const std::string uuid = std::get<std::string>(started.User("uuid"));
    // The usual text form of a UUID has 32 hexadecimal digits and 4 hyphens. The same text is in
    // the preference store, which is how a later run can find it again.
    EXPECT_EQ(uuid.size(), 36u);
    EXPECT_EQ(uuid, Engine::PreferenceStore::Main().GetString("Engine_DeviceUniqueIdentifier"));
    // The product info is static and outlives the test, so the version is changed again before
    // another test runs.
    Engine::Application::SetProductInfo("Dustwain", "0.0.0");
}

TEST_F(UserDataTest, GetAllUserDataGathersEveryTrackerAndTheInstallParametersIntoOneSharedMap) {
    // Before the module is started, the getters answer with an empty map and a null value and log
    // a message, so a caller that comes too early doesn't fail.
    EXPECT_TRUE(AnalyticsModule::GetAllUserData().Empty());
    EXPECT_TRUE(Logged("Analytics Module needs to be initialized!"));
    EXPECT_TRUE(IsNull(AnalyticsModule::GetUserData("session")));

    Engine::Json settings = AttributionSettings(1000);
    // The trackers are listed out of order on purpose. The order values -3 and 9 decide that
    // "early" comes before "late", yet the module's own tracker stays in front of both, although
    // "early" has a negative order.
    settings["trackers"] = Engine::Json::array({{{"type", "TestTracker"}, {"tag", "late"}, {"order", 9}},
                                               {{"type", "AnalyticsModuleTracker"}},
                                               {{"type", "TestTracker"}, {"tag", "early"}, {"order", -3}}});
    WriteSettings(settings);
    StartAndSettle(0);
    AdjustAttribution attribution;
    attribution.network = "Off-Facebook Installs";
    RecordedClient()->DeliverAttribution(attribution);
    Step(2);

    const ValueDictionary& first = AnalyticsModule::GetAllUserData();
    const ValueDictionary& second = AnalyticsModule::GetAllUserData();
    // Both calls return the same object, so a kept reference is not a snapshot: a later call shows
    // through it. Copy the map if the values must stay.
    EXPECT_EQ(&first, &second);
    const Names keys = Keys(second);
    ASSERT_GT(keys.size(), 19u);
    EXPECT_EQ(keys[0], "app");
    // The 17 standard keys take positions 0 to 16, the two test trackers follow at 17 and 18, and
    // the install parameters begin at 19.
    EXPECT_EQ(keys[17], "early_value");
    EXPECT_EQ(keys[18], "late_value");
    EXPECT_EQ(keys[19], "adjust_adid_init");
    EXPECT_EQ(*second.Find("media_source"), AnalyticsValue(std::string("Facebook Ads")));
    EXPECT_EQ(AnalyticsModule::GetUserData("early_value"), AnalyticsValue(7));
    EXPECT_EQ(Module().trackers().front().get(), Module().analyticsTracker());
}

TEST_F(UserDataTest, InstallParametersAddNothingBeforeAnAttributionEvenAfterTheTimeOut) {
    auto parameters = NewInstallParameters();
    // The time-out only ends the wait for an attribution. It opens the gate for sending but
    // supplies no values, so Populate still adds nothing.
    parameters->Timeout();
    EXPECT_TRUE(parameters->canBeSent());
    ValueDictionary map;
    parameters->Populate(map);
    EXPECT_TRUE(map.Empty());
}

TEST_F(UserDataTest, AFirstAttributionWithoutCostGivesItsEntriesAndASimplifiedMediaSource) {
    auto parameters = NewInstallParameters();
    parameters->UpdateWithAttribution(Network("Instagram Installs"));
    ValueDictionary map;
    parameters->Populate(map);
    // The first attribution fills both the "init" and the "act" record: 8 entries each, then 5
    // simulated conversion entries, 21 in all. An empty text such as clickLabel still gets its
    // key, while the cost keys are left out altogether.
    EXPECT_EQ(Keys(map),
              (Names{"adjust_adid_init", "adjust_network_init", "adjust_adgroup_init", "adjust_campaign_init",
                     "adjust_creative_init", "adjust_clickLabel_init", "adjust_trackerName_init", "adjust_trackerToken_init",
                     "adjust_adid_act", "adjust_network_act", "adjust_adgroup_act", "adjust_campaign_act", "adjust_creative_act",
                     "adjust_clickLabel_act", "adjust_trackerName_act", "adjust_trackerToken_act", "media_source", "campaign",
                     "af_siteid", "adset", "af_ad"}));
    EXPECT_EQ(*map.Find("adjust_network_init"), AnalyticsValue(std::string("Instagram Installs")));
    EXPECT_EQ(*map.Find("media_source"), AnalyticsValue(std::string("Facebook Ads")));
    // The simulated entries borrow from the attribution: af_siteid takes the ad group and af_ad
    // the creative.
    EXPECT_EQ(*map.Find("af_siteid"), AnalyticsValue(std::string("group")));
    EXPECT_EQ(*map.Find("af_ad"), AnalyticsValue(std::string("banner")));
    EXPECT_EQ(map.Find("adjust_costAmount_init"), nullptr);
}

TEST_F(UserDataTest, ALaterAttributionChangesOnlyTheLatestEntries) {
    auto parameters = NewInstallParameters();
    parameters->UpdateWithAttribution(Network("Google Ads Search", "first"));
    Attribution second = Network("Some Network", "second");
    // Only the second attribution carries a cost, which shows that the cost entries are decided
    // for each record on its own: "act" gets them and "init" does not.
    second.costAmount = 0.75;
    second.costType = "CPI";
    second.costCurrency = "EUR";
    parameters->UpdateWithAttribution(second);
    ValueDictionary map;
    parameters->Populate(map);
    EXPECT_EQ(*map.Find("adjust_campaign_init"), AnalyticsValue(std::string("first")));
    EXPECT_EQ(*map.Find("adjust_campaign_act"), AnalyticsValue(std::string("second")));
    // The simulated conversion entries stay with the first attribution, so campaign and
    // media_source keep describing the install after "act" has moved on to the second network.
    EXPECT_EQ(*map.Find("campaign"), AnalyticsValue(std::string("first")));
    EXPECT_EQ(*map.Find("media_source"), AnalyticsValue(std::string("googleadwords_int")));
    EXPECT_EQ(map.Find("adjust_costAmount_init"), nullptr);
    EXPECT_EQ(*map.Find("adjust_costAmount_act"), AnalyticsValue(0.75));
    EXPECT_EQ(*map.Find("adjust_costType_act"), AnalyticsValue(std::string("CPI")));
    EXPECT_EQ(*map.Find("adjust_costCurrency_act"), AnalyticsValue(std::string("EUR")));
}

TEST_F(UserDataTest, MediaSourcesFollowTheNetworkTable) {
    // Several networks can map to one source. A name that isn't matched passes through unchanged,
    // and case matters: "google ads video" in small letters is not recognised.
    const std::pair<const char*, const char*> cases[] = {
        {"Google Ads Video", "googleadwords_int"}, {"Facebook Messenger Installs", "Facebook Ads"},
        {"Snapchat Audience Network", "snapchat_int"}, {"Twitter Audience Platform", "Twitter"},
        {"Unknown Network", "Unknown Network"},        {"google ads video", "google ads video"},
    };
    for (const auto& [network, source] : cases)
        EXPECT_EQ(InstallParameters::NetworkNameSimplifier::Simplify(network), source) << network;
    auto parameters = NewInstallParameters();
    parameters->UpdateWithAttribution(Network(""));
    ValueDictionary map;
    parameters->Populate(map);
    // The key is present with a null value, so it can be looked up and dereferenced; it is not
    // missing from the map.
    EXPECT_TRUE(IsNull(*map.Find("media_source")));  // no network: no media source
}

struct ConversionCase {
    // Becomes part of the generated test name, so it may hold only letters and digits.
    const char* name;
    const char* stored;
    Names keys;  // conversion entries expected after the attribution entries; empty: none
};

class ConversionDataTest : public UserDataTest, public ::testing::WithParamInterface<ConversionCase> {};

TEST_P(ConversionDataTest, StoredConversionDataReplacesTheSimulatedEntries) {
    // Has to be stored before the install parameters are created, because the conversion data is
    // already there right after loading.
    Engine::PreferenceStore::Main().SetString(AppsFlyerConversionData::PLAYER_PREFS_KEY, GetParam().stored);
    auto parameters = NewInstallParameters();
    EXPECT_TRUE(parameters->m_appsFlyerConversionData.exists);
    parameters->UpdateWithAttribution(Network("Twitter Installs"));
    ValueDictionary map;
    parameters->Populate(map);
    const Names keys = Keys(map);
    // Without a cost the attribution gives 2 times 8 entries, so the conversion entries start at
    // index 16. Stored data displaces all the simulated entries even when its lists are empty or
    // unusable, and then nothing follows index 15.
    EXPECT_EQ(Names(keys.begin() + 16, keys.end()), GetParam().keys);
    if (!GetParam().keys.empty()) {
        // In each case with keys, the last expected key is the one stored with the null marker, so
        // looking at that one is enough to check that the marker turns back into a null value.
        EXPECT_TRUE(IsNull(*map.Find(GetParam().keys.back())));
    }
}

// Keys and values are paired by index, and three spellings of the member names are accepted. In
// RepeatedKeysKeepTheFirst the second "a" is dropped together with its value "3", so "b" keeps its
// own value. Lists of unequal length can't be paired and give no entries.
INSTANTIATE_TEST_SUITE_P(
    Stored, ConversionDataTest,
    ::testing::Values(
        ConversionCase{"ThreeKeys", R"({"m_keys":["media_source","campaign","gone"],"m_values":["x","y","__ANALYTICS_MODULE_NULL_VALUE"]})",
                       Names{"media_source", "campaign", "gone"}},
        ConversionCase{"OlderNames", R"({"cachedConversionDataKeys":["a","b"],"cachedConversionDataValues":["1","__ANALYTICS_MODULE_NULL_VALUE"]})",
                       Names{"a", "b"}},
        ConversionCase{"OlderPrefixedNames",
                       R"({"m_cachedConversionDataKeys":["k"],"m_cachedConversionDataValues":["__ANALYTICS_MODULE_NULL_VALUE"]})", Names{"k"}},
        ConversionCase{"RepeatedKeysKeepTheFirst",
                       R"({"m_keys":["a","b","a"],"m_values":["1","__ANALYTICS_MODULE_NULL_VALUE","3"]})", Names{"a", "b"}},
        ConversionCase{"UnequalLists", R"({"m_keys":["a","b"],"m_values":["1"]})", Names{}},
        ConversionCase{"EmptyLists", R"({"m_keys":[],"m_values":[]})", Names{}}),
    [](const auto& info) { return std::string(info.param.name); });

// Outside data that would add a key twice: repeated conversion keys, and a conversion key equal to a
// user-data key. The module keeps sending, quit completes the session and saves, and the next run
// starts as usual.
TEST_F(UserDataTest, ConversionDataWithRepeatedOrClashingKeysNeverStopsTheModule) {
    Engine::PreferenceStore& store = Engine::PreferenceStore::Main();
    // Holds both kinds of clash at once: "session" is already supplied by a tracker, and
    // "media_source" comes twice within the data.
    store.SetString(AppsFlyerConversionData::PLAYER_PREFS_KEY,
                    R"({"m_keys":["session","media_source","media_source"],"m_values":["from outside","first","second"]})");
    WriteSettings(AttributionSettings(1000));
    StartAndSettle(0);
    AdjustAttribution attribution;
    attribution.network = "Organic";
    RecordedClient()->DeliverAttribution(attribution);
    Step(10);
    ASSERT_TRUE(Module().installParameters()->haveBeenReceived());
    AScriptableTracker::TrackEvent("DIRECT", nullptr, ETrackingEndpoint::AMPLITUDE);
    ASSERT_FALSE(Recorded().amplitude.empty());
    const AmplitudeRecord& direct = Recorded().amplitude.back();
    EXPECT_EQ(direct.name, "DIRECT");
    EXPECT_EQ(direct.User("session"), AnalyticsValue(1));  // the tracker's value wins
    // Among repeated conversion keys the first value wins, the same rule as for data loaded from
    // the store.
    EXPECT_EQ(direct.User("media_source"), AnalyticsValue(std::string("first")));
    EXPECT_TRUE(Logged("clashes with a user-data key"));

    QuitRun();
    EXPECT_EQ(Recorded().amplitude.back().name, "LAUNCH_SESSION_COMPLETED");
    // Quitting leaves an empty event queue in the store, with no change still waiting to be saved.
    EXPECT_EQ(store.GetString(TrackEventCacheDataQueue::EVENTS_TO_TRACK_KEY), R"({"m_data":[]})");
    EXPECT_FALSE(store.HasUnsavedChanges());
    const std::string stored = store.GetString(InstallParameters::PLAYER_PREFS_KEY);
    // The repetition is removed before the record is written, so the next run doesn't meet it
    // again.
    EXPECT_EQ(stored.find("second"), std::string::npos) << "the repeated entry is not stored again: " << stored;

    // Only the journal is emptied. The preference store stays as the first run left it, so the
    // second start works from the saved data and its events can be checked alone.
    Recorded() = Journal{};
    StartAndSettle();
    EXPECT_TRUE(AnalyticsModule::isInitialized());
    EXPECT_EQ(Recorded().AmplitudeNames(), (Names{"LAUNCH_SESSION_STARTED"}));
}

TEST_F(UserDataTest, AStoredRecordWithRepeatedConversionKeysIsMendedWhenLoaded) {
    // This record already holds the repeated key, unlike the test above, where the repetition
    // arrives in the separate conversion data.
    Engine::PreferenceStore::Main().SetString(
        InstallParameters::PLAYER_PREFS_KEY,
        R"({"playerPrefsKey":"Analytics_InstallParameters","m_appsFlyerConversionData":{"m_keys":["k","k"],"m_values":["1","2"],"exists":true},)"
        R"("m_haveBeenReceived":true})");
    auto parameters = NewInstallParameters();
    EXPECT_EQ(parameters->m_appsFlyerConversionData.m_keys, Names{"k"});
    EXPECT_EQ(parameters->m_appsFlyerConversionData.m_values, Names{"1"});
    const std::string stored = Engine::PreferenceStore::Main().GetString(InstallParameters::PLAYER_PREFS_KEY);
    // The test doesn't save anything itself after loading, so the corrected text shows that
    // loading writes the mended record back.
    EXPECT_NE(stored.find(R"("m_keys":["k"])"), std::string::npos) << stored;
    ValueDictionary map;
    map.Add("k", 0);  // a key already there keeps its value
    // ValueDictionary::Add throws DuplicateKeyError for a key it already has, so Populate has to
    // deal with taken keys itself. Here it leaves the 0 in place and goes on.
    EXPECT_NO_THROW(parameters->Populate(map));
    EXPECT_EQ(*map.Find("k"), AnalyticsValue(0));
}

TEST_F(UserDataTest, InstallParametersAreStoredInTheDocumentedOrderAndAReceivedRecordReleasesEventsAtLoad) {
    auto parameters = NewInstallParameters();
    EXPECT_FALSE(parameters->canBeSent());
    // A time-out doesn't use up the place of the first attribution: one that arrives later still
    // fills the "init" record.
    parameters->Timeout();
    parameters->UpdateWithAttribution(Network("Twitter Installs", "after the time-out"));
    EXPECT_EQ(parameters->m_adjustInit.campaign, "after the time-out");  // still the first one

    const Engine::Json stored = Engine::Json::parse(Engine::PreferenceStore::Main().GetString(InstallParameters::PLAYER_PREFS_KEY));
    Names members;
    for (auto it = stored.begin(); it != stored.end(); ++it) members.push_back(it.key());
    // The comparison covers the order as well as the names. The expected order is not
    // alphabetical, so it also relies on Engine::Json keeping members in the order of the text.
    EXPECT_EQ(members, (Names{"playerPrefsKey", "m_adjustInit", "m_adjustAct", "m_appsFlyerConversionData", "m_haveBeenReceived"}));
    Names adjustMembers;
    for (auto it = stored["m_adjustInit"].begin(); it != stored["m_adjustInit"].end(); ++it) adjustMembers.push_back(it.key());
    EXPECT_EQ(adjustMembers, (Names{"adid", "network", "adgroup", "campaign", "creative", "clickLabel", "trackerName", "trackerToken",
                                    "costType", "costAmount", "costCurrency", "m_suffix", "m_haveCost"}));
    EXPECT_EQ(stored["m_appsFlyerConversionData"].dump(), R"({"m_keys":[],"m_values":[],"exists":false})");

    // A second object that knows only the stored text. The saved flag opens the gate during
    // loading, so events need not wait for another attribution or a time-out in later runs.
    auto loaded = NewInstallParameters();
    EXPECT_TRUE(loaded->haveBeenReceived());
    EXPECT_TRUE(loaded->canBeSent());
    EXPECT_TRUE(loaded->waitUntilCanBeSent().IsCompleted());
}

TEST_F(UserDataTest, UnparsableStoredInstallParametersGiveANewRecord) {
    // Broken text is treated like no text at all: loading doesn't fail, and the new record has its
    // suffixes set, which the entry names such as adjust_network_init and adjust_network_act end
    // in.
    Engine::PreferenceStore::Main().SetString(InstallParameters::PLAYER_PREFS_KEY, "{broken");
    auto parameters = NewInstallParameters();
    EXPECT_FALSE(parameters->haveBeenReceived());
    EXPECT_EQ(parameters->m_adjustInit.m_suffix, "init");
    EXPECT_EQ(parameters->m_adjustAct.m_suffix, "act");
}

TEST_F(UserDataTest, DeviceTypeFollowsTheScreenDiagonal) {
    struct Case {
        int width, height;
        float dpi;
        const char* type;
    };
    // The diagonal in pixels divided by the density gives inches. 1080x1920 at 440 is about 2203 /
    // 440 = 5.0, a phone; 2048x2732 at 264 is about 12.9, a tablet. The limit lies at 7 inches and
    // belongs to phones: 700 / 100 = 7.0 is still one, 701 / 100 = 7.01 is not. A density of zero
    // counts as "tab".
    const Case cases[] = {{1080, 1920, 440, "phone"}, {2048, 2732, 264, "tab"}, {700, 0, 100, "phone"},
                          {701, 0, 100, "tab"},       {1080, 1920, 0, "tab"}};
    for (const Case& c : cases)
        EXPECT_EQ(AnalyticsUserData::DeviceTypeFor(c.width, c.height, c.dpi), c.type) << c.width << "x" << c.height << "@" << c.dpi;
}

TEST_F(UserDataTest, DatesHaveTheirCalendarFieldsAndBinaryForm) {
    const DateTime date = DateTime::FromDate(2024, 3, 10, 12);
    EXPECT_EQ(date.Ticks(), 638456688000000000);
    // The binary form is the tick count with bit 62 set as well. The ticks stay well below that
    // bit, so FromBinary can separate the two again.
    EXPECT_EQ(date.ToBinary(), 638456688000000000 + (std::int64_t{1} << 62));
    EXPECT_EQ(DateTime::FromBinary(date.ToBinary()), date);
    EXPECT_EQ(DateTime::FromTimePoint(BaseTime()), date);
    struct Case {
        int year, month, day, dayOfYear, weekday, week;
    };
    // The last three numbers are the day of the year, the weekday counted from Sunday as 0, and
    // the week. Week 1 starts on 1 January whatever the weekday, and each Monday starts another.
    // So Sunday 1 January 2023 is a week 1 of one day, and Monday 2 January is already in week 2.
    // For 31 December 2024, day 366 of a year that began on a Monday, 365 / 7 = 52 whole weeks
    // have passed, which gives week 53.
    const Case cases[] = {
        {2024, 1, 1, 1, 1, 1},     {2023, 1, 1, 1, 0, 1},    {2023, 1, 2, 2, 1, 2},     {2024, 12, 31, 366, 2, 53},
        {2022, 12, 31, 365, 6, 53}, {2024, 2, 29, 60, 4, 9}, {1, 1, 1, 1, 1, 1},
    };
    for (const Case& c : cases) {
        const DateTime d = DateTime::FromDate(c.year, c.month, c.day);
        EXPECT_EQ(d.DayOfYear(), c.dayOfYear) << d.ToDateString();
        EXPECT_EQ(d.DayOfWeek(), c.weekday) << d.ToDateString();
        EXPECT_EQ(d.WeekOfYearFirstDayMonday(), c.week) << d.ToDateString();
        EXPECT_EQ(d.Year(), c.year);
    }
    // The year is padded to four digits, which keeps the text sortable for early years too.
    EXPECT_EQ(DateTime::FromDate(7, 2, 3).ToDateString(), "0007-02-03");
    EXPECT_EQ(date.AddSeconds(1.5).ToIso8601(), "2024-03-10T12:00:01.500Z");
}

TEST_F(UserDataTest, ValuesHaveTheirDefaultTextForms) {
    // Doubles turn to exponent form at 1E+15 and below 0.0001. Floats are written with their own
    // precision, so 0.1f gives "0.1" and not the longer digits of the widened double. Of two
    // floats with eight places, 16777216 has eight significant digits and stays plain, while 1e7
    // has one and becomes "1E+07". The smallest int is written as a subtraction because 2147483648
    // doesn't fit an int, and the literal would have a wider type.
    const std::pair<AnalyticsValue, const char*> cases[] = {
        {AnalyticsValue(5), "5"},
        {AnalyticsValue(-2147483647 - 1), "-2147483648"},
        {AnalyticsValue(true), "True"},
        {AnalyticsValue(false), "False"},
        {AnalyticsValue(std::string("text")), "text"},
        {AnalyticsValue{}, ""},
        {AnalyticsValue(1.5), "1.5"},
        {AnalyticsValue(0.1), "0.1"},
        {AnalyticsValue(100.0), "100"},
        {AnalyticsValue(-0.0001), "-0.0001"},
        {AnalyticsValue(0.00001), "1E-05"},
        {AnalyticsValue(1e14), "100000000000000"},
        {AnalyticsValue(1e15), "1E+15"},
        {AnalyticsValue(123456789.125), "123456789.125"},
        {AnalyticsValue(1.2345678901234567e20), "1.2345678901234567E+20"},
        {AnalyticsValue(std::numeric_limits<double>::infinity()), "Infinity"},
        {AnalyticsValue(std::nan("")), "NaN"},
        {AnalyticsValue(0.1f), "0.1"},
        {AnalyticsValue(16777216.0f), "16777216"},
        {AnalyticsValue(1e7f), "1E+07"},
        {AnalyticsValue(1234567.0f), "1234567"},
        {AnalyticsValue(0.0f), "0"},
    };
    for (const auto& [value, text] : cases) EXPECT_EQ(ToText(value), text) << text;
    // For display a null value is empty text, but in storage it needs its own marker, or it
    // couldn't be told from a stored empty string.
    EXPECT_EQ(ToStoredText(AnalyticsValue{}), STRING_NULL_VALUE);
}

TEST_F(UserDataTest, MapsRejectDuplicateKeysAndKeepInsertionOrderWhenRefilled) {
    // The 1 is no upper limit: the map takes a second entry right away.
    ValueDictionary map(1);
    map.Add("b", 1);
    map.AddText("a", "x");
    // Add and AddText share one set of keys, and a repeated key throws instead of overwriting.
    EXPECT_THROW(map.Add("b", 2), DuplicateKeyError);
    EXPECT_THROW(map.AddText("a", "y"), DuplicateKeyError);
    map.Clear();
    map.AddText("z", "long enough text to need the heap");
    map.Add("b", 3);
    // After Clear the old keys are free again and their former places forgotten: "b" came first
    // before and is second now, because it was added second.
    EXPECT_EQ(Keys(map), (Names{"z", "b"}));
    EXPECT_EQ(*map.Find("b"), AnalyticsValue(3));
    EXPECT_EQ(AnalyticsModule::LogDictionary(map), "z: long enough text to need the heap\nb: 3\n");
}

TEST_F(UserDataTest, StringListsUseTheListWrapper) {
    EXPECT_EQ(JsonListUtility::ToJson({"a", "b"}), R"({"list":["a","b"]})");
    EXPECT_EQ(JsonListUtility::FromJson(R"({"list":["x"]})"), (Names{"x"}));
    // A missing list and unreadable text both give an empty result, so a caller can't tell them
    // from a stored empty list.
    EXPECT_TRUE(JsonListUtility::FromJson("{}").empty());
    EXPECT_TRUE(JsonListUtility::FromJson("garbage").empty());
}

}  // namespace
}  // namespace AnalyticsTests
