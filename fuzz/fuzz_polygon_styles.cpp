// Fuzz target for the procedural polygon's style assets (content/Resources/Styles/*.json). A combined
// style names its parts by resource name; they resolve in the repository's content folder, so the
// seeds reach real part assets. Only Engine::JsonError may come out, naming the file or the part's file.
// A style that loads as any kind loads again when its own kind is asked for.
#include <memory>

#include "engine/core/Resources.h"
#include "engine/json/Json.h"
#include "fuzz/FuzzSupport.h"
#include "packages/procedural_polygon/Runtime/Styles/StyleAssets.h"

using namespace Kitwork::ProceduralPolygons;

namespace {

// The kind name of a style read as any kind.
std::string KindOf(const AProceduralPolygonStyle& style) {
    if (dynamic_cast<const BodyStyle*>(&style)) return StyleAssets::KindName<BodyStyle>();
    if (dynamic_cast<const StrokeStyle*>(&style)) return StyleAssets::KindName<StrokeStyle>();
    if (dynamic_cast<const ShadowStyle*>(&style)) return StyleAssets::KindName<ShadowStyle>();
    if (dynamic_cast<const CornersStyle*>(&style)) return StyleAssets::KindName<CornersStyle>();
    if (dynamic_cast<const RoundingStyle*>(&style)) return StyleAssets::KindName<RoundingStyle>();
    if (dynamic_cast<const ProceduralPolygonStyle*>(&style)) return StyleAssets::KindName<ProceduralPolygonStyle>();
    FuzzSupport::Fail("a style of no known kind");
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    FuzzSupport::QuietLogs();
    Engine::Resources::SetContentRoot(FuzzSupport::ContentRoot());
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const std::string kFile = "Styles/Fuzz.json";
    StyleAssets::Clear();
    try {
        const Engine::Json document = Engine::ParseJsonText(FuzzSupport::Text(data, size), kFile);
        const std::shared_ptr<AProceduralPolygonStyle> style = StyleAssets::Read(document, kFile);
        FuzzSupport::Check(style != nullptr, "a style asset read as nothing");
        const std::shared_ptr<AProceduralPolygonStyle> again = StyleAssets::Read(document, kFile, KindOf(*style));
        FuzzSupport::Check(again != nullptr && KindOf(*again) == KindOf(*style), "a style does not load as its own kind");
    } catch (const Engine::JsonError& error) {
        FuzzSupport::Check(!error.File().empty(), "a style error names no file");
    }
    return 0;
}
