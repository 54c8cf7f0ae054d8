#pragma once
// Fixture of the extension and behaviour tests: frames with a binary-exact frame time, a seeded
// engine random source, and a clean world afterwards.
#include <gtest/gtest.h>

#include "engine/core/Frame.h"
#include "engine/core/ObjectTemplate.h"
#include "engine/core/Random.h"
#include "engine/core/SceneLoader.h"
#include "engine/core/SceneObject.h"
#include "engine/core/TaskScheduler.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/scope/EngineScope.h"
#include "game/Run/GameScope.h"

namespace ExtensionsTests {

class SceneFixture : public ::testing::Test {
protected:
    // Every test starts and ends as a fresh process would; it ends in TearDown, before the members go.
    Engine::EngineScope engineScope{{}, Orbelle::Dustwain::Run::GameScopeParts()};
    void SetUp() override { Engine::Random::InitState(99); }
    void TearDown() override { engineScope.End(); }
    static void Step(int frames = 1, float seconds = 0.25f) {
        for (int i = 0; i < frames; ++i) Engine::Frame::Run(seconds);
    }
};

}  // namespace ExtensionsTests
