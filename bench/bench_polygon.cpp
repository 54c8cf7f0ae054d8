// Procedural polygon costs: building the mesh of a rounded rectangle with stroke and shadow, a cache
// hit for an unchanged appearance, a cache miss for a changing one, and a canvas rebuild that fills 500 polygon graphics in one frame.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdint>
#include <optional>
#include <vector>

#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/platform/Screen.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/InterfaceRect.h"
#include "packages/procedural_polygon/Runtime/MeshGenerator.h"
#include "packages/procedural_polygon/Runtime/ProceduralPolygon.h"

namespace {

using namespace Kitwork::ProceduralPolygons;

std::vector<Corner> RoundedCorners(float radius) {
    std::vector<Corner> corners = ProceduralPolygon::defaultCorners();
    for (Corner& corner : corners) corner.value = radius;
    return corners;
}

MeshGenerator::Key ButtonKey(glm::vec2 size) {
    const ShadowSettings shadow =
        ShadowSettings::Custom(8, 6, 270, Engine::Color(0, 0, 0, 0.4f), LineWidth::Custom(4, OutlinePosition::Outside));
    return MeshGenerator::Key(BodySettings::Colored(Engine::Color::FromHex(0xE8B04A)),
                              StrokeSettings::Colored(Engine::Color::FromHex(0x5A3210), 6, OutlinePosition::Inside), shadow,
                              VerticesSettings::DefaultValues(), RoundedCorners(40), size);
}

// One full build: outline, shadow, body and stroke rings, into a reused buffer.
void BM_PolygonBuildRoundedRectWithStrokeAndShadow(benchmark::State& state) {
    const MeshGenerator::Key key = ButtonKey({400, 140});
    CustomVertexHelper buffer;
    for (auto _ : state) {
        buffer.Clear();
        MeshGenerator::FillMesh(key, buffer);
        benchmark::DoNotOptimize(buffer.vertices.data());
    }
    state.counters["vertices"] = static_cast<double>(buffer.vertices.size());
    state.counters["triangles"] = static_cast<double>(buffer.indices.size() / 3);
}

// An unchanged graphic asking for its mesh again: key lookup, owner already registered.
void BM_PolygonCacheHit(benchmark::State& state) {
    MeshGenerator::ClearCache();
    const MeshGenerator::Key key = ButtonKey({400, 140});
    const auto* owner = reinterpret_cast<const ProceduralPolygon*>(&key);  // an identity only
    const std::optional<MeshGenerator::Key> previous = key;
    MeshGenerator::AddMesh(owner, std::nullopt, key);
    for (auto _ : state) benchmark::DoNotOptimize(&MeshGenerator::AddMesh(owner, previous, key));
    MeshGenerator::ClearCache();
}

// A graphic whose appearance changes every time it asks (a size animating through 64 values, more than
// the cache keeps): each request builds a mesh, moves the owner from its previous key and evicts the
// oldest entry. The counter `misses` checks that none of the requests found its key cached.
void BM_PolygonCacheMiss(benchmark::State& state) {
    MeshGenerator::ClearCache();
    std::vector<MeshGenerator::Key> keys;
    for (int i = 0; i < 64; ++i) keys.push_back(ButtonKey({400.0f + static_cast<float>(i), 140.0f}));
    const auto* owner = reinterpret_cast<const ProceduralPolygon*>(&keys);  // an identity only
    std::optional<MeshGenerator::Key> previous;
    std::size_t next = 0;
    std::int64_t misses = 0, requests = 0;
    for (auto _ : state) {
        const MeshGenerator::Key& key = keys[next];
        state.PauseTiming();
        misses += MeshGenerator::FindCached(key) == nullptr ? 1 : 0;
        ++requests;
        state.ResumeTiming();
        benchmark::DoNotOptimize(&MeshGenerator::AddMesh(owner, previous, key));
        previous = key;
        next = (next + 1) % keys.size();
    }
    state.counters["misses"] = static_cast<double>(misses) / static_cast<double>(std::max<std::int64_t>(requests, 1));
    MeshGenerator::ClearCache();
}

// 500 graphics (ten appearances, as an interface of repeated buttons and cards has) all marked dirty
// and rebuilt by the canvas in one interface pass: key, cache lookup and copy into each stream.
void BM_PolygonFill500GraphicsInAFrame(benchmark::State& state) {
    Engine::Time::Reset();
    Engine::Screen::SetSize(1080, 1920);
    MeshGenerator::ClearCache();
    std::vector<ProceduralPolygon*> polygons;
    Engine::Canvas* canvas = nullptr;
    {
        Engine::World::Batch batch;
        Engine::SceneObject* root = Engine::SceneObject::Create("Canvas");
        canvas = root->AddComponent<Engine::Canvas>();
        for (int i = 0; i < 500; ++i) {
            Engine::SceneObject* object = Engine::SceneObject::Create("Polygon", &root->GetTransform());
            object->AddComponent<Engine::InterfaceRect>()->SetSizeDelta({300.0f + 10.0f * (i % 10), 120.0f});
            ProceduralPolygon* polygon = object->AddComponent<ProceduralPolygon>();
            polygon->SetCorners(RoundedCorners(30));
            polygon->SetShadowSettings(ShadowSettings::Custom(6, 4, 270, Engine::Color(0, 0, 0, 0.4f),
                                                              LineWidth::Custom(2, OutlinePosition::Outside)));
            polygons.push_back(polygon);
        }
    }
    canvas->UpdateCanvas();  // first pass builds the ten meshes
    for (auto _ : state) {
        for (ProceduralPolygon* polygon : polygons) polygon->SetVerticesDirty();
        canvas->UpdateCanvas();
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * 500);
    state.counters["cacheEntries"] = static_cast<double>(MeshGenerator::CacheCount());
    Engine::World::Instance().Shutdown();
    MeshGenerator::ClearCache();
}

}  // namespace

BENCHMARK(BM_PolygonBuildRoundedRectWithStrokeAndShadow);
BENCHMARK(BM_PolygonCacheHit);
BENCHMARK(BM_PolygonCacheMiss);
BENCHMARK(BM_PolygonFill500GraphicsInAFrame)->Unit(benchmark::kMicrosecond);
