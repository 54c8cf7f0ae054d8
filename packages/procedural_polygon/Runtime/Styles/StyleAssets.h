#pragma once
// Style assets of the procedural polygon, read from JSON under <content>/Resources/ by resource name
// (for example "Styles/Button Body" is content/Resources/Styles/Button Body.json). Each file names its
// kind in "style" and carries that style's fields; a combined style names its parts by resource name
// (or null for a part it leaves out). Reading is strict: a missing or wrongly typed field, an unknown
// member, an unknown enumeration number or a style of another kind than asked for throws an
// Engine::JsonError naming the file and the field. Loaded assets are shared: loading a name twice gives
// the same object.
#include <memory>
#include <string>

#include "engine/json/Json.h"
#include "packages/procedural_polygon/Runtime/Styles/Styles.h"

namespace Kitwork::ProceduralPolygons {

class StyleAssets {
public:
    /// The style asset `name` of kind T (one of the six styles, or AProceduralPolygonStyle for any); throws Engine::JsonError when the asset
    /// is missing, broken or of another kind.
    template <class T>
    static std::shared_ptr<T> Load(const std::string& name) {
        std::shared_ptr<AProceduralPolygonStyle> style = LoadAny(name, KindName<T>());
        return std::static_pointer_cast<T>(std::move(style));
    }

    /// Reads a style of kind `expectedKind` (or any kind when empty) from a parsed document; `file`
    /// names it in errors. Parts of a combined style are loaded by name.
    static std::shared_ptr<AProceduralPolygonStyle> Read(const Engine::Json& document, const std::string& file,
                                                         const std::string& expectedKind = {});
    /// Forgets every loaded asset (tests, content reloads).
    static void Clear();

    /// The kind name written in "style" for T.
    template <class T>
    static const char* KindName();

private:
    static std::shared_ptr<AProceduralPolygonStyle> LoadAny(const std::string& name, const std::string& expectedKind);
};

/// Any kind.
template <> inline const char* StyleAssets::KindName<AProceduralPolygonStyle>() { return ""; }
template <> inline const char* StyleAssets::KindName<BodyStyle>() { return "BodyStyle"; }
template <> inline const char* StyleAssets::KindName<StrokeStyle>() { return "StrokeStyle"; }
template <> inline const char* StyleAssets::KindName<ShadowStyle>() { return "ShadowStyle"; }
template <> inline const char* StyleAssets::KindName<CornersStyle>() { return "CornersStyle"; }
template <> inline const char* StyleAssets::KindName<RoundingStyle>() { return "RoundingStyle"; }
template <> inline const char* StyleAssets::KindName<ProceduralPolygonStyle>() { return "ProceduralPolygonStyle"; }

}  // namespace Kitwork::ProceduralPolygons
