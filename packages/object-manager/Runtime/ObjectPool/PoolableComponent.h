#pragma once
// The base of components the object pool hands out by template and takes back.
#include <cstddef>
#include <cstdint>

#include "engine/core/Behaviour.h"
#include "packages/object-manager/Runtime/ObjectPool/IPoolableObject.h"

namespace Kitwork::ObjectManager {

class ObjectPool;

/// A component that the object pool instantiates from an object template, parks inactive under its
/// persistent root while idle, and hands out again. The pool writes both fields; derived components
/// read them and override the callbacks they need (all four do nothing here).
class PoolableComponent : public Engine::Behaviour, public IPoolableObject {
public:
    /// Instance id of the object template this instance was made from: the key of its collection
    /// (0, which no engine object has, for a component the pool never made). 64-bit like every
    /// engine instance id, so it is unique for the life of the process.
    std::int64_t templateId = 0;
    /// True while the instance waits idle in the pool.
    bool isInPool = false;

    /// Once, right after the pool instantiated this component's object.
    void OnCreated() override {}
    /// Every hand-out, after the object was re-parented and activated.
    void OnInstantiated() override {}
    /// Every hand-back, while the object is still where the caller put it and active.
    void OnBeforeRecycle() override {}
    /// Every hand-back, once the object is inactive under the pool's root.
    void OnAfterRecycle() override {}

private:
    friend class ObjectPool;
    std::size_t m_inUseSlot = 0;  // place in its collection's in-use list while handed out
    std::uint64_t m_handOut = 0;  // the pool's count of hand-outs when this one was handed out last
    bool m_recycleAtEndOfFrame = false;  // waiting to be handed back at the end of the frame
};

}  // namespace Kitwork::ObjectManager
