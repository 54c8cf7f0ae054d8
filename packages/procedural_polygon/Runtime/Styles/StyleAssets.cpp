// Strict JSON reading of the procedural polygon's style assets.
#include "packages/procedural_polygon/Runtime/Styles/StyleAssets.h"

#include <filesystem>
#include <map>

#include "engine/core/Resources.h"

namespace Kitwork::ProceduralPolygons {

namespace {

// The cache behind LoadAny, keyed by resource name. As a function-local static it is built on
// first use, and its shared pointers keep every loaded style alive until Clear.
std::map<std::string, std::shared_ptr<AProceduralPolygonStyle>>& Loaded() {
    static std::map<std::string, std::shared_ptr<AProceduralPolygonStyle>> loaded;
    return loaded;
}

Engine::Color ToColor(const glm::vec4& v) { return {v.r, v.g, v.b, v.a}; }

// The key is required, so the white start value is only a placeholder for the reader to overwrite.
Engine::Color ReadColor(Engine::JsonReader& reader, const char* key) {
    glm::vec4 value(1.0f);
    reader.RequiredColor(key, value);
    return ToColor(value);
}

// A colour that is itself the reader's node (an array element).
Engine::Color ReadColorNode(Engine::JsonReader& reader) {
    glm::vec4 value(1.0f);
    reader.ColorValue(value);
    return ToColor(value);
}

LineWidth ReadLineWidth(Engine::JsonReader reader) {
    LineWidth line;
    reader.Required("m_width", line.m_width);
    reader.RequiredEnum("m_position", line.m_position);
    // This call is given no list of keys, so it must come after the reads that tell the reader
    // which members are known. The same order holds in every function below.
    reader.RejectUnknownMembers();
    return line;
}

BodySettings ReadBody(Engine::JsonReader reader) {
    BodySettings body;
    reader.Required("m_hasBody", body.m_hasBody);
    body.m_color = ReadColor(reader, "m_color");
    body.m_antialiasing = ReadLineWidth(reader.Child("m_antialiasing"));
    reader.RejectUnknownMembers();
    // The fields were filled directly rather than through setters, so Validate has to run once all
    // of them are in place.
    body.Validate();
    return body;
}

// Unlike the body, stroke and shadow, tiling has no Validate step: scale and offset are kept
// exactly as read, zero and negative values included.
StrokeTilingSettings ReadTiling(Engine::JsonReader reader) {
    StrokeTilingSettings tiling;
    reader.Required("m_hasTiling", tiling.m_hasTiling);
    reader.Required("m_scale", tiling.m_scale);
    reader.Required("m_offset", tiling.m_offset);
    reader.Required("m_rotated", tiling.m_rotated);
    reader.RejectUnknownMembers();
    return tiling;
}

StrokeSettings ReadStroke(Engine::JsonReader reader) {
    StrokeSettings stroke;
    reader.Required("m_hasStroke", stroke.m_hasStroke);
    stroke.m_stroke = ReadLineWidth(reader.Child("m_stroke"));
    stroke.m_color = ReadColor(reader, "m_color");
    stroke.m_antialiasing = ReadLineWidth(reader.Child("m_antialiasing"));
    stroke.m_tiling = ReadTiling(reader.Child("m_tiling"));
    reader.RejectUnknownMembers();
    stroke.Validate();
    return stroke;
}

ShadowSettings ReadShadow(Engine::JsonReader reader) {
    ShadowSettings shadow;
    reader.Required("m_hasShadow", shadow.m_hasShadow);
    reader.Required("m_width", shadow.m_width);
    reader.Required("m_offset", shadow.m_offset);
    reader.Required("m_angle", shadow.m_angle);
    shadow.m_color = ReadColor(reader, "m_color");
    shadow.m_antialiasing = ReadLineWidth(reader.Child("m_antialiasing"));
    reader.RejectUnknownMembers();
    shadow.Validate();
    return shadow;
}

// A part of a combined style: a resource name, or null for none.
template <class T>
std::shared_ptr<T> ReadPart(Engine::JsonReader& reader, const char* key) {
    // Only an explicit null leaves the part out. An absent key falls through to Required below and
    // is an error, so a misspelt part name cannot pass as "none".
    if (reader.Has(key) && reader.Node()[key].is_null()) return nullptr;
    std::string name;
    reader.Required(key, name);
    const std::optional<std::filesystem::path> path = Engine::Resources::AssetPath(name);
    if (!path) reader.Fail(key, "'" + name + "' is not a valid resource name");
    // The error_code overload reports a file system failure as false instead of throwing, so it
    // ends in the same Fail as a missing file. Checking here, before Load, makes the error name
    // the combined style and its key.
    std::error_code error;
    if (!std::filesystem::is_regular_file(*path, error)) reader.Fail(key, "no style asset named '" + name + "'");
    // T fixes the expected kind, so a part of another kind throws. The parts requested are never
    // combined styles themselves, so this nested loading stops after one level.
    return StyleAssets::Load<T>(name);
}

}  // namespace

// Picks the branch by the "style" member and builds that kind. The result itself is not cached
// here, but the parts of a combined style are, because ReadPart goes through Load.
std::shared_ptr<AProceduralPolygonStyle> StyleAssets::Read(const Engine::Json& document, const std::string& file,
                                                           const std::string& expectedKind) {
    Engine::JsonReader reader(document, file);
    if (!document.is_object()) reader.Fail(nullptr, "a style asset is a JSON object");
    std::string kind;
    reader.Required("style", kind);
    // Compared before any other field is read, so a StrokeStyle file loaded as a BodyStyle fails
    // on "style" and not on a missing "body".
    if (!expectedKind.empty() && kind != expectedKind) reader.Fail("style", "is " + kind + ", expected " + expectedKind);

    std::shared_ptr<AProceduralPolygonStyle> result;
    // A new kind needs a KindName specialization, a branch in this chain and a cast in the kind
    // check of LoadAny.
    if (kind == KindName<BodyStyle>()) {
        auto style = std::make_shared<BodyStyle>();
        style->body = ReadBody(reader.Child("body"));
        result = style;
    } else if (kind == KindName<StrokeStyle>()) {
        auto style = std::make_shared<StrokeStyle>();
        style->stroke = ReadStroke(reader.Child("stroke"));
        result = style;
    } else if (kind == KindName<ShadowStyle>()) {
        auto style = std::make_shared<ShadowStyle>();
        style->shadow = ReadShadow(reader.Child("shadow"));
        result = style;
    } else if (kind == KindName<CornersStyle>()) {
        auto style = std::make_shared<CornersStyle>();
        // Colours are appended in array order, so element 0 becomes cornersColors[0].
        reader.RequiredArray("cornersColors", [&](Engine::JsonReader& element, std::size_t) {
            style->cornersColors.push_back(ReadColorNode(element));
        });
        result = style;
    } else if (kind == KindName<RoundingStyle>()) {
        auto style = std::make_shared<RoundingStyle>();
        reader.RequiredArray("cornersRoundings", [&](Engine::JsonReader& element, std::size_t) {
            if (!element.Node().is_object()) element.Fail(nullptr, "expected an object {\"isPercentage\", \"value\"}");
            RoundingStyle::CornerRounding rounding;
            element.Required("isPercentage", rounding.isPercentage);
            element.Required("value", rounding.value);
            // Each element has its own reader and must reject its own unknown members; the call at
            // the end of Read covers the top level.
            element.RejectUnknownMembers();
            style->cornersRoundings.push_back(rounding);
        });
        result = style;
    } else if (kind == KindName<ProceduralPolygonStyle>()) {
        auto style = std::make_shared<ProceduralPolygonStyle>();
        // Parts come from the cache, so two combined styles naming the same part share one object.
        style->bodyStyle = ReadPart<BodyStyle>(reader, "bodyStyle");
        style->strokeStyle = ReadPart<StrokeStyle>(reader, "strokeStyle");
        style->shadowStyle = ReadPart<ShadowStyle>(reader, "shadowStyle");
        style->cornersStyle = ReadPart<CornersStyle>(reader, "cornersStyle");
        result = style;
    } else {
        reader.Fail("style", "'" + kind + "' is not a style kind (BodyStyle, StrokeStyle, ShadowStyle, CornersStyle, "
                             "RoundingStyle or ProceduralPolygonStyle)");
    }
    // Which members are known depends on the branch taken: a "stroke" member in a BodyStyle file
    // is rejected here.
    reader.RejectUnknownMembers();
    return result;
}

std::shared_ptr<AProceduralPolygonStyle> StyleAssets::LoadAny(const std::string& name, const std::string& expectedKind) {
    auto& loaded = Loaded();
    // A hit never touches the disk, so an edited file is noticed only after Clear.
    if (auto found = loaded.find(name); found != loaded.end()) {
        // Already read: only its kind needs checking.
        const std::shared_ptr<AProceduralPolygonStyle>& style = found->second;
        // Load casts the result statically, so this test is what makes that cast valid for a
        // cached style. An empty expected kind accepts any style.
        const bool matches = expectedKind.empty() ||
                             (expectedKind == KindName<BodyStyle>() && dynamic_cast<BodyStyle*>(style.get())) ||
                             (expectedKind == KindName<StrokeStyle>() && dynamic_cast<StrokeStyle*>(style.get())) ||
                             (expectedKind == KindName<ShadowStyle>() && dynamic_cast<ShadowStyle*>(style.get())) ||
                             (expectedKind == KindName<CornersStyle>() && dynamic_cast<CornersStyle*>(style.get())) ||
                             (expectedKind == KindName<RoundingStyle>() && dynamic_cast<RoundingStyle*>(style.get())) ||
                             (expectedKind == KindName<ProceduralPolygonStyle>() && dynamic_cast<ProceduralPolygonStyle*>(style.get()));
        if (!matches) {
            const std::optional<std::filesystem::path> path = Engine::Resources::AssetPath(name);
            throw Engine::JsonError(path ? path->string() : name, "style", "expected " + expectedKind);
        }
        return style;
    }
    const std::optional<std::filesystem::path> path = Engine::Resources::AssetPath(name);
    if (!path) throw Engine::JsonError(name, "", "not a valid resource name");
    const Engine::Json document = Engine::LoadJsonFile(*path);
    std::shared_ptr<AProceduralPolygonStyle> style = Read(document, path->string(), expectedKind);
    // Reached only when Read succeeded, so a failed name stays uncached and is read again next
    // time. Reading a combined style may already have added its parts to this map; std::map keeps
    // existing entries in place when that happens.
    loaded.emplace(name, style);
    return style;
}

// Drops only the cache's own references: styles held elsewhere live on, and loading such a name
// again creates a separate object.
void StyleAssets::Clear() { Loaded().clear(); }

}  // namespace Kitwork::ProceduralPolygons
