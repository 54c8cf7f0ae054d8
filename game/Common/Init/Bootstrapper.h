#pragma once
// Start-up that runs once, before the first scene loads: it creates the persistent root object from
// the "GlobalObjects" template.

namespace Orbelle::Common::Init {

class Bootstrapper {
public:
    /// Runs once at start-up, before the first scene; instantiates the global objects.
    static void Initialize();
    /// Instantiates the "GlobalObjects" template; logs "GlobalObjects prefab not found" when it is
    /// missing and goes on without it.
    static void InstantiateGlobalObjects();
};

}  // namespace Orbelle::Common::Init
