// Fuzz target for the JSON layer: arbitrary bytes through the strict settings reader and the record
// serializer. Only JsonError may come out of strict reading; a record that reads must write text that
// reads back to the same text.
//
// Built and run with the other fuzz targets by tools/fuzz (fuzz/CMakeLists.txt).
#include <array>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "engine/json/Json.h"

namespace {
enum class FuzzKind : std::int32_t { None = 0, Carbine = 3001, Cannon = 3002 };
}  // namespace

template <>
inline constexpr auto Engine::EnumTable<FuzzKind> = std::to_array<Engine::EnumEntry<FuzzKind>>({
    {FuzzKind::None, "None"},
    {FuzzKind::Carbine, "Carbine"},
    {FuzzKind::Cannon, "Cannon"},
});

namespace {

struct FuzzPart {
    std::string name;
    double amount = 0;
    template <class V>
    void VisitMembers(V& v) {
        v("name", name);
        v("amount", amount);
    }
};

struct FuzzRecord {
    std::string key;
    bool flag = false;
    std::int32_t count = 0;
    std::int64_t date = 0;
    std::uint64_t mask = 0;
    float scale = 1;
    FuzzKind kind = FuzzKind::None;
    FuzzPart part;
    std::vector<std::string> keys;
    std::vector<FuzzPart> parts;
    std::map<std::string, std::string> labels;
    template <class V>
    void VisitMembers(V& v) {
        v("key", key);
        v("flag", flag);
        v("count", count, {"oldCount"});
        v("date", date);
        v("mask", mask);
        v("scale", scale);
        v("kind", kind);
        v("part", part);
        v("keys", keys);
        v("parts", parts);
        v("labels", labels);
    }
};

// A settings loader of the usual shape; every member is optional so that inputs reach deep fields.
void ReadSettings(Engine::JsonReader& reader, int depth) {
    std::string name;
    float speed = 0;
    std::int32_t count = 0;
    std::uint64_t mask = 0;
    bool loop = false;
    glm::vec2 offset{};
    glm::vec3 position{};
    glm::vec4 color{};
    std::vector<float> weights;
    std::vector<std::string> names;
    FuzzKind kind = FuzzKind::None;
    reader.Optional("name", name);
    reader.Optional("speed", speed);
    reader.Optional("count", count);
    reader.Optional("mask", mask);
    reader.Optional("loop", loop);
    reader.Optional("offset", offset);
    reader.Optional("position", position);
    reader.OptionalColor("color", color);
    reader.Optional("weights", weights);
    reader.Optional("names", names);
    reader.OptionalEnum("kind", kind);
    if (depth < 8) {
        if (reader.Has("child")) {
            Engine::JsonReader child = reader.Child("child");
            ReadSettings(child, depth + 1);
        }
        reader.OptionalArray("items", [depth](Engine::JsonReader& element, std::size_t) { ReadSettings(element, depth + 1); });
    }
    if (reader.Has("strict")) reader.RejectUnknownMembers();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);

    try {
        const Engine::Json document = Engine::ParseJsonText(text, "fuzz.json");
        Engine::JsonReader reader(document, "fuzz.json");
        ReadSettings(reader, 0);
    } catch (const Engine::JsonError&) {
        // the expected way to refuse input
    }

    FuzzRecord record;
    if (Engine::FromJsonText(text, record)) {
        const std::string written = Engine::ToJsonText(record);
        FuzzRecord again;
        if (!Engine::FromJsonText(written, again)) std::abort();
        if (Engine::ToJsonText(again) != written) std::abort();
    }
    return 0;
}
