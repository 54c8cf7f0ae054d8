/*
 * Runs Bootstrapper::Initialize once without registered game content and once with it, collecting
 * error-level log texts through a sink so that the tests can assert on them. The first case
 * expects one error and an empty persistent scene, the second no error and a single persistent
 * root that outlasts later scene loads.
 */
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/Frame.h"
#include "engine/core/Log.h"
#include "engine/core/ObjectTemplate.h"
#include "engine/core/Resources.h"
#include "engine/core/SceneLoader.h"
#include "engine/core/SceneObject.h"
#include "engine/core/TaskScheduler.h"
#include "engine/core/World.h"
#include "game/Common/Init/Bootstrapper.h"
#include "game/Common/Init/GlobalObjects.h"
#include "game/GameContent.h"
#include "engine/scope/EngineScope.h"
#include "game/Run/GameScope.h"

using namespace Engine;
using Orbelle::Common::Init::Bootstrapper;
using Orbelle::Common::Init::GlobalObjects;

namespace {
class BootstrapperTest : public ::testing::Test {
protected:
    // Every test starts and ends as a fresh process would; it ends in TearDown, before the members go.
    Engine::EngineScope engineScope{{}, Orbelle::Dustwain::Run::GameScopeParts()};
    void SetUp() override {
        // The sink writes through this into errors, which is destroyed before engineScope because
        // it is declared after it; ending the scope in TearDown keeps the vector alive meanwhile.
        Log::SetSink([this](LogLevel level, std::string_view text) {
            if (level == LogLevel::Error) errors.emplace_back(text);
        });
    }
    void TearDown() override { engineScope.End(); }
    std::vector<std::string> errors;
};
}  // namespace

TEST_F(BootstrapperTest, MissingTemplateIsLoggedAndStartUpGoesOn) {
    Bootstrapper::Initialize();
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_EQ(errors[0], "GlobalObjects prefab not found");
    EXPECT_EQ(World::Instance().PersistentScene().RootCount(), 0);
}

TEST_F(BootstrapperTest, GlobalObjectsSurviveSceneLoads) {
    Resources::SetContentRoot(std::string(DUSTWAIN_SOURCE_DIR) + "/content");  // the settings it loads
    Orbelle::Dustwain::RegisterGameContent();
    SceneLoader::Register("Level", [](Scene&) { SceneObject::Create("levelThing"); });
    Bootstrapper::Initialize();
    ASSERT_TRUE(errors.empty());
    ASSERT_EQ(World::Instance().PersistentScene().RootCount(), 1);
    // Held as a Ref because a raw pointer would still test non-null after the object was
    // destroyed.
    Ref<SceneObject> global = &World::Instance().PersistentScene().GetRoot(0);
    EXPECT_NE(global->GetComponent<GlobalObjects>(), nullptr);

    ASSERT_TRUE(SceneLoader::LoadSceneNow("Level"));
    // Loads again through the other call, with a frame run before checking; a count of 1 also
    // rules out a duplicate root.
    SceneLoader::LoadScene("Level");
    Frame::Run(1.0f / 60.0f);
    EXPECT_TRUE(global);
    EXPECT_EQ(World::Instance().PersistentScene().RootCount(), 1);
}
