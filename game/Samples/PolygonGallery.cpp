/*
 * Builds one static screen that shows what the procedural polygon components can draw.
 * RegisterPolygonGallery reads the style assets and hands BuildGallery to the scene loader;
 * BuildGallery then makes the camera, the canvas and a safe-area object, and passes that object's
 * transform to the row functions as their common parent. The rows share the layout constants and
 * get their objects from small helpers: Element places a rectangle, Polygon and Label put a
 * component on it, and Rounded, Fill and Stroke make its settings. Positions count from the top
 * centre of the parent with y growing upwards, so content lies at negative y.
 */
#include "game/Samples/PolygonGallery.h"

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/SceneLoader.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/InterfaceRect.h"
#include "engine/ui/RectMask.h"
#include "engine/ui/Text.h"
#include "packages/procedural_polygon/Runtime/ProceduralPolygon.h"
#include "packages/procedural_polygon/Runtime/Styles/StyleAssets.h"
#include "packages/ui-goodies/Runtime/UIGradient.h"
#include "packages/ui.safearea/Runtime/SafeAreaContainer.h"

namespace Orbelle::Dustwain::Samples {
namespace {

using Engine::Color;
using Engine::SceneObject;
using Engine::Transform;
using namespace Kitwork::ProceduralPolygons;

// Layout of the rows in reference units (1080 wide): five columns, rows counted from the top.
constexpr float kColumn = 205.0f;
constexpr float kFirstRow = -230.0f;
constexpr float kRowStep = 205.0f;
// Height of a title above the centre of its row, about half a row step, so it sits between two
// rows. Its 44-high box reaches down to 82 above the centre, which leaves room for shapes up to
// about 164 tall.
constexpr float kTitleAbove = 104.0f;

// Column 2 is the middle one, at x = 0, and y falls as the row grows: Cell(4, 3) is (2 * 205, -230
// - 3 * 205) = (410, -845).
glm::vec2 Cell(int column, int row) { return {(column - 2) * kColumn, kFirstRow - row * kRowStep}; }

// An element anchored at the top centre of `parent`, centred on `position`.
SceneObject* Element(const std::string& name, Transform& parent, glm::vec2 position, glm::vec2 size) {
    SceneObject* object = SceneObject::Create(name, &parent);
    // Because the anchor is the parent's top edge, a child is centred vertically by half the
    // parent's height: -55 inside a button 110 high.
    object->AddComponent<Engine::InterfaceRect>()->Set({0.5f, 1.0f}, {0.5f, 1.0f}, {0.5f, 0.5f}, position, size);
    return object;
}

// The box is centred on the position whatever the text alignment. With the default box of 1000 and
// left alignment, a label at x = 0 starts its text at x = -500, which lines up the titles of the
// rows.
void Label(Transform& parent, const std::string& text, glm::vec2 position, float size = 30.0f, glm::vec2 box = {1000, 44},
           Engine::TextAnchor alignment = Engine::TextAnchor::MiddleLeft, Color color = Color::FromHex(0x4A2E14)) {
    auto* label = Element("Label " + text, parent, position, box)->AddComponent<Engine::Text>();
    label->SetText(text);
    label->SetFontSize(size);
    label->SetAlignment(alignment);
    label->SetColor(color);
}

void RowTitle(Transform& parent, int row, const std::string& text) { Label(parent, text, {0, kFirstRow - row * kRowStep + kTitleAbove}); }

ProceduralPolygon* Polygon(const std::string& name, Transform& parent, glm::vec2 position, glm::vec2 size) {
    return Element(name, parent, position, size)->AddComponent<ProceduralPolygon>();
}

// Starts from the default corners and changes just the rounding, so their places and colours stay
// as the module sets them. The value is a length, or a share of the possible rounding when percent
// is true, where 1.0 means fully round.
std::vector<Corner> Rounded(float value, bool percent = false) {
    std::vector<Corner> corners = ProceduralPolygon::defaultCorners();
    for (Corner& corner : corners) {
        corner.value = value;
        corner.isPercentValue = percent;
    }
    return corners;
}

BodySettings Fill(std::uint32_t rgb) { return BodySettings::Colored(Color::FromHex(rgb)); }

StrokeSettings Stroke(std::uint32_t rgb, float width, OutlinePosition position) {
    return StrokeSettings::Colored(Color::FromHex(rgb), width, position);
}

// A horizontal rainbow (u runs along the stroke with tiling) and a dash pattern, both made in code.
std::shared_ptr<Engine::Sprite> TextureSprite(std::shared_ptr<Engine::Texture> texture, const std::string& name) {
    Engine::Mesh mesh;
    // The quad measures one unit by one whatever the pixel size, so the 64x1 rainbow and the 1x16
    // shade give sprites of equal mesh size; the polygon's tiling settings decide how often the
    // texture repeats.
    mesh.AddQuad({0, 0}, {1, 1}, Color::White());
    mesh.texture = std::move(texture);
    return Engine::Sprite::FromMesh(std::move(mesh), name);
}

std::shared_ptr<Engine::Sprite> RainbowSprite() {
    constexpr int width = 64;
    std::vector<std::uint8_t> pixels;
    for (int x = 0; x < width; ++x) {
        const float h = 6.0f * x / width;
        // Hue to one colour channel: the distance from the middle of the six-part hue circle, less
        // 1, clamped to 0..1. At x = 0 the offsets 0, 4 and 2 give 1, 0 and 0, which is red; at x
        // = 32, h is 3 and they give 0, 1 and 1, which is cyan.
        const auto channel = [&](float offset) {
            const float d = std::fabs(std::fmod(h + offset, 6.0f) - 3.0f);
            return static_cast<std::uint8_t>(255.0f * std::clamp(d - 1.0f, 0.0f, 1.0f));
        };
        pixels.insert(pixels.end(), {channel(0.0f), channel(4.0f), channel(2.0f), 255});
    }
    return TextureSprite(Engine::Texture::FromPixels(width, 1, std::move(pixels)), "Rainbow");
}

std::shared_ptr<Engine::Sprite> ShadeSprite() {
    // Light on the inner side of the stroke (v = 0, bottom row) to dark on the outer side.
    constexpr int height = 16;
    std::vector<std::uint8_t> pixels;
    for (int y = 0; y < height; ++y) {  // top row first: the outer side
        // The product comes before the integer division, so nothing is lost: the steps are 11
        // each, from 90 at y = 0 to 255 at y = 15. Equal channels carry brightness without a hue.
        const auto v = static_cast<std::uint8_t>(90 + 165 * y / (height - 1));
        pixels.insert(pixels.end(), {v, v, v, 255});
    }
    return TextureSprite(Engine::Texture::FromPixels(1, height, std::move(pixels)), "Shade");
}

void ShapesRow(Transform& area) {
    RowTitle(area, 0, "Shapes: plain, rounded, circle, pill, hexagon");
    Polygon("Plain", area, Cell(0, 0), {170, 120})->SetBodySettings(Fill(0xE9C46A));
    auto* rounded = Polygon("Rounded", area, Cell(1, 0), {170, 120});
    rounded->SetBodySettings(Fill(0xF4A261));
    rounded->SetCorners(Rounded(28));
    auto* circle = Polygon("Circle", area, Cell(2, 0), {150, 150});
    circle->SetBodySettings(Fill(0x2A9D8F));
    // The same full percentage rounding gives a circle here, because the box is square, and a pill
    // on the 210 by 84 box below.
    circle->SetCorners(Rounded(1.0f, true));
    // At 210 wide the pill is larger than a column of 205, so it moves 20 to the right, away from
    // the circle, and the hexagon moves by the same amount to keep the gap.
    auto* pill = Polygon("Pill", area, Cell(3, 0) + glm::vec2(20, 0), {210, 84});
    pill->SetBodySettings(Fill(0xE76F51));
    pill->SetCorners(Rounded(1.0f, true));
    auto* hexagon = Polygon("Hexagon", area, Cell(4, 0) + glm::vec2(20, 0), {150, 140});
    hexagon->SetBodySettings(Fill(0x8AB17D));
    std::vector<Corner> six;
    for (int i = 0; i < 6; ++i) {
        // Clockwise in the y-up frame: angles decrease.
        const float a = glm::radians(180.0f - 60.0f * i);
        // The second pair is the corner's place as a fraction of the box, from a circle of radius
        // 0.5 about its middle. i = 0 gives 180 degrees and (0, 0.5), the left tip; i = 1 gives
        // 120 degrees and about (0.25, 0.93); i = 3 gives the right tip at (1, 0.5).
        six.push_back(Corner::Create({0, 0}, {0.5f + 0.5f * std::cos(a), 0.5f + 0.5f * std::sin(a)}, 10, false, Color::White()));
    }
    hexagon->SetCorners(six);
}

void StrokesRow(Transform& area) {
    RowTitle(area, 1, "Strokes: inside, outside, centred, outline only, mixed corners");
    const OutlinePosition positions[] = {OutlinePosition::Inside, OutlinePosition::Outside, OutlinePosition::Center};
    // Same box, width and rounding three times, so the stroke's position is the one difference. On
    // 150 by 120 a stroke of 12 stays within the box when inside, reaches 174 by 144 when outside
    // and 162 by 132 when centred.
    for (int i = 0; i < 3; ++i) {
        auto* polygon = Polygon("Stroke " + std::to_string(i), area, Cell(i, 1), {150, 120});
        polygon->SetBodySettings(Fill(0xF1FAEE));
        polygon->SetStrokeSettings(Stroke(0x1D3557, 12, positions[i]));
        polygon->SetCorners(Rounded(24));
    }
    auto* outline = Polygon("Outline only", area, Cell(3, 1), {150, 120});
    outline->SetBodySettings(BodySettings::WithoutBody());
    outline->SetStrokeSettings(Stroke(0xE63946, 6, OutlinePosition::Center));
    outline->SetCorners(Rounded(1.0f, true));
    auto* mixed = Polygon("Mixed corners", area, Cell(4, 1), {150, 120});
    mixed->SetBodySettings(Fill(0xA8DADC));
    mixed->SetStrokeSettings(Stroke(0x457B9D, 5, OutlinePosition::Inside));
    // Indexing 0 to 3 relies on the default polygon having four corners. They follow one another
    // around the outline, so sharp and rounded ones alternate and equal ones face each other
    // diagonally.
    std::vector<Corner> corners = ProceduralPolygon::defaultCorners();
    corners[0].value = 0;
    corners[1].value = 50;
    corners[2].value = 0;
    corners[3].value = 50;
    mixed->SetCorners(corners);
}

void ShadowsRow(Transform& area) {
    RowTitle(area, 2, "Shadows at 0, 90, 180, 270 and 315 degrees");
    const float angles[] = {0, 90, 180, 270, 315};
    // The angle is the one setting that varies along the row. The loop bound must match the length
    // of the angles array, and the five shapes fill the five columns.
    for (int i = 0; i < 5; ++i) {
        auto* polygon = Polygon("Shadow " + std::to_string(i), area, Cell(i, 2), {130, 110});
        polygon->SetBodySettings(Fill(0xFFFFFF));
        polygon->SetStrokeSettings(Stroke(0x6D597A, 4, OutlinePosition::Inside));
        polygon->SetShadowSettings(ShadowSettings::Custom(4, 14, angles[i], Color(0.16f, 0.1f, 0.2f, 0.55f),
                                                          LineWidth::Custom(10, OutlinePosition::Outside)));
        polygon->SetCorners(Rounded(20));
    }
}

void ColoursRow(Transform& area) {
    RowTitle(area, 3, "Corner colours, gradients, translucent fill");
    auto* corners = Polygon("Corner colours", area, Cell(0, 3), {160, 130});
    corners->SetStrokeSettings(StrokeSettings::WithoutStroke());
    // These two styles are made in code and applied once, with no stylizer component and no asset.
    // One carries the colours and the other the rounding, with four entries each for the four
    // default corners.
    auto cornerStyle = std::make_shared<CornersStyle>();
    cornerStyle->cornersColors = {Color::FromHex(0xFF006E), Color::FromHex(0xFFBE0B), Color::FromHex(0x3A86FF), Color::FromHex(0x8338EC)};
    cornerStyle->ApplyTo(*corners);
    auto rounding = std::make_shared<RoundingStyle>();
    rounding->cornersRoundings.assign(4, {false, 22});
    rounding->ApplyTo(*corners);

    auto* gradientCircle = Polygon("Gradient circle", area, Cell(1, 3), {140, 140});
    gradientCircle->SetStrokeSettings(Stroke(0xFFFFFF, 5, OutlinePosition::Inside));
    gradientCircle->SetCorners(Rounded(1.0f, true));
    auto* gradient = gradientCircle->GetSceneObject().AddComponent<Kitwork::UIGoodies::UIGradient>();
    gradient->SetBlendMode(Kitwork::UIGoodies::UIGradient::BlendMode::Multiply);
    gradient->SetTopLeftColor({255, 214, 10, 255});
    gradient->SetTopRightColor({255, 120, 0, 255});
    gradient->SetBottomLeftColor({255, 84, 0, 255});
    gradient->SetBottomRightColor({157, 2, 8, 255});

    auto* gradientBar = Polygon("Gradient bar", area, Cell(2, 3) + glm::vec2(30, 0), {200, 70});
    gradientBar->SetStrokeSettings(StrokeSettings::WithoutStroke());
    gradientBar->SetCorners(Rounded(1.0f, true));
    auto* barGradient = gradientBar->GetSceneObject().AddComponent<Kitwork::UIGoodies::UIGradient>();
    barGradient->SetTopLeftColor({72, 202, 228, 255});
    barGradient->SetBottomLeftColor({2, 62, 138, 255});
    barGradient->SetTopRightColor({144, 224, 239, 255});
    barGradient->SetBottomRightColor({0, 119, 182, 255});

    auto* glass = Polygon("Translucent", area, Cell(4, 3), {150, 120});
    glass->SetBodySettings(BodySettings::Colored(Color(0.2f, 0.6f, 0.9f, 0.45f)));
    glass->SetStrokeSettings(StrokeSettings::Colored(Color(0.05f, 0.2f, 0.45f, 1.0f), 3, OutlinePosition::Inside));
    glass->SetCorners(Rounded(30));
    auto* behind = Polygon("Behind", area, Cell(4, 3) + glm::vec2(-30, 25), {70, 70});
    behind->SetBodySettings(Fill(0xFFB703));
    behind->SetCorners(Rounded(1.0f, true));
    // Created after the glass, the dot would draw on top of it. Taking over the glass's sibling
    // index puts it just before the glass, so it shows through the translucent fill; its 70 by 70
    // box lies within the glass's box.
    behind->GetTransform().SetSiblingIndex(glass->GetTransform().GetSiblingIndex());
}

void TilingRow(Transform& area) {
    RowTitle(area, 4, "Stroke tiling: along the outline, across the stroke, turned");
    const std::shared_ptr<Engine::Sprite> rainbow = RainbowSprite();
    auto* along = Polygon("Tiling along", area, Cell(0, 4) + glm::vec2(40, 0), {240, 130});
    along->SetBodySettings(BodySettings::WithoutBody());
    // White leaves the rainbow's own colours unchanged when the stroke colour tints the texture. A
    // tiling scale of 1 lays the texture once around the outline.
    StrokeSettings tiledStroke = StrokeSettings::Colored(Color::White(), 16, OutlinePosition::Inside);
    tiledStroke.SetTilingSettings(StrokeTilingSettings::Custom({1, 1}, {0, 0}, false));
    along->SetStrokeSettings(tiledStroke);
    along->SetSourceImage(rainbow);
    along->SetCorners(Rounded(36));

    auto* across = Polygon("Tiling across", area, Cell(2, 4) + glm::vec2(40, 0), {170, 130});
    across->SetBodySettings(BodySettings::WithoutBody());
    StrokeSettings shaded = StrokeSettings::Colored(Color::FromHex(0x9C6644), 22, OutlinePosition::Inside);
    shaded.SetTilingSettings(StrokeTilingSettings::Custom({1, 1}, {0, 0}, false));
    across->SetStrokeSettings(shaded);
    across->SetSourceImage(ShadeSprite());
    across->SetCorners(Rounded(1.0f, true));

    auto* turned = Polygon("Tiling turned", area, Cell(4, 4), {150, 130});
    turned->SetBodySettings(BodySettings::WithoutBody());
    StrokeSettings turnedStroke = StrokeSettings::Colored(Color::White(), 16, OutlinePosition::Inside);
    // Turned, (u, v) becomes (-v, u); the offset (0, -1) brings it back into the texture: the rainbow
    // now runs across the stroke.
    turnedStroke.SetTilingSettings(StrokeTilingSettings::Custom({1, 1}, {0, -1}, true));
    turned->SetStrokeSettings(turnedStroke);
    turned->SetSourceImage(rainbow);
    turned->SetCorners(Rounded(24));
}

// Interface art drawn with the style assets: a panel holding a card, a pill button and a bar.
void InterfaceRow(Transform& area) {
    RowTitle(area, 5, "Interface art from style assets: panel, card, button, bar");
    // These four names are also read in RegisterPolygonGallery; a style added here belongs there
    // too, or its errors show up only when the scene loads.
    const auto panelStyle = StyleAssets::Load<ProceduralPolygonStyle>("Styles/Panel");
    const auto buttonStyle = StyleAssets::Load<ProceduralPolygonStyle>("Styles/Button");
    const auto pill = StyleAssets::Load<RoundingStyle>("Styles/Pill Rounding");
    const auto card = StyleAssets::Load<RoundingStyle>("Styles/Card Rounding");

    // Row 5 is centred at -230 - 1025 = -1255, so top is -1185. The panel, 330 high and centred at
    // -1335, reaches from -1170 to -1500.
    const float top = kFirstRow - 5 * kRowStep + 70;
    auto* panel = Polygon("Panel", area, {0, top - 150}, {980, 330});
    auto* panelStylizer = panel->GetSceneObject().AddComponent<ProceduralPolygonStylizer>();
    // The stylizer gets its target polygon before its style, so the style has something to act on.
    // The button below follows the same order.
    panelStylizer->SetProceduralPolygon(panel);
    panelStylizer->SetStyle(panelStyle);
    card->ApplyTo(*panel);

    Transform& inside = panel->GetTransform();
    // From here on positions count from the panel's top centre. Half of its 330 height is 165, so
    // the card is centred vertically, with 30 free above and below.
    auto* cardPolygon = Element("Card", inside, {-300, -165}, {280, 270})->AddComponent<ProceduralPolygon>();
    cardPolygon->SetBodySettings(Fill(0xFFFDF7));
    cardPolygon->SetStrokeSettings(Stroke(0xC8A97E, 4, OutlinePosition::Inside));
    cardPolygon->SetShadowSettings(ShadowSettings::Custom(2, 6, 270, Color(0.3f, 0.2f, 0.1f, 0.35f), LineWidth::Custom(6, OutlinePosition::Outside)));
    card->ApplyTo(*cardPolygon);
    auto* icon = Element("Card icon", cardPolygon->GetTransform(), {0, -100}, {110, 110})->AddComponent<ProceduralPolygon>();
    icon->SetBodySettings(Fill(0xE76F51));
    icon->SetStrokeSettings(Stroke(0x7F2F1A, 6, OutlinePosition::Inside));
    pill->ApplyTo(*icon);
    Label(cardPolygon->GetTransform(), "+10% speed", {0, -210}, 30, {260, 40}, Engine::TextAnchor::MiddleCenter);

    auto* button = Element("Button", inside, {170, -110}, {420, 110})->AddComponent<ProceduralPolygon>();
    auto* buttonStylizer = button->GetSceneObject().AddComponent<ProceduralPolygonStylizer>();
    buttonStylizer->SetProceduralPolygon(button);
    buttonStylizer->SetStyle(buttonStyle);
    // A second stylizer on the same polygon: one holds the button's overall style, this one its
    // rounding, so either can be exchanged alone.
    auto* buttonRounding = button->GetSceneObject().AddComponent<RoundingStylizer>();
    buttonRounding->SetProceduralPolygon(button);
    buttonRounding->SetStyle(pill);
    Label(button->GetTransform(), "RESTART", {0, -55}, 46, {420, 60}, Engine::TextAnchor::MiddleCenter, Color::FromHex(0x4A2410));

    auto* bar = Element("Bar", inside, {170, -235}, {420, 48})->AddComponent<ProceduralPolygon>();
    bar->SetBodySettings(Fill(0x3D2B1F));
    bar->SetStrokeSettings(Stroke(0x1E140C, 4, OutlinePosition::Outside));
    pill->ApplyTo(*bar);
    auto* fill = SceneObject::Create("Bar fill", &bar->GetTransform());
    // The right anchor at 0.68 with no extra size makes the fill 68% of the bar, 285.6 of 420
    // units. The rectangle itself is narrower, so the pill rounding is worked out on the shortened
    // shape, unlike the fill amounts used in InterfacePiecesRow.
    fill->AddComponent<Engine::InterfaceRect>()->Set({0, 0}, {0.68f, 1}, {0, 0.5f}, {0, 0}, {0, 0});
    auto* fillPolygon = fill->AddComponent<ProceduralPolygon>();
    fillPolygon->SetBodySettings(Fill(0x80B918));
    fillPolygon->SetStrokeSettings(StrokeSettings::Colored(Color(1, 1, 1, 0.35f), 4, OutlinePosition::Inside));
    pill->ApplyTo(*fillPolygon);
}

// A dash: opaque for the first half of the texture, clear for the rest. Tiled along the outline it
// repeats as many times as the tiling scale says.
std::shared_ptr<Engine::Sprite> DashSprite() {
    constexpr int width = 16;
    std::vector<std::uint8_t> pixels;
    // Columns 0 to 7 are opaque and 8 to 15 clear. The colour stays white in both halves, so alpha
    // alone separates dash from gap.
    for (int x = 0; x < width; ++x) pixels.insert(pixels.end(), {255, 255, 255, static_cast<std::uint8_t>(x < width / 2 ? 255 : 0)});
    return TextureSprite(Engine::Texture::FromPixels(width, 1, std::move(pixels)), "Dash");
}

// What the interface builds on: a stroke whose texture repeats, a paragraph wrapped in its box, a list
// clipped by a mask, and bars that fill without squeezing their rounding.
void InterfacePiecesRow(Transform& area) {
    // Comes to -1535, while the panel above ends at -1500. The 330 repeats that panel's height by
    // hand: when the panel changes, this line has to follow.
    const float top = kFirstRow - 5 * kRowStep + 70 - 330 - 20;  // below the panel of the row above
    Label(area, "Tiled stroke, wrapped paragraph, masked list, filling bars", {0, top - 22});
    const float centre = top - 60 - 150;

    // The dash texture repeats 14 times around the outline.
    auto* dashed = Polygon("Tiled stroke", area, {-390, centre}, {190, 150});
    dashed->SetBodySettings(BodySettings::WithoutBody());  // a body would show the texture too
    StrokeSettings dashes = StrokeSettings::Colored(Color::FromHex(0x7F4F24), 8, OutlinePosition::Inside);
    dashes.SetTilingSettings(StrokeTilingSettings::Custom({14, 1}, {0, 0}, false));
    dashed->SetStrokeSettings(dashes);
    dashed->SetSourceImage(DashSprite());
    dashed->SetCorners(Rounded(30));

    // A paragraph wrapped by words (and a word too long for a line by characters), centred in its card.
    auto* card = Polygon("Paragraph card", area, {-125, centre}, {300, 300});
    card->SetBodySettings(Fill(0xFFFDF7));
    card->SetStrokeSettings(Stroke(0xC8A97E, 4, OutlinePosition::Inside));
    card->SetCorners(Rounded(24));
    auto* paragraph = Element("Paragraph", card->GetTransform(), {0, 0}, {268, 268})->AddComponent<Engine::Text>();
    // Element has anchored the text to the card's top edge, where position (0, 0) would leave half
    // of it above the card. Anchoring to the middle instead centres it, with 16 units free on each
    // side.
    paragraph->GetInterfaceRect().Set({0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {268, 268});
    paragraph->SetText("Riders of the convoy gain <color=#B5541B>+10% speed</color> for the rest of the run. "
                       "Unbreakablewordsbreakbetweencharacters.");
    paragraph->SetFontSize(30);
    paragraph->SetWrapping(true);
    paragraph->SetAlignment(Engine::TextAnchor::MiddleCenter);
    paragraph->SetColor(Color::FromHex(0x4A2E14));

    // A list of eight rows scrolled part way: the viewport's mask cuts the rows at its edges.
    auto* viewport = Polygon("List viewport", area, {160, centre}, {230, 300});
    viewport->SetBodySettings(Fill(0x3D2B1F));
    viewport->SetStrokeSettings(StrokeSettings::WithoutStroke());
    viewport->SetCorners(Rounded(12));
    viewport->GetSceneObject().AddComponent<Engine::RectMask>();
    SceneObject* content = SceneObject::Create("List content", &viewport->GetTransform());
    // Stretched to the viewport's width, hung from its top and raised by 45 as if scrolled. The
    // viewport therefore shows 45 to 345 of the 496 units: row 0 spans 4 to 58 and loses its upper
    // part, row 5 spans 314 to 368 and loses its lower part, and rows 6 and 7 lie outside.
    content->AddComponent<Engine::InterfaceRect>()->Set({0, 1}, {1, 1}, {0.5f, 1}, {0, 45}, {0, 8 * 62});
    for (int i = 0; i < 8; ++i) {
        auto* item = Element("List row " + std::to_string(i), content->GetTransform(), {0, -31 - 62.0f * i}, {200, 54})->AddComponent<ProceduralPolygon>();
        item->GetInterfaceRect().Set({0.5f, 1}, {0.5f, 1}, {0.5f, 0.5f}, {0, -31 - 62.0f * i}, {200, 54});
        item->SetBodySettings(Fill(i % 2 ? 0xE9C46A : 0xF4A261));
        item->SetStrokeSettings(Stroke(0x7F4F24, 3, OutlinePosition::Inside));
        item->SetCorners(Rounded(1.0f, true));
        Label(item->GetTransform(), "Debug item " + std::to_string(i + 1), {0, -27}, 26, {200, 40}, Engine::TextAnchor::MiddleCenter);
    }

    // Bars that fill: a pill cut from the left, a gauge from the bottom and a radial cooldown.
    const float barX = 400;
    // Makes a dark back and a fill of nearly the same size on top. The amount cuts the drawn shape
    // and leaves the rectangle alone, so the rounding keeps its form at low amounts.
    auto bar = [&](const std::string& name, glm::vec2 position, glm::vec2 size, float amount, Engine::FillMethod method,
                   Engine::FillOrigin origin, std::uint32_t colour) {
        auto* back = Polygon(name + " back", area, position, size);
        back->SetBodySettings(Fill(0x3D2B1F));
        back->SetStrokeSettings(Stroke(0x1E140C, 3, OutlinePosition::Outside));
        back->SetCorners(Rounded(1.0f, true));
        auto* fill = Element(name, back->GetTransform(), {0, 0}, size)->AddComponent<ProceduralPolygon>();
        // Stretched over the back and 8 smaller in both directions, which leaves a rim of 4: the
        // health bar's fill is 162 by 36, and an amount of 0.3 shows about 49 of the 162.
        fill->GetInterfaceRect().Set({0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {-8, -8});
        fill->SetBodySettings(Fill(colour));
        fill->SetStrokeSettings(StrokeSettings::Colored(Color(1, 1, 1, 0.35f), 3, OutlinePosition::Inside));
        fill->SetCorners(Rounded(1.0f, true));
        fill->SetFillMethod(method);
        fill->SetFillOrigin(origin);
        fill->SetFillAmount(amount);
        return fill;
    };
    bar("Health bar", {barX, centre + 110}, {170, 44}, 0.3f, Engine::FillMethod::Horizontal, Engine::FillOrigin::Left, 0xD62828);
    bar("Progress bar", {barX, centre + 50}, {170, 44}, 0.8f, Engine::FillMethod::Horizontal, Engine::FillOrigin::Left, 0x80B918);
    bar("Gauge", {barX - 45, centre - 60}, {56, 130}, 0.45f, Engine::FillMethod::Vertical, Engine::FillOrigin::Bottom, 0x3A86FF);
    bar("Cooldown", {barX + 40, centre - 60}, {100, 100}, 0.7f, Engine::FillMethod::Radial360, Engine::FillOrigin::Top, 0xFFB703);
}

void BuildGallery(Engine::Scene&) {
    SceneObject* cameraObject = SceneObject::Create("Camera");
    cameraObject->GetTransform().SetLocalPosition({0, 0, -10});
    cameraObject->AddComponent<Engine::Camera>()->SetBackgroundColor(Color::FromHex(0xEAD7B7));

    SceneObject* canvasObject = SceneObject::Create("Canvas");
    canvasObject->AddComponent<Engine::Canvas>();
    SceneObject* safeObject = SceneObject::Create("Safe Area", &canvasObject->GetTransform());
    safeObject->AddComponent<Engine::InterfaceRect>()->Set({0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0});
    auto* safeArea = safeObject->AddComponent<Kitwork::SafeArea::SafeAreaContainer>();
    // The four sides are switched on by writing the fields directly, so SetDirty has to come
    // afterwards to make the container apply them.
    safeArea->m_hasLeftSafeArea = safeArea->m_hasRightSafeArea = safeArea->m_hasBottomSafeArea = safeArea->m_hasTopSafeArea = true;
    safeArea->SetDirty();
    Transform& area = safeObject->GetTransform();

    // The safe area itself, so a cut-out shows as the margin around this frame.
    auto* frame = safeObject->AddComponent<ProceduralPolygon>();
    frame->SetBodySettings(BodySettings::Colored(Color(1, 1, 1, 0.18f)));
    frame->SetStrokeSettings(StrokeSettings::Colored(Color(0.55f, 0.38f, 0.2f, 0.6f), 3, OutlinePosition::Inside));

    Label(area, "Procedural polygons", {0, -70}, 60, {1000, 80}, Engine::TextAnchor::MiddleCenter);
    ShapesRow(area);
    StrokesRow(area);
    ShadowsRow(area);
    ColoursRow(area);
    TilingRow(area);
    InterfaceRow(area);
    InterfacePiecesRow(area);
}

}  // namespace

void RegisterPolygonGallery() {
    // Read the style assets now, so broken content is reported at start-up rather than mid-load.
    StyleAssets::Load<ProceduralPolygonStyle>("Styles/Panel");
    StyleAssets::Load<ProceduralPolygonStyle>("Styles/Button");
    StyleAssets::Load<RoundingStyle>("Styles/Pill Rounding");
    StyleAssets::Load<RoundingStyle>("Styles/Card Rounding");
    // Reached only once the four loads have succeeded; an error thrown by one of them leaves the
    // scene unregistered.
    Engine::SceneLoader::Register(PolygonGallerySceneName, BuildGallery);
}

}  // namespace Orbelle::Dustwain::Samples
