/*
 * Builds the actors of a level in code (wagons, convoy, riders, train, pickups, bullets, effects,
 * damage numbers) and registers a builder for each under a template name. A builder gets a bare
 * root object, adds components and children, and sets the pointers between them by hand, so a part
 * has to exist before it is handed to another. RegisterActorTemplates ties the builders to their
 * names, colours and values. Builders find other templates by name, so effects are registered
 * ahead of enemies and bullets, and wagons ahead of the convoy. Enemies and the cowboy share
 * BuildRiderArt and WireRiderVisuals.
 */
#include "game/Gameplay/Templates/ActorTemplates.h"

#include <memory>
#include <string>

#include "engine/core/ObjectTemplate.h"
#include "engine/core/SceneObject.h"
#include "engine/physics/Body2D.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/CircleCollider2D.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/SkeletonAnimation.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/TextRenderer.h"
#include "engine/render/TrailRenderer.h"
#include "game/Common/Behaviours/LimitedLifetime.h"
#include "game/Common/ColorFlasher/MeshColorFlasher.h"
#include "game/Gameplay/Constants/PhysicsLayers.h"
#include "game/Gameplay/Constants/SortingLayers.h"
#include "game/Gameplay/DamageNumbers/DamageNumberDisplay.h"
#include "game/Gameplay/Entities/Convoy/CarbineWagonAttackController.h"
#include "game/Gameplay/Entities/Convoy/CarbineWagonVisuals.h"
#include "game/Gameplay/Entities/Convoy/ConvoyEntity.h"
#include "game/Gameplay/Entities/Convoy/Wagon.h"
#include "game/Gameplay/Entities/Convoy/WagonVisuals.h"
#include "game/Gameplay/Entities/EntityDetector.h"
#include "game/Gameplay/Entities/Cowboy/CowboyAttackController.h"
#include "game/Gameplay/Entities/Cowboy/CowboyEntity.h"
#include "game/Gameplay/Entities/Cowboy/CowboyEntityVisuals.h"
#include "game/Gameplay/Entities/Cowboy/CowboyEquipmentVisuals.h"
#include "game/Services/Settings/CowboyEquipmentSetData.h"
#include "game/Gameplay/Entities/Cowboy/CowboyInput.h"
#include "game/Gameplay/Entities/Enemies/EnemyEntity.h"
#include "game/Gameplay/Entities/Enemies/EnemyEntityVisuals.h"
#include "game/Gameplay/Entities/Enemies/EnemyTombstoneFixer.h"
#include "engine/render/Animator.h"
#include "game/Common/ColorFlasher/SpriteColorFlasher.h"
#include "game/Gameplay/HealthSystem/Health.h"
#include "game/Gameplay/Hazards/Train.h"
#include "game/Gameplay/Pickups/Pickup.h"
#include "game/Gameplay/Entities/Convoy/ConvoyPickupCollector.h"
#include "game/Gameplay/Entities/Cowboy/CowboyPickupController.h"
#include "game/Gameplay/Projectiles/Projectile.h"
#include "game/Gameplay/Templates/ActorArt.h"
#include "game/Gameplay/Vfx/PoolableParticleSystem.h"
#include "game/Gameplay/Vfx/PoolableParticleSystemStopTrigger.h"

namespace Orbelle::Dustwain::Gameplay::Templates {
namespace {

using Constants::PhysicsLayers;
using Entities::Convoy::WagonType;
using Names = ActorTemplateNames;

/// Makes `root` a wagon of `type`: skeletal art with a mesh flash, a collider, dust at its tail.
void BuildWagon(Engine::SceneObject& root, WagonType type) {
    // The steps down to the type check are common to the wagon kinds. There the covered and goods
    // wagons get a collector and return, while the carbine wagon goes on to get its muzzles and
    // attack.
    root.SetLayer(PhysicsLayers::Entities);
    const float length = ActorArt::WagonLength(type);
    auto* box = root.AddComponent<Engine::BoxCollider2D>();
    // The column runs along y, so the length is the box's height and 1.5 its width. The same
    // `length` also places the dust and fills wagonSize, so WagonLength is the one place to change
    // it.
    box->SetSize({1.5f, length});
    Engine::SceneObject* art = Engine::SceneObject::Create("Art", &root.GetTransform());
    // The art is a child raised by 0.3, so the collider stays centred on the root while the
    // drawing is shifted against it.
    art->GetTransform().SetLocalPosition({0, 0.3f, 0});
    auto* skeleton = art->AddComponent<Engine::SkeletonAnimation>(ActorArt::WagonSkeleton(type), "Roll", true);
    auto* renderer = art->AddComponent<Engine::MeshRenderer>();
    renderer->SetSortingOrder(10);
    auto* flasher = root.AddComponent<Common::ColorFlasher::MeshColorFlasher>();
    flasher->meshRenderers.emplace_back(renderer);
    Engine::SceneObject* dust = Engine::SceneObject::Create("Dust", &root.GetTransform());
    // The root is the wagon's centre, so half the length below it is the tail: a wagon 4 units
    // long would raise dust at y = -2. The half turn below points the emitter the opposite way to
    // the wagon.
    dust->GetTransform().SetLocalPosition({0, -length * 0.5f, 0});
    dust->GetTransform().SetLocalAngle(180.0f);
    auto* particles = dust->AddComponent<Engine::ParticleSystem>(ActorArt::Dust());
    particles->SetSortingOrder(-1);
    auto* wagon = root.AddComponent<Entities::Convoy::Wagon>();
    wagon->wagonType = type;
    wagon->wagonSize = length;
    wagon->wagonBoxCollider2D = box;
    wagon->meshRendererColorFlasher = flasher;
    wagon->dustParticleSystem = particles;
    auto* visuals = art->AddComponent<Entities::Convoy::WagonVisuals>();
    visuals->skeletonAnimation = skeleton;
    visuals->wagon = wagon;
    // The wagon, its visuals and its flash are complete by now, so the early return leaves nothing
    // common undone. Add parts meant for every kind above this check.
    if (type != WagonType::Carbine) {
        // Covered and goods wagons take the cowboy's deliveries through a trigger of their own.
        Engine::SceneObject* collectorObject = Engine::SceneObject::Create("Collector", &root.GetTransform());
        collectorObject->SetLayer(PhysicsLayers::Pickups);
        auto* area = collectorObject->AddComponent<Engine::CircleCollider2D>();
        // Reaches past the wagon's sides: the box is 0.75 wide on either side of the centre, so
        // the trigger extends 0.55 further, and the cowboy can deliver from beside the wagon
        // without touching it.
        area->SetRadius(1.3f);
        area->SetIsTrigger(true);
        collectorObject->AddComponent<Entities::Convoy::ConvoyPickupCollector>()->wagon = wagon;
        return;
    }
    // The carbine wagon fires from muzzles on either side of its turret.
    auto muzzle = [&](const char* name, float x) {
        Engine::SceneObject* object = Engine::SceneObject::Create(name, &root.GetTransform());
        // The muzzles hang from the root and not from the art, so they carry the art's 0.3 offset
        // themselves. Move both together if the turret is to stay between its muzzles.
        object->GetTransform().SetLocalPosition({x, 0.3f, 0});
        return &object->GetTransform();
    };
    auto* attack = root.AddComponent<Entities::Convoy::CarbineWagonAttackController>();
    attack->wagon = wagon;
    // The sign of x decides the side: 0.6 to the right of the wagon's centre, -0.6 to the left.
    // Keep the pair matched with the right and left animations set below.
    attack->shootRightTransform = muzzle("MuzzleRight", 0.6f);
    attack->shootLeftTransform = muzzle("MuzzleLeft", -0.6f);
    auto* armed = art->AddComponent<Entities::Convoy::CarbineWagonVisuals>();
    armed->carbineWagonAttackController = attack;
    armed->skeletonAnimation = skeleton;
    const auto& data = skeleton->Data();
    // The animations are found by name in the skeleton that WagonSkeleton built for this type, so
    // these four strings have to match the names given there.
    armed->shootRightAnimation = data->FindAnimation("ShootRight");
    armed->shootLeftAnimation = data->FindAnimation("ShootLeft");
    armed->idleRightAnimation = data->FindAnimation("IdleRight");
    armed->idleLeftAnimation = data->FindAnimation("IdleLeft");
}

/// The convoy with a covered wagon at the lead and a goods wagon behind it. The scene sets the finish
/// line (`convoyWinPositionTransform`).
void BuildConvoy(Engine::SceneObject& root) {
    // The convoy moves by its transform; one kinematic body carries the colliders of its wagons, their
    // collectors and its detector, so the physics moves (and solves) one body per step instead of each.
    root.AddComponent<Engine::Body2D>()->SetBodyType(Engine::BodyType2D::Kinematic);
    // One health on the root stands for the whole convoy; BuildWagon gives the wagons none of
    // their own.
    auto* health = root.AddComponent<HealthSystem::Health>();
    health->damageNumberColor = Engine::Color::FromHex(0xFF6A4A);
    health->damageNumberVerticalOffset = 1.0f;
    auto* convoy = root.AddComponent<Entities::Convoy::ConvoyEntity>();
    convoy->health = health;
    convoy->spaceBetweenWagons = 0.35f;
    // These lookups run when the convoy is built, so both wagon templates have to be registered by
    // then. RegisterActorTemplates therefore lists the wagons above the convoy.
    convoy->goodsWagonTemplate = Engine::ObjectTemplates::Find(Names::GoodsWagon);
    convoy->carbineWagonTemplate = Engine::ObjectTemplates::Find(Names::CarbineWagon);
    Engine::SceneObject* container = Engine::SceneObject::Create("Wagons", &root.GetTransform());
    convoy->wagonContainer = &container->GetTransform();
    // The order of this list is the order of `wagons`, with the covered wagon first as the lead. A
    // name with no template is skipped and leaves no empty entry, so if the covered wagon were
    // missing the goods wagon would become entry 0.
    for (const char* name : {Names::DustwainWagon, Names::GoodsWagon}) {
        if (const Engine::ObjectTemplate* wagonTemplate = Engine::ObjectTemplates::Find(name)) {
            // The wagons become children of the container, which is itself a child of the root, so
            // they follow the convoy's transform and their colliders come under its one body.
            Engine::SceneObject& wagon = Engine::Instantiate(*wagonTemplate, &container->GetTransform());
            convoy->wagons.emplace_back(wagon.GetComponent<Entities::Convoy::Wagon>());
        }
    }
    Engine::SceneObject* detectorObject = Engine::SceneObject::Create("Detector", &root.GetTransform());
    // The layer is picked by what the detector looks for, here enemies, and not by the convoy that
    // owns it.
    detectorObject->SetLayer(PhysicsLayers::DetectorLayer(Entities::EntityType::Enemy));
    auto* circle = detectorObject->AddComponent<Engine::CircleCollider2D>();
    circle->SetIsTrigger(true);
    auto* detector = detectorObject->AddComponent<Entities::EntityDetector>();
    detector->detectorCircleCollider2D = circle;
    detector->targetEntityType = Entities::EntityType::Enemy;
    convoy->entityDetector = detector;
}

// Gives `owner` a child with a trigger circle and a detector for `targets`, placed on the layer
// that belongs to those targets. A child of its own for each detector lets one owner carry
// several, as the enemies do. No radius is set here; the detector is handed its circle instead.
// The returned reference points at the component on the new child, and callers keep its address,
// so it is valid as long as that child exists.
Entities::EntityDetector& AddDetector(Engine::SceneObject& owner, const char* name, Entities::EntityType targets) {
    Engine::SceneObject* object = Engine::SceneObject::Create(name, &owner.GetTransform());
    object->SetLayer(PhysicsLayers::DetectorLayer(targets));
    auto* circle = object->AddComponent<Engine::CircleCollider2D>();
    circle->SetIsTrigger(true);
    auto* detector = object->AddComponent<Entities::EntityDetector>();
    detector->detectorCircleCollider2D = circle;
    detector->targetEntityType = targets;
    return *detector;
}

/// An enemy of record `id` in its colours: a kinematic body on the Enemies layer, health, movement,
/// its two detectors for the convoy, rider art that leaves a grave under the living.
void BuildEnemy(Engine::SceneObject& root, const char* id, const Engine::Color& coat, const Engine::Color& hat) {
    // Enemies take the layer that belongs to their entity type, while the cowboy and the wagons
    // are put on the Entities layer.
    root.SetLayer(PhysicsLayers::EntityLayer(Entities::EntityType::Enemy));
    auto* body = root.AddComponent<Engine::Body2D>();
    body->SetBodyType(Engine::BodyType2D::Kinematic);
    root.AddComponent<Engine::CircleCollider2D>()->SetRadius(0.45f);
    auto* health = root.AddComponent<HealthSystem::Health>();
    health->damageNumberColor = Engine::Color::FromHex(0xFFE14D);
    health->damageNumberVerticalOffset = 0.9f;
    auto* movement = root.AddComponent<Entities::EntityMovement>();
    movement->entityRigidbody2D = body;
    auto* enemy = root.AddComponent<Entities::Enemies::EnemyEntity>();
    // Health and movement are assigned before the visuals are wired at the end, because
    // WireRiderVisuals fetches both through the entity.
    enemy->health = health;
    enemy->entityMovement = movement;
    enemy->id = id;
    // Found while the enemy is being built, which is why the spawn effect is registered before the
    // enemies.
    enemy->spawnVfxTemplate = Engine::ObjectTemplates::Find(Names::SpawnVfx);
    // Two detectors with separate circles let the range at which shooting starts differ from the
    // range at which it stops. Both look for the convoy, so the cowboy is not among their targets.
    enemy->startShootingEntityDetector = &AddDetector(root, "StartShooting", Entities::EntityType::Convoy);
    enemy->stopShootingEntityDetector = &AddDetector(root, "StopShooting", Entities::EntityType::Convoy);
    const RiderArt art = BuildRiderArt(root, ActorArt::Rider(coat, hat, false));
    // The group sits on the art object, above the horse, body, hat and gun, so the fixer has one
    // component through which to reorder the whole rider.
    auto* group = art.art->AddComponent<Engine::SortingGroup>();
    auto* fixer = art.art->AddComponent<Entities::Enemies::EnemyTombstoneFixer>();
    fixer->sortingGroup = group;
    // The death animation's event sends the grave under the living.
    Engine::Ref<Entities::Enemies::EnemyTombstoneFixer> fixerRef = fixer;
    // The animator raises its events by name, so the listener acts on the tombstone event and
    // ignores others. It holds a Ref and asks it for the fixer at each call, so an event that
    // comes when the fixer is gone does nothing.
    art.animator->AnimationEventRaised.Add([fixerRef](const std::string& name) {
        if (name == ActorArt::FixTombstoneEvent)
            if (auto* f = fixerRef.Get()) f->FixTombstoneOrder();
    });
    auto* visuals = art.art->AddComponent<Entities::Enemies::EnemyEntityVisuals>();
    visuals->enemyEntity = enemy;
    // Fills the fields common to riders. `enemyEntity` is set separately above because it belongs
    // to the enemies' own visuals type.
    WireRiderVisuals(*visuals, art, *enemy);
}

/// The cowboy: a kinematic body on the Entities layer, an uninitialized health, movement, input, his
/// attack with its detector and gun, and two horses under one mirrored visuals root (the base horse
/// shown, the "Hell Stallion" hidden), each with its own animator.
/// Dresses one horse's rider art in the default outfit, with arms and boots, and lets it change outfit.
void AddOutfit(const RiderArt& art) {
    // These names are the ones BuildRiderArt gives its parts, and the hat is looked up under the
    // body because it is the body's child. If either is missing the function returns before adding
    // anything, so the rider keeps his plain art.
    Engine::Transform* body = art.art->GetTransform().Find("Body");
    Engine::Transform* hat = body ? body->Find("Hat") : nullptr;
    if (!body || !hat) return;
    auto* outfit = art.art->AddComponent<Entities::Cowboy::CowboyEquipmentVisuals>();
    // Hands over the function itself, so the outfit component can turn part names into sprites.
    // OutfitSprite returns null for a name it doesn't know.
    outfit->spriteLibrary = &ActorArt::OutfitSprite;
    outfit->hatSpriteRenderer = hat->GetSceneObject().GetComponent<Engine::SpriteRenderer>();
    outfit->jacketBodySpriteRenderer = body->GetSceneObject().GetComponent<Engine::SpriteRenderer>();
    // One pass per arm, with the sign of x choosing the name: -0.36 makes ArmLeft and 0.36 makes
    // ArmRight. The arms are children of the body, so they move with it when it is animated.
    for (float x : {-0.36f, 0.36f}) {
        Engine::SceneObject* arm = Engine::SceneObject::Create(x < 0 ? "ArmLeft" : "ArmRight", body);
        arm->GetTransform().SetLocalPosition({x, 0.08f, 0});
        auto* renderer = arm->AddComponent<Engine::SpriteRenderer>(ActorArt::OutfitSprite("Cowboy/Default/JacketArm"));
        // Above the jacket body at 21 and below the hat at 23, so the shoulders cover the coat and
        // the brim covers the shoulders.
        renderer->SetSortingOrder(22);
        outfit->jacketArmSpriteRenderers.emplace_back(renderer);
    }
    // The boots hang from the art and not from the body, so the body's animation doesn't move
    // them. Their order of 20 keeps them under the jacket.
    Engine::SceneObject* boots = Engine::SceneObject::Create("Boots", &art.art->GetTransform());
    auto* bootsRenderer = boots->AddComponent<Engine::SpriteRenderer>(ActorArt::OutfitSprite("Cowboy/Default/Boots"));
    bootsRenderer->SetSortingOrder(20);
    outfit->bootsSpriteRenderer = bootsRenderer;
    // Hat and jacket reuse the renderers made by BuildRiderArt and swap their sprites, so their
    // sorting orders and their entries in the flasher stay as they were. Arms and boots had no
    // renderer to reuse.
    outfit->hatSpriteRenderer->SetSprite(ActorArt::OutfitSprite("Cowboy/Default/Hat"));
    outfit->jacketBodySpriteRenderer->SetSprite(ActorArt::OutfitSprite("Cowboy/Default/JacketBody"));
    // The flasher tints the new parts too.
    art.flasher->spriteRenderers.emplace_back(bootsRenderer);
    // BuildRiderArt filled the flasher's list before these parts existed, so they have to be
    // appended by hand. With four renderers from there, the boots and two arms, the list holds
    // seven.
    for (const auto& arm : outfit->jacketArmSpriteRenderers) art.flasher->spriteRenderers.emplace_back(arm);
}

// Puts the game logic on the root and the drawn rider under a "Visuals" child, so that mirroring
// and scaling the child leave the collider, detector, marker and stack alone. Both horses are
// built and dressed here up front, and the entity is given the two objects and the outfits to
// choose between.
void BuildCowboy(Engine::SceneObject& root, const Services::Settings::CameraShakeSettings& shake,
                 const std::vector<Services::Settings::CowboyEquipmentSetData>& outfits) {
    root.SetLayer(PhysicsLayers::Entities);
    auto* body = root.AddComponent<Engine::Body2D>();
    body->SetBodyType(Engine::BodyType2D::Kinematic);
    root.AddComponent<Engine::CircleCollider2D>()->SetRadius(0.45f);
    auto* health = root.AddComponent<HealthSystem::Health>();
    auto* movement = root.AddComponent<Entities::EntityMovement>();
    movement->entityRigidbody2D = body;
    auto* input = root.AddComponent<Entities::Cowboy::CowboyInput>();
    auto* cowboy = root.AddComponent<Entities::Cowboy::CowboyEntity>();
    // Set before the visuals are wired near the end, since WireRiderVisuals reads health and
    // movement back from the entity.
    cowboy->health = health;
    cowboy->entityMovement = movement;
    cowboy->cowboyInput = input;
    // He stands out from the riders: a teal ring on the ground under him and a little more size.
    Engine::SceneObject* marker = Engine::SceneObject::Create("Marker", &root.GetTransform());
    // Order 19 is one below the horse at 20, so the ring is drawn under the rider. Being a child
    // of the root, it is neither enlarged nor mirrored with him.
    marker->AddComponent<Engine::SpriteRenderer>(ActorArt::CowboyMarker())->SetSortingOrder(19);
    Engine::SceneObject* visualsRoot = Engine::SceneObject::Create("Visuals", &root.GetTransform());
    // The scale reaches everything under this object, the muzzle included: its local (0.3, 0.35)
    // ends up at about (0.34, 0.39) from the root. The collider on the root keeps its radius of
    // 0.45.
    visualsRoot->GetTransform().SetLocalScale({1.12f, 1.12f, 1.0f});
    // The muzzle sits under the visuals root that mirrors him, so a volley leaves from the gun he is
    // drawn with whichever way he faces.
    Engine::SceneObject* gun = Engine::SceneObject::Create("Gun", &visualsRoot->GetTransform());
    gun->GetTransform().SetLocalPosition({0.3f, 0.35f, 0});
    auto* attack = root.AddComponent<Entities::Cowboy::CowboyAttackController>();
    attack->cowboyEntity = cowboy;
    // Hangs from the root, so its circle is not scaled or mirrored with the visuals.
    attack->entityDetector = &AddDetector(root, "Detector", Entities::EntityType::Enemy);
    attack->spaceBetweenProjectiles = 0.45f;
    attack->projectileSpawnPositionTransform = &gun->GetTransform();
    attack->shotCameraShakeSettings = shake;
    // Both riders get the same coat and wide hat; the last argument of the second call is what
    // gives it the other horse.
    const RiderArt baseHorse = BuildRiderArt(*visualsRoot, ActorArt::Rider(ActorPalette::CowboyCoat, ActorPalette::CowboyHat, true));
    const RiderArt stallion = BuildRiderArt(*visualsRoot, ActorArt::Rider(ActorPalette::CowboyCoat, ActorPalette::CowboyHat, true, true));
    // BuildRiderArt names its object "Art" each time, so the two siblings are renamed to tell them
    // apart.
    baseHorse.art->SetName("BaseHorse");
    stallion.art->SetName("HellStallion");
    AddOutfit(baseHorse);
    AddOutfit(stallion);
    cowboy->cowboyEquipmentSetDataCollection = outfits;
    // Switched off once it is fully built and dressed, so changing horses takes no more than
    // switching the two objects. It has its own animator and flasher, separate from those of the
    // base horse.
    stallion.art->SetActive(false);
    cowboy->baseHorseObject = baseHorse.art;
    cowboy->hellStallionObject = stallion.art;
    Engine::SceneObject* stack = Engine::SceneObject::Create("Stack", &root.GetTransform());
    // The stack belongs to the root, so carried pickups stay at 0.9 above his centre whichever way
    // the visuals are mirrored.
    stack->GetTransform().SetLocalPosition({0, 0.9f, 0});
    auto* pickups = root.AddComponent<Entities::Cowboy::CowboyPickupController>();
    pickups->followTransform = &stack->GetTransform();
    pickups->verticalSpaceBetweenPickups = 0.55f;
    // Placed on the visuals root and not on a horse, so the component stays active when either
    // horse is switched off.
    auto* visuals = visualsRoot->AddComponent<Entities::Cowboy::CowboyEntityVisuals>();
    visuals->cowboyEntity = cowboy;
    visuals->cowboyAttackController = attack;
    // Starts with the base horse's animator and flasher, the horse that is shown first.
    WireRiderVisuals(*visuals, baseHorse, *cowboy);
    // Has to follow WireRiderVisuals, which has just set this field to the base horse's art. The
    // visuals root takes in both horses and the muzzle, so turning it turns them together.
    visuals->visualsTransform = &visualsRoot->GetTransform();
}

/// A train running right along its x axis: a locomotive and two cars on a kinematic body, a trigger
/// box on the Hazards layer over its whole length. Riders it touches are crushed; a convoy caught on
/// the crossing is ground down tick by tick.
void BuildTrain(Engine::SceneObject& root, const Services::Settings::CameraShakeSettings& shake) {
    root.SetLayer(PhysicsLayers::Hazards);
    // Sets both the drawn train and its trigger, so the two keep the same length.
    constexpr float length = 13.0f;
    auto* body = root.AddComponent<Engine::Body2D>();
    body->SetBodyType(Engine::BodyType2D::Kinematic);
    auto* box = root.AddComponent<Engine::BoxCollider2D>();
    box->SetSize({length, 1.5f});
    // The art has its nose at x = 2 and runs back from there, so the box's centre lies at -6.5 + 2
    // = -4.5. With a length of 13 it spans from -11 to 2, exactly the length of the drawn train.
    // Without the offset it would reach 4.5 ahead of the locomotive.
    box->SetOffset({-length * 0.5f + 2.0f, 0.0f});
    box->SetIsTrigger(true);
    Engine::SceneObject* art = Engine::SceneObject::Create("Art", &root.GetTransform());
    auto* renderer = art->AddComponent<Engine::SpriteRenderer>(ActorArt::Train(length));
    renderer->SetSortingLayerName("Foreground");
    auto* train = root.AddComponent<Hazards::Train>();
    train->trainBoxCollider2D = box;
    train->trainRigidbody2D = body;
    train->speed = 12.0f;
    // Entity types combine as flags, so one field can name several. Enemies and the cowboy are in
    // the instant group and the convoy in the constant one; no type is in both, so nothing takes
    // the two kinds of damage.
    train->instantDamageEntityType = Entities::EntityType::Enemy | Entities::EntityType::Cowboy;
    train->constantDamageEntityType = Entities::EntityType::Convoy;
    train->instantDamage = 999;
    train->constantDamage = 12;
    train->constantDamageRate = 0.25f;
    train->distanceToHideWarning = 30.0f;
    train->distanceToDeactivate = 40.0f;
    train->cameraShakeSettings = shake;
}

/// A pickup lying in the level: a sprite and a trigger on the Pickups layer.
void BuildPickup(Engine::SceneObject& root, Pickups::PickupType type, std::int32_t value) {
    // The same layer that BuildWagon gives the collectors of the covered and goods wagons.
    root.SetLayer(PhysicsLayers::Pickups);
    auto* collider = root.AddComponent<Engine::CircleCollider2D>();
    collider->SetRadius(0.45f);
    collider->SetIsTrigger(true);
    auto* sprite = root.AddComponent<Engine::SpriteRenderer>(ActorArt::PickupSprite(type));
    sprite->SetSortingOrder(5);
    auto* pickup = root.AddComponent<Pickups::Pickup>();
    pickup->pickupType = type;
    // The meaning of the number depends on the type: registration passes 10 for coins and 25 for
    // convoy health.
    pickup->pickupValue = value;
    pickup->spriteRenderer = sprite;
    pickup->pickupCollider2D = collider;
}

/// A pooled finite effect.
void BuildEffect(Engine::SceneObject& root, const Engine::ParticleSettings& settings) {
    auto* particles = root.AddComponent<Engine::ParticleSystem>(settings);
    particles->SetSortingLayerName("Foreground");
    // The stop trigger is added to the same object as the particle system it serves, and before
    // the pooled component, which needs a pointer to it.
    auto* trigger = root.AddComponent<Vfx::PoolableParticleSystemStopTrigger>();
    auto* pooled = root.AddComponent<Vfx::PoolableParticleSystem>();
    pooled->poolableParticleSystemStopTrigger = trigger;
}

/// A bullet: a kinematic body, a trail, a lifetime, and its visible body with a small trigger on the
/// Projectiles layer. The trigger sits on the visible body, which a hit hides: one hit per bullet.
void BuildProjectile(Engine::SceneObject& root, const Engine::Color& color, const char* hitEffect, float scale = 1.0f) {
    // Logic, body and trail go on the root, and what is drawn and what hits go on the child.
    // Hiding the child therefore removes the sprite and the trigger together, while the root with
    // its trail and lifetime carries on.
    root.SetLayer(PhysicsLayers::Projectiles);
    auto* body = root.AddComponent<Engine::Body2D>();
    body->SetBodyType(Engine::BodyType2D::Kinematic);
    auto* lifetime = root.AddComponent<Common::Behaviours::LimitedLifetime>();
    lifetime->lifeTime = 1.2f;
    auto* trail = root.AddComponent<Engine::TrailRenderer>();
    // The trail is on the root, which is not scaled, so `scale` is applied by hand: the heavy
    // bullet at 1.6 starts with a trail 0.32 wide. It narrows to nothing at the tail.
    trail->SetWidths(0.2f * scale, 0.0f);
    // Both ends keep the bullet's own colour and differ in alpha, so the trail fades from 0.8 to
    // clear without changing hue.
    trail->SetColors(Engine::Color(color.r, color.g, color.b, 0.8f), Engine::Color(color.r, color.g, color.b, 0.0f));
    trail->SetPointLifetime(0.15f);
    trail->SetSortingLayerName("Foreground");
    Engine::SceneObject* visible = Engine::SceneObject::Create("Body", &root.GetTransform());
    // Set again here because the collider is on this child and not on the root.
    visible->SetLayer(PhysicsLayers::Projectiles);
    visible->GetTransform().SetLocalScale({scale, scale, 1.0f});
    auto* circle = visible->AddComponent<Engine::CircleCollider2D>();
    // At a scale of 1.6 the effective radius is 0.14 x 1.6 = 0.224. Multiplying by `scale` here as
    // well would apply it twice.
    circle->SetRadius(0.14f);  // scaled with the body
    circle->SetIsTrigger(true);
    // Every bullet draws the one shared mesh, tinted by its renderer.
    auto* sprite = visible->AddComponent<Engine::SpriteRenderer>(ActorArt::Bullet());
    sprite->SetColor(color);
    sprite->SetSortingLayerName("Foreground");
    sprite->SetSortingOrder(5);
    auto* projectile = root.AddComponent<Projectiles::Projectile>();
    projectile->limitedLifetime = lifetime;
    projectile->projectileBody = visible;
    projectile->trailRenderer = trail;
    projectile->projectileRigidbody2D = body;
    // The effects are found by name while the bullet is being built, so the three of them have to
    // be registered before it.
    projectile->shotVfxTemplate = Engine::ObjectTemplates::Find(Names::ShotVfx);
    projectile->defaultHitVfxTemplate = Engine::ObjectTemplates::Find(hitEffect);
    projectile->convoyHitVfxTemplate = Engine::ObjectTemplates::Find(Names::ConvoyHitVfx);
}

/// A floating number in the world-interface layer, on a dark plate so it reads over anything.
void BuildDamageNumber(Engine::SceneObject& root) {
    // Built on the first call and then shared by every damage number. It is one unit square, so a
    // renderer's transform can size it, and white, so its colour can be set freely.
    static const std::shared_ptr<Engine::Sprite> plate =
        Engine::Sprite::FromShape(Engine::ShapeKind::RoundedRectangle, {1, 1}, Engine::Color::White(), 8, 0.3f);
    Engine::SceneObject* visuals = Engine::SceneObject::Create("Visuals", &root.GetTransform());
    // The plate has an object of its own under the visuals, so it can be stretched to fit the
    // number without stretching the text, and both still move with the visuals.
    Engine::SceneObject* backing = Engine::SceneObject::Create("Backing", &visuals->GetTransform());
    auto* backingRenderer = backing->AddComponent<Engine::SpriteRenderer>(plate);
    backingRenderer->SetSortingLayerID(Constants::SortingLayers::WorldUIId());
    // Text and plate share a sorting layer, so the negative order is what puts the plate behind
    // the digits.
    backingRenderer->SetSortingOrder(-1);
    auto* text = visuals->AddComponent<Engine::TextRenderer>();
    text->SetCharacterSize(0.75f);
    text->SetSortingLayerID(Constants::SortingLayers::WorldUIId());
    auto* display = root.AddComponent<DamageNumbers::DamageNumberDisplay>();
    display->text = text;
    display->backing = backingRenderer;
    display->visualsTransform = &visuals->GetTransform();
}

}  // namespace

// Builds an "Art" child under `root` with horse, body, hat and gun, plus the animator and flasher
// that drive them, and returns pointers to the three. The names and nesting are a contract: the
// controller animates "Body" and "Body/Gun" and recolours "Horse" and "Body/Hat" by path, and
// AddOutfit searches by the same names. Renaming or moving a part breaks both.
RiderArt BuildRiderArt(Engine::SceneObject& root, const ActorArt::RiderParts& parts) {
    RiderArt built;
    built.art = Engine::SceneObject::Create("Art", &root.GetTransform());
    auto add = [](const char* name, const std::shared_ptr<Engine::Sprite>& sprite, Engine::Transform* parent, glm::vec3 at, int order) {
        Engine::SceneObject* object = Engine::SceneObject::Create(name, parent);
        object->GetTransform().SetLocalPosition(at);
        object->AddComponent<Engine::SpriteRenderer>(sprite)->SetSortingOrder(order);
        return object;
    };
    add("Horse", parts.horse, &built.art->GetTransform(), {0, 0, 0}, 20);
    // Hat and gun are children of the body, so they lean and topple with it, and their positions
    // are relative to it: the gun at (0.3, 0.25) is at (0.3, 0.2) from the art. The orders run
    // from the horse at 20 through body and gun to the hat at 23.
    Engine::SceneObject* body = add("Body", parts.body, &built.art->GetTransform(), {0, -0.05f, 0}, 21);
    add("Hat", parts.hat, &body->GetTransform(), {0, 0.02f, 0}, 23);
    add("Gun", parts.gun, &body->GetTransform(), {0.3f, 0.25f, 0}, 22);
    // The animator goes on the art object because the controller's paths start there.
    built.animator = built.art->AddComponent<Engine::Animator>(ActorArt::RiderController());
    built.flasher = built.art->AddComponent<Common::ColorFlasher::SpriteColorFlasher>();
    std::vector<Engine::SpriteRenderer*> renderers;
    // Comes after the parts are added, since it collects the renderers present at this moment.
    // Parts added later, such as the outfit's arms and boots, have to be put into the flasher by
    // whoever adds them.
    built.art->GetComponentsInChildren<Engine::SpriteRenderer>(renderers, true);
    for (auto* r : renderers) built.flasher->spriteRenderers.emplace_back(r);
    return built;
}

// Fills the fields that enemy and cowboy visuals share through their base type. The entity must
// already hold its movement and health, as they are read from it here. A caller that wants another
// transform sets it afterwards, as BuildCowboy does.
void WireRiderVisuals(Entities::EntityVisuals& visuals, const RiderArt& art, Entities::Entity& entity) {
    visuals.visualsTransform = &art.art->GetTransform();
    visuals.animator = art.animator;
    visuals.entityMovement = entity.EntityMovement();
    visuals.health = entity.Health();
    visuals.spriteColorFlasher = art.flasher;
}

// Has to run before a template is looked up by name. The pointers may be null, in which case
// default shake settings or an empty list of outfits are used.
void RegisterActorTemplates(const Services::Settings::CameraShakeSettings* shotCameraShakeSettings,
                            const Services::Settings::CameraShakeSettings* trainCameraShakeSettings,
                            const std::vector<Services::Settings::CowboyEquipmentSetData>* cowboyOutfits) {
    using Engine::ObjectTemplates;
    // The settings are copied here and captured by value in the builders below, so a builder can
    // run after this function has returned without relying on the caller's pointers.
    const Services::Settings::CameraShakeSettings shake = shotCameraShakeSettings ? *shotCameraShakeSettings : Services::Settings::CameraShakeSettings();
    const Services::Settings::CameraShakeSettings trainShake =
        trainCameraShakeSettings ? *trainCameraShakeSettings : Services::Settings::CameraShakeSettings();
    ObjectTemplates::Register(Names::CoinsPickup, [](Engine::SceneObject& root) { BuildPickup(root, Pickups::PickupType::Coins, 10); });
    ObjectTemplates::Register(Names::RepairPickup, [](Engine::SceneObject& root) { BuildPickup(root, Pickups::PickupType::ConvoyHealth, 25); });
    ObjectTemplates::Register(Names::Train, [trainShake](Engine::SceneObject& root) { BuildTrain(root, trainShake); });
    const std::vector<Services::Settings::CowboyEquipmentSetData> outfits =
        cowboyOutfits ? *cowboyOutfits : std::vector<Services::Settings::CowboyEquipmentSetData>();
    // May stand above the effects because BuildCowboy looks up no template by name.
    ObjectTemplates::Register(Names::Cowboy, [shake, outfits](Engine::SceneObject& root) { BuildCowboy(root, shake, outfits); });
    // Effects first: the templates below look them up when they are built.
    ObjectTemplates::Register(Names::ShotVfx, [](Engine::SceneObject& root) { BuildEffect(root, ActorArt::ShotFlash()); });
    // Shared by the four bullets as their default hit effect; hits on the convoy have an effect of
    // their own, which BuildProjectile finds itself.
    ObjectTemplates::Register(Names::HitVfx, [](Engine::SceneObject& root) { BuildEffect(root, ActorArt::Sparks()); });
    ObjectTemplates::Register(Names::ConvoyHitVfx, [](Engine::SceneObject& root) { BuildEffect(root, ActorArt::Splinters()); });
    ObjectTemplates::Register(Names::SpawnVfx, [](Engine::SceneObject& root) { BuildEffect(root, ActorArt::SpawnPuff()); });
    ObjectTemplates::Register(Names::DustwainWagon, [](Engine::SceneObject& root) { BuildWagon(root, WagonType::Dustwain); });
    ObjectTemplates::Register(Names::CarbineWagon, [](Engine::SceneObject& root) { BuildWagon(root, WagonType::Carbine); });
    ObjectTemplates::Register(Names::GoodsWagon, [](Engine::SceneObject& root) { BuildWagon(root, WagonType::Goods); });
    // Passed directly, as it needs nothing beyond the root, while builders with extra arguments
    // are wrapped in lambdas that supply them.
    ObjectTemplates::Register(Names::Convoy, BuildConvoy);
    ObjectTemplates::Register(Names::CowboyProjectile,
                              [](Engine::SceneObject& root) { BuildProjectile(root, ActorPalette::CowboyBullet, Names::HitVfx); });
    ObjectTemplates::Register(Names::EnemyProjectile,
                              [](Engine::SceneObject& root) { BuildProjectile(root, ActorPalette::BanditBullet, Names::HitVfx); });
    // Same colour and hit effect as the ordinary enemy bullet; the scale of 1.6 enlarges its
    // sprite, trigger and trail width.
    ObjectTemplates::Register(Names::EnemyHeavyProjectile,
                              [](Engine::SceneObject& root) { BuildProjectile(root, ActorPalette::BanditBullet, Names::HitVfx, 1.6f); });
    ObjectTemplates::Register(Names::CarbineProjectile,
                              [](Engine::SceneObject& root) { BuildProjectile(root, ActorPalette::CarbineBullet, Names::HitVfx); });
    ObjectTemplates::Register(Names::DamageNumber, BuildDamageNumber);
    // The template's name is also passed as the enemy's record id, so the two must stay equal. The
    // same holds for the other two enemies below.
    ObjectTemplates::Register(Names::Bandit,
                              [](Engine::SceneObject& root) { BuildEnemy(root, Names::Bandit, ActorPalette::BanditCoat, ActorPalette::BanditHat); });
    ObjectTemplates::Register(Names::Gunslinger, [](Engine::SceneObject& root) {
        BuildEnemy(root, Names::Gunslinger, ActorPalette::GunslingerCoat, ActorPalette::BanditHat);
    });
    ObjectTemplates::Register(Names::Outlaw,
                              [](Engine::SceneObject& root) { BuildEnemy(root, Names::Outlaw, ActorPalette::OutlawCoat, ActorPalette::OutlawHat); });
}

}  // namespace Orbelle::Dustwain::Gameplay::Templates
