#pragma once
// The callbacks the object pool calls on what it hands out and takes back.

namespace Kitwork::ObjectManager {

/// Something the object pool keeps for reuse. The pool calls, in this order over an object's life:
/// OnCreated once, then for every use OnInstantiated when handing it out and OnBeforeRecycle /
/// OnAfterRecycle around storing it as idle when it comes back.
class IPoolableObject {
public:
    /// Virtual, so that pooled objects are destroyed through the interface.
    virtual ~IPoolableObject() = default;

    /// Once, right after the object was newly created for the pool.
    virtual void OnCreated() = 0;
    /// Every time the object is handed out, after it was made ready.
    virtual void OnInstantiated() = 0;
    /// Every time the object is handed back, before it is stored as idle.
    virtual void OnBeforeRecycle() = 0;
    /// Every time the object is handed back, after it is stored as idle.
    virtual void OnAfterRecycle() = 0;
};

}  // namespace Kitwork::ObjectManager
