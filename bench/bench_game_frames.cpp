// Frames of the game itself, started headless as the program starts it (540 x 960):
//   StressFrame:      one undrawn frame (update, physics, visibility) of "StressScene": 300 shooting
//                     riders, 2,000 barrage projectiles in flight (launched at an even rate, so frames
//                     cost alike; plus what riders and wagons fire), 4 trains, 60 pickups and the full
//                     interface, all from the game's templates;
//   StressFrameFloor: raw Box2D stepping the same bodies with the same shapes and filters, copied from
//                     the warm stress scene, with a contact listener that queues the trigger pairs: what
//                     the physics alone costs. Every collider rides the body it rides in the scene (a
//                     body per Body2D with all the colliders attached to it, a body of its own for a
//                     collider without one). Bodies without a velocity sleep, as the physics layer lets
//                     them, except those the scene moves by their transforms (the convoy: one frame of
//                     the scene measures how far), which are moved as far every step (teleported, as the
//                     layer does); flying bodies go back to where they were copied every 120 steps
//                     (staggered), as projectiles are replaced;
//   StressFloorRegrouped: two floors copied from the same moment, stepped in turn, the convoy's colliders
//                     on its one body and on a body each: the two groupings in Box2D alone;
//   NormalPlayDrawnFrame: one drawn frame of "ActorsSandbox" a few seconds into the fight;
//   StressGrowth:     the stress scene with a barrage of 2,000 and then of 6,000 projectiles, in one
//                     run (each loaded and warmed in turn): `ratio` is the second frame's cost over the
//                     first's (3.0 when the cost grows in step with the shots).
// Counter peak_rss_mb: the process's peak resident memory so far (the stress scene dominates it).
// A stress frame costs a good part of a second, and its warm-up (the riders arriving, the barrage
// filling) several hundred frames: the stress scene is loaded and warmed once per process, outside any
// timing, and both stress benchmarks run a fixed number of iterations on it, each repetition going on
// from where the last left it. Run the two together (--benchmark_filter=StressFrame) to get the pair
// from one warm scene.
// Counters: bodies and colliders in the physics world (awake: of those, awake after the last frame),
// barrage projectiles in flight, frames; for the floor, its contacts, the contacts of its busiest body
// (Box2D walks a body's contact list for every new pair it is in) and the bodies moved by transform.
// The stress scene's load changes as it plays (the riders close in, shots pile up), so a frame and a
// floor are only comparable from the same stretch: run them interleaved, with repetitions.
#include <benchmark/benchmark.h>

#include <box2d/box2d.h>

#include <sys/resource.h>

#include <algorithm>
#include <ctime>
#include <unordered_map>
#include <vector>

#include "engine/core/Frame.h"
#include "engine/core/Object.h"
#include "engine/core/Ref.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneLoader.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/physics/Body2D.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Physics2D.h"
#include "engine/physics/PhysicsWorld2D.h"
#include "engine/render/Graphics.h"
#include "engine/tween/TweenRunner.h"
#include "game/Common/ServiceLocator.h"
#include "game/Gameplay/Entities/Convoy/ConvoyEntity.h"
#include "game/Gameplay/Level/LevelController.h"
#include "game/Samples/ActorsSandbox.h"
#include "game/Samples/StressScene.h"
#include "tests/support/HeadlessGame.h"

namespace {

constexpr float kFrameSeconds = 1.0f / 60.0f;
constexpr int kWarmUpFrames = 240;  // the riders arrive and start shooting, the barrage fills up
constexpr int kStressIterations = 30;  // frames differ as trains cross and projectiles are replaced: a few dozen average them
constexpr int kFloorSettleSteps = 10;  // the copied world finds its contacts before it is timed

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

/// Loads and warms the stress scene unless it is loaded already (its director alive), warmed by an
/// earlier call of this process.
bool WarmStressScene(benchmark::State& state) {
    static bool warmed = false;
    if (warmed && Orbelle::Dustwain::Samples::StressBarrageProjectileCount() > 0) return true;
    warmed = LoadWarm(state, Orbelle::Dustwain::Samples::StressSceneName, kWarmUpFrames);
    return warmed;
}

double PeakResidentMegabytes() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return static_cast<double>(usage.ru_maxrss) / 1024.0;  // kilobytes on Linux
}

void CountPhysics(benchmark::State& state) {
    const Engine::PhysicsWorld2D& physics = Engine::PhysicsWorld2D::Instance();
    state.counters["bodies"] = static_cast<double>(physics.BodyCount());
    state.counters["awake"] = static_cast<double>(physics.AwakeBodyCount());
    state.counters["colliders"] = static_cast<double>(physics.ColliderCount());
    state.counters["barrage"] = static_cast<double>(Orbelle::Dustwain::Samples::StressBarrageProjectileCount());
    state.counters["tweens"] = static_cast<double>(Engine::TweenRunner::ActiveCount());
    state.counters["objects"] = static_cast<double>(Engine::ObjectTable::LiveCount());
    state.counters["peak_rss_mb"] = PeakResidentMegabytes();
}

void BM_StressFrame(benchmark::State& state) {
    if (!WarmStressScene(state)) return;
    for (auto _ : state) Engine::Frame::Run(kFrameSeconds);
    CountPhysics(state);
}
BENCHMARK(BM_StressFrame)->Unit(benchmark::kMillisecond)->Iterations(kStressIterations);

/// The physics floor: the stress scene's colliders copied into a bare b2World, filtered and shaped as
/// the physics layer does it (every collider on a dynamic Box2D body; a collider that does not respond
/// physically is a sensor; a trigger meets whatever its layer meets; two solids collide).
class FloorWorld final : public b2ContactListener, public b2ContactFilter {
public:
    /// `splitConvoy`: each collider on the convoy's body (wagons, collectors, detector) goes on a body of
    /// its own, moved alike, instead of sharing one.
    explicit FloorWorld(bool splitConvoy = false) : m_world(b2Vec2(0.0f, 0.0f)), m_splitConvoy(splitConvoy) {
        m_world.SetAllowSleeping(false);
        m_world.SetContinuousPhysics(false);
        m_world.SetContactListener(this);
        m_world.SetContactFilter(this);
    }

    /// Runs one frame of the scene and notes the bodies that it moved by their transforms (the convoy):
    /// the copy moves them by as much every step, as the physics layer does (a teleport).
    void ProbeTransformMoves() {
        std::vector<Engine::Body2D*> owners;
        ForEachRoot([&](Engine::SceneObject& root) { root.GetComponentsInChildren<Engine::Body2D>(owners, false); });
        auto still = [](const Engine::Body2D& body) { return body.Velocity() == glm::vec2(0.0f) && body.AngularVelocity() == 0.0f; };
        struct Before {
            Engine::Ref<Engine::Body2D> owner;  // the frame may destroy it
            glm::vec2 position;
        };
        std::vector<Before> before;
        before.reserve(owners.size());
        for (Engine::Body2D* owner : owners)
            if (owner->BodyType() != Engine::BodyType2D::Static && still(*owner)) before.push_back({owner, owner->Position()});
        Engine::Frame::Run(kFrameSeconds);
        // Still before the frame and after it, yet moved: its transform was set (not one stopping or starting).
        for (const Before& entry : before) {
            const Engine::Body2D* owner = entry.owner.Get();
            if (!owner || !still(*owner)) continue;
            const glm::vec2 moved = owner->Position() - entry.position;
            if (moved != glm::vec2(0.0f)) m_movedOwners[owner] = moved;
        }
    }

    /// Takes the transform moves that `other` probed, for a copy of the same moment.
    void TakeTransformMoves(const FloorWorld& other) { m_movedOwners = other.m_movedOwners; }

    /// Copies every simulated collider of the loaded scenes, each onto the body it rides in the scene.
    void CopyScene() {
        std::vector<Engine::Collider2D*> colliders;
        ForEachRoot([&](Engine::SceneObject& root) { root.GetComponentsInChildren<Engine::Collider2D>(colliders, false); });
        std::unordered_map<const Engine::Body2D*, b2Body*> bodies;
        const Engine::Body2D* split = m_splitConvoy ? ConvoyBody() : nullptr;
        for (Engine::Collider2D* collider : colliders) {
            if (!collider->IsSimulated()) continue;
            const Engine::Body2D* owner = collider->AttachedBody();
            if (split && owner == split) {
                AddFixture(*MakeBody(owner, collider), *collider, owner);
                continue;
            }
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
        for (std::size_t i = static_cast<std::size_t>(cycle); i < m_flying.size(); i += 120) Replace(m_flying[i]);
        for (const Moved& moved : m_moved) {
            moved.body->SetTransform(moved.body->GetPosition() + moved.step, moved.body->GetAngle());
            moved.body->SetAwake(true);
        }
        m_world.Step(kFrameSeconds, 8, 3);
        for (const Pair& pair : m_queue)
            if (pair.begin) ++m_begins;
        m_queue.clear();
        ++m_steps;
    }

    /// Lets the bodies without a velocity sleep, as the physics layer does (after a first step has
    /// found their contacts: Box2D does not evaluate a pair of sleeping bodies).
    void SleepStillBodies() {
        for (b2Body* body : m_still) body->SetAwake(false);
    }

    int BodyCount() const { return m_world.GetBodyCount(); }
    int MovedByTransformCount() const { return static_cast<int>(m_moved.size()); }
    int AwakeBodyCount() const {
        int awake = 0;
        for (const b2Body* body = m_world.GetBodyList(); body; body = body->GetNext()) awake += body->IsAwake() ? 1 : 0;
        return awake;
    }
    std::int64_t Begins() const { return m_begins; }
    int ContactCount() const { return m_world.GetContactCount(); }
    /// The longest contact list of one body: Box2D walks it for every new pair that body is in.
    int BusiestBodyContacts() const {
        int busiest = 0;
        for (const b2Body* body = m_world.GetBodyList(); body; body = body->GetNext()) {
            int contacts = 0;
            for (const b2ContactEdge* edge = body->GetContactList(); edge; edge = edge->next) ++contacts;
            busiest = std::max(busiest, contacts);
        }
        return busiest;
    }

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
    struct Moved {
        b2Body* body;
        b2Vec2 step;
    };

    static const Engine::Body2D* ConvoyBody() {
        auto* level = Orbelle::Common::ServiceLocator::Get<Orbelle::Dustwain::Gameplay::Level::LevelController>();
        auto* convoy = level ? level->ConvoyEntity() : nullptr;
        return convoy ? convoy->GetSceneObject().GetComponent<Engine::Body2D>() : nullptr;
    }

    template <typename Visit>
    static void ForEachRoot(Visit&& visit) {
        Engine::World& world = Engine::World::Instance();
        for (Engine::Scene* scene : {&world.ActiveScene(), &world.PersistentScene()})
            for (int i = 0; i < scene->RootCount(); ++i) visit(scene->GetRoot(i));
    }
    struct FixtureCopy {
        b2CircleShape circle;
        b2PolygonShape box;
        bool isCircle = true;
        bool isSensor = false;
        b2Filter filter;
        float density = 0.0f;
    };

    /// Replaces a flying body by a new one at its start, as the game replaces a projectile that hit or
    /// expired: the old body and its contacts go first, then the new one takes Box2D's freed places.
    void Replace(Flying& flying) {
        b2Body* old = flying.body;
        b2BodyDef def;
        def.type = b2_dynamicBody;
        def.position = flying.start;
        def.allowSleep = false;
        def.gravityScale = 0.0f;
        def.fixedRotation = old->IsFixedRotation();
        def.linearVelocity = old->GetLinearVelocity();
        def.angularVelocity = old->GetAngularVelocity();
        m_fixtureScratch.clear();
        for (b2Fixture* fixture = old->GetFixtureList(); fixture; fixture = fixture->GetNext()) {
            FixtureCopy copy;
            copy.isSensor = fixture->IsSensor();
            copy.filter = fixture->GetFilterData();
            copy.density = fixture->GetDensity();
            if (fixture->GetType() == b2Shape::e_circle)
                copy.circle = *static_cast<const b2CircleShape*>(fixture->GetShape());
            else
                copy.box = *static_cast<const b2PolygonShape*>(fixture->GetShape());
            copy.isCircle = fixture->GetType() == b2Shape::e_circle;
            m_fixtureScratch.push_back(copy);
        }
        b2MassData mass;
        old->GetMassData(&mass);
        m_world.DestroyBody(old);
        b2Body* body = m_world.CreateBody(&def);
        for (const FixtureCopy& copy : m_fixtureScratch) {
            b2FixtureDef fixtureDef;
            fixtureDef.shape = copy.isCircle ? static_cast<const b2Shape*>(&copy.circle) : &copy.box;
            fixtureDef.isSensor = copy.isSensor;
            fixtureDef.filter = copy.filter;
            fixtureDef.density = copy.density;
            fixtureDef.friction = 0.0f;
            fixtureDef.restitution = 0.0f;
            body->CreateFixture(&fixtureDef);
        }
        body->SetMassData(&mass);
        flying.body = body;
    }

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
            def.angularVelocity = owner->AngularVelocity() * 0.017453292f;
        }
        b2Body* body = m_world.CreateBody(&def);
        if (def.linearVelocity.LengthSquared() > 0.0f || (owner && owner->AngularVelocity() != 0.0f))
            m_flying.push_back({body, def.position});
        else if (auto moved = m_movedOwners.find(owner); owner && moved != m_movedOwners.end())
            m_moved.push_back({body, b2Vec2(moved->second.x, moved->second.y)});
        else
            m_still.push_back(body);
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
    bool m_splitConvoy = false;
    std::vector<Pair> m_queue;
    std::vector<Flying> m_flying;
    std::vector<b2Body*> m_still;
    std::vector<Moved> m_moved;  // bodies the scene moves by their transforms, and by how much a step
    std::unordered_map<const Engine::Body2D*, glm::vec2> m_movedOwners;
    std::vector<FixtureCopy> m_fixtureScratch;
    std::int64_t m_steps = 0;
    std::int64_t m_begins = 0;
};

/// Copies the warm stress scene (as a frame left it) into `floor` and lets it settle.
void SettleFloor(FloorWorld& floor) {
    floor.CopyScene();
    floor.Step();
    floor.SleepStillBodies();
    for (int i = 1; i < kFloorSettleSteps; ++i) floor.Step();
}

void CountFloor(benchmark::State& state, const FloorWorld& floor) {
    state.counters["bodies"] = floor.BodyCount();
    state.counters["awake"] = floor.AwakeBodyCount();
    state.counters["moved_by_transform"] = floor.MovedByTransformCount();
    state.counters["contacts"] = floor.ContactCount();
    state.counters["busiest_body"] = floor.BusiestBodyContacts();
}

void BM_StressFrameFloor(benchmark::State& state) {
    if (!WarmStressScene(state)) return;
    FloorWorld floor;
    floor.ProbeTransformMoves();
    SettleFloor(floor);
    for (auto _ : state) floor.Step();
    CountFloor(state, floor);
}
BENCHMARK(BM_StressFrameFloor)->Unit(benchmark::kMillisecond)->Iterations(kStressIterations);

double ThreadMilliseconds() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_nsec) * 1e-6;
}

/// Two floors copied from the same moment of the stress scene, stepped in turn: the convoy's colliders
/// on its one body as in the scene, and regrouped on a body each (wagons, collectors, detector), moved
/// as the convoy moves. Counters: CPU ms per step of each (`ms_one_body`, `ms_regrouped`), their
/// `ratio` (regrouped over one body) and the busiest body's contacts in each.
void BM_StressFloorRegrouped(benchmark::State& state) {
    if (!WarmStressScene(state)) return;
    FloorWorld oneBody(false), regrouped(true);
    oneBody.ProbeTransformMoves();
    regrouped.TakeTransformMoves(oneBody);
    SettleFloor(oneBody);
    SettleFloor(regrouped);
    double one = 0.0, split = 0.0;
    for (auto _ : state) {
        const double start = ThreadMilliseconds();
        oneBody.Step();
        const double middle = ThreadMilliseconds();
        regrouped.Step();
        one += middle - start;
        split += ThreadMilliseconds() - middle;
    }
    const double steps = static_cast<double>(state.iterations());
    state.counters["ms_one_body"] = one / steps;
    state.counters["ms_regrouped"] = split / steps;
    state.counters["ratio"] = one > 0.0 ? split / one : 0.0;
    state.counters["busiest_one_body"] = oneBody.BusiestBodyContacts();
    state.counters["busiest_regrouped"] = regrouped.BusiestBodyContacts();
}
BENCHMARK(BM_StressFloorRegrouped)->Unit(benchmark::kMillisecond)->Iterations(kStressIterations);

constexpr const char* kStressScene6000 = "StressScene6000Shots";
constexpr int kGrowthWarmUpFrames = 150;  // the barrage fills over its first lifetime (72 frames), then runs steady
constexpr int kGrowthTimedFrames = 45;

/// Milliseconds of the thread's CPU time per frame over `frames` frames of the loaded scene, after
/// `warmUp` frames (CPU time: the machine these run on is shared).
double TimeFrames(int warmUp, int frames) {
    RunFrames(warmUp);
    auto now = [] {
        timespec t{};
        clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
        return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_nsec) * 1e-6;
    };
    const double start = now();
    RunFrames(frames);
    return (now() - start) / frames;
}

void BM_StressGrowth(benchmark::State& state) {
    TestSupport::StartHeadlessGame();
    Engine::SceneLoader::Register(kStressScene6000, [](Engine::Scene& scene) {
        Orbelle::Dustwain::Samples::StressSceneSize size;
        size.projectiles = 6000;
        Orbelle::Dustwain::Samples::BuildStressScene(scene, size);
    });
    double small = 0.0, large = 0.0, peakSmall = 0.0;
    for (auto _ : state) {
        if (!TestSupport::LoadGameScene(Orbelle::Dustwain::Samples::StressSceneName)) {
            state.SkipWithError("the scene is not registered");
            return;
        }
        small = TimeFrames(kGrowthWarmUpFrames, kGrowthTimedFrames);
        peakSmall = PeakResidentMegabytes();
        TestSupport::LoadGameScene(kStressScene6000);
        large = TimeFrames(kGrowthWarmUpFrames, kGrowthTimedFrames);
    }
    state.counters["ms_2000"] = small;
    state.counters["ms_6000"] = large;
    state.counters["ratio"] = small > 0.0 ? large / small : 0.0;
    state.counters["barrage"] = static_cast<double>(Orbelle::Dustwain::Samples::StressBarrageProjectileCount());
    state.counters["peak_rss_mb_2000"] = peakSmall;
    state.counters["peak_rss_mb"] = PeakResidentMegabytes();
}
BENCHMARK(BM_StressGrowth)->Unit(benchmark::kMillisecond)->Iterations(1);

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
