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
#include "engine/scope/EngineScope.h"

namespace TweenTests {

class TweenTest : public ::testing::Test {
protected:
    // Every test starts and ends as a fresh process would; it ends in TearDown, before the members go.
    Engine::EngineScope engineScope;
    void SetUp() override { Engine::Random::InitState(1234); }
    void TearDown() override { engineScope.End(); }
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
