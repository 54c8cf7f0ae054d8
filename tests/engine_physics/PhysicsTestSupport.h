#pragma once
// Scene-test helpers for physics: a fixture that steps frames of 1/60 s and checks that tearing the world
// down leaves the physics world empty, a listener that logs its trigger notifications, and builders.
#include <functional>
#include <string>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/core/Behaviour.h"
#include "engine/core/Frame.h"
#include "engine/core/ObjectTemplate.h"
#include "engine/core/SceneLoader.h"
#include "engine/core/SceneObject.h"
#include "engine/core/TaskScheduler.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/physics/Body2D.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/CircleCollider2D.h"
#include "engine/physics/ITriggerListener2D.h"
#include "engine/physics/Physics2D.h"
#include "engine/physics/PhysicsWorld2D.h"
#include "engine/scope/EngineScope.h"

namespace PhysicsTests {

/// Logs "+other" on enter and "-other" on exit (other's object name), with the step it arrived after;
/// optional hooks run after logging.
class TriggerLog : public Engine::Behaviour, public Engine::ITriggerListener2D {
public:
    struct Entry {
        bool enter;
        Engine::Collider2D* other;
        std::int64_t step;
    };
    void OnTriggerEnter2D(Engine::Collider2D& other) override {
        Record(true, other);
        if (onEnter) onEnter(other);
    }
    void OnTriggerExit2D(Engine::Collider2D& other) override {
        Record(false, other);
        if (onExit) onExit(other);
    }
    /// What was logged, as "+name" / "-name".
    const std::vector<std::string>& Texts() const { return texts; }

    std::vector<std::string> texts;
    std::vector<Entry> entries;
    std::function<void(Engine::Collider2D&)> onEnter;
    std::function<void(Engine::Collider2D&)> onExit;

private:
    void Record(bool enter, Engine::Collider2D& other) {
        texts.push_back((enter ? "+" : "-") + other.Name());
        entries.push_back(Entry{enter, &other, Engine::PhysicsWorld2D::Instance().StepCount()});
    }
};

class PhysicsTest : public ::testing::Test {
protected:
    // Every test starts and ends as a fresh process would; it ends in TearDown, before the members go.
    Engine::EngineScope engineScope;
    void TearDown() override {
        // The world's objects take their bodies and colliders with them (the scope resets the rest).
        Engine::World::Instance().Shutdown();
        Engine::PhysicsWorld2D& physics = Engine::PhysicsWorld2D::Instance();
        EXPECT_EQ(physics.BodyCount(), 0) << "bodies left in the physics world";
        EXPECT_EQ(physics.ColliderCount(), 0) << "colliders left in the physics world";
        engineScope.End();
    }
    static void Step(int frames = 1, float seconds = 1.0f / 60.0f) {
        for (int i = 0; i < frames; ++i) Engine::Frame::Run(seconds);
    }

    /// An object at `position` with a circle trigger of `radius` (no body) and a log.
    static Engine::SceneObject* MakeZone(const std::string& name, glm::vec2 position, float radius,
                                         Engine::Transform* parent = nullptr) {
        Engine::SceneObject* object = Engine::SceneObject::Create(name, parent);
        object->GetTransform().SetPosition(glm::vec3(position, 0.0f));
        auto* circle = object->AddComponent<Engine::CircleCollider2D>();
        circle->SetRadius(radius);
        circle->SetIsTrigger(true);
        object->AddComponent<TriggerLog>();
        return object;
    }
    /// An object at `position` with a dynamic body moving at `velocity`, a solid circle and a log.
    static Engine::SceneObject* MakeBall(const std::string& name, glm::vec2 position, float radius,
                                         glm::vec2 velocity = glm::vec2(0.0f)) {
        Engine::SceneObject* object = Engine::SceneObject::Create(name);
        object->GetTransform().SetPosition(glm::vec3(position, 0.0f));
        auto* body = object->AddComponent<Engine::Body2D>();
        body->SetVelocity(velocity);
        object->AddComponent<Engine::CircleCollider2D>()->SetRadius(radius);
        object->AddComponent<TriggerLog>();
        return object;
    }
    static TriggerLog& LogOf(Engine::SceneObject* object) { return *object->GetComponent<TriggerLog>(); }
    static glm::vec2 PositionOf(Engine::SceneObject* object) { return glm::vec2(object->GetTransform().Position()); }
};

}  // namespace PhysicsTests
