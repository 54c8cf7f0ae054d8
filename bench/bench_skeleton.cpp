// Skeletal animation per frame: a column of Level1 wagons (their skeletal art, rolling) under one camera,
// in frames that are not drawn. They advance and pose every skeleton and keep its bounds for visibility,
// but build no mesh; the second case reads every wagon's mesh each frame, as drawing would (without the
// rasterizing), which is what every frame cost while meshes were rebuilt each step. The counter
// `mesh_builds_per_frame` says how many meshes a frame built.
#include <benchmark/benchmark.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/Frame.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/render/Camera.h"
#include "engine/render/Graphics.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/SkeletonAnimation.h"
#include "game/Gameplay/Templates/ActorArt.h"

namespace {

using Orbelle::Dustwain::Gameplay::Entities::Convoy::WagonType;
using Orbelle::Dustwain::Gameplay::Templates::ActorArt;

struct WagonColumn {
    std::vector<Engine::SkeletonAnimation*> skeletons;
    explicit WagonColumn(int wagons) {
        std::string error;
        if (!Engine::Graphics::OpenHeadless(540, 960, error)) throw std::runtime_error(error);
        auto* camera = Engine::SceneObject::Create("Camera");
        camera->GetTransform().SetPosition({0, 0, -10});
        camera->AddComponent<Engine::Camera>()->SetOrthographicSize(8.0f);
        const WagonType types[] = {WagonType::Dustwain, WagonType::Carbine, WagonType::Goods};
        for (int i = 0; i < wagons; ++i) {
            auto* wagon = Engine::SceneObject::Create("Wagon");
            wagon->GetTransform().SetPosition({static_cast<float>(i % 4) * 2.0f - 3.0f, static_cast<float>(i / 4) * 3.5f - 7.0f, 0});
            skeletons.push_back(wagon->AddComponent<Engine::SkeletonAnimation>(ActorArt::WagonSkeleton(types[i % 3]), "Roll", true));
        }
    }
    ~WagonColumn() {
        Engine::World::Instance().Shutdown();
        Engine::Graphics::Close();
    }
    std::uint64_t MeshBuilds() const {
        std::uint64_t builds = 0;
        for (const Engine::SkeletonAnimation* skeleton : skeletons) builds += skeleton->MeshBuilds();
        return builds;
    }
};

/// Undrawn frames of the column; range(0) wagons, range(1) 1 when every mesh is read each frame.
void BM_SkeletonFrames(benchmark::State& state) {
    WagonColumn column(static_cast<int>(state.range(0)));
    const bool readMeshes = state.range(1) != 0;
    Engine::Frame::Run(1.0f / 60.0f);
    const std::uint64_t before = column.MeshBuilds();
    std::int64_t frames = 0;
    std::size_t vertices = 0;
    for (auto _ : state) {
        Engine::Frame::Run(1.0f / 60.0f);
        if (readMeshes)
            for (const Engine::SkeletonAnimation* skeleton : column.skeletons) vertices += skeleton->Renderer()->GetMesh()->vertices.size();
        ++frames;
    }
    benchmark::DoNotOptimize(vertices);
    state.counters["mesh_builds_per_frame"] = static_cast<double>(column.MeshBuilds() - before) / static_cast<double>(frames);
}
BENCHMARK(BM_SkeletonFrames)->ArgNames({"wagons", "read_meshes"})->Args({16, 0})->Args({16, 1})->Unit(benchmark::kMicrosecond);

}  // namespace
