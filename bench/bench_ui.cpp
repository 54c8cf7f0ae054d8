// Interface costs: laying out a tree of 500 rectangles after a screen change, a pointer raycast over
// 500 graphics (topmost-first sorting included), steady frames (also while the world around changes)
// and a HUD text rebuilt every frame.
#include <vector>

#include <benchmark/benchmark.h>

#include "engine/core/Frame.h"
#include "engine/core/SceneObject.h"
#include "engine/core/TaskScheduler.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/platform/Screen.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/InterfaceRect.h"
#include "engine/ui/Text.h"
#include "engine/render/Font.h"
#include "engine/render/Sprite.h"

namespace {

using namespace Engine;

// 50 stretched panels of 10 children each (500 rectangles below the canvas), each child anchored to a
// cell of its panel, so every rectangle depends on its parent's size.
Canvas* BuildTree(bool withImages) {
    Screen::SetSize(1080, 1920);
    SceneObject* root = SceneObject::Create("Canvas");
    Canvas* canvas = root->AddComponent<Canvas>();
    for (int p = 0; p < 50; ++p) {
        SceneObject* panel = SceneObject::Create("Panel", &root->GetTransform());
        const float y0 = static_cast<float>(p) / 50.0f;
        panel->AddComponent<InterfaceRect>()->Set({0.0f, y0}, {1.0f, y0 + 0.02f}, {0.5f, 0.5f}, {0, 0}, {-10, 0});
        for (int c = 0; c < 9; ++c) {
            SceneObject* cell = SceneObject::Create("Cell", &panel->GetTransform());
            const float x0 = static_cast<float>(c) / 9.0f;
            cell->AddComponent<InterfaceRect>()->Set({x0, 0.0f}, {x0 + 0.1f, 1.0f}, {0.5f, 0.5f}, {0, 0}, {-4, -4});
            if (withImages) cell->AddComponent<Image>();
        }
        if (withImages) panel->AddComponent<Image>();
    }
    Frame::Run(1.0f / 60.0f);
    return canvas;
}

void TearDown() {
    World::Instance().Shutdown();
    TaskScheduler::Main().Reset();
}

void BM_LayoutRebuild500(benchmark::State& state) {
    Canvas* canvas = BuildTree(false);
    int i = 0;
    for (auto _ : state) {
        // Alternate between two screen sizes so every rectangle really changes.
        Screen::SetSize((i++ & 1) ? 1080 : 1170, 1920);
        benchmark::DoNotOptimize(canvas->ScaleFactor());
    }
    state.SetItemsProcessed(state.iterations() * 500);
    TearDown();
}
BENCHMARK(BM_LayoutRebuild500);

void BM_Raycast500(benchmark::State& state) {
    BuildTree(true);
    std::vector<RaycastResult> hits;
    int i = 0;
    for (auto _ : state) {
        const glm::vec2 point{static_cast<float>((i * 37) % 1080), static_cast<float>((i * 101) % 1920)};
        ++i;
        EventSystem::RaycastAll(point, hits);
        benchmark::DoNotOptimize(hits.data());
    }
    state.SetItemsProcessed(state.iterations() * 500);
    TearDown();
}
BENCHMARK(BM_Raycast500);

// A steady frame of an interface of 500 images in 50 panels where nothing changes: the interface
// phase should cost next to nothing.
void BM_SteadyFrame500Images(benchmark::State& state) {
    BuildTree(true);
    for (auto _ : state) Frame::Run(1.0f / 60.0f);
    state.SetItemsProcessed(state.iterations() * 500);
    TearDown();
}
BENCHMARK(BM_SteadyFrame500Images)->Unit(benchmark::kMicrosecond);

// The same interface beside a world that changes every frame as Level1's does: 40 actors carrying a
// world-space canvas with a two-image health bar, a pooled shot handed out and taken back (re-parented),
// and one actor's damage-number graphic shown or hidden. Only the canvas whose own tree changed walks
// it again; the others, the 500-image overlay among them, keep their lists.
void BM_SteadyFrame500ImagesWhileTheWorldChanges(benchmark::State& state) {
    Canvas* overlay = BuildTree(true);
    std::vector<Image*> numbers;
    for (int a = 0; a < 40; ++a) {
        SceneObject* actor = SceneObject::Create("Actor");
        SceneObject* bar = SceneObject::Create("Health Bar", &actor->GetTransform());
        bar->AddComponent<Canvas>()->SetRenderMode(Canvas::RenderMode::WorldSpace);
        for (const char* name : {"Track", "Fill"}) SceneObject::Create(name, &bar->GetTransform())->AddComponent<Image>();
        numbers.push_back(SceneObject::Create("Damage Number", &bar->GetTransform())->AddComponent<Image>());
    }
    SceneObject* pool = SceneObject::Create("Pool");
    SceneObject* shooter = SceneObject::Create("Shooter");
    SceneObject* shot = SceneObject::Create("Shot", &pool->GetTransform());
    Frame::Run(1.0f / 60.0f);
    const int walksBefore = overlay->CollectCount();
    std::size_t frame = 0;
    for (auto _ : state) {
        shot->GetTransform().SetParent(&(frame % 2 == 0 ? shooter : pool)->GetTransform());
        Image* number = numbers[frame % numbers.size()];
        number->SetEnabled(!number->IsEnabled());
        Frame::Run(1.0f / 60.0f);
        ++frame;
    }
    state.counters["overlay_walks"] = static_cast<double>(overlay->CollectCount() - walksBefore);
    TearDown();
}
BENCHMARK(BM_SteadyFrame500ImagesWhileTheWorldChanges)->Unit(benchmark::kMicrosecond);

// An element of `size` centred on a new overlay canvas of the reference screen.
SceneObject* CentredOnANewCanvas(const char* name, glm::vec2 size) {
    Screen::SetSize(1080, 1920);
    SceneObject* root = SceneObject::Create("Canvas");
    root->AddComponent<Canvas>();
    SceneObject* object = SceneObject::Create(name, &root->GetTransform());
    object->AddComponent<InterfaceRect>()->Set({0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, size);
    return object;
}

// A HUD counter whose value changes every frame (coins, the enemy count): the text is parsed (markup),
// broken into lines, rasterized and packed into its texture again, all into kept buffers.
void BM_HudCounterTextRebuild(benchmark::State& state) {
    auto* text = CentredOnANewCanvas("Coins Text", {300, 100})->AddComponent<Text>();
    text->SetFontSize(60);
    Frame::Run(1.0f / 60.0f);
    if (!Font::IsAvailable()) state.SkipWithError("no font");
    int value = 1000;
    for (auto _ : state) {
        text->SetText("<size=80%>$</size>" + std::to_string(value++));
        Frame::Run(1.0f / 60.0f);
    }
    state.counters["rebuilds"] = static_cast<double>(text->GeometryRebuildCount());
    TearDown();
}
BENCHMARK(BM_HudCounterTextRebuild)->Unit(benchmark::kMicrosecond);

// A skill's cooldown cover: a round image filled radially, its fill moving every frame (the cut is
// made on the rebuilt geometry).
void BM_RadialCooldownCoverRebuild(benchmark::State& state) {
    auto* cover = CentredOnANewCanvas("Cooldown", {170, 170})->AddComponent<Image>();
    cover->SetSprite(Sprite::FromShape(ShapeKind::Ellipse, {1, 1}, Color::White(), 32));
    cover->SetType(Image::Type::Filled);
    cover->SetFillMethod(FillMethod::Radial360);
    Frame::Run(1.0f / 60.0f);
    int frame = 0;
    for (auto _ : state) {
        cover->SetFillAmount(1.0f - static_cast<float>(frame++ % 600) / 600.0f);
        Frame::Run(1.0f / 60.0f);
    }
    state.counters["vertices"] = static_cast<double>(cover->Stream().CurrentVertCount());
    TearDown();
}
BENCHMARK(BM_RadialCooldownCoverRebuild)->Unit(benchmark::kMicrosecond);

}  // namespace

// A steady frame of the polygon gallery (about 90 polygons and texts, nothing changing): what the
// interface costs when nothing is rebuilt. Headless frames are not drawn, so this is the interface
// phase's walk and bookkeeping on top of the frame loop.
#include <filesystem>

#include "engine/core/Resources.h"
#include "engine/core/SceneLoader.h"
#include "game/Samples/PolygonGallery.h"
#include "packages/procedural_polygon/Runtime/MeshGenerator.h"

namespace {

void BM_PolygonGallerySteadyFrame(benchmark::State& state) {
    Engine::Resources::SetContentRoot(std::filesystem::path(DUSTWAIN_SOURCE_DIR) / "content");
    Engine::Screen::SetSize(1080, 1920);
    Orbelle::Dustwain::Samples::RegisterPolygonGallery();
    Engine::SceneLoader::LoadSceneNow(Orbelle::Dustwain::Samples::PolygonGallerySceneName);
    for (int i = 0; i < 3; ++i) Engine::Frame::Run(1.0f / 60.0f);
    for (auto _ : state) Engine::Frame::Run(1.0f / 60.0f);
    std::size_t graphics = 0;
    for (Canvas* canvas : Canvas::RootCanvases()) graphics += canvas->Graphics().size();
    state.counters["graphics"] = static_cast<double>(graphics);
    TearDown();
    Engine::SceneLoader::Clear();
    Kitwork::ProceduralPolygons::MeshGenerator::ClearCache();
}
BENCHMARK(BM_PolygonGallerySteadyFrame)->Unit(benchmark::kMicrosecond);

}  // namespace
