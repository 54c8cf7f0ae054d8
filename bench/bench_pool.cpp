// Cost of a pooled hand-out plus hand-back once the pool is warm (no instantiation, no destroy), with
// more instances of the template already in use, under a parent and for plain objects; and, for
// comparison, instantiating and destroying the same template each time.
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "engine/core/ObjectTemplate.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "packages/object-manager/Runtime/ObjectPool/ObjectPool.h"

namespace {

using Kitwork::ObjectManager::IPoolableObject;
using Kitwork::ObjectManager::ObjectPool;
using Kitwork::ObjectManager::PoolableComponent;

/// A pooled effect with the two handlers a real one has.
class BenchEffect : public PoolableComponent {
public:
    void OnEnable() override { ++enables; }
    void OnInstantiated() override { ++handOuts; }
    int enables = 0;
    int handOuts = 0;
};

/// A plain pooled object.
class BenchRecord : public IPoolableObject {
public:
    void OnCreated() override {}
    void OnInstantiated() override { ++uses; }
    void OnBeforeRecycle() override {}
    void OnAfterRecycle() override {}
    int uses = 0;
};

const Engine::ObjectTemplate& EffectTemplate() {
    return Engine::ObjectTemplates::Register("BenchEffect", [](Engine::SceneObject& root) {
        root.AddComponent<BenchEffect>();
        Engine::SceneObject::Create("Sprite", &root.GetTransform());  // a child, as effects have
    });
}

void TearDown() {
    ObjectPool::Clear();
    Engine::World::Instance().Shutdown();
    Engine::ObjectTemplates::Clear();
}

// Arg: instances of the same template already handed out (the in-use list the hand-back searches).
void BM_PoolGetRecycleWarm(benchmark::State& state) {
    const Engine::ObjectTemplate& effect = EffectTemplate();
    std::vector<BenchEffect*> held;
    for (int i = 0; i < state.range(0); ++i) held.push_back(ObjectPool::Get<BenchEffect>(effect));
    ObjectPool::Recycle(ObjectPool::Get<BenchEffect>(effect));  // one idle instance: warm
    for (auto _ : state) {
        BenchEffect* instance = ObjectPool::Get<BenchEffect>(effect);
        ObjectPool::Recycle(instance);
        benchmark::DoNotOptimize(instance);
    }
    TearDown();
}
BENCHMARK(BM_PoolGetRecycleWarm)->Arg(0)->Arg(100);

void BM_PoolGetRecycleWarmUnderParent(benchmark::State& state) {
    const Engine::ObjectTemplate& effect = EffectTemplate();
    Engine::Transform& parent = Engine::SceneObject::Create("Parent")->GetTransform();
    ObjectPool::Recycle(ObjectPool::Get<BenchEffect>(effect, &parent, false));
    for (auto _ : state) {
        BenchEffect* instance = ObjectPool::Get<BenchEffect>(effect, &parent, false);
        ObjectPool::Recycle(instance);
        benchmark::DoNotOptimize(instance);
    }
    TearDown();
}
BENCHMARK(BM_PoolGetRecycleWarmUnderParent);

void BM_InstantiateAndDestroy(benchmark::State& state) {
    const Engine::ObjectTemplate& effect = EffectTemplate();
    for (auto _ : state) {
        Engine::SceneObject& instance = Engine::Instantiate(effect);
        Engine::Destroy(&instance);
        Engine::World::Instance().ProcessDestroys();
        benchmark::DoNotOptimize(&instance);
    }
    TearDown();
}
BENCHMARK(BM_InstantiateAndDestroy);

void BM_PoolGetRecyclePlainObjectWarm(benchmark::State& state) {
    ObjectPool::Recycle(ObjectPool::Get<BenchRecord>().get());
    for (auto _ : state) {
        std::shared_ptr<BenchRecord> record = ObjectPool::Get<BenchRecord>();
        ObjectPool::Recycle(record.get());
        benchmark::DoNotOptimize(record.get());
    }
    TearDown();
}
BENCHMARK(BM_PoolGetRecyclePlainObjectWarm);

}  // namespace
