#pragma once
// Facts about the device that are not the screen's: a unique identifier for this installation.
#include <string>

namespace Engine {

class DeviceInfo {
public:
    /// The preference key the identifier is kept under.
    static constexpr const char* kUniqueIdentifierKey = "Engine_DeviceUniqueIdentifier";

    /// A random identifier (UUID version 4 text, lower case) made on first use and kept in the main
    /// preference store, so it stays the same across runs on one data folder. The store is saved
    /// once when the identifier is made, so a crash right after does not give a second identity.
    /// Main thread only.
    static std::string UniqueIdentifier();
};

}  // namespace Engine
