#pragma once
// The 2D physics world over Box2D, hooked into the frame's physics phase (Frame.h). Created on first use;
// the frame system is installed once, by the constructor.
//
// Each frame's physics phase:
//   1. delivers the end notifications queued since the last frame (colliders disabled, destroyed,
//      deactivated or re-parented during the frame);
//   2. adds the frame's scaled time to an accumulator and runs one fixed step per whole
//      Time::FixedDeltaTime() in it, at most MaxStepsPerFrame steps (time beyond that is dropped, so a
//      stalled frame cannot snowball); the remainder carries over to the next frame. At time scale 0
//      nothing steps and no contact begins or ends by motion.
// Each fixed step:
//   a. writes transforms that moved since the last step into their bodies (teleport), refreshes shapes
//      whose size, offset, scale or place on the body changed, and picks up layer changes;
//   b. steps Box2D once (gravity 0): contacts are evaluated for the positions at the start of the step,
//      then velocities move the bodies. Bodies that will not move in the step (colliders without a body,
//      static bodies, kinematic and dynamic bodies with no velocity and, if dynamic, no solid contact)
//      sleep while they stay put and are awake only in a step after they were moved, reshaped, added,
//      re-filtered or set moving, so Box2D neither integrates nor re-tests idle pairs (a pair is
//      evaluated while either side is awake: a moving collider still meets a sleeping one);
//   c. writes the bodies' positions and rotations back to their transforms;
//   d. delivers the trigger notifications queued during the step, in the order they arose.
//
// Every collider sits on a dynamic Box2D body (Box2D reports no contacts between kinematic and static
// bodies): its Body2D's, or one of its own that follows its transform. What the game moves every frame
// (projectiles, riders) should ride a Body2D with a velocity (kinematic when nothing may push it): Box2D
// then moves it and keeps its bounds enlarged along the motion, so the broad phase rarely re-inserts it;
// a transform moved every step is a teleport, re-inserted each time. Kinematic and static behaviour
// is emulated: their fixtures are sensors and their velocities are kept as set. Triggers have no
// continuous collision detection: a trigger that moves further than a collider's size in one step can
// pass it unseen. Box2D limits motion to 2 units per step (120 units/s at 60 steps per second).
//
// Notifications are queued as handles and delivered outside Box2D, so a handler may disable, destroy
// or move anything. A contact whose begin was not delivered yet when one side was disabled is dropped
// whole (neither begin nor end is delivered). When a collider is destroyed, its end notifications are
// delivered at once, while its object still exists, so that the partner can inspect it.
#include <cstdint>
#include <memory>
#include <vector>

class b2Body;
class b2Contact;
class b2Fixture;

namespace Engine {

class Body2D;
class Collider2D;
class SceneObject;
class Transform;

class PhysicsWorld2D {
public:
    /// The process-wide physics world; the first call installs it in the frame.
    static PhysicsWorld2D& Instance();
    ~PhysicsWorld2D();
    PhysicsWorld2D(const PhysicsWorld2D&) = delete;
    PhysicsWorld2D& operator=(const PhysicsWorld2D&) = delete;

    /// Cap on the fixed steps of one frame: a third of a second at 60 steps per second, the longest
    /// frame Time accepts.
    static constexpr int MaxStepsPerFrame = 20;

    /// The frame's physics phase: delivers pending notifications, then runs the fixed steps that
    /// `scaledSeconds` more of game time make due. Returns the number of steps run.
    int Advance(float scaledSeconds);
    /// Runs one fixed step of Time::FixedDeltaTime() now, with its notifications.
    void FixedStep();
    /// Delivers every queued notification (and those the handlers cause) now.
    void DeliverNotifications();

    /// Bodies in the world (Body2D components and the bodies of colliders without one).
    int BodyCount() const;
    /// Colliders in the world.
    int ColliderCount() const;
    /// Box2D bodies awake for the coming step: each is integrated and, alone or with the bodies it
    /// touches solidly, solved as an island. The others sleep until moved, set moving or touched.
    int AwakeBodyCount() const;
    /// Fixed steps run since start.
    std::int64_t StepCount() const { return m_stepCount; }
    /// Scaled time waiting in the accumulator for the next step.
    double PendingTime() const { return m_accumulator; }
    /// Drops the accumulated time and the queued notifications (tests; the world should be empty).
    void Reset();

private:
    friend class Body2D;
    friend class Collider2D;
    friend class Physics2D;
    struct Impl;
    struct Notification;

    PhysicsWorld2D();

    void AttachBody(Body2D& body);
    void DetachBody(Body2D& body, bool rehome);
    void RebuildBody(Body2D& body);
    void ApplyMass(Body2D& body);
    void AttachCollider(Collider2D& collider);
    void DetachCollider(Collider2D& collider);
    void Reattach(Collider2D& collider);
    Body2D* FindOwner(const Collider2D& collider) const;
    void BuildChain(Collider2D& collider);
    bool ChainIntact(const Collider2D& collider) const;
    void SyncBeforeStep();
    void SyncCollider(Collider2D& collider, bool layersMoved);
    void WriteBack();
    void MarkFiltersDirty() { m_refilterAll = true; }
    void Refilter(Collider2D& collider);

    void OnContact(b2Contact* contact, bool begin);
    bool ShouldCollide(b2Fixture* a, b2Fixture* b) const;
    void Deliver(const Notification& notification);
    void DeliverTo(SceneObject& object, Collider2D& other, bool begin);

    std::unique_ptr<Impl> m_impl;
    std::vector<Body2D*> m_bodies;
    std::vector<Collider2D*> m_colliders;
    std::vector<Collider2D*> m_rehomeScratch;
    std::vector<Collider2D*> m_brokenScratch;
    std::vector<Body2D*> m_resyncScratch;  // bodies whose colliders changed shape in this step's sync
    double m_accumulator = 0.0;
    std::int64_t m_stepCount = 0;
    std::uint64_t m_layerChangesSeen = 0;  // SceneObject::LayerChangeCount() at the last step
    bool m_refilterAll = false;
    bool m_refiltered = false;  // a collider was re-filtered during this step's collider sync
    bool m_delivering = false;
    bool m_detaching = false;  // EndContact comes from a detach, not from the step
};

}  // namespace Engine
