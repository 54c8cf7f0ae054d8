// One physics step of a busy scene: 300 dynamic bodies with solid circles, and 1,000 fast trigger
// circles (25 units/s, like projectiles) with a listener, in a 60 x 60 arena.
//   MovedByTransform: the triggers have no body and are moved by their transforms before each step,
//                     as projectiles are; the time includes those moves.
//   KinematicBodies:  the triggers ride kinematic bodies with a velocity instead.
//   Idle:             the same scene with nothing moving: the fixed cost of a step.
// Counters: trigger begins per step, and the physics world's body and collider counts.
//
// The layer against its floor, in one run: 300 dynamic bodies and 2,000 projectiles (trigger circles
// with a listener), stepped
//   Layer/0: through the physics layer, the projectiles on kinematic bodies with a velocity;
//   Layer/1: the same, the projectiles without a body, moved by their transforms before each step;
//   Floor:  on a bare b2World with the same Box2D bodies, shapes, layer filter and a contact listener that
//           queues the trigger pairs and counts the begins after the step: what Box2D alone costs.
// Both wrap the projectiles around the arena every 60 steps and bounce the bodies every 30 steps.
#include <benchmark/benchmark.h>

#include <box2d/box2d.h>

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
#include "engine/physics/Physics2D.h"
#include "engine/physics/PhysicsWorld2D.h"

namespace {

// Both groups of benchmarks use this count, so changing it shifts the Layer and Floor figures as
// well as the three step benchmarks. kTriggers affects only the scenes that Build makes.
constexpr int kBodies = 300;
constexpr int kTriggers = 1000;
// Start positions are drawn from -30 to 30 on both axes, and wrapping shifts a coordinate by twice
// this value, 60.
constexpr float kArena = 30.0f;  // half-size
constexpr float kTriggerSpeed = 25.0f;

// Sits on the shots only, so a shot touching a solid body counts once, on the shot's side.
class BeginCounter : public Engine::Behaviour, public Engine::ITriggerListener2D {
public:
    void OnTriggerEnter2D(Engine::Collider2D&) override { ++begins; }
    // Static, so all the listeners add to one total that also outlives a scene. Each benchmark has
    // to zero it after its settling steps.
    static inline std::int64_t begins = 0;
};

// None also stops the solid bodies: Build gives them zero speed and RunScene skips the bounce.
enum class TriggerMotion { Transform, Kinematic, None };

// triggers and triggerVelocities are parallel: index i in both is the same shot. The pointers are
// borrowed from the scene objects, so they must not be used after the world's Shutdown.
struct Scene {
    std::vector<Engine::Body2D*> bodies;
    std::vector<Engine::Transform*> triggers;
    std::vector<glm::vec2> triggerVelocities;
};

// The seed is fixed and the Transform and Kinematic variants draw the same numbers in the same
// order, so both start from identical positions and velocities. An added or removed draw shifts
// all the values after it.
Scene Build(TriggerMotion motion) {
    std::mt19937 random(1234);
    std::uniform_real_distribution<float> place(-kArena, kArena), turn(0.0f, 6.2831853f), speed(1.0f, 4.0f);
    Scene scene;
    for (int i = 0; i < kBodies; ++i) {
        Engine::SceneObject* object = Engine::SceneObject::Create("body");
        object->GetTransform().SetPosition({place(random), place(random), 0.0f});
        auto* body = object->AddComponent<Engine::Body2D>();
        body->SetFreezeRotation(true);
        // A direction and a speed make the velocity: an angle of 0 with speed 2 gives (2, 0).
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
        // Only this variant gives a shot a body. In the others the collider stands alone, and
        // RunScene has to move the transform itself if the shot is to move.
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

// The physics world and the object world are shared singletons, so the scene is built from a reset
// state and torn down at the end. The benchmark library may call this several times while it looks
// for an iteration count, and each call must start alike.
void RunScene(benchmark::State& state, TriggerMotion motion) {
    Engine::Time::Reset();
    Engine::PhysicsWorld2D& physics = Engine::PhysicsWorld2D::Instance();
    physics.Reset();
    Scene scene = Build(motion);
    const float dt = Engine::Time::FixedDeltaTime();
    // Random placement leaves some circles overlapping at the start. These untimed steps absorb
    // that burst of first contacts, and zeroing the count afterwards keeps it out of the average.
    // Shots without a body stay put here, since their moves are in the timed loop.
    for (int i = 0; i < 30; ++i) physics.FixedStep();  // let the contacts settle
    BeginCounter::begins = 0;
    std::int64_t steps = 0;
    for (auto _ : state) {
        if (motion == TriggerMotion::Transform) {
            for (std::size_t i = 0; i < scene.triggers.size(); ++i) {
                Engine::Transform& t = *scene.triggers[i];
                const glm::vec3 p = t.Position();
                // Uses the fixed step's own dt, so a shot covers the same distance per step as one
                // carried by a body at that velocity.
                const glm::vec2 next = glm::vec2(p) + scene.triggerVelocities[i] * dt;
                // Wrapping shifts by one arena width: x = 30.4 becomes -29.6. One shift is enough
                // only while a shot travels less than that width between checks.
                t.SetPosition({Wrap(next.x), Wrap(next.y), 0.0f});
            }
        } else if (motion == TriggerMotion::Kinematic && steps % 60 == 0) {
            for (Engine::Transform* t : scene.triggers) {
                const glm::vec3 p = t->Position();
                // Writes only the shots that have left, so the others keep the position the
                // physics gave them. Between checks a shot may be outside the arena.
                if (std::abs(p.x) > kArena || std::abs(p.y) > kArena) t->SetPosition({Wrap(p.x), Wrap(p.y), 0.0f});
            }
        }
        if (motion != TriggerMotion::None && steps % 30 == 0) {
            for (Engine::Body2D* body : scene.bodies) {
                const glm::vec2 p = body->Position();
                glm::vec2 v = body->Velocity();
                // Flips a component only when it points outward. At x = 31 a velocity of 3 becomes
                // -3; if the body is still outside at the next check it is left alone, where a
                // plain flip would send it out again.
                if ((p.x > kArena && v.x > 0) || (p.x < -kArena && v.x < 0)) v.x = -v.x;
                if ((p.y > kArena && v.y > 0) || (p.y < -kArena && v.y < 0)) v.y = -v.y;
                body->SetVelocity(v);
            }
        }
        physics.FixedStep();
        ++steps;
    }
    // The counters are read before the teardown below, while the scene's bodies and colliders
    // still exist.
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

// ---- the layer against raw Box2D ----

constexpr int kProjectiles = 2000;

/// Where everything starts and how it moves, shared by the layer and the floor.
struct Layout {
    // Positions and velocities are matched by index, separately for bodies and shots.
    std::vector<glm::vec2> bodyPositions, bodyVelocities, shotPositions, shotVelocities;
};

// A fixed seed gives the layer and the floor the same start, so their times can be compared. The
// braces evaluate left to right, which fixes x as drawn before y.
Layout MakeLayout() {
    std::mt19937 random(1234);
    std::uniform_real_distribution<float> place(-kArena, kArena), turn(0.0f, 6.2831853f), speed(1.0f, 4.0f);
    Layout layout;
    for (int i = 0; i < kBodies; ++i) {
        layout.bodyPositions.push_back({place(random), place(random)});
        const float a = turn(random), s = speed(random);
        layout.bodyVelocities.push_back({s * std::cos(a), s * std::sin(a)});
    }
    for (int i = 0; i < kProjectiles; ++i) {
        layout.shotPositions.push_back({place(random), place(random)});
        const float a = turn(random);
        layout.shotVelocities.push_back(kTriggerSpeed * glm::vec2(std::cos(a), std::sin(a)));
    }
    return layout;
}

// Reverses only a component that leads further out, so a body already on its way back is not
// turned around.
glm::vec2 Bounced(glm::vec2 p, glm::vec2 v) {
    if ((p.x > kArena && v.x > 0) || (p.x < -kArena && v.x < 0)) v.x = -v.x;
    if ((p.y > kArena && v.y > 0) || (p.y < -kArena && v.y < 0)) v.y = -v.y;
    return v;
}
// The limit itself counts as inside, in agreement with Wrap, which leaves exactly 30 unchanged.
bool Outside(glm::vec2 p) { return std::abs(p.x) > kArena || std::abs(p.y) > kArena; }

// Builds the shared layout out of scene objects, settles it untimed, then times the moves together
// with the step. Its schedule of wraps and bounces has to stay equal to the floor's, or the
// difference between the two would no longer be the layer's cost.
void BM_PhysicsProjectiles_Layer(benchmark::State& state) {
    const bool byTransform = state.range(0) == 1;
    Engine::Time::Reset();
    Engine::PhysicsWorld2D& physics = Engine::PhysicsWorld2D::Instance();
    physics.Reset();
    const Layout layout = MakeLayout();
    // shots stays empty when the projectiles are moved by transform; shotTransforms is filled in
    // both cases.
    std::vector<Engine::Body2D*> bodies, shots;
    std::vector<Engine::Transform*> shotTransforms;
    for (int i = 0; i < kBodies; ++i) {
        Engine::SceneObject* object = Engine::SceneObject::Create("body");
        object->GetTransform().SetPosition({layout.bodyPositions[i], 0.0f});
        auto* body = object->AddComponent<Engine::Body2D>();
        body->SetFreezeRotation(true);
        body->SetVelocity(layout.bodyVelocities[i]);
        object->AddComponent<Engine::CircleCollider2D>()->SetRadius(0.4f);
        bodies.push_back(body);
    }
    for (int i = 0; i < kProjectiles; ++i) {
        Engine::SceneObject* object = Engine::SceneObject::Create("shot");
        object->GetTransform().SetPosition({layout.shotPositions[i], 0.0f});
        shotTransforms.push_back(&object->GetTransform());
        if (!byTransform) {
            auto* body = object->AddComponent<Engine::Body2D>();
            body->SetBodyType(Engine::BodyType2D::Kinematic);
            body->SetVelocity(layout.shotVelocities[i]);
            shots.push_back(body);
        }
        auto* circle = object->AddComponent<Engine::CircleCollider2D>();
        circle->SetRadius(0.15f);
        circle->SetIsTrigger(true);
        object->AddComponent<BeginCounter>();
    }
    const float dt = Engine::Time::FixedDeltaTime();
    for (int i = 0; i < 30; ++i) physics.FixedStep();
    // Drops the begins of the settling steps, and those left in the shared counter by an earlier
    // benchmark.
    BeginCounter::begins = 0;
    std::int64_t steps = 0;
    for (auto _ : state) {
        if (byTransform)
            for (std::size_t i = 0; i < shotTransforms.size(); ++i) {
                Engine::Transform& t = *shotTransforms[i];
                const glm::vec2 next = glm::vec2(t.Position()) + layout.shotVelocities[i] * dt;
                t.SetPosition({Wrap(next.x), Wrap(next.y), 0.0f});
            }
        else if (steps % 60 == 0)
            for (Engine::Body2D* shot : shots) {
                const glm::vec2 p = shot->Position();
                // Goes through the body, not the transform, and leaves the velocity as it is, so
                // the shot flies on from the opposite side.
                if (Outside(p)) shot->SetPosition({Wrap(p.x), Wrap(p.y)});
            }
        if (steps % 30 == 0)
            for (Engine::Body2D* body : bodies) body->SetVelocity(Bounced(body->Position(), body->Velocity()));
        physics.FixedStep();
        ++steps;
    }
    state.counters["begins_per_step"] = static_cast<double>(BeginCounter::begins) / static_cast<double>(steps);
    state.counters["bodies"] = physics.BodyCount();
    Engine::World::Instance().Shutdown();
    physics.Reset();
}

/// The floor: the same Box2D world without the layer.
class FloorContacts final : public b2ContactListener, public b2ContactFilter {
public:
    // begin is true for a contact that starts and false for one that ends. The fixture pointers
    // are used right after the step that queued them, and no fixture is destroyed during the run.
    struct Pair {
        b2Fixture* a;
        b2Fixture* b;
        bool begin;
    };
    // Box2D calls this from inside Step, while the world is locked against changes, so the pair is
    // only recorded here and handled once Step has returned.
    void BeginContact(b2Contact* contact) override { Queue(contact, true); }
    void EndContact(b2Contact* contact) override { Queue(contact, false); }
    // Replaces Box2D's default category and mask test. The layer numbers come from the fixtures'
    // user data; all are 0 here, so the answer is the same for all pairs, but the lookup is still
    // paid for.
    bool ShouldCollide(b2Fixture* a, b2Fixture* b) override {
        if (!Engine::Physics2D::GetLayerCollision(static_cast<int>(a->GetUserData().pointer), static_cast<int>(b->GetUserData().pointer)))
            return false;
        return true;  // a trigger meets everything its layer meets; two solids collide
    }
    std::vector<Pair> queue;
    std::int64_t begins = 0;

private:
    void Queue(b2Contact* contact, bool begin) {
        // A pair of two solids is dropped, as neither side is a trigger. Ends are queued as well
        // as begins, so their cost is included though only begins are counted.
        if (!contact->GetFixtureA()->IsSensor() && !contact->GetFixtureB()->IsSensor()) return;
        queue.push_back({contact->GetFixtureA(), contact->GetFixtureB(), begin});
    }
};

void BM_PhysicsProjectiles_Floor(benchmark::State& state) {
    const Layout layout = MakeLayout();
    b2World world(b2Vec2(0.0f, 0.0f));
    // With sleeping off, resting bodies are simulated too. The next call turns off the extra
    // time-of-impact solving, leaving one discrete step.
    world.SetAllowSleeping(false);
    world.SetContinuousPhysics(false);
    FloorContacts contacts;
    // The world keeps plain pointers to contacts, which serves as both listener and filter and
    // must live until the last Step.
    world.SetContactListener(&contacts);
    world.SetContactFilter(&contacts);
    auto make = [&](glm::vec2 at, glm::vec2 velocity, float radius, bool sensor) {
        b2BodyDef def;
        // Shots are dynamic as well. Box2D makes no contact between two bodies when neither is
        // dynamic, so kinematic shots would not report one another.
        def.type = b2_dynamicBody;
        def.position.Set(at.x, at.y);
        def.linearVelocity.Set(velocity.x, velocity.y);
        def.allowSleep = false;
        def.gravityScale = 0.0f;
        def.fixedRotation = true;
        b2Body* body = world.CreateBody(&def);
        b2CircleShape circle;
        circle.m_radius = radius;
        b2FixtureDef fixture;
        // CreateFixture copies the shape, so the local circle may go away when the lambda returns.
        fixture.shape = &circle;
        fixture.isSensor = sensor;
        fixture.density = sensor ? 0.0f : 1.0f;
        fixture.friction = 0.0f;
        fixture.userData.pointer = 0;  // the layer
        body->CreateFixture(&fixture);
        return body;
    };
    std::vector<b2Body*> bodies, shots;
    for (int i = 0; i < kBodies; ++i) bodies.push_back(make(layout.bodyPositions[i], layout.bodyVelocities[i], 0.4f, false));
    for (int i = 0; i < kProjectiles; ++i) shots.push_back(make(layout.shotPositions[i], layout.shotVelocities[i], 0.15f, true));
    const float dt = Engine::Time::FixedDeltaTime();
    // Steps with 8 velocity and 3 position iterations, then drains the queue. A shot meeting a
    // body adds 1 begin, two shots meeting add 2.
    auto step = [&] {
        world.Step(dt, 8, 3);
        for (const FloorContacts::Pair& pair : contacts.queue)  // one begin per projectile side, as the layer's listeners count
            if (pair.begin) contacts.begins += (pair.a->IsSensor() ? 1 : 0) + (pair.b->IsSensor() ? 1 : 0);
        // Without this, the pairs of earlier steps would be counted again. The vector keeps its
        // capacity, so later steps seldom allocate.
        contacts.queue.clear();
    };
    for (int i = 0; i < 30; ++i) step();
    contacts.begins = 0;
    std::int64_t steps = 0;
    for (auto _ : state) {
        if (steps % 60 == 0)
            for (b2Body* shot : shots) {
                const glm::vec2 p(shot->GetPosition().x, shot->GetPosition().y);
                // Rotation is fixed and starts at 0, so passing 0 changes no angle. SetTransform
                // leaves the velocity alone, and it must be called outside Step.
                if (Outside(p)) shot->SetTransform(b2Vec2(Wrap(p.x), Wrap(p.y)), 0.0f);
            }
        if (steps % 30 == 0)
            for (b2Body* body : bodies) {
                const b2Vec2 p = body->GetPosition(), v = body->GetLinearVelocity();
                const glm::vec2 bounced = Bounced({p.x, p.y}, {v.x, v.y});
                body->SetLinearVelocity(b2Vec2(bounced.x, bounced.y));
            }
        step();
        ++steps;
    }
    state.counters["begins_per_step"] = static_cast<double>(contacts.begins) / static_cast<double>(steps);
    // Shots have bodies here too, so this is 300 + 2,000 = 2,300.
    state.counters["bodies"] = world.GetBodyCount();
}

// One iteration is one step with its moves, so the reported microseconds are per step and compare
// directly with the floor's.
BENCHMARK(BM_PhysicsProjectiles_Layer)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PhysicsProjectiles_Floor)->Unit(benchmark::kMicrosecond);

}  // namespace
