/*
 * Builds the actors' looks in code: sprites from layered flat shapes, wagon skeletons with their
 * animations, the riders' animator controller and the settings of the particle effects. Shapes are
 * added from the bottom up, typically a larger dark one first and a smaller fill over it, so the
 * order of the calls is part of the drawing. Wagons and riders face +y, while the train runs along
 * +x. The helpers at the top supply the parts that WagonSkeleton hangs on its bones. The cowboy
 * marker, the bullet, the rider controller and the outfit sprites are built once and shared; the
 * other functions build a new result on every call.
 */
#include "game/Gameplay/Templates/ActorArt.h"

#include "engine/render/AnimationClip.h"
#include "engine/render/Mesh.h"

#include <cmath>
#include <map>
#include <vector>

namespace Orbelle::Dustwain::Gameplay::Templates {
namespace {

using Engine::Color;
using Engine::Mesh;
using Engine::ShapeKind;
using Engine::Sprite;
using Entities::Convoy::WagonType;

constexpr Color Wheel = Color::FromHex(0x2E2016);
constexpr Color HorseBrown = Color::FromHex(0x6B4226);
constexpr Color HorseDark = Color::FromHex(0x3E2614);
constexpr Color Outline = Color::FromHex(0x24180F);

// One axle's pair of wheels, centred on the origin at x = -halfSpan and +halfSpan. The origin lies
// on the axle, so scaling the wheel bone in y squashes both wheels in place.
std::shared_ptr<Sprite> Wheels(float halfSpan) {
    Mesh wheels;
    for (float side : {-1.0f, 1.0f}) {
        wheels.AddShape(ShapeKind::RoundedRectangle, {side * halfSpan, 0}, {0.26f, 0.7f}, Wheel, 12, 0.4f);
        wheels.AddShape(ShapeKind::Rectangle, {side * halfSpan, 0}, {0.08f, 0.5f}, Color::FromHex(0x8C6A44));
    }
    return Sprite::FromMesh(std::move(wheels), "wheels");
}

std::shared_ptr<Sprite> Horses() {
    Mesh horses;
    // With the horses bone at y 1.2 the pole runs from 0.4 to 1.1 in root space. The wagon's front
    // edge is near 0.7, so the pole's rear end overlaps the body and the two stay joined while the
    // horses bob.
    horses.AddShape(ShapeKind::Rectangle, {0, -0.45f}, {0.08f, 0.7f}, Color::FromHex(0x5A3E24));  // the pole
    // Each horse is 0.42 wide and centred 0.32 from the middle, which leaves a gap of 0.22 for the
    // pole between them.
    for (float side : {-0.32f, 0.32f}) {
        horses.AddShape(ShapeKind::Ellipse, {side, 0}, {0.42f, 0.95f}, HorseDark, 18);
        horses.AddShape(ShapeKind::Ellipse, {side, 0.02f}, {0.34f, 0.85f}, HorseBrown, 18);
        horses.AddShape(ShapeKind::Ellipse, {side, 0.5f}, {0.2f, 0.34f}, HorseBrown, 14);  // head
        horses.AddShape(ShapeKind::Rectangle, {side, 0.05f}, {0.06f, 0.7f}, HorseDark);     // mane
    }
    return Sprite::FromMesh(std::move(horses), "horses");
}

std::shared_ptr<Sprite> CoveredBody() {
    Mesh body;
    body.AddShape(ShapeKind::RoundedRectangle, {0, 0}, {1.36f, 2.3f}, Outline, 12, 0.12f);
    body.AddShape(ShapeKind::RoundedRectangle, {0, 0}, {1.24f, 2.18f}, Color::FromHex(0x8B5A2B), 12, 0.12f);
    // Three seams 0.31 apart split the 1.24 wide fill into four equal planks.
    for (float x : {-0.31f, 0.0f, 0.31f}) body.AddShape(ShapeKind::Rectangle, {x, 0}, {0.04f, 2.1f}, Color::FromHex(0x6E441F));
    return Sprite::FromMesh(std::move(body), "covered body");
}

std::shared_ptr<Sprite> Canvas() {
    Mesh cover;
    cover.AddShape(ShapeKind::RoundedRectangle, {0, 0}, {1.2f, 1.9f}, Color::FromHex(0xE9DDBE), 16, 0.45f);
    // The paler strip covers x -0.39 to 0.03, left of the middle, which makes the cloth look
    // rounded and lit from one side. The hoops come after it so that they cross it unbroken.
    cover.AddShape(ShapeKind::RoundedRectangle, {-0.18f, 0}, {0.42f, 1.7f}, Color::FromHex(0xF7EFD9), 12, 0.5f);
    for (float y : {-0.6f, 0.0f, 0.6f}) cover.AddShape(ShapeKind::Rectangle, {0, y}, {1.16f, 0.07f}, Color::FromHex(0xB9A680));
    return Sprite::FromMesh(std::move(cover), "canvas");
}

std::shared_ptr<Sprite> ArmouredBody() {
    Mesh body;
    body.AddShape(ShapeKind::Rectangle, {0, 0}, {1.46f, 2.36f}, Color::FromHex(0x1C2228));
    body.AddShape(ShapeKind::Rectangle, {0, 0}, {1.34f, 2.24f}, Color::FromHex(0x4C5A66));
    body.AddShape(ShapeKind::Rectangle, {0, 0.62f}, {1.34f, 0.06f}, Color::FromHex(0x2E373F));
    body.AddShape(ShapeKind::Rectangle, {0, -0.62f}, {1.34f, 0.06f}, Color::FromHex(0x2E373F));
    // Eight rivets: the rows at 0.3 and -0.3 fall in the middle panel, and those at 0.95 and -0.95
    // in the panels beyond the two seams at 0.62 and -0.62.
    for (float x : {-0.56f, 0.56f})
        for (float y : {-0.95f, -0.3f, 0.3f, 0.95f}) body.AddShape(ShapeKind::Ellipse, {x, y}, {0.09f, 0.09f}, Color::FromHex(0xA8B4BE), 8);
    return Sprite::FromMesh(std::move(body), "armoured body");
}

// The dome is centred on the origin because the load bone rotates about that point; an off-centre
// dome would swing instead of turning. The barrel points along +y, so a rotation of 0 aims
// forward. It starts at y 0.145, inside the dome's radius of 0.43, and is added first so that the
// dome hides its base.
std::shared_ptr<Sprite> Turret() {
    Mesh turret;
    turret.AddShape(ShapeKind::Rectangle, {0, 0.62f}, {0.16f, 0.95f}, Color::FromHex(0x14181C));  // barrel, forward
    turret.AddShape(ShapeKind::Rectangle, {0, 1.05f}, {0.24f, 0.14f}, Color::FromHex(0x14181C));
    turret.AddShape(ShapeKind::Ellipse, {0, 0}, {0.86f, 0.86f}, Color::FromHex(0x1C2228), 24);
    turret.AddShape(ShapeKind::Ellipse, {0, 0}, {0.74f, 0.74f}, Color::FromHex(0x6D7C88), 24);
    turret.AddShape(ShapeKind::Ellipse, {0, -0.05f}, {0.3f, 0.3f}, Color::FromHex(0x3A454E), 16);
    return Sprite::FromMesh(std::move(turret), "turret");
}

std::shared_ptr<Sprite> Flatbed() {
    Mesh bed;
    bed.AddShape(ShapeKind::Rectangle, {0, 0}, {1.4f, 2.3f}, Outline);
    bed.AddShape(ShapeKind::Rectangle, {0, 0}, {1.28f, 2.18f}, Color::FromHex(0xB23A2A));
    bed.AddShape(ShapeKind::Rectangle, {0, 0}, {1.1f, 2.0f}, Color::FromHex(0x8E2A1E));
    return Sprite::FromMesh(std::move(bed), "flatbed");
}

std::shared_ptr<Sprite> Cargo() {
    Mesh cargo;
    const Color crate = Color::FromHex(0xD7A94F);
    const Color strap = Color::FromHex(0x7A5522);
    // Crates and barrels share a grid of two columns and three rows: crates take the front row and
    // the middle left cell, barrels the rest. The strap-coloured square under each crate is 0.08
    // larger, leaving a rim of 0.04 on each side.
    for (glm::vec2 at : {glm::vec2(-0.27f, 0.55f), glm::vec2(0.27f, 0.55f), glm::vec2(-0.27f, -0.05f)}) {
        cargo.AddShape(ShapeKind::Rectangle, at, {0.5f, 0.5f}, strap);
        cargo.AddShape(ShapeKind::Rectangle, at, {0.42f, 0.42f}, crate);
        cargo.AddShape(ShapeKind::Rectangle, at, {0.42f, 0.06f}, strap);
        cargo.AddShape(ShapeKind::Rectangle, at, {0.06f, 0.42f}, strap);
    }
    for (glm::vec2 at : {glm::vec2(0.27f, -0.05f), glm::vec2(-0.25f, -0.68f), glm::vec2(0.25f, -0.68f)}) {
        cargo.AddShape(ShapeKind::Ellipse, at, {0.46f, 0.46f}, Color::FromHex(0x4A2E18), 18);
        cargo.AddShape(ShapeKind::Ellipse, at, {0.36f, 0.36f}, Color::FromHex(0x9A6434), 18);
        cargo.AddShape(ShapeKind::Ellipse, at, {0.12f, 0.12f}, Color::FromHex(0x4A2E18), 10);
    }
    return Sprite::FromMesh(std::move(cargo), "cargo");
}

std::shared_ptr<Sprite> Plate(const Color& color) {
    Mesh plate;
    plate.AddShape(ShapeKind::Diamond, {0, 0}, {0.34f, 0.34f}, color);
    return Sprite::FromMesh(std::move(plate), "plate");
}

}  // namespace

// The type is ignored, because the skeletons share one set of bone offsets and nearly the same
// body length. Moving the horses or body bone changes the real extent, so this number has to be
// checked along with them.
float ActorArt::WagonLength(WagonType) { return 3.4f; }

// Returns a new skeleton on every call. The bones are the same for every type; the type picks the
// wheel span, the sprites in the slots and the extra turret animations. Bone names, slot names and
// animation names are plain strings, so a rename here must be matched wherever they are looked up.
std::shared_ptr<Engine::SkeletonData> ActorArt::WagonSkeleton(WagonType type) {
    auto data = std::make_shared<Engine::SkeletonData>();
    // AddBone returns the index that later bones name as their parent, so a parent has to be added
    // before its children; -1 marks the root. Offsets are relative to the parent: load sits at
    // -0.45 + 0.05 = -0.40 from the root and follows the body's sway.
    const int root = data->AddBone({"root", -1, {0, 0}, 0, {1, 1}});
    const int body = data->AddBone({"body", root, {0, -0.45f}, 0, {1, 1}});
    const int wheelFront = data->AddBone({"wheelFront", root, {0, 0.25f}, 0, {1, 1}});
    const int wheelBack = data->AddBone({"wheelBack", root, {0, -1.15f}, 0, {1, 1}});
    const int horses = data->AddBone({"horses", root, {0, 1.2f}, 0, {1, 1}});
    const int load = data->AddBone({"load", body, {0, 0.05f}, 0, {1, 1}});
    // The armoured body is 1.46 wide against 1.36 and 1.4 for the others, so its wheels move
    // outwards. With 0.8 the tyre's outer edge is at 0.93, which is 0.2 beyond the body's edge at
    // 0.73.
    const float halfSpan = type == WagonType::Carbine ? 0.8f : 0.74f;
    const auto wheels = Wheels(halfSpan);
    // Slots are added from the ground up: wheels, then horses, then body and load over them. Both
    // axles use the same sprite.
    data->AddSlot({"wheelBack", wheelBack, Color::White(), wheels});
    data->AddSlot({"wheelFront", wheelFront, Color::White(), wheels});
    data->AddSlot({"horses", horses, Color::White(), Horses()});
    // Each case fills the same two slot names, body and load. A type without a case would get only
    // wheels and horses.
    switch (type) {
        case WagonType::Dustwain:
            data->AddSlot({"body", body, Color::White(), CoveredBody()});
            data->AddSlot({"load", load, Color::White(), Canvas()});
            break;
        case WagonType::Carbine:
            data->AddSlot({"body", body, Color::White(), ArmouredBody()});
            data->AddSlot({"load", load, Color::White(), Turret()});
            // The badge hangs on the body bone, not on load, so it keeps still while the turret
            // turns.
            data->AddSlot({"badge", body, Color::White(), Plate(Color::FromHex(0x9EE7FF))});
            break;
        case WagonType::Goods:
            data->AddSlot({"body", body, Color::White(), Flatbed()});
            data->AddSlot({"load", load, Color::White(), Cargo()});
            break;
    }
    // Every animation keeps the wheels, horses and body rolling; they differ in what the load does.
    auto rolling = [&](const std::string& name) {
        // The tracks take 0.5 seconds and end on the value they start with, so a repeat shows no
        // jump. The back wheels are squashed when the front ones are full height, and the horses
        // bob twice per cycle. The returned animation lets the caller add the load's own track.
        auto animation = data->AddAnimation(name, 0.5f);
        animation->Add(wheelFront, Engine::SkeletonProperty::ScaleY, {{0.0f, 1.0f}, {0.25f, 0.75f}, {0.5f, 1.0f}});
        animation->Add(wheelBack, Engine::SkeletonProperty::ScaleY, {{0.0f, 0.75f}, {0.25f, 1.0f}, {0.5f, 0.75f}});
        animation->Add(horses, Engine::SkeletonProperty::TranslateY, {{0.0f, 0.0f}, {0.125f, 0.08f}, {0.25f, 0.0f}, {0.375f, 0.08f}, {0.5f, 0.0f}});
        animation->Add(body, Engine::SkeletonProperty::TranslateX, {{0.0f, -0.03f}, {0.25f, 0.03f}, {0.5f, -0.03f}});
        return animation;
    };
    rolling("Roll")->Add(load, Engine::SkeletonProperty::Rotate, {{0.0f, -1.5f}, {0.25f, 1.5f}, {0.5f, -1.5f}});
    if (type == WagonType::Carbine) {
        // The turret swings to the side it fires at, kicks back, and keeps aiming there while idle.
        for (const auto& [side, angle] : {std::pair{std::string("Right"), -70.0f}, std::pair{std::string("Left"), 70.0f}}) {
            // Each shot starts at 80 percent of the angle and gets there within 0.08 seconds: the
            // right side goes from -56 to -70 degrees and holds. ScaleY shortens the turret along
            // its barrel to 0.8 at 0.06 seconds and restores it by 0.2.
            rolling("Shoot" + side)
                ->Add(load, Engine::SkeletonProperty::Rotate, {{0.0f, angle * 0.8f}, {0.08f, angle}, {0.5f, angle}})
                .Add(load, Engine::SkeletonProperty::ScaleY, {{0.0f, 1.0f}, {0.06f, 0.8f}, {0.2f, 1.0f}});
            // Idling drifts by 5 percent only, from -70 to -66.5 degrees and back on the right
            // side. It starts at the angle the shot ends on, so going from one to the other does
            // not make the turret jump.
            rolling("Idle" + side)->Add(load, Engine::SkeletonProperty::Rotate, {{0.0f, angle}, {0.25f, angle * 0.95f}, {0.5f, angle}});
        }
    }
    return data;
}

// Builds the rider as four separate sprites, horse, body, hat and gun, so that the clips of
// RiderController can move and tint them independently. Nothing is cached, since the colours and
// the two flags change the result.
ActorArt::RiderParts ActorArt::Rider(const Color& coat, const Color& hat, bool wideHat, bool hellStallion) {
    RiderParts parts;
    Mesh horse;
    const Color hide = hellStallion ? Color::FromHex(0x1A1414) : HorseBrown;
    const Color mane = hellStallion ? Color::FromHex(0xFF5A1C) : HorseDark;
    // hellStallion swaps the rim, hide and mane colours and adds eyes, but leaves the horse's size
    // as it is.
    horse.AddShape(ShapeKind::Ellipse, {0, 0}, {0.62f, 1.3f}, hellStallion ? Color::FromHex(0x5A1A0A) : HorseDark, 20);
    horse.AddShape(ShapeKind::Ellipse, {0, 0}, {0.54f, 1.2f}, hide, 20);
    horse.AddShape(ShapeKind::Ellipse, {0, 0.68f}, {0.3f, 0.46f}, hide, 16);
    horse.AddShape(ShapeKind::Rectangle, {0, 0.45f}, {0.08f, 0.5f}, mane);      // mane
    horse.AddShape(ShapeKind::Rectangle, {0, -0.75f}, {0.12f, 0.38f}, mane);    // tail
    if (hellStallion)
        for (float x : {-0.08f, 0.08f}) horse.AddShape(ShapeKind::Ellipse, {x, 0.82f}, {0.06f, 0.06f}, Color::FromHex(0xFFD24A), 8);  // eyes
    parts.horse = Sprite::FromMesh(std::move(horse), hellStallion ? "hell stallion" : "horse");
    Mesh body;
    body.AddShape(ShapeKind::Ellipse, {0, 0}, {0.78f, 0.52f}, Outline, 18);
    body.AddShape(ShapeKind::Ellipse, {0, 0}, {0.7f, 0.44f}, coat, 18);
    parts.body = Sprite::FromMesh(std::move(body), "rider body");
    Mesh head;
    if (wideHat) {
        head.AddShape(ShapeKind::Ellipse, {0, 0.06f}, {0.5f, 0.36f}, Outline, 20);
        head.AddShape(ShapeKind::Ellipse, {0, 0.06f}, {0.44f, 0.3f}, hat, 20);
        // The crown has a fixed brown, so `hat` colours only the brim here. Without the wide hat,
        // `hat` fills the whole shape.
        head.AddShape(ShapeKind::Ellipse, {0, 0.06f}, {0.22f, 0.18f}, Color::FromHex(0x8A6038), 16);
    } else {
        head.AddShape(ShapeKind::Ellipse, {0, 0}, {0.38f, 0.34f}, hat, 16);
        head.AddShape(ShapeKind::Rectangle, {0, -0.17f}, {0.34f, 0.08f}, Color::FromHex(0xC23A2A));  // bandana
    }
    parts.hat = Sprite::FromMesh(std::move(head), "hat");
    parts.gun = Sprite::FromShape(ShapeKind::Rectangle, {0.09f, 0.46f}, Color::FromHex(0x1E1E1E));
    return parts;
}

std::shared_ptr<Sprite> ActorArt::CowboyMarker() {
    static const std::shared_ptr<Sprite> shared = [] {
        constexpr int kSegments = 32;
        const glm::vec2 radii(0.6f, 0.82f);
        std::vector<glm::vec2> ring;
        for (int i = 0; i < kSegments; ++i) {
            // Steps of 11.25 degrees; the last point is at 348.75, so the first one is not
            // repeated at the end of the ring.
            const float angle = 6.2831853f * static_cast<float>(i) / kSegments;
            ring.emplace_back(radii.x * std::cos(angle), radii.y * std::sin(angle));
        }
        Mesh marker;
        // AddShape takes full width and height, hence the doubled radii; the faint disc then ends
        // on the line of the ring.
        marker.AddShape(ShapeKind::Ellipse, {0, 0}, radii * 2.0f, Color(0.31f, 0.89f, 0.84f, 0.2f), kSegments);
        marker.AddOutline(ring, 0.14f, Color::FromHex(0x1A120C));  // a dark edge so the ring reads on pale sand
        marker.AddOutline(ring, 0.08f, Color::FromHex(0x4FE3D6));
        return Sprite::FromMesh(std::move(marker), "cowboy marker");
    }();
    return shared;
}

// Builds the riders' state machine once and returns the same object to every caller, so a change
// made to it through one rider reaches the others. The curves address parts by path below the
// animated object: an empty path is that object itself, and Body/Gun is the gun under the body.
// The rider's hierarchy has to use these names for the curves to find their parts.
std::shared_ptr<Engine::AnimatorController> ActorArt::RiderController() {
    static const std::shared_ptr<Engine::AnimatorController> shared = [] {
        using Engine::AnimatedProperty;
        auto idle = std::make_shared<Engine::AnimationClip>("Idle");
        idle->AddCurve("Body", AnimatedProperty::ScaleY, {{0.0f, 1.0f}, {0.6f, 1.05f}, {1.2f, 1.0f}});
        auto run = std::make_shared<Engine::AnimationClip>("Run");
        run->AddCurve("Body", AnimatedProperty::PositionY, {{0.0f, 0.0f}, {0.15f, 0.1f}, {0.3f, 0.0f}});
        run->AddCurve("Body", AnimatedProperty::Angle, {{0.0f, -5.0f}, {0.15f, 5.0f}, {0.3f, -5.0f}});
        auto shoot = std::make_shared<Engine::AnimationClip>("Shoot", false);
        shoot->AddCurve("Body/Gun", AnimatedProperty::ScaleY, {{0.0f, 1.0f}, {0.08f, 1.6f}, {0.3f, 1.0f}});
        // Death reads at a glance: horse and rider topple onto their side and darken at once, fade, and
        // leave the road (the art switches off) when the fade ends.
        auto death = std::make_shared<Engine::AnimationClip>("Death", false);
        // Turning the root topples horse and rider together, since the parts hang below it.
        death->AddCurve("", AnimatedProperty::Angle, {{0.0f, 0.0f}, {RiderToppleSeconds, 90.0f}});
        // A single key holds the body at 0, so that a lean of up to 5 degrees left by Run is not
        // added to the topple.
        death->AddCurve("Body", AnimatedProperty::Angle, {{0.0f, 0.0f}});
        // Each part has its own colour curves, so a part added to the rider must be listed here as
        // well to darken and fade with the others.
        for (const char* part : {"Horse", "Body", "Body/Hat", "Body/Gun"}) {
            for (AnimatedProperty channel : {AnimatedProperty::ColorR, AnimatedProperty::ColorG, AnimatedProperty::ColorB})
                death->AddCurve(part, channel, {{0.0f, 1.0f}, {RiderToppleSeconds, 0.45f}});
            // Alpha drops to 0.7 during the topple and to 0 by RiderGoneSeconds. The keys are in
            // time order only while RiderToppleSeconds is the smaller of the two.
            death->AddCurve(part, AnimatedProperty::ColorA, {{0.0f, 1.0f}, {RiderToppleSeconds, 0.7f}, {RiderGoneSeconds, 0.0f}});
        }
        death->AddCurve("", AnimatedProperty::Active, {{0.0f, 1.0f}, {RiderGoneSeconds, 0.0f}});
        // The event falls at the end of the topple, when the art is still visible at alpha 0.7, so
        // its listener runs before the rider has faded out.
        death->AddEvent(RiderToppleSeconds, ActorArt::FixTombstoneEvent);
        auto controller = std::make_shared<Engine::AnimatorController>("Rider");
        controller->AddParameter("IsRunning", Engine::AnimatorParameterType::Bool);
        controller->AddParameter("Shoot", Engine::AnimatorParameterType::Trigger);
        controller->AddParameter("RangeAttack_Gun", Engine::AnimatorParameterType::Trigger);
        controller->AddState("Idle", idle);
        controller->AddState("Run", run);
        controller->AddState("Shoot", shoot);
        // No transition added below leads to Death or out of it, so a caller has to play that
        // state by name.
        controller->AddState("Death", death);
        controller->AddTransition("Idle", "Run").When("IsRunning", Engine::AnimatorConditionMode::If);
        controller->AddTransition("Run", "Idle").When("IsRunning", Engine::AnimatorConditionMode::IfNot);
        controller->AddTransition("Idle", "Shoot").When("Shoot", Engine::AnimatorConditionMode::If);
        controller->AddTransition("Run", "Shoot").When("Shoot", Engine::AnimatorConditionMode::If);
        // The second trigger takes the same path as Shoot, so callers may set either one.
        controller->AddTransition("Idle", "Shoot").When("RangeAttack_Gun", Engine::AnimatorConditionMode::If);
        controller->AddTransition("Run", "Shoot").When("RangeAttack_Gun", Engine::AnimatorConditionMode::If);
        // A shot plays to its end and then goes to Run in either case; if IsRunning is false, the
        // transition from Run to Idle takes over from there.
        controller->AddTransition("Shoot", "Run").AfterExitTime(1.0f);
        return controller;
    }();
    return shared;
}

std::shared_ptr<Sprite> ActorArt::Bullet() {
    // About 28 x 15 pixels at 540 x 960 (60 pixels a unit): a soft glow, a dark rim and the slug, all
    // tinted by the renderer (the rim stays dark).
    static const std::shared_ptr<Sprite> shared = [] {
        Mesh bullet;
        bullet.AddShape(ShapeKind::Ellipse, {-0.02f, 0}, {0.58f, 0.34f}, Color(1, 1, 1, 0.3f), 16);
        // This rim gives the size quoted above: 0.46 x 60 is about 28 and 0.25 x 60 is 15. A tint
        // multiplies the colours, so the white slug takes it fully while this near-black stays
        // dark.
        bullet.AddShape(ShapeKind::Ellipse, {0, 0}, {0.46f, 0.25f}, Color::FromHex(0x1A120C), 16);
        bullet.AddShape(ShapeKind::Ellipse, {0.01f, 0}, {0.38f, 0.17f}, Color::White(), 14);
        return Sprite::FromMesh(std::move(bullet), "bullet");
    }();
    return shared;
}

// Draws the train along x with the front of the locomotive fixed at 2.0, so a longer train grows
// backwards only. The cow-catcher reaches 0.45 further. Length has to be above 4.9, or the panels
// on the cars, 0.2 shorter than the cars themselves, get no positive length.
std::shared_ptr<Sprite> ActorArt::Train(float length) {
    Mesh train;
    const float nose = 2.0f;
    // 4.5 units are set aside for the locomotive and the two cars share the rest: a length of 16.5
    // gives cars of 6.0.
    const float carLength = (length - 4.5f) / 2.0f;
    // Locomotive: black boiler, red cab, brass dome and a cow-catcher at the nose.
    train.AddShape(ShapeKind::Rectangle, {nose - 2.2f, 0}, {4.4f, 1.5f}, Color::FromHex(0x141414));
    train.AddShape(ShapeKind::RoundedRectangle, {nose - 1.9f, 0}, {3.4f, 1.1f}, Color::FromHex(0x2A2A30), 12, 0.45f);
    train.AddShape(ShapeKind::Rectangle, {nose - 3.8f, 0}, {1.2f, 1.45f}, Color::FromHex(0xA8281E));
    train.AddShape(ShapeKind::Ellipse, {nose - 1.0f, 0}, {0.5f, 0.5f}, Color::FromHex(0xD7A94F), 16);
    train.AddShape(ShapeKind::Ellipse, {nose - 0.4f, 0}, {0.36f, 0.36f}, Color::FromHex(0x0A0A0A), 12);  // stack
    train.AddConvexPolygon({{nose, -0.75f}, {nose + 0.45f, 0}, {nose, 0.75f}}, Color::FromHex(0x8A8A8A));
    // Two freight cars.
    for (int i = 0; i < 2; ++i) {
        // Places each car behind a gap of 0.15. With cars of 6.0 the first is centred at -5.65 and
        // spans -2.65 to -8.65; the second is centred at -11.8.
        const float centre = nose - 4.5f - 0.15f - carLength * 0.5f - i * (carLength + 0.15f);
        train.AddShape(ShapeKind::Rectangle, {centre, 0}, {carLength, 1.45f}, Color::FromHex(0x3A2416));
        train.AddShape(ShapeKind::Rectangle, {centre, 0}, {carLength - 0.2f, 1.25f}, i == 0 ? Color::FromHex(0x7A4A2A) : Color::FromHex(0x5E6A3A));
        // Slats every 0.8, kept clear of both ends; a car of 6.0 gets seven, from -2.4 to 2.4.
        for (float x = -carLength * 0.5f + 0.6f; x < carLength * 0.5f - 0.3f; x += 0.8f)
            train.AddShape(ShapeKind::Rectangle, {centre + x, 0}, {0.06f, 1.25f}, Color::FromHex(0x3A2416));
    }
    return Sprite::FromMesh(std::move(train), "train");
}

// Turns a name of the form Cowboy/set/part into a sprite, such as Cowboy/Three/Hat. Any other
// form, an unknown set or an unknown part gives null, and matching is case-sensitive. The hat and
// jacket body keep the outer sizes used in Rider, so they can replace those sprites without
// changing the silhouette.
std::shared_ptr<Sprite> ActorArt::OutfitSprite(const std::string& name) {
    struct Outfit {
        const char* name;
        Color hat, band, jacket, trim, boots;
    };
    static constexpr Outfit outfits[] = {
        {"Default", ActorPalette::CowboyHat, Color::FromHex(0x5A3A1C), ActorPalette::CowboyCoat, Color::FromHex(0x8A5A20), Color::FromHex(0x4A2E18)},
        {"Three", Color::FromHex(0x1E1E22), Color::FromHex(0xC0C0C8), Color::FromHex(0x2A2A30), Color::FromHex(0x8A8A94), Color::FromHex(0x141414)},
        {"Seven", Color::FromHex(0xF2EBDD), Color::FromHex(0x3A6AA8), Color::FromHex(0xE8E0CC), Color::FromHex(0x3A6AA8), Color::FromHex(0x6E4A2A)},
        {"Eight", Color::FromHex(0xD9C27A), Color::FromHex(0xA8281E), Color::FromHex(0x4E7A3A), Color::FromHex(0xD9A441), Color::FromHex(0x3A2A14)},
    };
    // Finished sprites are kept under their full name until the program ends. Null results are not
    // stored, so an unknown name is parsed again on each call. The map has no lock, so calls
    // belong on one thread.
    static std::map<std::string, std::shared_ptr<Sprite>> built;
    if (auto it = built.find(name); it != built.end()) return it->second;
    const std::string prefix = "Cowboy/";
    // Searching backwards from position 0 can match only at the start, which makes this a test for
    // the prefix.
    if (name.rfind(prefix, 0) != 0) return nullptr;
    const std::size_t slash = name.find('/', prefix.size());
    if (slash == std::string::npos) return nullptr;
    // For Cowboy/Three/Hat the prefix is 7 characters long and the slash is at 12, so the set is
    // the 5 characters from 7 and the part starts at 13.
    const std::string set = name.substr(prefix.size(), slash - prefix.size());
    const std::string part = name.substr(slash + 1);
    const Outfit* outfit = nullptr;
    for (const Outfit& candidate : outfits)
        if (set == candidate.name) outfit = &candidate;
    if (!outfit) return nullptr;
    Mesh mesh;
    if (part == "Hat") {
        mesh.AddShape(ShapeKind::Ellipse, {0, 0.06f}, {0.5f, 0.36f}, Outline, 20);
        mesh.AddShape(ShapeKind::Ellipse, {0, 0.06f}, {0.44f, 0.3f}, outfit->hat, 20);
        mesh.AddShape(ShapeKind::Ellipse, {0, 0.06f}, {0.26f, 0.2f}, outfit->band, 16);
        mesh.AddShape(ShapeKind::Ellipse, {0, 0.06f}, {0.2f, 0.15f}, outfit->hat, 16);
    } else if (part == "JacketBody") {
        mesh.AddShape(ShapeKind::Ellipse, {0, 0}, {0.78f, 0.52f}, Outline, 18);
        mesh.AddShape(ShapeKind::Ellipse, {0, 0}, {0.7f, 0.44f}, outfit->jacket, 18);
        mesh.AddShape(ShapeKind::Rectangle, {0, -0.02f}, {0.06f, 0.36f}, outfit->trim);
    } else if (part == "JacketArm") {
        mesh.AddShape(ShapeKind::RoundedRectangle, {0, 0}, {0.18f, 0.36f}, Outline, 10, 0.45f);
        mesh.AddShape(ShapeKind::RoundedRectangle, {0, 0}, {0.13f, 0.31f}, outfit->jacket, 10, 0.45f);
    } else if (part == "Boots") {
        for (float x : {-0.36f, 0.36f}) mesh.AddShape(ShapeKind::Ellipse, {x, -0.08f}, {0.16f, 0.3f}, outfit->boots, 12);
    } else {
        return nullptr;
    }
    auto sprite = Sprite::FromMesh(std::move(mesh), name);
    built[name] = sprite;
    return sprite;
}

// Every type other than ConvoyHealth gets the coin bag, so a new pickup type shows as one until it
// has its own branch.
std::shared_ptr<Sprite> ActorArt::PickupSprite(Pickups::PickupType type) {
    Mesh art;
    if (type == Pickups::PickupType::ConvoyHealth) {
        art.AddShape(ShapeKind::RoundedRectangle, {0, 0}, {0.7f, 0.6f}, Outline, 12, 0.2f);
        art.AddShape(ShapeKind::RoundedRectangle, {0, 0}, {0.6f, 0.5f}, Color::FromHex(0xF2EBDD), 12, 0.2f);
        art.AddShape(ShapeKind::Rectangle, {0, 0}, {0.36f, 0.12f}, Color::FromHex(0xC8281E));
        art.AddShape(ShapeKind::Rectangle, {0, 0}, {0.12f, 0.36f}, Color::FromHex(0xC8281E));
    } else {
        art.AddShape(ShapeKind::Ellipse, {0, -0.05f}, {0.66f, 0.6f}, Outline, 20);
        art.AddShape(ShapeKind::Ellipse, {0, -0.05f}, {0.58f, 0.52f}, Color::FromHex(0xC9A24A), 20);
        art.AddShape(ShapeKind::Triangle, {0, 0.28f}, {0.3f, 0.18f}, Color::FromHex(0x9A7A32));
        art.AddShape(ShapeKind::Ellipse, {0.12f, -0.1f}, {0.22f, 0.22f}, Color::FromHex(0xFFE07A), 16);
    }
    return Sprite::FromMesh(std::move(art), type == Pickups::PickupType::ConvoyHealth ? "repair kit" : "coin bag");
}

Engine::ParticleSettings ActorArt::ShotFlash() {
    Engine::ParticleSettings flash;
    flash.duration = 0.05f;
    // With no steady rate, the six particles of the burst at time 0 are the whole flash. Each
    // lives at most 0.14 seconds, longer than the emitter's 0.05.
    flash.rateOverTime = 0.0f;
    flash.bursts = {{0.0f, 6}};
    flash.startLifetime = {0.08f, 0.14f};
    flash.startSpeed = {0.5f, 1.5f};
    flash.startSize = {0.25f, 0.45f};
    flash.endSizeFactor = 0.2f;
    flash.startColor = Color::FromHex(0xFFF3B0);
    flash.endColor = Color::FromHex(0xFFB23C, 0.0f);
    flash.sprite = Sprite::FromShape(ShapeKind::Star, {1.0f, 1.0f}, Color::White(), 5, 0.45f);
    return flash;
}

Engine::ParticleSettings ActorArt::Sparks() {
    Engine::ParticleSettings sparks;
    sparks.duration = 0.1f;
    sparks.rateOverTime = 0.0f;
    sparks.bursts = {{0.0f, 16}};
    sparks.startLifetime = {0.25f, 0.45f};
    sparks.startSpeed = {2.5f, 6.0f};
    sparks.startSize = {0.1f, 0.2f};
    sparks.endSizeFactor = 0.3f;
    sparks.drag = 3.0f;
    sparks.startColor = Color::FromHex(0xFFD24A);
    // The end colour has alpha 0, so sparks fade out while they redden instead of vanishing at
    // full strength.
    sparks.endColor = Color::FromHex(0xFF4A1C, 0.0f);
    sparks.sprite = Sprite::FromShape(ShapeKind::Star, {1.0f, 1.0f}, Color::White(), 4, 0.35f);
    return sparks;
}

Engine::ParticleSettings ActorArt::Splinters() {
    Engine::ParticleSettings splinters;
    splinters.duration = 0.1f;
    splinters.rateOverTime = 0.0f;
    splinters.bursts = {{0.0f, 12}};
    splinters.startLifetime = {0.35f, 0.6f};
    splinters.startSpeed = {1.5f, 4.0f};
    splinters.startSize = {0.12f, 0.26f};
    // The range is symmetric, so splinters spin in both directions and at different speeds.
    splinters.angularVelocity = {-540.0f, 540.0f};
    splinters.drag = 2.5f;
    splinters.startColor = Color::FromHex(0x8B5A2B);
    splinters.endColor = Color::FromHex(0xD9C29A, 0.0f);
    splinters.sprite = Sprite::FromShape(ShapeKind::Rectangle, {0.4f, 1.0f}, Color::White());
    return splinters;
}

Engine::ParticleSettings ActorArt::SpawnPuff() {
    Engine::ParticleSettings puff;
    puff.duration = 0.1f;
    puff.rateOverTime = 0.0f;
    puff.bursts = {{0.0f, 14}};
    puff.startLifetime = {0.5f, 0.9f};
    puff.startSpeed = {0.8f, 2.2f};
    puff.startSize = {0.35f, 0.7f};
    // A factor above 1 makes the puff grow while it fades: a particle of 0.7 ends at 1.26 with
    // alpha 0. The flash, sparks use factors below 1 and shrink.
    puff.endSizeFactor = 1.8f;
    puff.drag = 2.0f;
    puff.startColor = Color::FromHex(0xC9A46E, 0.8f);
    puff.endColor = Color::FromHex(0xE6D3AE, 0.0f);
    return puff;
}

Engine::ParticleSettings ActorArt::Dust() {
    Engine::ParticleSettings dust;
    dust.looping = true;
    dust.duration = 1.0f;
    // A steady stream instead of a burst: 30 a second living 0.6 to 1.1 seconds keeps about 25
    // particles alive on average.
    dust.rateOverTime = 30.0f;
    dust.startLifetime = {0.6f, 1.1f};
    dust.startSpeed = {0.6f, 1.4f};
    dust.startSize = {0.25f, 0.5f};
    dust.endSizeFactor = 2.2f;
    dust.shape = Engine::ParticleShape::Cone;
    dust.coneAngle = 35.0f;
    dust.shapeRadius = 0.5f;
    dust.startColor = Color::FromHex(0xB08D5A, 0.75f);
    dust.endColor = Color::FromHex(0xD9C29A, 0.0f);
    // The pull is along -y, opposite to the way the wagons and riders face, so the dust drifts
    // towards their rear.
    dust.gravity = {0.0f, -2.0f};
    return dust;
}

}  // namespace Orbelle::Dustwain::Gameplay::Templates
