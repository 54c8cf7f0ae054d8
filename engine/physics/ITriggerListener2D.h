#pragma once
// Trigger notifications. A component that implements this interface receives the begin and end of every
// trigger contact of the colliders on its own object, and of the colliders attached to a Body2D on its
// object (children included). Only enabled components of active objects that are not being destroyed
// receive them. They arrive on the main thread after each physics step (see PhysicsWorld2D.h), never
// from inside the step, so handlers may create, move, disable and destroy anything.
namespace Engine {

class Collider2D;

class ITriggerListener2D {
public:
    /// Abstract: implement one or both handlers.
    virtual ~ITriggerListener2D() = 0;
    /// A trigger contact with `other` began; one of the two colliders is a trigger.
    virtual void OnTriggerEnter2D(Collider2D& other) {}
    /// The contact with `other` ended: they separated, or one of them was disabled, destroyed,
    /// deactivated or moved to another layer that does not meet.
    virtual void OnTriggerExit2D(Collider2D& other) {}
};

inline ITriggerListener2D::~ITriggerListener2D() = default;

}  // namespace Engine
