// One physics step of a busy scene: 300 dynamic bodies with solid circles, and 1,000 fast trigger
// circles (25 units/s, like projectiles) with a listener, in a 60 x 60 arena.
//   MovedByTransform: the triggers have no body and are moved by their transforms before each step,
//                     as projectiles are; the time includes those moves.
//   KinematicBodies:  the triggers ride kinematic bodies with a velocity instead.
//   Idle:             the same scene with nothing moving: the fixed cost of a step.
// Counters: trigger begins per step, and the physics world's body and collider counts.
#include <benchmark/benchmark.h>

#include <cmath>
#include <random>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/physics/Body2D.h"
#include "engine/physics/CircleCollider2D.h"
#include "engine/physics/ITriggerListener2D.h"
#include "engine/physics/PhysicsWorld2D.h"

namespace {

constexpr int kBodies = 300;
constexpr int kTriggers = 1000;
constexpr float kArena = 30.0f;  // half-size
constexpr float kTriggerSpeed = 25.0f;

class BeginCounter : public Engine::Behaviour, public Engine::ITriggerListener2D {
public:
    void OnTriggerEnter2D(Engine::Collider2D&) override { ++begins; }
    static inline std::int64_t begins = 0;
};

enum class TriggerMotion { Transform, Kinematic, None };

struct Scene {
    std::vector<Engine::Body2D*> bodies;
    std::vector<Engine::Transform*> triggers;
    std::vector<glm::vec2> triggerVelocities;
};

Scene Build(TriggerMotion motion) {
    std::mt19937 random(1234);
    std::uniform_real_distribution<float> place(-kArena, kArena), turn(0.0f, 6.2831853f), speed(1.0f, 4.0f);
    Scene scene;
    for (int i = 0; i < kBodies; ++i) {
        Engine::SceneObject* object = Engine::SceneObject::Create("body");
        object->GetTransform().SetPosition({place(random), place(random), 0.0f});
        auto* body = object->AddComponent<Engine::Body2D>();
        body->SetFreezeRotation(true);
        const float a = turn(random), s = motion == TriggerMotion::None ? 0.0f : speed(random);
        body->SetVelocity({s * std::cos(a), s * std::sin(a)});
        object->AddComponent<Engine::CircleCollider2D>()->SetRadius(0.4f);
        scene.bodies.push_back(body);
    }
    for (int i = 0; i < kTriggers; ++i) {
        Engine::SceneObject* object = Engine::SceneObject::Create("shot");
        object->GetTransform().SetPosition({place(random), place(random), 0.0f});
        const float a = turn(random);
        const glm::vec2 velocity = motion == TriggerMotion::None ? glm::vec2(0.0f)
                                                                 : kTriggerSpeed * glm::vec2(std::cos(a), std::sin(a));
        if (motion == TriggerMotion::Kinematic) {
            auto* body = object->AddComponent<Engine::Body2D>();
            body->SetBodyType(Engine::BodyType2D::Kinematic);
            body->SetVelocity(velocity);
        }
        auto* circle = object->AddComponent<Engine::CircleCollider2D>();
        circle->SetRadius(0.15f);
        circle->SetIsTrigger(true);
        object->AddComponent<BeginCounter>();
        scene.triggers.push_back(&object->GetTransform());
        scene.triggerVelocities.push_back(velocity);
    }
    return scene;
}

/// Keeps everything in the arena: bodies bounce off its walls, triggers wrap around.
float Wrap(float x) { return x > kArena ? x - 2.0f * kArena : (x < -kArena ? x + 2.0f * kArena : x); }

void RunScene(benchmark::State& state, TriggerMotion motion) {
    Engine::Time::Reset();
    Engine::PhysicsWorld2D& physics = Engine::PhysicsWorld2D::Instance();
    physics.Reset();
    Scene scene = Build(motion);
    const float dt = Engine::Time::FixedDeltaTime();
    for (int i = 0; i < 30; ++i) physics.FixedStep();  // let the contacts settle
    BeginCounter::begins = 0;
    std::int64_t steps = 0;
    for (auto _ : state) {
        if (motion == TriggerMotion::Transform) {
            for (std::size_t i = 0; i < scene.triggers.size(); ++i) {
                Engine::Transform& t = *scene.triggers[i];
                const glm::vec3 p = t.Position();
                const glm::vec2 next = glm::vec2(p) + scene.triggerVelocities[i] * dt;
                t.SetPosition({Wrap(next.x), Wrap(next.y), 0.0f});
            }
        } else if (motion == TriggerMotion::Kinematic && steps % 60 == 0) {
            for (Engine::Transform* t : scene.triggers) {
                const glm::vec3 p = t->Position();
                if (std::abs(p.x) > kArena || std::abs(p.y) > kArena) t->SetPosition({Wrap(p.x), Wrap(p.y), 0.0f});
            }
        }
        if (motion != TriggerMotion::None && steps % 30 == 0) {
            for (Engine::Body2D* body : scene.bodies) {
                const glm::vec2 p = body->Position();
                glm::vec2 v = body->Velocity();
                if ((p.x > kArena && v.x > 0) || (p.x < -kArena && v.x < 0)) v.x = -v.x;
                if ((p.y > kArena && v.y > 0) || (p.y < -kArena && v.y < 0)) v.y = -v.y;
                body->SetVelocity(v);
            }
        }
        physics.FixedStep();
        ++steps;
    }
    state.counters["begins_per_step"] = static_cast<double>(BeginCounter::begins) / static_cast<double>(steps);
    state.counters["bodies"] = physics.BodyCount();
    state.counters["colliders"] = physics.ColliderCount();
    Engine::World::Instance().Shutdown();
    physics.Reset();
}

void BM_PhysicsStep_MovedByTransform(benchmark::State& state) { RunScene(state, TriggerMotion::Transform); }
void BM_PhysicsStep_KinematicBodies(benchmark::State& state) { RunScene(state, TriggerMotion::Kinematic); }
void BM_PhysicsStep_Idle(benchmark::State& state) { RunScene(state, TriggerMotion::None); }

BENCHMARK(BM_PhysicsStep_MovedByTransform)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PhysicsStep_KinematicBodies)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PhysicsStep_Idle)->Unit(benchmark::kMicrosecond);

}  // namespace
