// Strict reading driven by a record's own field list: every listed field is required, nested records
// and lists of records follow their lists, enums load only from their members' numbers, unlisted
// members are refused, and the record's own check runs last; faults name the file and the field.
#include <functional>
#include <string>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/json/Json.h"

using Engine::Json;
using Engine::JsonError;
using Engine::JsonReader;
using ::testing::HasSubstr;

namespace {
// These numbers are what a document stores for a kind: 7002 loads as Outlaw, while 1 matches no
// member and is refused.
enum class RiderKind : std::int32_t { Bandit = 7001, Outlaw = 7002 };
}  // namespace

// A specialization of an Engine template cannot be declared inside the unnamed namespace, so that
// namespace closes before this and reopens after it. It must also come before the first use that
// would instantiate the table for RiderKind.
template <>
inline constexpr auto Engine::EnumTable<RiderKind> = std::to_array<Engine::EnumEntry<RiderKind>>({
    {RiderKind::Bandit, "Bandit"},
    {RiderKind::Outlaw, "Outlaw"},
});

namespace {

struct Rider {
    RiderKind kind = RiderKind::Bandit;
    glm::vec2 position{};
    // Passes the visitor each JSON key with a reference to its field, so a reader can fill the
    // record in place. A new field has to be added here to be loaded, and documents must then
    // supply it.
    template <class V>
    void VisitMembers(V& v) {
        v("kind", kind);
        v("position", position);
    }
};

// Fields kept private, reached through the JSON layer's access point, with a check of its own.
class Wave {
public:
    float TriggerY() const { return triggerY; }
    const std::vector<Rider>& Riders() const { return riders; }
    const std::string& Name() const { return name; }

private:
    // VisitMembers and CheckMembers are private, so the JSON layer can call them only through this
    // friend.
    friend struct Engine::JsonAccess;
    template <class V>
    void VisitMembers(V& v) {
        // The braced list holds older keys accepted in place of "name", so a document that has
        // only "title" still loads.
        v("name", name, {"title"});
        v("triggerY", triggerY);
        v("riders", riders);
    }
    // Runs once the fields are filled, so it can judge loaded values. It names the field relative
    // to this record, and the reported path gains the outer part: "riders" in the first listed
    // wave becomes "waves[0].riders".
    template <class Reader>
    void CheckMembers(Reader& reader) const {
        if (riders.empty()) reader.Fail("riders", "a wave needs at least one rider");
    }
    std::string name;
    float triggerY = 0;
    std::vector<Rider> riders;
};

// Holds a Wave both directly and in a list, so the tests cover paths of both forms, such as
// "firstWave.triggerY" and "waves[0].riders".
struct Route {
    std::int32_t length = 0;
    bool night = false;
    Wave firstWave;
    std::vector<Wave> waves;
    template <class V>
    void VisitMembers(V& v) {
        v("length", length);
        v("night", night);
        v("firstWave", firstWave);
        v("waves", waves);
    }
};

// Builds a fresh document that loads without fault, so each broken case can make one change and be
// sure that change caused the error. The y value is a whole number on purpose or not, yet it loads
// into a float as -2.
Json ValidRoute() {
    const Json rider = {{"kind", 7002}, {"position", {{"x", 1.5}, {"y", -2}}}};
    const Json wave = {{"name", "ambush"}, {"triggerY", 40.0}, {"riders", {rider, rider}}};
    return {{"length", 300}, {"night", true}, {"firstWave", wave}, {"waves", {wave}}};
}

TEST(JsonFieldList, EveryListedFieldLoads) {
    const Json document = ValidRoute();
    const Route route = Engine::ReadRecord<Route>(document, "route.json");
    EXPECT_EQ(route.length, 300);
    EXPECT_TRUE(route.night);
    EXPECT_EQ(route.firstWave.Name(), "ambush");
    EXPECT_FLOAT_EQ(route.firstWave.TriggerY(), 40.0f);
    // The size checks use ASSERT because the lines below index into these lists, and a wrong size
    // must stop the test first.
    ASSERT_EQ(route.waves.size(), 1u);
    ASSERT_EQ(route.waves[0].Riders().size(), 2u);
    EXPECT_EQ(route.waves[0].Riders()[1].kind, RiderKind::Outlaw);
    EXPECT_EQ(route.waves[0].Riders()[1].position, glm::vec2(1.5f, -2.0f));
}

TEST(JsonFieldList, AnOlderNameStandsInForTheField) {
    Json document = ValidRoute();
    // Removing "name" leaves "title" as the only source of the value.
    document["firstWave"].erase("name");
    document["firstWave"]["title"] = "old";
    EXPECT_EQ(Engine::ReadRecord<Route>(document, "route.json").firstWave.Name(), "old");
}

/// A change that breaks the route, and the field and problem the error must name.
struct BrokenRoute {
    // Becomes the suffix of the generated test name, so it must be unique among the cases and
    // contain no spaces.
    const char* name;
    std::function<void(Json&)> breakIt;
    const char* field;
    const char* problem;
    // GoogleTest finds this by argument-dependent lookup and prints the case name instead of the
    // raw bytes of the struct.
    friend void PrintTo(const BrokenRoute& c, std::ostream* out) { *out << c.name; }
};

class JsonFieldListBroken : public ::testing::TestWithParam<BrokenRoute> {};

TEST_P(JsonFieldListBroken, IsRefusedNamingTheFileAndTheField) {
    Json document = ValidRoute();
    GetParam().breakIt(document);
    try {
        Engine::ReadRecord<Route>(document, "route.json");
        // Reached only when the read returns without throwing.
        FAIL() << "broken route accepted";
    } catch (const JsonError& error) {
        EXPECT_EQ(error.File(), "route.json");
        // The field path must match in full, while the problem need only contain the given
        // fragment, so its surrounding wording may change.
        EXPECT_EQ(error.Field(), GetParam().field);
        EXPECT_THAT(error.Problem(), HasSubstr(GetParam().problem));
    }
}

// Each lambda breaks one thing. "lenght" is added beside a valid "length", so the unknown member
// is the sole fault. "Bandit" is a listed name but is still refused, since kinds load from
// numbers. The empty riders array is a valid list, so it gets past the field reading and fails in
// CheckMembers.
INSTANTIATE_TEST_SUITE_P(
    Cases, JsonFieldListBroken,
    ::testing::Values(
        BrokenRoute{"MissingField", [](Json& d) { d.erase("night"); }, "night", "missing"},
        BrokenRoute{"WrongType", [](Json& d) { d["length"] = "long"; }, "length", "\"long\""},
        BrokenRoute{"FractionForAnInteger", [](Json& d) { d["length"] = 2.5; }, "length", "2.5"},
        BrokenRoute{"UnknownMember", [](Json& d) { d["lenght"] = 3; }, "lenght", "unknown member"},
        BrokenRoute{"UnknownNestedMember", [](Json& d) { d["waves"][0]["riders"][1]["speed"] = 3; },
                    "waves[0].riders[1].speed", "unknown member"},
        BrokenRoute{"UnknownEnumValue", [](Json& d) { d["waves"][0]["riders"][0]["kind"] = 1; }, "waves[0].riders[0].kind",
                    "1 is not a known value"},
        BrokenRoute{"EnumAsText", [](Json& d) { d["firstWave"]["riders"][0]["kind"] = "Bandit"; }, "firstWave.riders[0].kind",
                    "\"Bandit\""},
        BrokenRoute{"MissingVectorComponent", [](Json& d) { d["firstWave"]["riders"][0]["position"].erase("y"); },
                    "firstWave.riders[0].position.y", "missing"},
        BrokenRoute{"NumberForARecord", [](Json& d) { d["firstWave"] = 3; }, "firstWave", "expected an object"},
        BrokenRoute{"RecordForAList", [](Json& d) { d["waves"] = Json::object(); }, "waves", "expected an array"},
        BrokenRoute{"NumberInAListOfRecords", [](Json& d) { d["waves"][0] = 5; }, "waves[0]", "expected an object"},
        BrokenRoute{"TheRecordsOwnCheck", [](Json& d) { d["waves"][0]["riders"] = Json::array(); }, "waves[0].riders",
                    "at least one rider"},
        BrokenRoute{"NullField", [](Json& d) { d["firstWave"]["triggerY"] = nullptr; }, "firstWave.triggerY", "null"}),
    [](const auto& info) { return std::string(info.param.name); });

// The fault is in the document's root rather than in a listed field, so only the file and the
// problem are checked.
TEST(JsonFieldList, ADocumentThatIsNotAnObjectIsRefused) {
    const Json list = Json::array({1, 2});
    try {
        Engine::ReadRecord<Route>(list, "route.json");
        FAIL() << "array accepted";
    } catch (const JsonError& error) {
        EXPECT_EQ(error.File(), "route.json");
        EXPECT_THAT(error.Problem(), HasSubstr("expected an object"));
    }
}

}  // namespace
