#pragma once
// A camera shake request's shape, embedded in the components that ask for shakes (the train hazard,
// the cowboy's attack) and read by the level camera.
#include <glm/vec3.hpp>

namespace Engine {
struct JsonAccess;
}

namespace Orbelle::Dustwain::Services::Settings {

/// How strong, fast and long a shake is; read-only once loaded.
class CameraShakeSettings {
public:
    /// When false the shake request is ignored.
    bool IsEnabled() const { return isEnabled; }
    /// Largest camera offset per axis: (strength, strength, 0), so it shakes across the screen and
    /// never in depth.
    glm::vec3 Strength() const { return {strength, strength, 0.0f}; }
    /// Oscillations per second.
    float Frequency() const { return frequency; }
    /// Seconds of one shake.
    float Duration() const { return duration; }
    /// When true the shake repeats until a stop request.
    bool IsConstant() const { return isConstant; }

private:
    friend struct Engine::JsonAccess;
    template <class V>
    void VisitMembers(V& v) {
        v("isEnabled", isEnabled);
        v("strength", strength);
        v("frequency", frequency);
        v("duration", duration);
        v("isConstant", isConstant);
    }
    bool isEnabled = true;
    float strength = 1.0f;
    float frequency = 10.0f;
    float duration = 1.0f;
    bool isConstant = false;
};

}  // namespace Orbelle::Dustwain::Services::Settings
