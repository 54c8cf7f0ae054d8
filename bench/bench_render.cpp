// Drawing on the headless device: a 540 x 960 portrait scene of 2,000 sprites (procedural shapes of
// several kinds, all on screen) and 100 world texts, drawn once per iteration. Also the visibility test
// alone, and writing a screenshot of that scene as PNG.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>
#include <string>

#include "engine/core/Frame.h"
#include "engine/core/Random.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/render/Camera.h"
#include "engine/render/Graphics.h"
#include "engine/render/RenderPipeline.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/TextRenderer.h"

namespace {

struct Scene {
    Scene(int sprites, int texts) {
        std::string error;
        if (!Engine::Graphics::OpenHeadless(540, 960, error)) throw std::runtime_error(error);
        Engine::Random::InitState(1);
        auto* cameraObject = Engine::SceneObject::Create("Camera");
        cameraObject->GetTransform().SetPosition({0, 0, -10});
        cameraObject->AddComponent<Engine::Camera>()->SetOrthographicSize(8.0f);
        const Engine::ShapeKind kinds[] = {Engine::ShapeKind::Rectangle, Engine::ShapeKind::Ellipse, Engine::ShapeKind::Star,
                                           Engine::ShapeKind::RoundedRectangle};
        std::shared_ptr<Engine::Sprite> shapes[4];
        for (int k = 0; k < 4; ++k) shapes[k] = Engine::Sprite::FromShape(kinds[k], {0.5f, 0.5f}, Engine::Color::White(), 16);
        for (int i = 0; i < sprites; ++i) {
            auto* object = Engine::SceneObject::Create("Sprite");
            object->GetTransform().SetPosition({Engine::Random::Range(-4.3f, 4.3f), Engine::Random::Range(-7.8f, 7.8f), 0});
            object->GetTransform().SetAngle(Engine::Random::Range(0.0f, 360.0f));
            auto* renderer = object->AddComponent<Engine::SpriteRenderer>(shapes[i % 4]);
            renderer->SetColor(Engine::Color(Engine::Random::Value(), Engine::Random::Value(), Engine::Random::Value(), 1.0f));
            renderer->SetSortingOrder(i % 7);
        }
        for (int i = 0; i < texts; ++i) {
            auto* object = Engine::SceneObject::Create("Text");
            object->GetTransform().SetPosition({Engine::Random::Range(-3.5f, 3.5f), Engine::Random::Range(-7.5f, 7.5f), 0});
            auto* text = object->AddComponent<Engine::TextRenderer>(std::string("-").append(std::to_string(10 + i)));
            text->SetCharacterSize(0.6f);
            text->SetSortingLayerName("WorldUI");
        }
    }
    ~Scene() {
        Engine::World::Instance().Shutdown();
        Engine::Graphics::Close();
    }
};

/// Visibility and drawing of every camera: what a drawn frame adds to the simulation.
void BM_DrawSpritesAndTexts(benchmark::State& state) {
    Scene scene(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
    Engine::Graphics::RequestCapture();
    Engine::Frame::Run(1.0f / 60.0f);  // first drawn frame: uploads and rasterizes the texts
    auto& pipeline = Engine::RenderPipeline::Instance();
    for (auto _ : state) {
        pipeline.UpdateVisibility();
        pipeline.DrawCameras();
    }
    state.counters["drawn"] = pipeline.LastDrawnRenderers();
    state.counters["draw_calls"] = pipeline.LastDrawCalls();
}
BENCHMARK(BM_DrawSpritesAndTexts)->Args({2000, 100})->Args({2000, 0})->Args({0, 100})->Unit(benchmark::kMillisecond);

/// One whole headless frame that is written: the frame's steps, drawing and reading the pixels back.
void BM_HeadlessFrameWithCapture(benchmark::State& state) {
    Scene scene(2000, 100);
    Engine::FramePixels pixels;
    for (auto _ : state) {
        Engine::Graphics::RequestCapture();
        Engine::Frame::Run(1.0f / 60.0f);
        Engine::Graphics::TakeCapture(pixels);
    }
}
BENCHMARK(BM_HeadlessFrameWithCapture)->Unit(benchmark::kMillisecond);

/// A headless frame that is not drawn (visibility still runs).
void BM_HeadlessFrameUndrawn(benchmark::State& state) {
    Scene scene(2000, 100);
    for (auto _ : state) Engine::Frame::Run(1.0f / 60.0f);
}
BENCHMARK(BM_HeadlessFrameUndrawn)->Unit(benchmark::kMillisecond);

/// The visibility test of every renderer against the cameras (run each frame, drawn or not).
void BM_VisibilitySpritesAndTexts(benchmark::State& state) {
    Scene scene(2000, 100);
    if (state.range(0) > 1) {  // a second camera, as a minimap or a split view would add
        auto* object = Engine::SceneObject::Create("Camera2");
        object->GetTransform().SetPosition({20, 0, -10});
        object->GetTransform().SetAngle(30.0f);
        object->AddComponent<Engine::Camera>()->SetDepth(1.0f);
    }
    Engine::Frame::Run(1.0f / 60.0f);
    auto& pipeline = Engine::RenderPipeline::Instance();
    for (auto _ : state) pipeline.UpdateVisibility();
    state.counters["renderers"] = static_cast<double>(pipeline.Renderers().size());
}
BENCHMARK(BM_VisibilitySpritesAndTexts)->Arg(1)->Arg(2)->Unit(benchmark::kMicrosecond);

/// Writing one 540 x 960 screenshot of the scene as a PNG file (what --screenshot does at the end).
void BM_WriteScreenshotPng(benchmark::State& state) {
    Scene scene(2000, 100);
    Engine::FramePixels pixels;
    Engine::Graphics::RequestCapture();
    Engine::Frame::Run(1.0f / 60.0f);
    if (!Engine::Graphics::TakeCapture(pixels)) {
        state.SkipWithError("no capture");
        return;
    }
    const std::string path = (std::filesystem::temp_directory_path() / "dustwain_bench_screenshot.png").string();
    std::string error;
    for (auto _ : state)
        if (!Engine::Graphics::WritePng(path, pixels, error)) state.SkipWithError(error.c_str());
    state.counters["bytes"] = static_cast<double>(std::filesystem::file_size(path));
    std::remove(path.c_str());
}
BENCHMARK(BM_WriteScreenshotPng)->Unit(benchmark::kMillisecond);

}  // namespace
