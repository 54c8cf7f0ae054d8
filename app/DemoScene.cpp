#include "app/DemoScene.h"

#include <cmath>

#include "engine/core/Behaviour.h"
#include "engine/core/Random.h"
#include "engine/core/SceneLoader.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"

namespace Dustwain::App {
namespace {

/// Circles around the point it started at.
class Orbiter : public Engine::Behaviour {
public:
    Orbiter(float radius, float speed) : m_radius(radius), m_speed(speed) {}
    void Start() override { m_centre = GetTransform().LocalPosition(); }
    void Update() override {
        m_phase += m_speed * Engine::Time::DeltaTime();
        GetTransform().SetLocalPosition(m_centre + glm::vec3(std::cos(m_phase), std::sin(m_phase), 0.0f) * m_radius);
        GetTransform().SetLocalAngle(glm::degrees(m_phase));
    }

private:
    float m_radius;
    float m_speed;
    float m_phase = 0.0f;
    glm::vec3 m_centre{0.0f};
};

}  // namespace

void RegisterDemoScene() {
    Engine::SceneLoader::Register(DemoSceneName, [](Engine::Scene&) {
        for (int i = 0; i < 12; ++i) {
            Engine::SceneObject* shape = Engine::SceneObject::Create("Shape" + std::to_string(i));
            shape->GetTransform().SetLocalPosition({Engine::Random::Range(-3.0f, 3.0f), Engine::Random::Range(-5.0f, 5.0f), 0.0f});
            shape->AddComponent<Orbiter>(Engine::Random::Range(0.3f, 1.5f), Engine::Random::Range(-3.0f, 3.0f));
        }
    });
}

}  // namespace Dustwain::App
