#pragma once
// Virtual input controls that on-screen controls (such as a joystick) write into, named by a control
// path ("<Gamepad>/leftStick"). A path is resolved once to a stable slot, so writing each frame does no
// lookup. Readers find the same slot by the same path.
#include <string>

#include <glm/glm.hpp>

namespace Engine {

class VirtualControls {
public:
    /// The 2D slot of `path`, created at zero when new; the reference stays valid for the process.
    static glm::vec2& Vector2(const std::string& path);
    /// The current value of `path` (zero when nothing wrote it).
    static glm::vec2 ReadVector2(const std::string& path);
    /// Sets every slot back to zero (tests).
    static void Reset();
};

}  // namespace Engine
