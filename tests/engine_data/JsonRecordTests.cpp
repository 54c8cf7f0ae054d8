// The lenient serializer for plain records kept in the preference store.
#include <cmath>
#include <cstdint>
#include <limits>
#include <map>
#include <string>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/json/Json.h"

namespace {

// Checks turning plain records into JSON text and back. A record describes itself through one
// VisitMembers template that hands each stored member and its name to a visitor, so the same list
// drives both writing and reading. Loading is lenient about names, as unknown members are skipped
// and missing ones keep their value, but strict about types: one wrong value makes FromJsonText
// return false and leaves the record as it was. The tests compare exact text, round trips of a
// fully filled record, and the record's state after a failed load.
enum class TestEndpoint : std::int32_t { Amplitude = 0, Firebase = 2, Adjust = 3 };

struct CachedEvent {
    std::string eventName;
    std::vector<std::string> m_eventDataKeys;
    std::vector<std::string> m_eventDataValues;
    std::vector<std::string> m_userDataKeys;
    std::vector<std::string> m_userDataValues;
    TestEndpoint endPoint = TestEndpoint::Amplitude;

    // The order of these calls is the order of the written members. The optional third argument
    // lists older names that are accepted on reading when the current name is absent; writing uses
    // the first name.
    template <class V>
    void VisitMembers(V& v) {
        v("eventName", eventName);
        v("m_eventDataKeys", m_eventDataKeys, {"eventDataKeys"});
        v("m_eventDataValues", m_eventDataValues, {"eventDataValues"});
        v("m_userDataKeys", m_userDataKeys, {"userDataKeys"});
        v("m_userDataValues", m_userDataValues, {"userDataValues"});
        v("endPoint", endPoint);
    }
    bool operator==(const CachedEvent&) const = default;
};

// A member takes part in JSON just by being named in VisitMembers. The pool is not, so its content
// does not appear in the text.
struct EventQueue {
    std::vector<CachedEvent> m_data;
    std::vector<CachedEvent> m_pool;  // not stored

    template <class V>
    void VisitMembers(V& v) {
        v("m_data", m_data);
    }
};

// Both defaults matter when a stored cost is incomplete: members absent from the text keep what
// the record already holds.
struct Cost {
    std::string currency = "USD";
    double amount = 0;
    template <class V>
    void VisitMembers(V& v) {
        v("currency", currency);
        v("amount", amount);
    }
    bool operator==(const Cost&) const = default;
};

struct BaseData {
    std::string playerPrefsKey = "BASE";
    template <class V>
    void VisitMembers(V& v) {
        v("playerPrefsKey", playerPrefsKey);
    }
    bool operator==(const BaseData&) const = default;
};

// Every supported kind of member, on a derived record whose base members come first.
struct Everything : BaseData {
    bool flag = false;
    std::int32_t count = 0;
    std::int64_t binaryDate = 0;
    std::uint64_t mask = 0;
    float scale = 1.f;
    double ratio = 0;
    std::string text;
    TestEndpoint endPoint = TestEndpoint::Amplitude;
    Cost cost;
    std::vector<std::int32_t> numbers;
    // std::vector<bool> returns proxy objects instead of bool references, so its elements cannot
    // be filled through a plain bool& as those of the other lists can.
    std::vector<bool> switches;
    std::vector<Cost> costs;
    std::map<std::string, std::string> labels;
    std::map<std::string, std::int32_t> counters;

    template <class V>
    void VisitMembers(V& v) {
        // The derived VisitMembers hides the one in the base, so it has to be called by its
        // qualified name. Without this line playerPrefsKey would be neither written nor read;
        // placed later, it would move the key in the text.
        BaseData::VisitMembers(v);
        v("flag", flag);
        v("count", count);
        v("binaryDate", binaryDate);
        v("mask", mask);
        v("scale", scale);
        v("ratio", ratio);
        v("text", text);
        v("endPoint", endPoint);
        v("cost", cost);
        v("numbers", numbers);
        v("switches", switches);
        v("costs", costs);
        v("labels", labels);
        v("counters", counters);
    }
    bool operator==(const Everything&) const = default;
};

struct ListWrapper {
    std::vector<std::string> list;
    template <class V>
    void VisitMembers(V& v) {
        v("list", list);
    }
};

// Gives each member a value different from its default, so one that is lost on the way shows up
// when whole records are compared.
Everything FilledEverything() {
    Everything e;
    e.playerPrefsKey = "EVERYTHING";
    e.flag = true;
    e.count = -42;
    e.binaryDate = (std::int64_t{1} << 62) + 638400000000000000;
    // The largest unsigned value exceeds the signed 64-bit range and cannot be held exactly by a
    // double, so a detour through either type would change it.
    e.mask = std::numeric_limits<std::uint64_t>::max();
    e.scale = 0.1f;
    // One third has no finite decimal form, so equality after a round trip needs enough digits in
    // the text.
    e.ratio = 1.0 / 3.0;
    // Covers the characters that JSON must escape, plus a two-byte UTF-8 sequence that has to come
    // back unchanged.
    e.text = "quote \" backslash \\ newline \n tab \t unicode \xC3\x9F";
    e.endPoint = TestEndpoint::Adjust;
    e.cost = {"EUR", 1.25};
    e.numbers = {1, -2, 3};
    e.switches = {true, false, true};
    e.costs = {{"GBP", 2}, {"JPY", 300}};
    e.labels = {{"b", "2"}, {"a", "1"}};
    e.counters = {{"x", 7}};
    return e;
}

TEST(JsonRecord, WritesMembersInDeclarationOrder) {
    EventQueue queue;
    CachedEvent event;
    event.eventName = "LAUNCH_SESSION_STARTED";
    event.m_eventDataKeys = {"session_during_day"};
    event.m_eventDataValues = {"1"};
    event.m_userDataKeys = {"session"};
    event.m_userDataValues = {"3"};
    queue.m_data.push_back(event);
    // The same event also goes into the pool, and the expected text below has no trace of it.
    queue.m_pool.push_back(event);
    EXPECT_EQ(Engine::ToJsonText(queue),
              R"({"m_data":[{"eventName":"LAUNCH_SESSION_STARTED","m_eventDataKeys":["session_during_day"],)"
              R"("m_eventDataValues":["1"],"m_userDataKeys":["session"],"m_userDataValues":["3"],"endPoint":0}]})");
}

TEST(JsonRecord, BaseMembersComeFirst) {
    const Engine::Json json = Engine::ToJson(FilledEverything());
    ASSERT_TRUE(json.is_object());
    std::vector<std::string> keys;
    for (const auto& [key, value] : json.items()) keys.push_back(key);
    // The exact sequence matters, and checking it works because the JSON object keeps insertion
    // order instead of sorting its keys.
    EXPECT_EQ(keys, (std::vector<std::string>{"playerPrefsKey", "flag", "count", "binaryDate", "mask", "scale", "ratio", "text",
                                              "endPoint", "cost", "numbers", "switches", "costs", "labels", "counters"}));
}

TEST(JsonRecord, RoundTripKeepsEveryMember) {
    const Everything original = FilledEverything();
    for (bool pretty : {false, true}) {
        const std::string text = Engine::ToJsonText(original, pretty);
        Everything loaded;
        ASSERT_TRUE(Engine::FromJsonText(text, loaded)) << text;
        EXPECT_EQ(loaded, original) << text;
        // The text member contains a newline, but JSON stores it as an escape. A raw line break in
        // the output therefore comes from pretty printing alone.
        EXPECT_EQ(text.find('\n') != std::string::npos, pretty);
    }
}

TEST(JsonRecord, FloatsAreWrittenInShortestFormAndSpecialValuesSurvive) {
    Everything e;
    e.scale = 0.1f;
    // Widened to a double, 0.1f would print as 0.10000000149011612. The comma in the pattern makes
    // sure that no digits follow 0.1.
    EXPECT_THAT(Engine::ToJsonText(e), ::testing::HasSubstr("\"scale\":0.1,"));

    // JSON has no number syntax for infinity or NaN. The test leaves their stored form open and
    // requires that they can be read back.
    for (float special : {std::numeric_limits<float>::infinity(), -std::numeric_limits<float>::infinity(),
                          std::numeric_limits<float>::quiet_NaN()}) {
        e.scale = special;
        e.ratio = static_cast<double>(special);
        const std::string text = Engine::ToJsonText(e);
        Everything loaded;
        ASSERT_TRUE(Engine::FromJsonText(text, loaded)) << text;
        // NaN is unequal to itself, so it needs isnan where the infinities can use a plain
        // comparison.
        if (std::isnan(special)) {
            EXPECT_TRUE(std::isnan(loaded.scale) && std::isnan(loaded.ratio)) << text;
        } else {
            EXPECT_EQ(loaded.scale, special) << text;
            EXPECT_EQ(loaded.ratio, static_cast<double>(special)) << text;
        }
    }
}

TEST(JsonRecord, UnknownMembersAreIgnoredAndMissingOnesKeepTheirValues) {
    Everything e = FilledEverything();
    // Loads over a filled record instead of a new one, which shows that loading merges: currency
    // stays "EUR" while amount becomes 9.
    ASSERT_TRUE(Engine::FromJsonText(R"({"count": 5, "notAMember": [1, {"x": 2}], "cost": {"amount": 9, "extra": true}})", e));
    Everything expected = FilledEverything();
    expected.count = 5;
    expected.cost.amount = 9;  // nested record: only the present member changes
    EXPECT_EQ(e, expected);
}

TEST(JsonRecord, ElementsOfRecordListsStartFromDefaults) {
    EventQueue queue;
    // List elements do not merge. Each starts as a new record, so the second has an empty name
    // instead of the "A" of the first.
    ASSERT_TRUE(Engine::FromJsonText(R"({"m_data": [{"eventName": "A"}, {"endPoint": 2}]})", queue));
    ASSERT_EQ(queue.m_data.size(), 2u);
    EXPECT_EQ(queue.m_data[0].eventName, "A");
    EXPECT_EQ(queue.m_data[0].endPoint, TestEndpoint::Amplitude);
    EXPECT_TRUE(queue.m_data[1].eventName.empty());
    EXPECT_EQ(queue.m_data[1].endPoint, TestEndpoint::Firebase);
}

TEST(JsonRecord, OlderMemberNamesAreRead) {
    CachedEvent event;
    ASSERT_TRUE(Engine::FromJsonText(R"({"eventName": "E", "eventDataKeys": ["k"], "eventDataValues": ["v"],
                                         "userDataKeys": ["u"], "userDataValues": ["w"], "endPoint": 3})",
                                     event));
    EXPECT_EQ(event.m_eventDataKeys, std::vector<std::string>{"k"});
    EXPECT_EQ(event.m_eventDataValues, std::vector<std::string>{"v"});
    EXPECT_EQ(event.m_userDataKeys, std::vector<std::string>{"u"});
    EXPECT_EQ(event.m_userDataValues, std::vector<std::string>{"w"});

    // Both names are present, with the older one first in the text, so the result does not depend
    // on which comes first. The record is reused, so ["k"] from above is replaced and not
    // extended.
    ASSERT_TRUE(Engine::FromJsonText(R"({"eventDataKeys": ["old"], "m_eventDataKeys": ["new"]})", event));
    EXPECT_EQ(event.m_eventDataKeys, std::vector<std::string>{"new"}) << "the current name wins";
    // The pattern begins with a quote, so it cannot match inside "m_eventDataKeys", where the
    // quote is followed by m_.
    EXPECT_THAT(Engine::ToJsonText(event), ::testing::Not(::testing::HasSubstr("\"eventDataKeys\""))) << "writes the current name";
}

TEST(JsonRecord, EnumsTakeAnyNumberOfTheirUnderlyingType) {
    CachedEvent event;
    // No enumerator has the value 1, yet it is kept, unlike in the strict reader. The limit is the
    // 32-bit underlying type, which 2147483648 exceeds by one.
    ASSERT_TRUE(Engine::FromJsonText(R"({"endPoint": 1})", event));
    EXPECT_EQ(static_cast<std::int32_t>(event.endPoint), 1);
    EXPECT_FALSE(Engine::FromJsonText(R"({"endPoint": 2147483648})", event));
}

TEST(JsonRecord, MalformedTextOrWrongTypesLeaveTheRecordUntouched) {
    // Groups text that is not JSON, JSON whose top level is not an object, and objects with one
    // wrong value at different depths. 4294967296 is 2^32 and would become 0 if cut to 32 bits.
    const char* const cases[] = {
        "",
        "   ",
        "{",
        "{} trailing",
        "[1, 2]",
        "5",
        "null",
        "\"text\"",
        R"({"count": "5"})",
        R"({"count": 5.5})",
        R"({"count": 5.0})",
        R"({"count": 4294967296})",
        R"({"count": 7, "flag": "yes"})",  // a good member before the bad one must not stick
        R"({"mask": -1})",
        R"({"scale": 1e39})",
        R"({"scale": "fast"})",
        R"({"ratio": null})",
        R"({"text": 3})",
        R"({"endPoint": 1.5})",
        R"({"cost": 3})",
        R"({"cost": {"amount": "lots"}})",
        R"({"numbers": [1, "2"]})",
        R"({"numbers": {"0": 1}})",
        R"({"switches": [true, 0]})",
        R"({"costs": [{"currency": 5}]})",
        R"({"labels": {"a": 1}})",
        R"({"labels": ["a"]})",
        R"({"counters": {"x": "7"}})",
        R"({"count": 1e400})",
    };
    for (const char* text : cases) {
        Everything e = FilledEverything();
        EXPECT_FALSE(Engine::FromJsonText(text, e)) << text;
        // Compares the whole record, so a load that stored count 7 before it met the bad flag
        // would fail here.
        EXPECT_EQ(e, FilledEverything()) << text;
    }
}

TEST(JsonRecord, EmptyObjectGivesDefaults) {
    ListWrapper wrapper;
    ASSERT_TRUE(Engine::FromJsonText("{}", wrapper));
    EXPECT_TRUE(wrapper.list.empty());
    wrapper.list = {"a", "b"};
    EXPECT_EQ(Engine::ToJsonText(wrapper), R"({"list":["a","b"]})");
}

TEST(JsonRecord, InvalidUtf8IsReplacedInsteadOfThrowing) {
    Everything e;
    e.text = std::string("bad \xFF\xFE bytes");
    std::string text;
    ASSERT_NO_THROW(text = Engine::ToJsonText(e));
    Everything loaded;
    ASSERT_TRUE(Engine::FromJsonText(text, loaded));
    // Each of the two invalid bytes becomes its own replacement character, U+FFFD, written EF BF
    // BD. The original bytes cannot be recovered from the stored text.
    EXPECT_EQ(loaded.text, "bad \xEF\xBF\xBD\xEF\xBF\xBD bytes");
}

}  // namespace
