// The colour flashers drive "_Color" (meshes) or "_AddColor" (sprites) through each renderer's
// property block, over a linear forward-and-back tween on scaled time.
#include <gtest/gtest.h>

#include "engine/core/Frame.h"
#include "engine/core/SceneObject.h"
#include "engine/core/TaskScheduler.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/SpriteRenderer.h"
#include "game/Common/ColorFlasher/MeshColorFlasher.h"
#include "game/Common/ColorFlasher/SpriteColorFlasher.h"
#include "engine/scope/EngineScope.h"
#include "game/Run/GameScope.h"

namespace {

using Engine::Color;
using Orbelle::Common::ColorFlasher::MeshColorFlasher;
using Orbelle::Common::ColorFlasher::SpriteColorFlasher;

class ColorFlasherTest : public ::testing::Test {
protected:
    // Every test starts and ends as a fresh process would; it ends in TearDown, before the members go.
    Engine::EngineScope engineScope{{}, Orbelle::Dustwain::Run::GameScopeParts()};
    void TearDown() override { engineScope.End(); }
    static void Step(int frames = 1) {
        for (int i = 0; i < frames; ++i) Engine::Frame::Run(1.0f / 60.0f);
    }
    static void ExpectColor(const Color& actual, const Color& expected, float tolerance = 0.02f) {
        EXPECT_NEAR(actual.r, expected.r, tolerance);
        EXPECT_NEAR(actual.g, expected.g, tolerance);
        EXPECT_NEAR(actual.b, expected.b, tolerance);
        EXPECT_NEAR(actual.a, expected.a, tolerance);
    }
    /// A sprite flasher over two renderers.
    SpriteColorFlasher* MakeSpriteFlasher() {
        Engine::SceneObject* actor = Engine::SceneObject::Create("Actor");
        auto* flasher = actor->AddComponent<SpriteColorFlasher>();
        for (const char* part : {"Body", "Hat"}) {
            auto* renderer = Engine::SceneObject::Create(part, &actor->GetTransform())->AddComponent<Engine::SpriteRenderer>();
            flasher->spriteRenderers.emplace_back(renderer);
            sprites.push_back(renderer);
        }
        return flasher;
    }
    std::vector<Engine::SpriteRenderer*> sprites;
};

TEST_F(ColorFlasherTest, SpriteFlashAddsRedAndReturnsOverTheWholeDuration) {
    SpriteColorFlasher* flasher = MakeSpriteFlasher();
    flasher->Flash(Color(0, 0, 0, 1), Color(1, 0, 0, 1), 0.25f);
    EXPECT_TRUE(flasher->IsFlashing());
    Step(4);  // 0.0667 s of the 0.125 s way out: a little over half red
    // Half of 0.25 s is 0.125 s, so after 4 / 60 = 0.0667 s the red is 0.0667 / 0.125 = 0.533.
    ExpectColor(sprites[0]->AddColor(), Color(0.533f, 0, 0, 1));
    ExpectColor(sprites[1]->AddColor(), sprites[0]->AddColor(), 1e-6f);
    Step(4);  // past the peak, on the way back
    // 8 / 60 = 0.1333 s lies 0.0083 s past the peak, so the red is about 1 - 0.0083 / 0.125 =
    // 0.93.
    EXPECT_LT(sprites[0]->AddColor().r, 1.0f);
    EXPECT_GT(sprites[0]->AddColor().r, 0.8f);
    Step(8);  // 0.267 s: over, and back on the start colour
    EXPECT_FALSE(flasher->IsFlashing());
    ExpectColor(sprites[0]->AddColor(), Color(0, 0, 0, 1), 1e-6f);
    // Only the added colour changed; the multiplied one and the tint are untouched.
    EXPECT_EQ(sprites[0]->MultiplyColor(), Color::White());
    EXPECT_EQ(sprites[0]->GetColor(), Color::White());
}

TEST_F(ColorFlasherTest, NewFlashFirstSnapsTheOldOneBackToItsStart) {
    SpriteColorFlasher* flasher = MakeSpriteFlasher();
    flasher->Flash(Color(0, 0, 1, 1), Color(1, 1, 1, 1), 1.0f);
    // After 0.167 s of the 0.5 s way out, red and green stand near 0.33, so a missing snap would
    // show in the check below.
    Step(10);
    // The first colour the second flash shows on its first step comes after the snap to blue.
    flasher->Flash(Color(0, 0, 0, 1), Color(1, 0, 0, 1), 0.5f);
    ExpectColor(sprites[0]->AddColor(), Color(0, 0, 1, 1), 1e-6f);
    // Until this step the renderer shows the first flash's blue. The second tween has no blue at
    // either end, so the blue must now be gone.
    Step();
    EXPECT_NEAR(sprites[0]->AddColor().b, 0.0f, 1e-6f);
    EXPECT_GT(sprites[0]->AddColor().r, 0.0f);
}

TEST_F(ColorFlasherTest, DisablingCompletesTheFlashAndPausedTimeHoldsIt) {
    SpriteColorFlasher* flasher = MakeSpriteFlasher();
    flasher->Flash(Color(0, 0, 0, 1), Color(1, 0, 0, 1), 0.25f);
    Step(3);
    Engine::Time::SetTimeScale(0.0f);
    // 3 / 60 = 0.05 s of the 0.125 s way out gives a red of about 0.4, far enough from both ends
    // that a jump either way would be noticed.
    const float held = sprites[0]->AddColor().r;
    Step(30);
    EXPECT_FLOAT_EQ(sprites[0]->AddColor().r, held);
    Engine::Time::SetTimeScale(1.0f);
    // No frame is run afterwards: disabling has to put the start colour on the renderers at once,
    // since the rest of the flash will not play.
    flasher->SetEnabled(false);
    EXPECT_FALSE(flasher->IsFlashing());
    ExpectColor(sprites[0]->AddColor(), Color(0, 0, 0, 1), 1e-6f);
}

TEST_F(ColorFlasherTest, MeshFlashDrivesTheNamedPropertyAndKeepsOtherOverrides) {
    Engine::SceneObject* wagon = Engine::SceneObject::Create("Wagon");
    auto* renderer = wagon->AddComponent<Engine::MeshRenderer>(std::make_shared<Engine::Mesh>());
    Engine::MaterialPropertyBlock block;
    block.SetColor("_AddColor", Color(0, 0, 0.5f, 1));  // set by someone else: must survive the flash
    renderer->SetPropertyBlock(block);
    MeshColorFlasher* flasher = nullptr;
    {
        Engine::World::Batch batch;  // fields are set before the creation handler, as a template does
        flasher = wagon->AddComponent<MeshColorFlasher>();
        flasher->meshRenderers.emplace_back(renderer);
    }
    EXPECT_EQ(flasher->colorPropertyName, "_Color");
    flasher->Flash(Color(1, 1, 1, 1), Color(1, 0, 0, 1), 0.25f);
    Step(8);
    // 8 frames end 0.0083 s past the peak, where green has climbed back to about 0.07, hence the
    // wide tolerance. Red is 1 in both colours and must not move at all.
    EXPECT_NEAR(renderer->MultiplyColor().g, 0.0f, 0.15f);  // near the red peak
    EXPECT_NEAR(renderer->MultiplyColor().r, 1.0f, 1e-6f);
    // 18 frames make 0.3 s, which is past the flash's 0.25 s.
    Step(10);
    ExpectColor(renderer->MultiplyColor(), Color(1, 1, 1, 1), 1e-6f);
    // The flasher may change only its own entry of the block. Writing a fresh block with just
    // "_Color" would lose this blue.
    ExpectColor(renderer->AddColor(), Color(0, 0, 0.5f, 1), 1e-6f);
}

TEST_F(ColorFlasherTest, OtherPropertyNameIsReadWhenCreated) {
    Engine::SceneObject* wagon = Engine::SceneObject::Create("Wagon");
    auto* renderer = wagon->AddComponent<Engine::MeshRenderer>(std::make_shared<Engine::Mesh>());
    MeshColorFlasher* flasher = nullptr;
    {
        // The creation handler runs when this scope closes and reads colorPropertyName, so the
        // name has to be set inside it.
        Engine::World::Batch batch;
        flasher = wagon->AddComponent<MeshColorFlasher>();
        flasher->colorPropertyName = "_AddColor";
        flasher->meshRenderers.emplace_back(renderer);
    }
    // SetColor() writes the colour without a tween, so the check needs no frame.
    flasher->SetColor(Color(0, 1, 0, 1));
    EXPECT_EQ(renderer->AddColor(), Color(0, 1, 0, 1));
    EXPECT_EQ(renderer->MultiplyColor(), Color::White());
}

TEST_F(ColorFlasherTest, DestroyedRenderersAreSkipped) {
    SpriteColorFlasher* flasher = MakeSpriteFlasher();
    // The entry for Hat stays in the flasher's list after its object is gone, so both Flash() and
    // the steps of the tween have to pass over it.
    Engine::Destroy(&sprites[1]->GetSceneObject());
    Step();
    flasher->Flash(Color(0, 0, 0, 1), Color(1, 0, 0, 1), 0.25f);
    // 20 frames make 0.33 s, longer than the flash, so the remaining sprite must be back on its
    // start colour.
    Step(20);
    ExpectColor(sprites[0]->AddColor(), Color(0, 0, 0, 1), 1e-6f);
}

}  // namespace
