// Frames of the game itself, started headless as the program starts it (540 x 960):
//   StressFrame:      one undrawn frame (update, physics, visibility) of "StressScene": 300 shooting
//                     riders, 2,000 barrage projectiles in flight (plus what riders and wagons fire), 4
//                     trains, 60 pickups and the full interface, all from the game's templates;
//   StressFrameFloor: raw Box2D stepping the same bodies with the same shapes and filters, copied from
//                     the stress scene after the same warm-up, with a contact listener that queues the
//                     trigger pairs: what the physics alone costs. Flying bodies go back to where they
//                     were copied every 120 steps (staggered), as projectiles are replaced;
//   NormalPlayDrawnFrame: one drawn frame of "ActorsSandbox" a few seconds into the fight.
// Counters: bodies and colliders in the physics world, barrage projectiles in flight, frames.
#include <benchmark/benchmark.h>

#include <box2d/box2d.h>

#include <unordered_map>
#include <vector>

#include "engine/core/Frame.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/physics/Body2D.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Physics2D.h"
#include "engine/physics/PhysicsWorld2D.h"
#include "engine/render/Graphics.h"
#include "game/Samples/StressScene.h"
#include "tests/support/HeadlessGame.h"

namespace {

constexpr float kFrameSeconds = 1.0f / 60.0f;
constexpr int kWarmUpFrames = 240;  // the riders arrive and start shooting, the barrage fills up

void RunFrames(int frames) {
    for (int i = 0; i < frames; ++i) Engine::Frame::Run(kFrameSeconds);
}

bool LoadWarm(benchmark::State& state, const char* scene, int warmUpFrames) {
    TestSupport::StartHeadlessGame();
    if (!TestSupport::LoadGameScene(scene)) {
        state.SkipWithError("the scene is not registered");
        return false;
    }
    RunFrames(warmUpFrames);
    return true;
}

void CountPhysics(benchmark::State& state) {
    state.counters["bodies"] = static_cast<double>(Engine::PhysicsWorld2D::Instance().BodyCount());
    state.counters["colliders"] = static_cast<double>(Engine::PhysicsWorld2D::Instance().ColliderCount());
    state.counters["barrage"] = static_cast<double>(Orbelle::Dustwain::Samples::StressBarrageProjectileCount());
}

void BM_StressFrame(benchmark::State& state) {
    if (!LoadWarm(state, Orbelle::Dustwain::Samples::StressSceneName, kWarmUpFrames)) return;
    for (auto _ : state) Engine::Frame::Run(kFrameSeconds);
    CountPhysics(state);
}
BENCHMARK(BM_StressFrame)->Unit(benchmark::kMicrosecond);

/// The physics floor: the stress scene's colliders copied into a bare b2World, filtered and shaped as
/// the physics layer does it (every collider on a dynamic Box2D body; a collider that does not respond
/// physically is a sensor; a trigger meets whatever its layer meets; two solids collide).
class FloorWorld final : public b2ContactListener, public b2ContactFilter {
public:
    FloorWorld() : m_world(b2Vec2(0.0f, 0.0f)) {
        m_world.SetAllowSleeping(false);
        m_world.SetContinuousPhysics(false);
        m_world.SetContactListener(this);
        m_world.SetContactFilter(this);
    }

    /// Copies every simulated collider of the loaded scenes.
    void CopyScene() {
        std::vector<Engine::Collider2D*> colliders;
        Engine::World& world = Engine::World::Instance();
        for (Engine::Scene* scene : {&world.ActiveScene(), &world.PersistentScene()})
            for (int i = 0; i < scene->RootCount(); ++i) scene->GetRoot(i).GetComponentsInChildren<Engine::Collider2D>(colliders, false);
        std::unordered_map<const Engine::Body2D*, b2Body*> bodies;
        for (Engine::Collider2D* collider : colliders) {
            if (!collider->IsSimulated()) continue;
            const Engine::Body2D* owner = collider->AttachedBody();
            b2Body*& body = bodies[owner];
            if (!owner || !body) body = MakeBody(owner, collider);
            AddFixture(*body, *collider, owner);
        }
        for (const auto& [owner, body] : bodies)
            if (owner && owner->BodyType() == Engine::BodyType2D::Dynamic) {
                b2MassData mass;
                body->GetMassData(&mass);
                mass.mass = owner->Mass();
                body->SetMassData(&mass);
            }
    }

    void Step() {
        const std::int64_t cycle = m_steps % 120;
        for (std::size_t i = static_cast<std::size_t>(cycle); i < m_flying.size(); i += 120)
            m_flying[i].body->SetTransform(m_flying[i].start, 0.0f);
        m_world.Step(kFrameSeconds, 8, 3);
        for (const Pair& pair : m_queue)
            if (pair.begin) ++m_begins;
        m_queue.clear();
        ++m_steps;
    }

    int BodyCount() const { return m_world.GetBodyCount(); }
    std::int64_t Begins() const { return m_begins; }

    void BeginContact(b2Contact* contact) override { Queue(contact, true); }
    void EndContact(b2Contact* contact) override { Queue(contact, false); }
    bool ShouldCollide(b2Fixture* a, b2Fixture* b) override {
        const b2Filter& fa = a->GetFilterData();
        const b2Filter& fb = b->GetFilterData();
        if (!Engine::Physics2D::GetLayerCollision(fa.categoryBits, fb.categoryBits)) return false;
        if (fa.maskBits != 0 || fb.maskBits != 0) return true;
        return !a->IsSensor() && !b->IsSensor();
    }

private:
    struct Pair {
        b2Fixture* a;
        b2Fixture* b;
        bool begin;
    };
    struct Flying {
        b2Body* body;
        b2Vec2 start;
    };

    b2Body* MakeBody(const Engine::Body2D* owner, const Engine::Collider2D* collider) {
        const Engine::Bounds2D bounds = collider->Bounds();
        const glm::vec2 at = owner ? owner->Position() : (bounds.min + bounds.max) * 0.5f;
        b2BodyDef def;
        def.type = b2_dynamicBody;
        def.position.Set(at.x, at.y);
        def.allowSleep = false;
        def.gravityScale = 0.0f;
        def.fixedRotation = owner ? owner->FreezeRotation() : true;
        if (owner && owner->BodyType() != Engine::BodyType2D::Static) {
            const glm::vec2 v = owner->Velocity();
            def.linearVelocity.Set(v.x, v.y);
        }
        b2Body* body = m_world.CreateBody(&def);
        if (def.linearVelocity.LengthSquared() > 0.0f) m_flying.push_back({body, def.position});
        return body;
    }

    static void AddFixture(b2Body& body, const Engine::Collider2D& collider, const Engine::Body2D* owner) {
        const bool responds = !collider.IsTrigger() && owner && owner->BodyType() == Engine::BodyType2D::Dynamic;
        const Engine::Bounds2D bounds = collider.Bounds();
        const glm::vec2 half = glm::max((bounds.max - bounds.min) * 0.5f, glm::vec2(0.005f));
        const glm::vec2 centre = (bounds.min + bounds.max) * 0.5f;
        const b2Vec2 local(centre.x - body.GetPosition().x, centre.y - body.GetPosition().y);
        b2CircleShape circle;
        b2PolygonShape box;
        b2FixtureDef def;
        if (collider.ShapeKind() == Engine::Collider2D::Shape::Circle) {
            circle.m_p = local;
            circle.m_radius = half.x;
            def.shape = &circle;
        } else {
            box.SetAsBox(half.x, half.y, local, 0.0f);
            box.m_radius = responds ? b2_polygonRadius : 0.0f;
            def.shape = &box;
        }
        def.isSensor = !responds;
        def.filter.categoryBits = static_cast<std::uint16_t>(collider.GetSceneObject().Layer());
        def.filter.maskBits = collider.IsTrigger() ? 1 : 0;
        def.filter.groupIndex = 0;
        def.density = responds ? 1.0f : 0.0f;
        def.friction = 0.0f;
        def.restitution = 0.0f;
        body.CreateFixture(&def);
    }

    void Queue(b2Contact* contact, bool begin) {
        if (!contact->GetFixtureA()->IsSensor() && !contact->GetFixtureB()->IsSensor()) return;
        m_queue.push_back({contact->GetFixtureA(), contact->GetFixtureB(), begin});
    }

    b2World m_world;
    std::vector<Pair> m_queue;
    std::vector<Flying> m_flying;
    std::int64_t m_steps = 0;
    std::int64_t m_begins = 0;
};

void BM_StressFrameFloor(benchmark::State& state) {
    if (!LoadWarm(state, Orbelle::Dustwain::Samples::StressSceneName, kWarmUpFrames)) return;
    FloorWorld floor;
    floor.CopyScene();
    for (int i = 0; i < 30; ++i) floor.Step();  // the same settling the scene had
    for (auto _ : state) floor.Step();
    state.counters["bodies"] = floor.BodyCount();
}
BENCHMARK(BM_StressFrameFloor)->Unit(benchmark::kMicrosecond);

void BM_NormalPlayDrawnFrame(benchmark::State& state) {
    if (!LoadWarm(state, Orbelle::Dustwain::Samples::ActorsSandboxSceneName, 6 * 60)) return;
    for (auto _ : state) {
        Engine::Graphics::RequestCapture();
        Engine::Frame::Run(kFrameSeconds);
    }
    CountPhysics(state);
}
BENCHMARK(BM_NormalPlayDrawnFrame)->Unit(benchmark::kMillisecond);

}  // namespace
