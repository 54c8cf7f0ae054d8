#pragma once
// Shared fixture of the tween tests: frames with binary-exact frame times (so that progress values are
// exact), a seeded engine random source, and a clean world and runner afterwards.
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/Frame.h"
#include "engine/core/ObjectTemplate.h"
#include "engine/core/Random.h"
#include "engine/core/SceneLoader.h"
#include "engine/core/SceneObject.h"
#include "engine/core/TaskScheduler.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/tween/Sequence.h"
#include "engine/tween/Tween.h"
#include "engine/tween/TweenRunner.h"

namespace TweenTests {

class TweenTest : public ::testing::Test {
protected:
    void SetUp() override {
        Engine::Time::Reset();
        Engine::Random::InitState(1234);
    }
    void TearDown() override {
        Engine::TweenRunner::StopAll();
        Engine::World::Instance().Shutdown();
        Engine::TaskScheduler::Main().Reset();
        Engine::SceneLoader::Clear();
        Engine::ObjectTemplates::Clear();
        Engine::Time::Reset();
    }
    /// Runs `frames` frames of `seconds` each (0.25 and 0.125 keep every sum exact).
    static void Step(float seconds = 0.25f, int frames = 1) {
        for (int i = 0; i < frames; ++i) Engine::Frame::Run(seconds);
    }
    /// A fresh object with its transform at `position`.
    static Engine::Transform& MakeObject(glm::vec3 position = glm::vec3(0.0f), const char* name = "Object") {
        Engine::SceneObject* object = Engine::SceneObject::Create(name);
        object->GetTransform().SetLocalPosition(position);
        return object->GetTransform();
    }
};

}  // namespace TweenTests
