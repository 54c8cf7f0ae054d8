// Styles and stylizers: applying each style, the combined style's order, the style property's
// notification, and strict reading of style assets (the shipped ones and broken ones).
#include <filesystem>
#include <fstream>
#include <string>

#include <gtest/gtest.h>

#include "engine/core/Resources.h"
#include "packages/procedural_polygon/Runtime/Styles/StyleAssets.h"
#include "tests/packages_polygon/PolygonSceneSupport.h"
#include "tests/packages_polygon/PolygonTestSupport.h"

namespace {

using namespace Kitwork::ProceduralPolygons;
using Engine::Color;
using Engine::Color32;
using PolygonTests::PolygonSceneTest;

// Style assets are cached by name and the content root is global, so both outlive a single test.
// The fixture empties the cache before and after each test and puts the root back, which keeps a
// test that uses its own folder from affecting the next one.
class StyleTest : public PolygonSceneTest {
protected:
    void SetUp() override {
        PolygonSceneTest::SetUp();
        StyleAssets::Clear();
    }
    void TearDown() override {
        StyleAssets::Clear();
        Engine::Resources::SetContentRoot(std::filesystem::path(DUSTWAIN_SOURCE_DIR) / "content");
        PolygonSceneTest::TearDown();
    }
    // Puts the stylizer on the polygon's own object and sets the target before any style, so a
    // later SetStyle is applied at once. Tests about a style that arrives first build their
    // stylizer by hand.
    template <class Stylizer>
    Stylizer* StylizerFor(ProceduralPolygon* polygon) {
        Stylizer* stylizer = polygon->GetSceneObject().AddComponent<Stylizer>();
        stylizer->SetProceduralPolygon(polygon);
        return stylizer;
    }
};

// Corner colours travel in the vertices, so applying them must dirty the vertices and leave the
// material alone. Position and rounding of the corners have to come through untouched, which is
// why they are compared with the defaults.
TEST_F(StyleTest, CornersStyleColoursCornersAndTheBodyGradientButNotTheStroke) {
    ProceduralPolygon* polygon = Polygon("Polygon", {100, 100});
    auto style = std::make_shared<CornersStyle>();
    style->cornersColors = {Color(1, 0, 0, 1), Color(0, 1, 0, 1), Color(0, 0, 1, 1), Color(1, 1, 0, 1)};
    auto* stylizer = StylizerFor<CornersStylizer>(polygon);
    int changes = 0;
    stylizer->OnStyleChanged.Add(Engine::Delegate<void()>([&] { ++changes; }));
    // A frame clears the dirty flags left from creating the polygon; what is dirty after SetStyle
    // then comes from the style alone.
    Step();
    stylizer->SetStyle(style);
    EXPECT_EQ(changes, 1);
    EXPECT_TRUE(polygon->IsVerticesDirty());
    EXPECT_FALSE(polygon->IsMaterialDirty());
    const std::vector<Corner> plain = ProceduralPolygon::defaultCorners();
    for (std::size_t i = 0; i < 4; ++i) {
        EXPECT_EQ(polygon->corners()[i].color, style->cornersColors[i]);
        EXPECT_EQ(polygon->corners()[i].anchor, plain[i].anchor);
        EXPECT_EQ(polygon->corners()[i].offset, plain[i].offset);
        EXPECT_EQ(polygon->corners()[i].value, plain[i].value);
    }
    Step();
    const auto& v = polygon->Stream().Vertices();
    // Body ring in outline order (bottom-right, bottom-left, top-left, top-right); stroke stays black.
    EXPECT_EQ(v[0].color, Color32(255, 255, 0, 255));
    // The body ring starts with the last corner, so v[0] has colour 3 (yellow) and v[1] has colour
    // 0 (red).
    EXPECT_EQ(v[1].color, Color32(255, 0, 0, 255));
    EXPECT_EQ(v[2].color, Color32(0, 255, 0, 255));
    EXPECT_EQ(v[3].color, Color32(0, 0, 255, 255));
    // Only red, green and blue are summed, and a sum of zero means that each of them is zero.
    // Alpha is left out of the check.
    for (std::size_t i = 4; i < v.size(); ++i) EXPECT_EQ(v[i].color.r + v[i].color.g + v[i].color.b, 0);
}

// With the stroke and the body's antialiasing line switched off, the stream holds nothing but the
// body ring, so its vertex count can be compared directly with the 32 points of a fully rounded
// square.
TEST_F(StyleTest, RoundingStyleMakesASquareACircle) {
    ProceduralPolygon* polygon = Polygon("Polygon", {100, 100});
    polygon->SetStrokeSettings(StrokeSettings::WithoutStroke());
    polygon->SetBodySettings(BodySettings::Custom(Color::White(), LineWidth::WithoutLine()));
    auto style = std::make_shared<RoundingStyle>();
    // The value 1 with the percentage switch on means the whole allowance, which is a radius of 50
    // on a 100 x 100 polygon.
    style->cornersRoundings.assign(4, {true, 1.0f});
    StylizerFor<RoundingStylizer>(polygon)->SetStyle(style);
    Step();
    ASSERT_EQ(polygon->Stream().CurrentVertCount(), 32);
    for (const Engine::UIVertex& v : polygon->Stream().Vertices()) EXPECT_NEAR(glm::length(glm::vec2(v.position)), 50.0f, 1e-3f);
}

// Six roundings on four corners use the first four entries and add no corners. A single colour
// changes corner 0 and leaves the others white. The style is applied directly here, without a
// stylizer.
TEST_F(StyleTest, PerCornerArraysOfAnotherLengthTouchOnlyTheCornersTheyCover) {
    ProceduralPolygon* polygon = Polygon("Polygon", {100, 100});
    auto longer = std::make_shared<RoundingStyle>();
    longer->cornersRoundings.assign(6, {false, 12.0f});
    longer->ApplyTo(*polygon);
    for (const Corner& corner : polygon->corners()) EXPECT_EQ(corner.value, 12.0f);
    EXPECT_EQ(polygon->corners().size(), 4u);
    auto shorter = std::make_shared<CornersStyle>();
    shorter->cornersColors = {Color::Red()};
    shorter->ApplyTo(*polygon);
    EXPECT_EQ(polygon->corners()[0].color, Color::Red());
    EXPECT_EQ(polygon->corners()[1].color, Color::White());
}

// A style can hold a value that the polygon does not accept, such as the antialiasing width of -2
// below, which arrives as 0. The stroke and shadow values are within range and must arrive
// unchanged.
TEST_F(StyleTest, SettingsStylesGoThroughTheClampingSetters) {
    ProceduralPolygon* polygon = Polygon("Polygon", {100, 100});
    auto body = std::make_shared<BodyStyle>();
    body->body = BodySettings::Custom(Color::Red(), LineWidth::Custom(-2, OutlinePosition::Inside));
    auto stroke = std::make_shared<StrokeStyle>();
    stroke->stroke = StrokeSettings::Colored(Color::Red(), 5, OutlinePosition::Outside);
    auto shadow = std::make_shared<ShadowStyle>();
    shadow->shadow = ShadowSettings::Custom(3, 4, 90, Color::Black(), LineWidth::Custom(1, OutlinePosition::Outside));
    // Clears the flags set during construction, so the dirty material seen after the body style is
    // caused by that style.
    Step();
    StylizerFor<BodyStylizer>(polygon)->SetStyle(body);
    EXPECT_TRUE(polygon->IsMaterialDirty());
    EXPECT_EQ(polygon->GetBodySettings().antialiasingWidth(), 0.0f);
    EXPECT_EQ(polygon->GetBodySettings().color(), Color::Red());
    StylizerFor<StrokeStylizer>(polygon)->SetStyle(stroke);
    EXPECT_TRUE(polygon->GetStrokeSettings().Equals(stroke->stroke));
    StylizerFor<ShadowStylizer>(polygon)->SetStyle(shadow);
    EXPECT_TRUE(polygon->GetShadowSettings().Equals(shadow->shadow));
}

// The stroke and shadow parts are left null and must be passed over, so the stroke stays as it
// was. Body colour and corner colours are separate values: the blue body survives although the red
// corners are applied as well.
TEST_F(StyleTest, CombinedStyleAppliesItsPartsInOrderAndSkipsMissingOnes) {
    ProceduralPolygon* polygon = Polygon("Polygon", {100, 100});
    auto combined = std::make_shared<ProceduralPolygonStyle>();
    combined->bodyStyle = std::make_shared<BodyStyle>();
    combined->bodyStyle->body = BodySettings::Colored(Color(0, 0, 1, 1));
    combined->cornersStyle = std::make_shared<CornersStyle>();
    combined->cornersStyle->cornersColors.assign(4, Color(1, 0, 0, 1));
    const StrokeSettings strokeBefore = polygon->GetStrokeSettings();
    StylizerFor<ProceduralPolygonStylizer>(polygon)->SetStyle(combined);
    EXPECT_EQ(polygon->GetBodySettings().color(), Color(0, 0, 1, 1));
    EXPECT_TRUE(polygon->GetStrokeSettings().Equals(strokeBefore));
    EXPECT_EQ(polygon->corners()[2].color, Color(1, 0, 0, 1));
}

TEST_F(StyleTest, AssigningNoStyleChangesNothingAndRaisesNothing) {
    ProceduralPolygon* polygon = Polygon("Polygon", {100, 100});
    auto* stylizer = StylizerFor<BodyStylizer>(polygon);
    int changes = 0;
    stylizer->OnStyleChanged.Add(Engine::Delegate<void()>([&] { ++changes; }));
    // Steps past the changes made by creating the polygon and setting its target, so that a dirty
    // flag afterwards could only come from assigning null.
    Step();
    stylizer->SetStyle(nullptr);
    EXPECT_EQ(changes, 0);
    EXPECT_EQ(stylizer->style(), nullptr);
    EXPECT_FALSE(polygon->IsVerticesDirty());
}

// The style and the target may be given in either order: the style is applied once both are there,
// with one change report after it, and nothing is logged or reported before.
class StylizerOrderTest : public StyleTest, public ::testing::WithParamInterface<bool> {};

// Runs once for each order. Whichever call comes second has to apply the style and report it; the
// first call must not report anything, and a style still without a target is shown as pending.
TEST_P(StylizerOrderTest, StyleAndTargetInEitherOrderApplyOnceBothAreThere) {
    const bool styleFirst = GetParam();
    std::vector<std::string> errors;
    // The message is a view that need not outlive the callback, so it is copied into a string.
    // Lower levels are ignored, because the test concerns only errors.
    Engine::Log::SetSink([&](Engine::LogLevel level, std::string_view message) {
        if (level == Engine::LogLevel::Error) errors.emplace_back(message);
    });
    ProceduralPolygon* polygon = Polygon("Polygon", {100, 100});
    auto* stylizer = polygon->GetSceneObject().AddComponent<BodyStylizer>();
    auto style = std::make_shared<BodyStyle>();
    style->body = BodySettings::Colored(Color(0, 0.5f, 1, 1));
    int changes = 0;
    bool appliedWhenRaised = false;
    stylizer->OnStyleChanged.Add(Engine::Delegate<void()>([&] {
        ++changes;
        // Read inside the callback, because a check after the call could not tell whether the
        // report came before or after the style was applied.
        appliedWhenRaised = polygon->GetBodySettings().color() == Color(0, 0.5f, 1, 1);
    }));
    if (styleFirst) {
        stylizer->SetStyle(style);
        EXPECT_EQ(changes, 0);
        EXPECT_TRUE(stylizer->IsStylePending());
        // White is the default body colour, so this shows that the waiting style has not touched
        // the polygon, even though it sits on the same object.
        EXPECT_EQ(polygon->GetBodySettings().color(), Color::White());
        stylizer->SetProceduralPolygon(polygon);
    } else {
        stylizer->SetProceduralPolygon(polygon);
        EXPECT_EQ(changes, 0);
        stylizer->SetStyle(style);
    }
    EXPECT_EQ(polygon->GetBodySettings().color(), Color(0, 0.5f, 1, 1));
    EXPECT_EQ(changes, 1);
    EXPECT_TRUE(appliedWhenRaised);
    EXPECT_FALSE(stylizer->IsStylePending());
    // The streamed part of a gtest assertion is evaluated only when it fails, so front() is not
    // called on an empty vector.
    EXPECT_TRUE(errors.empty()) << errors.front();
    // Setting the target again does not apply the style a second time.
    stylizer->SetProceduralPolygon(polygon);
    EXPECT_EQ(changes, 1);
}

// Gives the two runs readable names for reports and filters; gtest allows only letters, digits and
// underscores in them.
INSTANTIATE_TEST_SUITE_P(Order, StylizerOrderTest, ::testing::Values(true, false),
                         [](const auto& info) { return info.param ? std::string("StyleFirst") : std::string("TargetFirst"); });

// The stylizer lives on a separate holder so that it survives the destruction of its target. A
// target that has been destroyed must count as no target: the style is kept without a report or an
// error, then applied to the second polygon as soon as that is set.
TEST_F(StyleTest, AStyleWhoseTargetWasDestroyedWaitsForTheNextTarget) {
    std::vector<std::string> errors;
    Engine::Log::SetSink([&](Engine::LogLevel level, std::string_view message) {
        if (level == Engine::LogLevel::Error) errors.emplace_back(message);
    });
    Engine::SceneObject* holder = Box("Holder", {10, 10});
    auto* stylizer = holder->AddComponent<StrokeStylizer>();
    ProceduralPolygon* first = Polygon("First", {100, 100});
    stylizer->SetProceduralPolygon(first);
    Engine::Destroy(&first->GetSceneObject());
    // Lets a frame pass between destroying the target and setting the style, so SetStyle meets a
    // target that is already gone.
    Step();
    int changes = 0;
    stylizer->OnStyleChanged.Add(Engine::Delegate<void()>([&] { ++changes; }));
    auto style = std::make_shared<StrokeStyle>();
    style->stroke = StrokeSettings::Colored(Color(1, 0, 0, 1), 7, OutlinePosition::Center);
    stylizer->SetStyle(style);
    EXPECT_EQ(changes, 0);
    ProceduralPolygon* second = Polygon("Second", {100, 100});
    stylizer->SetProceduralPolygon(second);
    EXPECT_EQ(changes, 1);
    EXPECT_FLOAT_EQ(second->GetStrokeSettings().width(), 7.0f);
    EXPECT_TRUE(errors.empty()) << errors.front();
}

TEST_F(StyleTest, ShippedStyleAssetsLoad) {
    Engine::Resources::SetContentRoot(std::filesystem::path(DUSTWAIN_SOURCE_DIR) / "content");
    const std::filesystem::path folder = std::filesystem::path(DUSTWAIN_SOURCE_DIR) / "content/Resources/Styles";
    int count = 0;
    // Goes through the folder itself instead of a list of names, so a newly added style asset is
    // read strictly without changing this test. Files with other extensions are passed over.
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        if (entry.path().extension() != ".json") continue;
        SCOPED_TRACE(entry.path().string());
        const std::string name = "Styles/" + entry.path().stem().string();
        const Engine::Json document = Engine::LoadJsonFile(entry.path());
        EXPECT_NO_THROW(StyleAssets::Read(document, entry.path().string()));
        ++count;
    }
    // An empty folder would let the loop succeed without reading anything.
    EXPECT_GT(count, 0);
    const auto button = StyleAssets::Load<ProceduralPolygonStyle>("Styles/Button");
    // The two ASSERT checks stop the test before a null pointer is followed; an EXPECT would carry
    // on to the next line.
    ASSERT_NE(button, nullptr);
    ASSERT_NE(button->strokeStyle, nullptr);
    EXPECT_EQ(button->strokeStyle->stroke.width(), 6.0f);
    EXPECT_EQ(button->strokeStyle->stroke.position(), OutlinePosition::Inside);
    EXPECT_EQ(button->shadowStyle->shadow.angle(), 270.0f);
    EXPECT_EQ(button->cornersStyle->cornersColors.size(), 4u);
    // Assets are shared by name.
    EXPECT_EQ(StyleAssets::Load<StrokeStyle>("Styles/Button Stroke"), button->strokeStyle);
    // A part that is null in the asset loads as a null pointer. This is legitimate and differs
    // from a part whose member is absent, which is refused in the test of broken assets.
    EXPECT_EQ(StyleAssets::Load<ProceduralPolygonStyle>("Styles/Panel")->cornersStyle, nullptr);
    EXPECT_EQ(StyleAssets::Load<RoundingStyle>("Styles/Pill Rounding")->cornersRoundings.size(), 4u);
}

// Works on its own content folder. The process id in its name keeps test processes that run at the
// same time from overwriting each other's files. SetUp writes a body style that later serves as a
// part and as an asset of the wrong kind.
class BrokenStyleTest : public StyleTest {
protected:
    void SetUp() override {
        StyleTest::SetUp();
        root = std::filesystem::temp_directory_path() / ("polygon_styles_" + std::to_string(::getpid()));
        std::filesystem::create_directories(root / "Resources/Styles");
        Engine::Resources::SetContentRoot(root);
        Write("Body", R"({"style": "BodyStyle", "body": {"m_hasBody": true, "m_color": {"r": 1, "g": 1, "b": 1},
                         "m_antialiasing": {"m_width": 1, "m_position": 0}}})");
    }
    void TearDown() override {
        // The overload with an error code does not throw, so a folder that cannot be removed does
        // not keep the base TearDown from restoring the content root.
        std::error_code error;
        std::filesystem::remove_all(root, error);
        StyleTest::TearDown();
    }
    // The stream is a temporary that is destroyed at the end of the statement, which flushes and
    // closes the file before a test loads it.
    void Write(const std::string& name, const std::string& text) {
        std::ofstream(root / "Resources/Styles" / (name + ".json")) << text;
    }
    std::filesystem::path root;
};

// Each broken asset must raise a JsonError with the path of the field at fault: members joined by
// dots, array elements by a zero-based index. The second colour, which lacks green, is therefore
// cornersColors[1].g.
TEST_F(BrokenStyleTest, FaultsNameTheFileAndTheField) {
    struct Case {
        const char* name;
        std::string text;
        std::string field;
    };
    // Stroke members shared by the first case, complete except for m_hasStroke, so the missing
    // switch is the only fault left to report.
    const std::string stroke =
        R"("m_stroke": {"m_width": 3, "m_position": 1}, "m_color": {"r": 0, "g": 0, "b": 0, "a": 1},
           "m_antialiasing": {"m_width": 1, "m_position": 2},
           "m_tiling": {"m_hasTiling": false, "m_scale": {"x": 1, "y": 1}, "m_offset": {"x": 0, "y": 0}, "m_rotated": false})";
    // Some cases fix which fault is named. A misspelt member is reported as the missing value and
    // not as the unknown valeu. A part that does not exist is blamed on the member that refers to
    // it, bodyStyle, but a part of the wrong kind is blamed on the style member that states its
    // kind.
    const std::vector<Case> cases = {
        {"missing switch", R"({"style": "StrokeStyle", "stroke": {)" + stroke + "}}", "stroke.m_hasStroke"},
        {"width as text", R"({"style": "ShadowStyle", "shadow": {"m_hasShadow": true, "m_width": "5", "m_offset": 5, "m_angle": 0,
            "m_color": {"r": 0, "g": 0, "b": 0, "a": 1}, "m_antialiasing": {"m_width": 1, "m_position": 0}}})", "shadow.m_width"},
        {"unknown position", R"({"style": "StrokeStyle", "stroke": {"m_hasStroke": true, "m_stroke": {"m_width": 3, "m_position": 7},
           "m_color": {"r": 0, "g": 0, "b": 0, "a": 1}, "m_antialiasing": {"m_width": 1, "m_position": 2},
           "m_tiling": {"m_hasTiling": false, "m_scale": {"x": 1, "y": 1}, "m_offset": {"x": 0, "y": 0}, "m_rotated": false}}})",
         "stroke.m_stroke.m_position"},
        {"misspelt member", R"({"style": "RoundingStyle", "cornersRoundings": [{"isPercentage": true, "valeu": 1}]})",
         "cornersRoundings[0].value"},
        {"unknown member", R"({"style": "RoundingStyle", "cornersRoundings": [{"isPercentage": true, "value": 1, "radius": 3}]})",
         "cornersRoundings[0].radius"},
        {"colour without green", R"({"style": "CornersStyle", "cornersColors": [{"r": 1, "g": 1, "b": 1}, {"r": 1, "b": 1}]})",
         "cornersColors[1].g"},
        {"unknown kind", R"({"style": "GlowStyle"})", "style"},
        {"missing part", R"({"style": "ProceduralPolygonStyle", "bodyStyle": "Styles/Nope", "strokeStyle": null,
            "shadowStyle": null, "cornersStyle": null})", "bodyStyle"},
        {"part of the wrong kind", R"({"style": "ProceduralPolygonStyle", "bodyStyle": null, "strokeStyle": "Styles/Body",
            "shadowStyle": null, "cornersStyle": null})", "style"},
        {"combined without a part", R"({"style": "ProceduralPolygonStyle", "bodyStyle": null, "strokeStyle": null,
            "shadowStyle": null})", "cornersStyle"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The cases all reuse the asset name Broken, so the cache is emptied to make sure that
        // each load reads the text just written.
        StyleAssets::Clear();
        Write("Broken", c.text);
        try {
            // Loading through the base type accepts styles of different kinds, so the error has to
            // come from the contents and not from a mismatch with the requested type.
            StyleAssets::Load<AProceduralPolygonStyle>("Styles/Broken");
            // Reached only if the load returned normally; without it a broken asset that was
            // accepted would pass unnoticed.
            ADD_FAILURE() << "no error";
        } catch (const Engine::JsonError& error) {
            EXPECT_EQ(error.Field(), c.field) << error.what();
            EXPECT_NE(error.File().find(".json"), std::string::npos) << error.what();
        }
    }
    // Asking for one kind and finding another is refused too.
    try {
        StyleAssets::Load<StrokeStyle>("Styles/Body");
        ADD_FAILURE() << "no error";
    } catch (const Engine::JsonError& error) {
        EXPECT_EQ(error.Field(), "style");
        EXPECT_NE(error.File().find("Body.json"), std::string::npos);
    }
    // A name without a file raises the same exception type as faulty contents, and so does a name
    // that climbs out of the folder with two dots, so a caller needs only one handler.
    EXPECT_THROW(StyleAssets::Load<BodyStyle>("Styles/Missing"), Engine::JsonError);
    EXPECT_THROW(StyleAssets::Load<BodyStyle>("../Styles/Body"), Engine::JsonError);
}

}  // namespace
