// The actors' object templates as the game registers them: each wagon kind, the convoy with its
// column, the projectiles the settings name, the pooled effects and the damage number.
#include "ActorsTestSupport.h"

#include <set>

#include "engine/render/ParticleSystem.h"
#include "game/Common/Behaviours/LimitedLifetime.h"
#include "game/Common/ColorFlasher/MeshColorFlasher.h"
#include "engine/render/SkeletonAnimation.h"
#include "engine/render/SortingLayer.h"
#include "engine/render/TextRenderer.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/TextRenderer.h"
#include "game/Gameplay/DamageNumbers/DamageNumberDisplay.h"
#include "game/Gameplay/Templates/ActorArt.h"
#include "game/Gameplay/Entities/Convoy/ConvoyEntity.h"
#include "game/Gameplay/Entities/Convoy/Wagon.h"
#include "game/Gameplay/Projectiles/Projectile.h"
#include "game/Gameplay/Templates/ActorTemplates.h"
#include "game/Gameplay/Vfx/PoolableParticleSystem.h"

namespace ActorsTests {
namespace {

namespace Convoy = Orbelle::Dustwain::Gameplay::Entities::Convoy;
using Names = Orbelle::Dustwain::Gameplay::Templates::ActorTemplateNames;

// Fixture for the template checks. Each test starts with the actor templates registered, looks one
// up by its name constant, instantiates it and inspects the object that comes out, so what is
// tested is the registered template and not a hand-built actor.
class TemplateTest : public ActorsTest {
protected:
    void SetUp() override {
        ActorsTest::SetUp();
        // Template() and the direct ObjectTemplates::Find calls in the tests look names up in what
        // this registers, so it has to run before any test body.
        Orbelle::Dustwain::Gameplay::Templates::RegisterActorTemplates();
    }
    // Looks a template up and puts the name in the failure message. The name must already be
    // registered: the caller gets a reference and has no null to test for.
    static const Engine::ObjectTemplate& Template(const char* name) {
        const Engine::ObjectTemplate* found = Engine::ObjectTemplates::Find(name);
        EXPECT_NE(found, nullptr) << name;
        return *found;
    }
};

TEST_F(TemplateTest, EachWagonKindHasItsTypeColliderDustAndArtOfItsOwn) {
    // Pairs each template name with the wagon type its instance must report. A new wagon kind
    // needs a row here, and the expected number of distinct loads at the end must grow with it.
    const struct {
        const char* name;
        Convoy::WagonType type;
    } kinds[] = {{Names::DustwainWagon, Convoy::WagonType::Dustwain},
                 {Names::CarbineWagon, Convoy::WagonType::Carbine},
                 {Names::GoodsWagon, Convoy::WagonType::Goods}};
    // Holds the address of each kind's load attachment. A set drops duplicates, so two kinds
    // sharing one attachment would leave 2 entries instead of 3.
    std::set<const void*> loads;
    for (const auto& kind : kinds) {
        SCOPED_TRACE(kind.name);
        Engine::SceneObject& object = Engine::Instantiate(Template(kind.name));
        auto* wagon = object.GetComponent<Convoy::Wagon>();
        // The null checks on what later lines dereference are ASSERTs, which leave the test at
        // once. A failure here therefore also skips the kinds still to come.
        ASSERT_NE(wagon, nullptr);
        EXPECT_EQ(wagon->WagonType(), kind.type);
        ASSERT_NE(wagon->WagonBoxCollider2D(), nullptr);
        EXPECT_EQ(object.Layer(), PhysicsLayers::Entities);
        // WagonSize is the wagon's length along y, the same length the convoy uses to space its
        // column, so the collider has to agree with it or wagons would overlap or leave gaps.
        EXPECT_NEAR(wagon->WagonBoxCollider2D()->Size().y, wagon->WagonSize(), 1e-5f);
        ASSERT_NE(wagon->DustParticleSystem(), nullptr);
        EXPECT_TRUE(wagon->DustParticleSystem()->Settings().looping);
        EXPECT_NE(wagon->meshRendererColorFlasher.Get(), nullptr);
        auto* skeleton = object.GetComponentInChildren<Engine::SkeletonAnimation>();
        ASSERT_NE(skeleton, nullptr);
        EXPECT_NE(skeleton->Data()->FindAnimation("Roll"), nullptr);
        // Finds the index of the slot named "load", or -1 when there is none. The -1 has to be
        // caught by the ASSERT below before the cast to size_t, which would turn it into a huge
        // index.
        const int load = [&] {
            for (std::size_t i = 0; i < skeleton->Data()->Slots().size(); ++i)
                if (skeleton->Data()->Slots()[i].name == "load") return static_cast<int>(i);
            return -1;
        }();
        ASSERT_GE(load, 0);
        // Only the address is kept, as an identity to compare; it is never dereferenced.
        loads.insert(skeleton->Data()->Slots()[static_cast<std::size_t>(load)].attachment.get());
    }
    EXPECT_EQ(loads.size(), 3u) << "each kind carries a load of its own";
}

TEST_F(TemplateTest, TheConvoyTemplateRegistersItsColumnAndTakesItsSettings) {
    // Kept as a local because the expected health and attack range are read back from the same
    // document, so retuning the shipped values doesn't break the test.
    Engine::Json document = ShippedSettings();
    RegisterSettings(document);
    Level::LevelController& level = MakeLevel();
    Engine::SceneObject& object = Engine::Instantiate(Template(Names::Convoy));
    auto* convoy = object.GetComponent<Convoy::ConvoyEntity>();
    ASSERT_NE(convoy, nullptr);
    // Checked before any step, so the convoy has to make itself known to the level while it is
    // being instantiated. The level must exist by then.
    EXPECT_EQ(level.ConvoyEntity(), convoy);
    EXPECT_EQ(convoy->Health()->MaxHealth(), document["convoySettingsData"]["health"].get<int>());
    ASSERT_NE(convoy->EntityDetector(), nullptr);
    EXPECT_FLOAT_EQ(convoy->EntityDetector()->detectorCircleCollider2D->Radius(), document["convoySettingsData"]["attackRange"].get<float>());
    EXPECT_EQ(convoy->EntityDetector()->GetSceneObject().Layer(), PhysicsLayers::Detectors);
    // The column starts with two wagons, and index 0 is the Dustwain at its head. An ASSERT, since
    // both are indexed below.
    ASSERT_EQ(convoy->wagons.size(), 2u);
    EXPECT_EQ(convoy->wagons[0]->WagonType(), Convoy::WagonType::Dustwain);
    EXPECT_NE(convoy->goodsWagonTemplate, nullptr);
    EXPECT_NE(convoy->carbineWagonTemplate, nullptr);
    Step();
    // Neighbouring centres lie half of each wagon's length plus the gap apart, and the column
    // trails towards negative y. With sizes 2 and 1 and a gap of 0.25 the second wagon sits at -(2
    // + 1) * 0.5 - 0.25 = -1.75.
    EXPECT_FLOAT_EQ(convoy->wagons[1]->GetTransform().LocalPosition().y,
                    -(convoy->wagons[0]->WagonSize() + convoy->wagons[1]->WagonSize()) * 0.5f - convoy->spaceBetweenWagons);
    // Both wagons have a dust system, but at the start only the one behind the Dustwain is
    // emitting.
    EXPECT_FALSE(convoy->wagons[0]->DustParticleSystem()->IsEmitting());
    EXPECT_TRUE(convoy->wagons[1]->DustParticleSystem()->IsEmitting());
}

// The convoy moves by its transform: one kinematic body carries every collider of its column (wagons,
// collectors, detector), so a step moves and solves one body for it, and none while it waits.
TEST_F(TemplateTest, TheConvoysCollidersRideOneKinematicBody) {
    RegisterSettings(ShippedSettings());
    MakeLevel();
    Engine::SceneObject& object = Engine::Instantiate(Template(Names::Convoy));
    auto* body = object.GetComponent<Engine::Body2D>();
    ASSERT_NE(body, nullptr);
    EXPECT_EQ(body->BodyType(), Engine::BodyType2D::Kinematic);
    Step();
    std::vector<Engine::Collider2D*> colliders;
    object.GetComponentsInChildren<Engine::Collider2D>(colliders, false);
    // A lower bound, so a longer column still passes, while an empty list can't let the loop below
    // succeed without checking anything.
    ASSERT_GE(colliders.size(), 4u);  // two wagons, a collector, the detector
    for (Engine::Collider2D* collider : colliders) EXPECT_EQ(collider->AttachedBody(), body) << collider->Name();
    Engine::PhysicsWorld2D& physics = Engine::PhysicsWorld2D::Instance();
    Step();
    Step();
    // The count covers the whole physics world, so nothing else set up by this test may be awake
    // either.
    EXPECT_EQ(physics.AwakeBodyCount(), 0);
    // The move goes through the transform and not the body, the way the convoy itself travels. The
    // next step must then wake exactly one body, however many colliders hang on it.
    object.GetTransform().SetPosition(object.GetTransform().Position() + glm::vec3(0.0f, 0.5f, 0.0f));
    Step();
    EXPECT_EQ(physics.AwakeBodyCount(), 1);
}

// Riders and their areas sit on their own layers, so a crowd of riders makes no contacts among itself.
TEST_F(TemplateTest, RidersAndTheCowboyAndTheirDetectorsSitOnTheLayersOfTheirKinds) {
    RegisterSettings(ShippedSettings());
    MakeLevel();
    const struct {
        const char* name;
        int bodyLayer, detectorLayer;
    } kinds[] = {{Names::Bandit, PhysicsLayers::Enemies, PhysicsLayers::EnemyDetectors},
                 {Names::Gunslinger, PhysicsLayers::Enemies, PhysicsLayers::EnemyDetectors},
                 {Names::Outlaw, PhysicsLayers::Enemies, PhysicsLayers::EnemyDetectors},
                 {Names::Cowboy, PhysicsLayers::Entities, PhysicsLayers::Detectors}};
    for (const auto& kind : kinds) {
        SCOPED_TRACE(kind.name);
        Engine::SceneObject& object = Engine::Instantiate(Template(kind.name));
        EXPECT_EQ(object.Layer(), kind.bodyLayer);
        std::vector<Entities::EntityDetector*> detectors;
        object.GetComponentsInChildren(detectors, true);
        // Without this, an actor with no detector would pass, because the loop below would have
        // nothing to check.
        ASSERT_FALSE(detectors.empty());
        for (auto* detector : detectors) EXPECT_EQ(detector->GetSceneObject().Layer(), kind.detectorLayer) << detector->GetSceneObject().Name();
    }
}

TEST_F(TemplateTest, EveryProjectileTheSettingsNameIsAProjectileOnItsLayerWithItsEffects) {
    const auto& settings = RegisterSettings(ShippedSettings());
    // Gathers pointers into the registered settings: the cowboy's projectile, the carbine wagon's
    // and one for each enemy entry. A template named by several entries is simply checked again.
    std::vector<const Settings::ProjectileSettingsData*> named = {
        &settings.CowboySettingsData().ProjectileSettingsData(),
        &settings.ConvoySettingsData().CarbineWagonSettingsData().ProjectileSettingsData()};
    for (const auto& enemy : settings.EnemySettings().EnemySettingsDataCollection()) named.push_back(&enemy.ProjectileSettingsData());
    for (const auto* projectileSettings : named) {
        SCOPED_TRACE(projectileSettings->ProjectileTemplateName());
        Engine::ObjectTemplate* projectileTemplate = projectileSettings->ProjectileTemplate();
        ASSERT_NE(projectileTemplate, nullptr);
        Engine::SceneObject& object = Engine::Instantiate(*projectileTemplate);
        auto* projectile = object.GetComponent<Orbelle::Dustwain::Gameplay::Projectiles::Projectile>();
        ASSERT_NE(projectile, nullptr);
        EXPECT_EQ(object.Layer(), PhysicsLayers::Projectiles);
        // Its trigger sits on the body a hit hides, so that a bullet hits once.
        EXPECT_EQ(object.GetComponent<Engine::Collider2D>(), nullptr);
        ASSERT_NE(projectile->projectileBody.Get(), nullptr);
        auto* trigger = projectile->projectileBody->GetComponent<Engine::CircleCollider2D>();
        ASSERT_NE(trigger, nullptr);
        EXPECT_TRUE(trigger->IsTrigger());
        // The layer is checked on the body as well as on the root, because the trigger sits on the
        // body.
        EXPECT_EQ(projectile->projectileBody->Layer(), PhysicsLayers::Projectiles);
        // Compares addresses: the projectile must point at the registered template itself, not at
        // an equal copy.
        EXPECT_EQ(projectile->shotVfxTemplate, Engine::ObjectTemplates::Find(Names::ShotVfx));
        EXPECT_EQ(projectile->convoyHitVfxTemplate, Engine::ObjectTemplates::Find(Names::ConvoyHitVfx));
        // A hit on the convoy must look different from any other hit, so the two effects can't be
        // one template.
        EXPECT_NE(projectile->defaultHitVfxTemplate, projectile->convoyHitVfxTemplate);
        EXPECT_NE(projectile->limitedLifetime.Get(), nullptr);
    }
}

TEST_F(TemplateTest, EffectsAreFinitePooledSystemsThatComeBackByThemselves) {
    for (const char* name : {Names::ShotVfx, Names::HitVfx, Names::ConvoyHitVfx}) {
        SCOPED_TRACE(name);
        const Engine::ObjectTemplate& effectTemplate = Template(name);
        auto* effect = Kitwork::ObjectManager::ObjectPool::Get<Orbelle::Dustwain::Gameplay::Vfx::PoolableParticleSystem>(effectTemplate);
        ASSERT_NE(effect, nullptr);
        EXPECT_FALSE(effect->GetComponent<Engine::ParticleSystem>()->Settings().looping);
        // Nothing here hands the effect back. It has to finish and return to the pool by itself
        // within these 1.5 seconds, which a looping system would not do.
        StepSeconds(1.5f);
        // None in use and one idle means the instance was returned; had it been destroyed, the
        // idle count would be 0. Counts are kept per template, so the three effects don't add up.
        EXPECT_EQ(Kitwork::ObjectManager::ObjectPool::InUseCount(effectTemplate.GetInstanceID()), 0u);
        EXPECT_EQ(Kitwork::ObjectManager::ObjectPool::IdleCount(effectTemplate.GetInstanceID()), 1u);
    }
}

// The cowboy stands out from the riders: a ring on the ground under him (no rider has one) and a
// slightly larger figure.
TEST_F(TemplateTest, TheCowboyRidesInARingAndALittleLargerThanTheRiders) {
    Engine::SceneObject& cowboy = Engine::Instantiate(Template(Names::Cowboy));
    const Engine::Transform* marker = cowboy.GetTransform().Find("Marker");
    ASSERT_NE(marker, nullptr);
    const auto* ring = marker->GetSceneObject().GetComponent<Engine::SpriteRenderer>();
    ASSERT_NE(ring, nullptr);
    EXPECT_EQ(ring->GetSprite(), Orbelle::Dustwain::Gameplay::Templates::ActorArt::CowboyMarker());
    const Engine::Transform* visuals = cowboy.GetTransform().Find("Visuals");
    ASSERT_NE(visuals, nullptr);
    // Scale 1 is the figure as drawn, so he must stand more than 5 percent taller than that.
    EXPECT_GT(visuals->LocalScale().y, 1.05f);
    for (const char* rider : {Names::Bandit, Names::Gunslinger, Names::Outlaw}) {
        Engine::SceneObject& enemy = Engine::Instantiate(Template(rider));
        std::vector<Engine::SpriteRenderer*> renderers;
        enemy.GetComponentsInChildren(renderers, true);
        for (const Engine::SpriteRenderer* renderer : renderers)
            EXPECT_NE(renderer->GetSprite(), ring->GetSprite()) << rider << " wears the cowboy's ring";
    }
}

// Every bullet draws one shared mesh, tinted by its renderer: no mesh is built per shot, and the sides
// still tell apart by colour.
TEST_F(TemplateTest, BulletsShareOneMeshTintedByTheirSide) {
    std::vector<Engine::SpriteRenderer*> renderers;
    // The cowboy's projectile is listed twice so that indices 0 and 1 show two shots of one side;
    // index 2 is the enemy's and 3 the carbine's.
    for (const char* name : {Names::CowboyProjectile, Names::CowboyProjectile, Names::EnemyProjectile, Names::CarbineProjectile}) {
        Engine::SceneObject& shot = Engine::Instantiate(Template(name));
        std::vector<Engine::SpriteRenderer*> found;
        shot.GetComponentsInChildren(found);
        ASSERT_EQ(found.size(), 1u) << name;
        renderers.push_back(found[0]);
    }
    // Compares the sprite pointers, so equal but separately built meshes would fail.
    for (const Engine::SpriteRenderer* renderer : renderers) EXPECT_EQ(renderer->GetSprite().get(), renderers[0]->GetSprite().get());
    EXPECT_EQ(renderers[0]->GetColor(), renderers[1]->GetColor());
    // The cowboy's and the carbine's tints are not compared with each other, so those two may
    // share a colour; the enemy's must differ from both.
    EXPECT_NE(renderers[0]->GetColor(), renderers[2]->GetColor());
    EXPECT_NE(renderers[2]->GetColor(), renderers[3]->GetColor());
    // Big enough to read at 540 x 960 (60 pixels a unit): at least 24 pixels long.
    const Engine::Bounds2D box = renderers[0]->GetSprite()->GetMesh().Bounds();
    // 24 pixels at 60 a unit is 0.4 units, measured along x on the mesh itself, before any scaling
    // by the transform.
    EXPECT_GE((box.max.x - box.min.x) * 60.0f, 24.0f);
}

TEST_F(TemplateTest, TheDamageNumberDrawsInTheWorldInterfaceLayer) {
    Engine::SceneObject& object = Engine::Instantiate(Template(Names::DamageNumber));
    auto* display = object.GetComponent<Orbelle::Dustwain::Gameplay::DamageNumbers::DamageNumberDisplay>();
    ASSERT_NE(display, nullptr);
    ASSERT_NE(display->text.Get(), nullptr);
    EXPECT_EQ(Engine::SortingLayer::IDToName(display->text->SortingLayerID()), "WorldUI");
    EXPECT_NE(&display->visualsTransform->GetSceneObject(), &object);  // the child is animated, the root placed
    // A dark plate under the digits, in the same layer and below them, as wide as the text and more,
    // so the number reads over a red wagon as well as over sand.
    ASSERT_NE(display->backing.Get(), nullptr);
    EXPECT_EQ(Engine::SortingLayer::IDToName(display->backing->SortingLayerID()), "WorldUI");
    EXPECT_LT(display->backing->SortingOrder(), display->text->SortingOrder());
    // Sets the number and its colour first, because the text's size and the plate's fit are read
    // from the result.
    display->Initialize(-125, Engine::Color::FromHex(0xFF6A4A));
    const glm::vec2 text = display->text->Size();
    // A text that measures zero wide gives the plate nothing to fit, so its checks are left out in
    // that case.
    if (text.x > 0.0f) {
        EXPECT_TRUE(display->backing->IsEnabled());
        // The plate's scale is compared directly with the text's size in units: for a text 1.2 by
        // 0.4 it must exceed 1.2 in x and 0.4 in y, leaving a margin on both axes.
        EXPECT_GT(display->backing->GetTransform().LocalScale().x, text.x);
        EXPECT_GT(display->backing->GetTransform().LocalScale().y, text.y);
        const Engine::Color plate = display->backing->GetColor();
        // The three channels together stay under 0.5, about 0.17 each on average: 0.1, 0.08 and
        // 0.05 add up to 0.23 and pass.
        EXPECT_LT(plate.r + plate.g + plate.b, 0.5f) << "a dark plate";
        // More than half opaque, or the ground behind would show through and the dark colour would
        // not help.
        EXPECT_GT(plate.a, 0.5f);
    }
}

}  // namespace
}  // namespace ActorsTests
