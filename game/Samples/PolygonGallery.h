#pragma once
// The "PolygonGallery" sample scene: the range of the procedural polygon module on one screen (plain,
// rounded, circular and pill shapes; strokes inside, outside and centred; shadows at several angles;
// corner colours, a gradient, stroke tiling; interface art styled from style assets), laid out inside
// a safe-area container.
namespace Orbelle::Dustwain::Samples {

/// The scene's name, as given to `--level`.
inline constexpr const char* PolygonGallerySceneName = "PolygonGallery";

/// Reads the style assets the scene uses and registers the "PolygonGallery" scene with the scene
/// loader. Call it after the content root is set; a broken style asset throws Engine::JsonError naming
/// the file and the field.
void RegisterPolygonGallery();

}  // namespace Orbelle::Dustwain::Samples
