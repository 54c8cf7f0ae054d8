#include "engine/physics/PhysicsWorld2D.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <utility>

#include <box2d/box2d.h>
#include <glm/trigonometric.hpp>

#include "engine/core/Frame.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/physics/Body2D.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Frame2D.h"
#include "engine/physics/ITriggerListener2D.h"
#include "engine/physics/Physics2D.h"

namespace Engine {
namespace {
constexpr int kVelocityIterations = 8;
constexpr int kPositionIterations = 3;
// Frame times are floats: a step is due when the accumulator is within this of a whole step.
constexpr double kTimeEpsilon = 1e-6;
// Box2D needs shapes of some size; smaller ones are simulated at this size.
constexpr float kMinExtent = 1e-4f;

/// A shape as placed on its Box2D body.
struct LocalShape {
    glm::vec2 center{0.0f};
    float angle = 0.0f;
    glm::vec2 extent{0.0f};  // radius in x and y for a circle, half-size for a box
};

/// Equal but for float noise from matrix round trips (a few ulps of the larger value).
bool Near(float a, float b) { return std::abs(a - b) <= 1e-6f * (1.0f + std::max(std::abs(a), std::abs(b))); }
bool Near(const glm::vec2& a, const glm::vec2& b) { return Near(a.x, b.x) && Near(a.y, b.y); }
bool NearAngle(float a, float b) {
    const float d = std::abs(a - b);
    return d <= 1e-5f || std::abs(WrapAngle(a - b)) <= 1e-5f;
}

b2Vec2 ToB2(const glm::vec2& v) { return b2Vec2(v.x, v.y); }

Collider2D* ColliderOf(b2Fixture* fixture) {
    return reinterpret_cast<Collider2D*>(fixture->GetUserData().pointer);
}

// The contact filter reads what it needs from the fixture itself (which Box2D has at hand), not from the
// collider: the layer in the category bits and the trigger flag in the mask bits.
b2Filter FixtureFilter(int layer, bool isTrigger) {
    b2Filter filter;
    filter.categoryBits = static_cast<std::uint16_t>(layer);
    filter.maskBits = isTrigger ? 1 : 0;
    filter.groupIndex = 0;
    return filter;
}

glm::vec2 ExtentFor(const Collider2D& collider, glm::vec2 extent, float scaleX, float scaleY) {
    const float ax = std::abs(scaleX), ay = std::abs(scaleY);
    if (collider.ShapeKind() == Collider2D::Shape::Circle) {
        const float r = extent.x * std::max(ax, ay);
        return glm::vec2(r, r);
    }
    return 0.5f * extent * glm::vec2(ax, ay);
}

bool Responds(const Collider2D& collider, const Body2D* owner) {
    return !collider.IsTrigger() && owner && owner->BodyType() == BodyType2D::Dynamic;
}

/// True when `body` touches another body solidly: the contact solver may push the two apart.
bool TouchesSolidly(b2Body& body) {
    for (b2ContactEdge* edge = body.GetContactList(); edge; edge = edge->next) {
        const b2Contact& contact = *edge->contact;
        if (contact.IsTouching() && !contact.GetFixtureA()->IsSensor() && !contact.GetFixtureB()->IsSensor()) return true;
    }
    return false;
}

/// True when the Box2D body of `body` moves in the coming step: it has a velocity, or it is dynamic and
/// touches another body solidly. A still body may sleep: Box2D neither integrates it nor solves it as an
/// island of its own, and wakes it when something sets it moving or starts touching it solidly (an
/// awake body still meets it by triggers, since a pair is evaluated when either side is awake).
bool WillMove(BodyType2D type, b2Body& body) {
    if (type == BodyType2D::Static) return false;
    const b2Vec2 v = body.GetLinearVelocity();
    if (v.x != 0.0f || v.y != 0.0f || body.GetAngularVelocity() != 0.0f) return true;
    return type == BodyType2D::Dynamic && TouchesSolidly(body);
}
}  // namespace

struct PhysicsWorld2D::Notification {
    Ref<Collider2D> a;
    Ref<Collider2D> b;
    Ref<SceneObject> bodyObjectA;  // the owner body's object when it is not the collider's own
    Ref<SceneObject> bodyObjectB;
    bool begin = false;
    bool cancelled = false;
};

struct PhysicsWorld2D::Impl final : b2ContactListener, b2ContactFilter {
    explicit Impl(PhysicsWorld2D& physics) : owner(physics), world(b2Vec2(0.0f, 0.0f)) {
        world.SetContactListener(this);
        world.SetContactFilter(this);
        world.SetAllowSleeping(false);      // a sleeping pair is not re-evaluated; every pair must be
        world.SetContinuousPhysics(false);  // triggers have none; bodies move slowly enough
    }
    void BeginContact(b2Contact* contact) override { owner.OnContact(contact, true); }
    void EndContact(b2Contact* contact) override { owner.OnContact(contact, false); }
    bool ShouldCollide(b2Fixture* a, b2Fixture* b) override { return owner.ShouldCollide(a, b); }

    PhysicsWorld2D& owner;
    b2World world;
    std::vector<Notification> queue;
    std::size_t cursor = 0;  // entries before it were delivered
    int pendingBegins = 0;   // undelivered, not cancelled begins at or after the cursor
};

namespace {
LocalShape OwnFrameShape(const Collider2D& collider, glm::vec2 extent, float scaleX, float scaleY) {
    LocalShape shape;
    shape.center = collider.Offset() * glm::vec2(scaleX, scaleY);
    shape.extent = ExtentFor(collider, extent, scaleX, scaleY);
    return shape;
}

LocalShape ChildShape(const Collider2D& collider, glm::vec2 extent, const glm::mat4& world, glm::vec2 bodyPosition,
                      float bodyAngle) {
    const Frame2D frame = Frame2D::FromMatrix(world);
    LocalShape shape;
    shape.center = Rotate2D(Frame2D::Apply(world, collider.Offset()) - bodyPosition, -bodyAngle);
    shape.angle = WrapAngle(frame.angle - bodyAngle);
    shape.extent = ExtentFor(collider, extent, frame.scaleX, frame.scaleY);
    return shape;
}
}  // namespace

PhysicsWorld2D& PhysicsWorld2D::Instance() {
    static PhysicsWorld2D* physics = new PhysicsWorld2D();  // lives to the end of the process
    return *physics;
}

PhysicsWorld2D::PhysicsWorld2D() : m_impl(std::make_unique<Impl>(*this)) {
    Frame::AddSystem(FramePhase::Physics, [] { Instance().Advance(Time::DeltaTime()); });
}

PhysicsWorld2D::~PhysicsWorld2D() = default;

int PhysicsWorld2D::BodyCount() const { return m_impl->world.GetBodyCount(); }
int PhysicsWorld2D::ColliderCount() const { return static_cast<int>(m_colliders.size()); }

int PhysicsWorld2D::AwakeBodyCount() const {
    int awake = 0;
    for (const b2Body* body = m_impl->world.GetBodyList(); body; body = body->GetNext())
        if (body->IsAwake()) ++awake;
    return awake;
}

void PhysicsWorld2D::Reset() {
    m_accumulator = 0.0;
    m_impl->queue.clear();
    m_impl->cursor = 0;
    m_impl->pendingBegins = 0;
}

// ---- frame and step ----

int PhysicsWorld2D::Advance(float scaledSeconds) {
    DeliverNotifications();
    if (!(scaledSeconds > 0.0f)) return 0;  // time scale 0 (or a broken value): nothing moves
    const double fixed = Time::FixedDeltaTime();
    m_accumulator += scaledSeconds;
    int steps = 0;
    while (m_accumulator >= fixed - kTimeEpsilon) {
        if (steps == MaxStepsPerFrame) {
            m_accumulator = std::fmod(m_accumulator, fixed);
            break;
        }
        FixedStep();
        m_accumulator -= fixed;
        ++steps;
    }
    m_accumulator = std::max(m_accumulator, 0.0);
    return steps;
}

void PhysicsWorld2D::FixedStep() {
    ++m_stepCount;
    if (m_bodies.empty() && m_colliders.empty()) return;
    SyncBeforeStep();
    // One Box2D step: contacts are evaluated for the poses at its start (teleports included, since a
    // teleport asks Box2D to look for new pairs first), then velocities move the bodies.
    m_impl->world.Step(Time::FixedDeltaTime(), kVelocityIterations, kPositionIterations);
    WriteBack();
    DeliverNotifications();
}

void PhysicsWorld2D::SyncBeforeStep() {
    if (m_refilterAll) {
        m_refilterAll = false;
        for (Collider2D* collider : m_colliders) {
            collider->m_layer = collider->GetSceneObject().Layer();
            Refilter(*collider);
        }
    }

    // Bodies whose transform was moved from outside are teleported; the wanted mass and wakefulness are
    // applied. (Each list is walked once: the step's cost is mostly memory traffic.)
    for (Body2D* body : m_bodies) {
        const glm::mat4& world = body->m_transform->LocalToWorld();
        const glm::vec4 axes(world[0][0], world[0][1], world[1][0], world[1][1]);
        if (axes != body->m_frameAxes) {  // turned or scaled: read angle and scale again
            const Frame2D turned = Frame2D::FromMatrix(world);
            body->m_frameAxes = axes;
            body->m_frameAngle = turned.angle;
            body->m_frameScale = glm::vec2(turned.scaleX, turned.scaleY);
        }
        const glm::vec2 position(world[3][0], world[3][1]);
        const float angle = body->m_frameAngle;
        body->m_framePosition = position;
        if (!Near(position, body->m_posePosition) || !NearAngle(angle, body->m_poseAngle)) {
            body->m_body->SetTransform(ToB2(position), angle);
            body->m_posePosition = position;
            body->m_poseAngle = angle;
            body->m_wake = true;
        }
        if (body->m_massDirty) ApplyMass(*body);
        // A body that will not move in the coming step sleeps like a collider without body (below).
        const bool wake = std::exchange(body->m_wake, false) || WillMove(body->m_type, *body->m_body);
        if (body->m_body->IsAwake() != wake) body->m_body->SetAwake(wake);  // asleep also means at rest
    }

    // Layers are read only when some object's layer was set since the last step.
    const bool layersMoved = SceneObject::LayerChangeCount() != m_layerChangesSeen;
    m_layerChangesSeen = SceneObject::LayerChangeCount();
    m_brokenScratch.clear();
    m_resyncScratch.clear();
    m_refiltered = false;
    for (Collider2D* collider : m_colliders) {
        if (!ChainIntact(*collider)) {
            m_brokenScratch.push_back(collider);  // re-parented: finds its body again below
            continue;
        }
        SyncCollider(*collider, layersMoved);
    }
    for (Collider2D* collider : m_brokenScratch) {
        Reattach(*collider);
        SyncCollider(*collider, true);
    }

    // Bodies whose colliders changed shape: mass and broad phase. After a re-parenting or a layer change
    // (rare) every body is looked at, since colliders moved between bodies or asked to be woken.
    const bool rare = m_refiltered || !m_brokenScratch.empty();
    auto settle = [this](Body2D& body) {
        if (body.m_massDirty) ApplyMass(body);
        bool wake = std::exchange(body.m_wake, false);
        if (body.m_needsResync) {
            body.m_needsResync = false;
            body.m_body->SetTransform(body.m_body->GetPosition(), body.m_body->GetAngle());
            wake = true;
        }
        if (wake && !body.m_body->IsAwake()) body.m_body->SetAwake(true);  // only wakes: sleeping was decided above
    };
    if (rare) {
        for (Body2D* body : m_bodies) settle(*body);
    } else {
        for (Body2D* body : m_resyncScratch) settle(*body);
    }
}

void PhysicsWorld2D::SyncCollider(Collider2D& c, bool layersMoved) {
    if (layersMoved) {
        if (const int layer = c.GetSceneObject().Layer(); layer != c.m_layer) {
            c.m_layer = layer;
            Refilter(c);
        }
    }
    Body2D* owner = c.m_owner;
    if (!owner || !c.m_ownFrame) {
        // The shape (and a bodiless collider's pose) follows from the collider's world matrix and, on a
        // body, the body's pose. With neither changed since the last step, nor the settings, nothing is
        // recomputed: most colliders without a body lie still, and so do the detectors of still riders.
        const std::uint64_t revision = c.m_transform->WorldRevision();
        const glm::vec2 ownerPosition = owner ? owner->m_framePosition : glm::vec2(0.0f);
        const float ownerAngle = owner ? owner->m_frameAngle : 0.0f;
        if (!c.m_shapeDirty && revision == c.m_seenWorldRevision && ownerPosition == c.m_seenOwnerPosition &&
            ownerAngle == c.m_seenOwnerAngle) {
            if (!owner) {
                const bool wake = std::exchange(c.m_wake, false);
                if (c.m_ownBody->IsAwake() != wake) c.m_ownBody->SetAwake(wake);
            }
            return;
        }
        c.m_seenWorldRevision = revision;
        c.m_seenOwnerPosition = ownerPosition;
        c.m_seenOwnerAngle = ownerAngle;
    }
    LocalShape shape;
    Frame2D frame;
    if (!owner) {
        frame = Frame2D::FromMatrix(c.m_transform->LocalToWorld());
        shape = OwnFrameShape(c, c.m_extent, frame.scaleX, frame.scaleY);
    } else if (c.m_ownFrame) {  // on the body's own object: the body loop read its scale
        shape = OwnFrameShape(c, c.m_extent, owner->m_frameScale.x, owner->m_frameScale.y);
    } else {
        shape = ChildShape(c, c.m_extent, c.m_transform->LocalToWorld(), owner->m_framePosition, owner->m_frameAngle);
    }
    const bool reshaped = c.m_shapeDirty || !Near(shape.center, c.m_localCenter) || !NearAngle(shape.angle, c.m_localAngle) ||
                          !Near(shape.extent, c.m_localExtent);
    if (reshaped) {
        b2Shape* b2shape = c.m_fixture->GetShape();
        const glm::vec2 extent = glm::max(shape.extent, glm::vec2(kMinExtent));
        if (c.m_shape == Collider2D::Shape::Circle) {
            auto* circle = static_cast<b2CircleShape*>(b2shape);
            circle->m_p = ToB2(shape.center);
            circle->m_radius = extent.x;
        } else {
            auto* box = static_cast<b2PolygonShape*>(b2shape);
            box->SetAsBox(extent.x, extent.y, ToB2(shape.center), shape.angle);
            box->m_radius = c.m_fixture->IsSensor() ? 0.0f : b2_polygonRadius;
        }
        c.m_localCenter = shape.center;
        c.m_localAngle = shape.angle;
        c.m_localExtent = shape.extent;
        c.m_shapeDirty = false;
    }
    if (!owner) {
        // Its own body sleeps while it stays put: a pair of sleeping bodies is not re-evaluated, and
        // needs not be, since neither moved. Moved, reshaped, new or re-filtered, it is awake for the
        // coming step (with no velocity it stays put) and sleeps again at the next one.
        bool wake = std::exchange(c.m_wake, false) || reshaped;
        if (reshaped || !Near(frame.position, c.m_posePosition) || !NearAngle(frame.angle, c.m_poseAngle)) {
            c.m_ownBody->SetTransform(ToB2(frame.position), frame.angle);  // also refreshes the broad phase
            c.m_posePosition = frame.position;
            c.m_poseAngle = frame.angle;
            wake = true;
        }
        if (c.m_ownBody->IsAwake() != wake) c.m_ownBody->SetAwake(wake);
    } else if (reshaped) {
        if (Responds(c, owner)) owner->m_massDirty = true;
        if (!owner->m_needsResync) {
            owner->m_needsResync = true;
            m_resyncScratch.push_back(owner);
        }
    }
}

void PhysicsWorld2D::Refilter(Collider2D& collider) {
    // Box2D drops the pairs that no longer pass at the coming step; the pose refresh makes it look for
    // new pairs before that step rather than after it, and waking makes sure they are evaluated.
    collider.m_fixture->SetFilterData(FixtureFilter(collider.m_layer, collider.m_isTrigger));  // also re-filters
    b2Body* body = collider.m_fixture->GetBody();
    body->SetTransform(body->GetPosition(), body->GetAngle());
    if (collider.m_owner)
        collider.m_owner->m_wake = true;
    else
        collider.m_wake = true;
    m_refiltered = true;
}

void PhysicsWorld2D::WriteBack() {
    for (Body2D* body : m_bodies) {
        if (body->m_type == BodyType2D::Static) continue;
        const b2Vec2 p = body->m_body->GetPosition();
        const glm::vec2 position(p.x, p.y);
        const float angle = body->m_body->GetAngle();
        Transform& transform = *body->m_transform;
        if (position != body->m_posePosition) transform.SetPosition(glm::vec3(position, transform.Position().z));
        if (angle != body->m_poseAngle) {
            const float delta = WrapAngle(angle - body->m_poseAngle);
            // Under a mirrored parent a local turn goes the other way in the world.
            float sign = 1.0f;
            if (const Transform* parent = transform.Parent()) sign = Frame2D::ScaleOf(parent->LocalToWorld()).x < 0.0f ? -1.0f : 1.0f;
            transform.SetLocalAngle(transform.LocalAngle() + sign * glm::degrees(delta));
        }
        body->m_posePosition = position;
        body->m_poseAngle = angle;
    }
}

// ---- bodies ----

void PhysicsWorld2D::AttachBody(Body2D& body) {
    if (body.m_body) return;
    body.m_transform = &body.GetTransform();  // a component's object, and so its transform, never changes
    body.m_frameAxes = glm::vec4(std::numeric_limits<float>::quiet_NaN());  // equals nothing: read at the first step
    const Frame2D frame = Frame2D::FromMatrix(body.GetTransform().LocalToWorld());
    b2BodyDef def;
    def.type = b2_dynamicBody;  // see the header: every collider sits on a dynamic Box2D body
    def.position = ToB2(frame.position);
    def.angle = frame.angle;
    def.allowSleep = false;
    def.gravityScale = 0.0f;
    def.fixedRotation = body.m_freezeRotation;
    if (body.m_type != BodyType2D::Static) {
        def.linearVelocity = ToB2(body.m_velocity);
        def.angularVelocity = glm::radians(body.m_angularVelocity);
    }
    def.userData.pointer = reinterpret_cast<std::uintptr_t>(&body);
    body.m_body = m_impl->world.CreateBody(&def);
    body.m_posePosition = body.m_framePosition = frame.position;
    body.m_poseAngle = body.m_frameAngle = frame.angle;
    body.m_wake = true;
    body.m_index = static_cast<int>(m_bodies.size());
    m_bodies.push_back(&body);

    // Colliders below that belonged to a body further up (or to none) now belong to this one.
    m_rehomeScratch.clear();
    body.GetSceneObject().GetComponentsInChildren<Collider2D>(m_rehomeScratch);
    for (Collider2D* collider : m_rehomeScratch)
        if (collider->m_fixture && FindOwner(*collider) != collider->m_owner) {
            DetachCollider(*collider);
            AttachCollider(*collider);
        }
    ApplyMass(body);
}

void PhysicsWorld2D::DetachBody(Body2D& body, bool rehome) {
    if (!body.m_body) return;
    if (body.m_type != BodyType2D::Static) {  // kept so that enabling the body again resumes its motion
        const b2Vec2 v = body.m_body->GetLinearVelocity();
        body.m_velocity = glm::vec2(v.x, v.y);
        body.m_angularVelocity = glm::degrees(body.m_body->GetAngularVelocity());
    }
    m_rehomeScratch.assign(body.m_colliders.begin(), body.m_colliders.end());
    for (Collider2D* collider : m_rehomeScratch) DetachCollider(*collider);
    m_impl->world.DestroyBody(body.m_body);
    body.m_body = nullptr;
    Body2D* moved = m_bodies.back();
    m_bodies[static_cast<std::size_t>(body.m_index)] = moved;
    moved->m_index = body.m_index;
    m_bodies.pop_back();
    body.m_index = -1;
    if (!rehome) return;
    for (Collider2D* collider : m_rehomeScratch)
        if (collider->IsActiveAndEnabled() && collider->GetSceneObject().ActiveInHierarchy() &&
            !collider->IsDestroyPending())
            AttachCollider(*collider);
}

void PhysicsWorld2D::RebuildBody(Body2D& body) {
    m_rehomeScratch.assign(body.m_colliders.begin(), body.m_colliders.end());
    for (Collider2D* collider : m_rehomeScratch) DetachCollider(*collider);
    if (body.m_type == BodyType2D::Static) {
        body.m_body->SetLinearVelocity(b2Vec2(0.0f, 0.0f));
        body.m_body->SetAngularVelocity(0.0f);
    }
    body.m_wake = true;
    for (Collider2D* collider : m_rehomeScratch) AttachCollider(*collider);
    ApplyMass(body);
}

void PhysicsWorld2D::ApplyMass(Body2D& body) {
    body.m_massDirty = false;
    if (!body.m_body) return;
    body.m_body->ResetMassData();
    b2MassData mass;
    body.m_body->GetMassData(&mass);
    if (mass.mass > 0.0f) mass.I *= body.m_mass / mass.mass;
    mass.mass = body.m_mass;
    body.m_body->SetMassData(&mass);
}

// ---- colliders ----

Body2D* PhysicsWorld2D::FindOwner(const Collider2D& collider) const {
    for (const Transform* t = &collider.GetTransform(); t; t = t->Parent())
        for (const auto& component : t->GetSceneObject().Components())
            if (auto* body = dynamic_cast<Body2D*>(component.get()); body && body->m_body) return body;
    return nullptr;
}

void PhysicsWorld2D::BuildChain(Collider2D& collider) {
    collider.m_chain.clear();
    const Transform* stop = collider.m_owner ? &collider.m_owner->GetTransform() : nullptr;
    for (Transform* t = &collider.GetTransform(); t; t = t->Parent()) {
        collider.m_chain.push_back(t);
        if (t == stop) break;
    }
}

bool PhysicsWorld2D::ChainIntact(const Collider2D& collider) const {
    const auto& chain = collider.m_chain;
    for (std::size_t i = 0; i + 1 < chain.size(); ++i)
        if (chain[i]->Parent() != chain[i + 1]) return false;
    return collider.m_owner || chain.back()->Parent() == nullptr;
}

void PhysicsWorld2D::Reattach(Collider2D& collider) {
    if (FindOwner(collider) != collider.m_owner) {
        DetachCollider(collider);
        AttachCollider(collider);
        return;
    }
    BuildChain(collider);
    collider.m_shapeDirty = true;  // its place on the body may have changed
}

void PhysicsWorld2D::AttachCollider(Collider2D& collider) {
    if (collider.m_fixture) return;
    collider.m_transform = &collider.GetTransform();
    Body2D* owner = FindOwner(collider);
    const glm::mat4& world = collider.GetTransform().LocalToWorld();
    const Frame2D frame = Frame2D::FromMatrix(world);
    collider.m_layer = collider.GetSceneObject().Layer();
    collider.m_owner = owner;

    b2Body* body = nullptr;
    LocalShape shape;
    if (owner) {
        body = owner->m_body;
        collider.m_ownFrame = &owner->GetSceneObject() == &collider.GetSceneObject();
        if (collider.m_ownFrame) {
            shape = OwnFrameShape(collider, collider.m_extent, frame.scaleX, frame.scaleY);
        } else {
            const Frame2D bodyFrame = Frame2D::FromMatrix(owner->GetTransform().LocalToWorld());
            shape = ChildShape(collider, collider.m_extent, world, bodyFrame.position, bodyFrame.angle);
        }
    } else {
        b2BodyDef def;
        def.type = b2_dynamicBody;
        def.position = ToB2(frame.position);
        def.angle = frame.angle;
        def.allowSleep = false;
        def.gravityScale = 0.0f;
        def.fixedRotation = true;
        body = m_impl->world.CreateBody(&def);
        collider.m_ownBody = body;
        collider.m_ownFrame = true;
        collider.m_posePosition = frame.position;
        collider.m_poseAngle = frame.angle;
        shape = OwnFrameShape(collider, collider.m_extent, frame.scaleX, frame.scaleY);
    }

    const bool responds = Responds(collider, owner);
    const glm::vec2 extent = glm::max(shape.extent, glm::vec2(kMinExtent));
    b2CircleShape circle;
    b2PolygonShape box;
    b2FixtureDef def;
    if (collider.m_shape == Collider2D::Shape::Circle) {
        circle.m_p = ToB2(shape.center);
        circle.m_radius = extent.x;
        def.shape = &circle;
    } else {
        box.SetAsBox(extent.x, extent.y, ToB2(shape.center), shape.angle);
        box.m_radius = responds ? b2_polygonRadius : 0.0f;  // sensors meet exactly at the edge
        def.shape = &box;
    }
    def.isSensor = !responds;
    def.filter = FixtureFilter(collider.m_layer, collider.m_isTrigger);
    def.density = responds ? 1.0f : 0.0f;
    def.friction = 0.0f;
    def.restitution = 0.0f;
    def.userData.pointer = reinterpret_cast<std::uintptr_t>(&collider);
    collider.m_fixture = body->CreateFixture(&def);
    collider.m_localCenter = shape.center;
    collider.m_localAngle = shape.angle;
    collider.m_localExtent = shape.extent;
    collider.m_shapeDirty = false;
    collider.m_seenWorldRevision = 0;  // no transform's revision: checked at the first step

    collider.m_wake = true;
    if (owner) {
        owner->m_colliders.push_back(&collider);
        owner->m_wake = true;
        if (responds) owner->m_massDirty = true;
    }
    BuildChain(collider);
    collider.m_index = static_cast<int>(m_colliders.size());
    m_colliders.push_back(&collider);
}

void PhysicsWorld2D::DetachCollider(Collider2D& collider) {
    if (!collider.m_fixture) return;
    b2Body* body = collider.m_fixture->GetBody();
    m_detaching = true;
    body->DestroyFixture(collider.m_fixture);  // ends its touching contacts (OnContact)
    m_detaching = false;
    collider.m_fixture = nullptr;
    if (collider.m_ownBody) {
        m_impl->world.DestroyBody(collider.m_ownBody);
        collider.m_ownBody = nullptr;
    }
    if (Body2D* owner = collider.m_owner) {
        std::erase(owner->m_colliders, &collider);
        owner->m_massDirty = true;
        collider.m_owner = nullptr;
    }
    Collider2D* moved = m_colliders.back();
    m_colliders[static_cast<std::size_t>(collider.m_index)] = moved;
    moved->m_index = collider.m_index;
    m_colliders.pop_back();
    collider.m_index = -1;
    collider.m_chain.clear();
}

// ---- contacts and notifications ----

bool PhysicsWorld2D::ShouldCollide(b2Fixture* fixtureA, b2Fixture* fixtureB) const {
    const b2Filter& a = fixtureA->GetFilterData();
    const b2Filter& b = fixtureB->GetFilterData();
    if (!Physics2D::GetLayerCollision(a.categoryBits, b.categoryBits)) return false;
    if (a.maskBits != 0 || b.maskBits != 0) return true;      // a trigger meets whatever its layer meets
    return !fixtureA->IsSensor() && !fixtureB->IsSensor();  // two solid colliders of dynamic bodies
}

void PhysicsWorld2D::OnContact(b2Contact* contact, bool begin) {
    Collider2D* a = ColliderOf(contact->GetFixtureA());
    Collider2D* b = ColliderOf(contact->GetFixtureB());
    if (!a || !b || (!a->m_isTrigger && !b->m_isTrigger)) return;  // physical contacts are not reported
    Impl& impl = *m_impl;
    const Ref<Collider2D> refA(a), refB(b);
    if (!begin && m_detaching && impl.pendingBegins > 0) {
        // A begin not delivered yet: the pair is dropped whole.
        for (std::size_t i = impl.cursor; i < impl.queue.size(); ++i) {
            Notification& n = impl.queue[i];
            if (!n.begin || n.cancelled) continue;
            if ((n.a == refA && n.b == refB) || (n.a == refB && n.b == refA)) {
                n.cancelled = true;
                --impl.pendingBegins;
                return;
            }
        }
    }
    auto bodyObject = [](const Collider2D& c) {
        const Body2D* owner = c.m_owner;
        return owner && &owner->GetSceneObject() != &c.GetSceneObject() ? Ref<SceneObject>(&owner->GetSceneObject())
                                                                         : Ref<SceneObject>();
    };
    impl.queue.push_back(Notification{refA, refB, bodyObject(*a), bodyObject(*b), begin, false});
    if (begin) ++impl.pendingBegins;
}

void PhysicsWorld2D::DeliverNotifications() {
    if (m_delivering) return;  // the running delivery picks up what is added
    Impl& impl = *m_impl;
    if (impl.queue.empty()) return;
    m_delivering = true;
    struct Done {
        PhysicsWorld2D& physics;
        ~Done() {
            physics.m_impl->queue.clear();
            physics.m_impl->cursor = 0;
            physics.m_impl->pendingBegins = 0;
            physics.m_delivering = false;
        }
    } done{*this};
    while (impl.cursor < impl.queue.size()) {
        const Notification n = impl.queue[impl.cursor++];  // a copy: handlers may grow the queue
        if (n.cancelled) continue;
        if (n.begin) --impl.pendingBegins;
        Deliver(n);
    }
}

void PhysicsWorld2D::Deliver(const Notification& n) {
    for (int side = 0; side < 2; ++side) {
        Collider2D* self = (side == 0 ? n.a : n.b).Get();
        Collider2D* other = (side == 0 ? n.b : n.a).Get();
        if (!self || !other) return;
        DeliverTo(self->GetSceneObject(), *other, n.begin);
        if (SceneObject* bodyObject = (side == 0 ? n.bodyObjectA : n.bodyObjectB).Get())
            DeliverTo(*bodyObject, *other, n.begin);
    }
}

void PhysicsWorld2D::DeliverTo(SceneObject& object, Collider2D& other, bool begin) {
    const Ref<Collider2D> otherRef(&other);
    const auto& components = object.Components();
    for (std::size_t i = 0; i < components.size(); ++i) {  // indexed: a handler may add components
        Component* component = components[i].get();
        if (!component->IsActiveAndEnabled()) continue;  // the cheap test first: most components are not listeners
        auto* listener = dynamic_cast<ITriggerListener2D*>(component);
        if (!listener || component->IsDestroyPending()) continue;
        Collider2D* partner = otherRef.Get();
        if (!partner) return;
        if (begin)
            listener->OnTriggerEnter2D(*partner);
        else
            listener->OnTriggerExit2D(*partner);
    }
}

}  // namespace Engine
