// Cost of a pooled hand-out plus hand-back once the pool is warm (no instantiation, no destroy), with
// more instances of the template already in use, under a parent and for plain objects; and, for
// comparison, instantiating and destroying the same template each time.
// BM_PoolEffectsTurnOver/N: N effects in flight as a fight has them (roots of the scene, handed back
// oldest first while new ones go out, with as many idle under the pool's root): the cost per effect
// should not depend on N.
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

// Arg: effects in flight. Each iteration hands the oldest back and a new one out, so both lists (the
// scene's roots and the pool's in-use list) lose entries at the front and gain them at the back.
void BM_PoolEffectsTurnOver(benchmark::State& state) {
    const Engine::ObjectTemplate& effect = EffectTemplate();
    const std::size_t count = static_cast<std::size_t>(state.range(0));
    for (int i = 0; i < 200; ++i) Engine::SceneObject::Create("LevelObject");  // the level's own roots
    std::vector<BenchEffect*> idle;
    for (std::size_t i = 0; i < count; ++i) idle.push_back(ObjectPool::Get<BenchEffect>(effect));
    for (BenchEffect* e : idle) ObjectPool::Recycle(e);  // as many idle as in flight
    std::vector<BenchEffect*> flying(count);
    for (std::size_t i = 0; i < count; ++i) flying[i] = ObjectPool::Get<BenchEffect>(effect);
    std::size_t oldest = 0;
    for (auto _ : state) {
        ObjectPool::Recycle(flying[oldest]);
        flying[oldest] = ObjectPool::Get<BenchEffect>(effect);
        oldest = oldest + 1 == count ? 0 : oldest + 1;
    }
    state.SetItemsProcessed(state.iterations());
    TearDown();
}
BENCHMARK(BM_PoolEffectsTurnOver)->Arg(1000)->Arg(5000)->Arg(20000)->Arg(50000);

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
