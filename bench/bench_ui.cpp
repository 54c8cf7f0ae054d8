// Interface costs: laying out a tree of 500 rectangles after a screen change, and a pointer raycast over
// 500 graphics (topmost-first sorting included).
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
