// Strict reading of settings assets: every fault names the file and the full path of the field.
#include <array>
#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/json/Json.h"
#include "tests/engine_data/TempFolder.h"
#include "tests/support/TestNames.h"

using Engine::Json;
using Engine::JsonError;
using Engine::JsonReader;
using ::testing::HasSubstr;

namespace {
// Loads one valid settings document through JsonReader, then breaks it in one place at a time and
// checks that the JsonError names the file, the field path and the problem. LoadConvoy is the
// loader under test: it walks from the root reader to a child reader and on to one reader per
// array element, and each step extends the path that an error reports. Later tests take single
// reader calls, the text parser and the file loader on their own. The enum's values have gaps, so
// that a number between or beside the members can be told from a member.
enum class TestWagonType : std::int32_t { None = 0, Carbine = 3001, Cannon = 3002 };
}  // namespace

// A specialization must stand in a namespace that encloses Engine, so the unnamed namespace is
// closed before it and opened again after it. The enum reader accepts the numbers listed here and
// quotes the entries in its error, as in "Carbine = 3001".
template <>
inline constexpr auto Engine::EnumTable<TestWagonType> = std::to_array<Engine::EnumEntry<TestWagonType>>({
    {TestWagonType::None, "None"},
    {TestWagonType::Carbine, "Carbine"},
    {TestWagonType::Cannon, "Cannon"},
});

namespace {

struct WagonSettings {
    TestWagonType type = TestWagonType::None;
    float health = 0;
    std::int32_t count = 0;
};

// One field for each kind of value the reader converts. The last two fields start with real values
// because an absent optional member leaves them untouched.
struct ConvoySettings {
    std::string name;
    float speed = 0;
    std::int64_t seed = 0;
    std::uint64_t mask = 0;
    double ratio = 0;
    bool loop = false;
    glm::vec2 offset{};
    glm::vec3 position{};
    glm::vec4 color{};
    std::vector<float> weights;
    std::vector<WagonSettings> wagons;
    float optionalDelay = 2.5f;
    std::string optionalTitle = "untitled";
};

// A loader written the way settings loaders are: one call per field, nested readers for records.
ConvoySettings LoadConvoy(const Json& document) {
    // The name given here is just the label put in front of errors; the reader works on the
    // document already in memory.
    JsonReader root(document, "convoy.json");
    JsonReader reader = root.Child("convoySettings");
    ConvoySettings settings;
    reader.Required("name", settings.name);
    reader.Required("speed", settings.speed);
    reader.Required("seed", settings.seed);
    reader.Required("mask", settings.mask);
    reader.Required("ratio", settings.ratio);
    reader.Required("loop", settings.loop);
    reader.Required("offset", settings.offset);
    reader.Required("position", settings.position);
    reader.RequiredColor("color", settings.color);
    reader.Required("weights", settings.weights);
    // The callback runs once per element with a reader placed on that element, so a failure inside
    // it reports a path such as convoySettings.wagons[2].health without the loader building it.
    reader.RequiredArray("wagons", [&](JsonReader& element, std::size_t) {
        WagonSettings wagon;
        element.RequiredEnum("type", wagon.type);
        element.Required("health", wagon.health);
        element.Required("count", wagon.count);
        settings.wagons.push_back(wagon);
    });
    reader.Optional("optionalDelay", settings.optionalDelay);
    reader.Optional("optionalTitle", settings.optionalTitle);
    // This has to come after the optional reads: the reader learns which names are known from the
    // calls made on it, so a check placed earlier would refuse optionalDelay in the valid asset.
    reader.RejectUnknownMembers();
    return settings;
}

// The broken cases below address this text by JSON pointer, so its member names and array lengths
// matter to them: /convoySettings/wagons/2/health needs a third wagon. The seed lies outside 32
// bits, the mask is the largest unsigned 64-bit number, the speed is a float written as an
// integer, and the color leaves out alpha.
const char* const kValidConvoy = R"({
  "convoySettings": {
    "name": "Dusty",
    "speed": 2,
    "seed": -9000000000,
    "mask": 18446744073709551615,
    "ratio": 0.125,
    "loop": true,
    "offset": {"x": 1.5, "y": -2},
    "position": {"x": 1, "y": 2, "z": 3},
    "color": {"r": 1, "g": 0.5, "b": 0.25},
    "weights": [1, 2.5, 3],
    "wagons": [
      {"type": 0, "health": 100, "count": 1},
      {"type": 3001, "health": 80.5, "count": 2},
      {"type": 3002, "health": 60, "count": -3}
    ],
    "optionalDelay": 4
  }
})";

TEST(JsonReader, ValidAssetLoadsEveryField) {
    const ConvoySettings s = LoadConvoy(Engine::ParseJsonText(kValidConvoy, "convoy.json"));
    EXPECT_EQ(s.name, "Dusty");
    EXPECT_EQ(s.speed, 2.f);
    EXPECT_EQ(s.seed, -9000000000);
    // 18446744073709551615 does not fit a signed 64-bit integer, and a detour through double would
    // round it, so equality here shows that it was read as unsigned.
    EXPECT_EQ(s.mask, std::numeric_limits<std::uint64_t>::max());
    EXPECT_EQ(s.ratio, 0.125);
    EXPECT_TRUE(s.loop);
    EXPECT_EQ(s.offset, glm::vec2(1.5f, -2.f));
    EXPECT_EQ(s.position, glm::vec3(1, 2, 3));
    EXPECT_EQ(s.color, glm::vec4(1.f, 0.5f, 0.25f, 1.f)) << "alpha defaults to 1";
    EXPECT_EQ(s.weights, (std::vector<float>{1.f, 2.5f, 3.f}));
    ASSERT_EQ(s.wagons.size(), 3u);
    EXPECT_EQ(s.wagons[1].type, TestWagonType::Carbine);
    EXPECT_EQ(s.wagons[1].health, 80.5f);
    EXPECT_EQ(s.wagons[2].type, TestWagonType::Cannon);
    EXPECT_EQ(s.wagons[2].count, -3);
    EXPECT_EQ(s.optionalDelay, 4.f);
    EXPECT_EQ(s.optionalTitle, "untitled") << "a missing optional member keeps its value";
}

// One edit to the valid asset and the error it must lead to. The pointer is written in JSON
// pointer form and the field in the reader's form: /convoySettings/weights/1 against
// convoySettings.weights[1].
struct BrokenAsset {
    const char* pointer;      // the JSON pointer changed in the valid asset
    const char* replacement;  // new JSON value there, or nullptr to remove the member
    const char* field;        // the field the error must name
    const char* problem;      // a part of the problem text
};

class JsonReaderBroken : public ::testing::TestWithParam<BrokenAsset> {};

TEST_P(JsonReaderBroken, ErrorNamesFileAndField) {
    const BrokenAsset& c = GetParam();
    // Each case parses a fresh copy, so one edit cannot leak into the next case.
    Json document = Engine::ParseJsonText(kValidConvoy, "convoy.json");
    const Json::json_pointer pointer(c.pointer);
    // Indexing by pointer creates a member that is not there yet, which is how the unknown-member
    // cases add names such as spede. Removal has to go through the parent, since a value cannot
    // erase itself from its object.
    if (c.replacement) document[pointer] = Json::parse(c.replacement);
    else document[pointer.parent_pointer()].erase(pointer.back());
    try {
        LoadConvoy(document);
        FAIL() << "loaded without error";
    } catch (const JsonError& error) {
        EXPECT_EQ(error.File(), "convoy.json");
        EXPECT_EQ(error.Field(), c.field);
        EXPECT_THAT(error.Problem(), HasSubstr(c.problem));
        // Pins the layout "file: field: problem", so that the text people read and the separate
        // parts cannot drift apart.
        EXPECT_EQ(std::string(error.what()), "convoy.json: " + std::string(c.field) + ": " + error.Problem());
    }
}

// Integers are judged by how they are written as well as by value: 3.0 is refused for count
// although it is whole. Range cases sit one step past the end, such as 2147483648 and -2147483649
// for 32 bits and 9223372036854775808 for the signed 64-bit seed. 1e39 fits a double but not a
// float, whose largest value is about 3.4e38.
INSTANTIATE_TEST_SUITE_P(
    Cases, JsonReaderBroken,
    ::testing::Values(
        BrokenAsset{"/convoySettings", nullptr, "convoySettings", "missing required member"},
        BrokenAsset{"/convoySettings", "[]", "convoySettings", "expected an object, got an array"},
        BrokenAsset{"/convoySettings/speed", nullptr, "convoySettings.speed", "missing required member"},
        BrokenAsset{"/convoySettings/speed", "1e39", "convoySettings.speed", "out of range for a 32-bit float"},
        BrokenAsset{"/convoySettings/speed", "\"fast\"", "convoySettings.speed", "expected a number, got the string \"fast\""},
        BrokenAsset{"/convoySettings/name", "null", "convoySettings.name", "expected a string, got null"},
        BrokenAsset{"/convoySettings/loop", "1", "convoySettings.loop", "expected true or false, got the number 1"},
        BrokenAsset{"/convoySettings/seed", "9223372036854775808", "convoySettings.seed", "out of range"},
        BrokenAsset{"/convoySettings/mask", "-1", "convoySettings.mask", "out of range (0 to 18446744073709551615)"},
        BrokenAsset{"/convoySettings/ratio", "{}", "convoySettings.ratio", "expected a number, got an object"},
        BrokenAsset{"/convoySettings/offset", "[1, 2]", "convoySettings.offset", "expected an object"},
        BrokenAsset{"/convoySettings/offset/y", nullptr, "convoySettings.offset.y", "missing required member"},
        BrokenAsset{"/convoySettings/offset/z", "3", "convoySettings.offset.z", "unknown member"},
        BrokenAsset{"/convoySettings/position/z", "true", "convoySettings.position.z", "expected a number"},
        BrokenAsset{"/convoySettings/color/g", nullptr, "convoySettings.color.g", "missing required member"},
        BrokenAsset{"/convoySettings/color/a", "\"opaque\"", "convoySettings.color.a", "expected a number"},
        BrokenAsset{"/convoySettings/color/alpha", "1", "convoySettings.color.alpha", "unknown member"},
        BrokenAsset{"/convoySettings/weights", "{}", "convoySettings.weights", "expected an array"},
        BrokenAsset{"/convoySettings/weights/1", "\"2\"", "convoySettings.weights[1]", "expected a number"},
        BrokenAsset{"/convoySettings/wagons", "5", "convoySettings.wagons", "expected an array"},
        BrokenAsset{"/convoySettings/wagons/0", "5", "convoySettings.wagons[0]", "expected an object, got the number 5"},
        BrokenAsset{"/convoySettings/wagons/2/health", "\"full\"", "convoySettings.wagons[2].health", "expected a number"},
        BrokenAsset{"/convoySettings/wagons/1/count", "3.0", "convoySettings.wagons[1].count", "expected an integer, got the number 3.0"},
        BrokenAsset{"/convoySettings/wagons/1/count", "3.5", "convoySettings.wagons[1].count", "expected an integer"},
        BrokenAsset{"/convoySettings/wagons/1/count", "2147483648", "convoySettings.wagons[1].count", "out of range (-2147483648 to 2147483647)"},
        BrokenAsset{"/convoySettings/wagons/1/count", "-2147483649", "convoySettings.wagons[1].count", "out of range"},
        BrokenAsset{"/convoySettings/wagons/1/type", "7", "convoySettings.wagons[1].type", "7 is not a known value"},
        BrokenAsset{"/convoySettings/wagons/1/type", "\"Cannon\"", "convoySettings.wagons[1].type", "expected an enum value as an integer"},
        BrokenAsset{"/convoySettings/wagons/1/type", "3001.0", "convoySettings.wagons[1].type", "expected an enum value as an integer"},
        BrokenAsset{"/convoySettings/wagons/2/type", nullptr, "convoySettings.wagons[2].type", "missing required member"},
        BrokenAsset{"/convoySettings/optionalDelay", "\"long\"", "convoySettings.optionalDelay", "expected a number"},
        BrokenAsset{"/convoySettings/optionalTitle", "null", "convoySettings.optionalTitle", "expected a string"},
        BrokenAsset{"/convoySettings/spede", "3", "convoySettings.spede", "unknown member"}),
    [](const ::testing::TestParamInfo<BrokenAsset>& info) {
        // Test names must be unique and may not hold dots or brackets. Several cases share a field
        // (convoySettings.speed has three), so the index is appended to keep them apart.
        return TestSupport::TestNameFrom(info.param.field) + "_" + std::to_string(info.index);
    });

// Tries the members themselves, numbers beside them, and numbers far outside 32 bits. The last
// group shows that the value is compared at full width before it is narrowed to the enum.
TEST(JsonReader, EnumNumbersLoadOnlyWhenTheyAreMembers) {
    struct Case {
        const char* number;
        bool loads;
        TestWagonType value;
    };
    const Case cases[] = {
        {"0", true, TestWagonType::None},    {"3001", true, TestWagonType::Carbine}, {"3002", true, TestWagonType::Cannon},
        {"1", false, {}},                    {"-1", false, {}},                      {"3003", false, {}},
        {"4294970297", false, {}} /* 3001 + 2^32: must not wrap to a member */,   {"-9223372036854775808", false, {}},
    };
    for (const Case& c : cases) {
        // The number is pasted into the text, giving for example {"kind": 3001}, so that it passes
        // through the parser as an asset's number would.
        const Json document = Engine::ParseJsonText(std::string("{\"kind\": ") + c.number + "}", "enum.json");
        JsonReader reader(document, "enum.json");
        TestWagonType value = TestWagonType::None;
        if (c.loads) {
            reader.RequiredEnum("kind", value);
            EXPECT_EQ(value, c.value) << c.number;
        } else {
            try {
                reader.RequiredEnum("kind", value);
                // ADD_FAILURE lets the loop go on to the remaining numbers, where FAIL would
                // return from the test.
                ADD_FAILURE() << c.number << " loaded";
            } catch (const JsonError& error) {
                EXPECT_EQ(error.Field(), "kind");
                EXPECT_THAT(error.Problem(), HasSubstr(std::string(c.number) + " is not a known value")) << error.what();
                EXPECT_THAT(error.Problem(), HasSubstr("Carbine = 3001")) << "lists the known values";
            }
        }
    }
}

TEST(JsonReader, OptionalEnumKeepsValueWhenMissing) {
    const Json document = Json::parse(R"({"other": 1})");
    JsonReader reader(document, "enum.json");
    // Starts on a value other than the zero member, so a reader that reset the target would be
    // caught.
    TestWagonType value = TestWagonType::Cannon;
    reader.OptionalEnum("kind", value);
    EXPECT_EQ(value, TestWagonType::Cannon);
}

TEST(JsonReader, ArraysOfPlainValuesReadThroughValue) {
    const Json document = Json::parse(R"({"levels": [10, 20, "thirty"]})");
    JsonReader reader(document, "levels.json");
    std::vector<std::int32_t> levels;
    try {
        // An element that is a plain number has no member name to ask for, so Value reads the
        // element itself.
        reader.RequiredArray("levels", [&](JsonReader& element, std::size_t) {
            std::int32_t level = 0;
            element.Value(level);
            levels.push_back(level);
        });
        FAIL() << "no error for the string";
    } catch (const JsonError& error) {
        EXPECT_EQ(error.Field(), "levels[2]");
    }
    // Elements are handed over in order and the error leaves from the third call, so the two
    // levels pushed before it remain. A loader that must not keep partial results has to discard
    // them itself.
    EXPECT_EQ(levels, (std::vector<std::int32_t>{10, 20}));
}

// Fail lets a loader report its own rule with the same path as the reader's errors: called on the
// reader of the first wagon with "health", it yields wagons[0].health.
TEST(JsonReader, LoaderChecksReportThroughFail) {
    const Json document = Json::parse(R"({"wagons": [{"health": -5}]})");
    JsonReader reader(document, "convoy.json");
    try {
        reader.RequiredArray("wagons", [](JsonReader& wagon, std::size_t) {
            float health = 0;
            wagon.Required("health", health);
            if (health <= 0) wagon.Fail("health", "must be positive");
        });
        FAIL();
    } catch (const JsonError& error) {
        EXPECT_STREQ(error.what(), "convoy.json: wagons[0].health: must be positive");
    }
    try {
        // A null member name blames the value the reader stands on. The root has no path, so the
        // message goes straight from the file name to the problem.
        reader.Fail(nullptr, "is empty");
        FAIL();
    } catch (const JsonError& error) {
        EXPECT_STREQ(error.what(), "convoy.json: is empty") << "no field part for the root";
    }
}

// Has asks whether the name is written, not whether its value is usable: a null member is present,
// and reading it as a string would still fail.
TEST(JsonReader, HasSeesMembersAndNullCountsAsPresent) {
    const Json document = Json::parse(R"({"a": null, "b": 1})");
    JsonReader reader(document, "has.json");
    EXPECT_TRUE(reader.Has("a"));
    EXPECT_TRUE(reader.Has("b"));
    EXPECT_FALSE(reader.Has("c"));
}

// Columns count from 1 and point at where parsing stopped. In the first text the closing brace
// after the trailing comma is the ninth character, hence column 9 and byte 9. An unfinished text
// is reported one past its end: "[1, 2" has five characters and gives column 6.
TEST(JsonParse, SyntaxErrorsNameFileAndPosition) {
    struct Case {
        const char* text;
        // Text to look for in the problem. The last case expects the reason instead, since 1e400
        // is well formed but too large for a double.
        const char* position;
    };
    const Case cases[] = {
        {"{\"a\": 1,}", "line 1, column 9 (byte 9)"},
        {"{\n  \"a\": 1\n  \"b\": 2\n}", "line 3, column 5"},
        {"", "line 1, column 1"},
        {"{\"a\": tru}", "line 1, column 10"},
        {"[1, 2", "line 1, column 6"},
        {"{\"a\": 1} trailing", "line 1"},
        {"{\"a\": 1e400}", "number overflow"},
    };
    for (const Case& c : cases) {
        try {
            Engine::ParseJsonText(c.text, "content/broken.json");
            ADD_FAILURE() << "parsed: " << c.text;
        } catch (const JsonError& error) {
            EXPECT_EQ(error.File(), "content/broken.json");
            EXPECT_EQ(error.Field(), "");
            EXPECT_THAT(error.Problem(), HasSubstr(c.position)) << error.what();
            EXPECT_THAT(error.what(), ::testing::StartsWith("content/broken.json: ")) << error.what();
        }
    }
}

// The parser would keep the last of two equal members silently; a settings file that names one twice
// is refused naming it, at any depth, while equal names in different objects are fine.
TEST(JsonParse, AMemberWrittenTwiceInOneObjectIsRefusedNamingIt) {
    struct Case {
        const char* text;
        // Path of the repeated member. A path that starts in an array has no leading dot, as in
        // [1][1].x, and a repeat counts even when both values are equal or other members stand
        // between them.
        const char* field;
    };
    const Case cases[] = {
        {"{\"health\": 3, \"health\": 4}", "health"},
        {"{\"a\": {\"b\": 1, \"c\": 2, \"b\": 3}}", "a.b"},
        {"{\"groups\": [{\"id\": 1}, {\"id\": 2, \"id\": 2}]}", "groups[1].id"},
        {"[[0], [1, {\"x\": 1, \"x\": 1}]]", "[1][1].x"},
        {"{\"a\": [1, 2, 3], \"b\": {}, \"a\": 0}", "a"},
    };
    for (const Case& c : cases) {
        try {
            Engine::ParseJsonText(c.text, "content/twice.json");
            ADD_FAILURE() << "parsed: " << c.text;
        } catch (const JsonError& error) {
            EXPECT_EQ(error.File(), "content/twice.json");
            EXPECT_EQ(error.Field(), c.field) << error.what();
            EXPECT_THAT(error.Problem(), HasSubstr("twice")) << error.what();
        }
    }
    // The name id occurs four times here, once per object, so names must be tracked for each
    // object and not for the document.
    const Json fine = Engine::ParseJsonText("{\"a\": {\"id\": 1}, \"b\": {\"id\": 2}, \"c\": [{\"id\": 3}, {\"id\": 4}]}", "ok.json");
    EXPECT_EQ(fine["c"][1]["id"], 4);
}

// A broken file's own bytes appear in the message (near a syntax error, a misspelt member, a wrong
// value); the message goes to a terminal, so they come out escaped.
TEST(JsonParse, MessagesShowTheFilesBytesEscaped) {
    struct Case {
        std::string text;
        const char* shown;  // how the offending bytes appear in the message
    };
    const Case cases[] = {
        {"{\"a\": \xff\xfe}", "\\xFF"},
        {std::string("{\"a\": \x01}"), "<U+0001>"},
        {"{\"a\": \"\xc3\"}", "\\xC3"},         // a lead byte without its continuation
        {"{\"a\": \"\xed\xa0\x80\"}", "\\xED\\xA0"},  // a UTF-16 surrogate is not UTF-8
    };
    for (const Case& c : cases) {
        try {
            Engine::ParseJsonText(c.text, "junk.json");
            ADD_FAILURE() << "parsed";
        } catch (const JsonError& error) {
            const std::string message = error.what();
            EXPECT_THAT(message, HasSubstr(c.shown)) << message;
            // Only printable ASCII may remain, from space to tilde. Going through unsigned char
            // keeps bytes of 0x80 and above positive, so the comparison and the printed number are
            // right where plain char is signed.
            for (unsigned char byte : message) EXPECT_TRUE(byte >= 0x20 && byte < 0x7F) << static_cast<int>(byte) << " in " << message;
        }
    }
    // A member whose name holds a control byte, read as the wrong type.
    const Json document = Engine::ParseJsonText("{\"na\\u0007me\": \"caf\u00e9\"}", "junk.json");
    // JSON forbids raw control bytes inside strings, so the text spells the byte as an escape. The
    // parser decodes it, and the member name then holds a real 0x07 byte, which is why the lookup
    // below uses that byte.
    JsonReader reader(document, "junk.json");
    try {
        int number = 0;
        reader.Required("na\x07me", number);
        ADD_FAILURE() << "read a string as a number";
    } catch (const JsonError& error) {
        const std::string message = error.what();
        // The name appears escaped in the full message, while Field() below returns it unescaped
        // so that code can compare it with the member's real name.
        EXPECT_THAT(message, HasSubstr("na\\x07me")) << message;
        EXPECT_THAT(message, HasSubstr("caf\u00e9")) << message;  // well-formed UTF-8 stays as it is
        EXPECT_EQ(error.Field(), "na\x07me");                            // the parts keep their own bytes
    }
}

TEST(JsonParse, LoadJsonFileReadsAndReportsTheFile) {
    DataTests::TempFolder folder;
    const auto good = folder.Path() / "good.json";
    // The three mark bytes come before the opening brace and are not JSON, so the loader has to
    // skip them.
    DataTests::WriteBytes(good, "\xEF\xBB\xBF{\"b\": 1, \"a\": 2}");  // with a UTF-8 byte order mark
    const Json document = Engine::LoadJsonFile(good);
    ASSERT_TRUE(document.is_object());
    // The members are written b before a; a container sorted by name would give a first.
    EXPECT_EQ(document.begin().key(), "b") << "members keep their written order";

    const auto broken = folder.Path() / "broken.json";
    DataTests::WriteBytes(broken, "{\"a\": }");
    const auto missing = folder.Path() / "missing.json";
    // Three separate failures: a file that opens but does not parse, a path with nothing there,
    // and a folder. Each must carry its own reason, and the full path as the file.
    for (const auto& [path, problem] : {std::pair{broken, "invalid JSON at line 1"}, std::pair{missing, "cannot open file"},
                                        std::pair{folder.Path(), "is a folder"}}) {
        try {
            Engine::LoadJsonFile(path);
            ADD_FAILURE() << "loaded " << path;
        } catch (const JsonError& error) {
            EXPECT_EQ(error.File(), path.string());
            EXPECT_THAT(error.Problem(), HasSubstr(problem));
        }
    }
}

}  // namespace
