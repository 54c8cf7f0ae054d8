#pragma once
// The callbacks of an object the instance locator keeps as the one instance of its type.

namespace Kitwork::ObjectManager {

/// The single live instance of a type, as kept by InstanceLocator.
class IUniqueInstance {
public:
    /// Virtual, so that the locator can read the run-time type and drop instances through the interface.
    virtual ~IUniqueInstance() = default;

    /// Right after the locator created and registered the instance.
    virtual void OnCreated() = 0;
    /// When the locator drops the instance (the locator destroys no scene object).
    virtual void OnDestroyed() = 0;
};

}  // namespace Kitwork::ObjectManager
