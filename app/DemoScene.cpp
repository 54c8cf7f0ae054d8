/*
 * Builds a self-running showcase scene from code: a rolling road, a wagon, riders, effects and
 * text. RegisterDemoScene hands BuildDemo to the scene loader, and BuildDemo creates the objects
 * and attaches the small behaviours that then drive them frame by frame. HitBeat and Feedback act
 * on other objects through handles that BuildDemo fills in after creating them. Animation data and
 * objects are tied together by name: the clip paths in RiderController must match the children
 * MakeRider creates, and its parameter names those RiderAct sets.
 */
#include "app/DemoScene.h"

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Random.h"
#include "engine/core/SceneLoader.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/render/Animator.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/SkeletonAnimation.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/TextRenderer.h"
#include "engine/render/TrailRenderer.h"
#include "game/Common/ColorFlasher/MeshColorFlasher.h"
#include "game/Common/ColorFlasher/SpriteColorFlasher.h"

namespace Dustwain::App {
namespace {

using Engine::Color;
using Engine::Keyframe;
using Engine::SceneObject;
using Engine::ShapeKind;
using Engine::Sprite;

constexpr float RoadHalfWidth = 2.6f;
// Used as the camera's orthographic size, which is half the visible height, so 16 units fit from
// top to bottom.
constexpr float ViewHalfHeight = 8.0f;

// The position is local to `parent`. Within one layer a higher `order` is drawn in front, which is
// how flat pieces at the same depth overlap correctly.
SceneObject* MakeSprite(const std::string& name, const std::shared_ptr<Sprite>& sprite, glm::vec3 position, const char* layer, int order,
                        Engine::Transform* parent = nullptr) {
    SceneObject* object = SceneObject::Create(name, parent);
    object->GetTransform().SetLocalPosition(position);
    auto* renderer = object->AddComponent<Engine::SpriteRenderer>(sprite);
    renderer->SetSortingLayerName(layer);
    renderer->SetSortingOrder(order);
    return object;
}

/// Circles around the point it started at.
class Orbiter : public Engine::Behaviour {
public:
    Orbiter(float radius, float speed) : m_radius(radius), m_speed(speed) {}
    // The centre is read here, so the object must be in place before its first frame; BuildDemo
    // positions the riders before adding this.
    void Start() override { m_centre = GetTransform().LocalPosition(); }
    void Update() override {
        m_phase += m_speed * Engine::Time::DeltaTime();
        // The phase starts at 0, so the first step puts the object about `radius` to the right of
        // its centre. Speed is in radians per second: 2.4 makes a round in about 2.6 seconds.
        GetTransform().SetLocalPosition(m_centre + glm::vec3(std::cos(m_phase), std::sin(m_phase), 0.0f) * m_radius);
    }

private:
    float m_radius;
    float m_speed;
    float m_phase = 0.0f;
    glm::vec3 m_centre{0.0f};
};

/// Slides down the screen and wraps around, so the road seems to roll under the convoy.
class Scroller : public Engine::Behaviour {
public:
    Scroller(float speed, float span) : m_speed(speed), m_span(span) {}
    void Update() override {
        glm::vec3 p = GetTransform().LocalPosition();
        p.y -= m_speed * Engine::Time::DeltaTime();
        // Adding the span rather than setting a fixed top keeps the overshoot: with a span of 18,
        // y = -9.1 becomes 8.9 and the gaps between objects stay even. One wrap a frame is enough
        // while a step is shorter than the span.
        if (p.y < -m_span * 0.5f) p.y += m_span;
        GetTransform().SetLocalPosition(p);
    }

private:
    float m_speed;
    float m_span;
};

/// Flashes the wagon's mesh and the riders' sprites in turn on a beat, as hits would.
class HitBeat : public Engine::Behaviour {
public:
    explicit HitBeat(float period) : m_period(period), m_timer(period * 0.5f) {}
    Engine::Ref<Orbelle::Common::ColorFlasher::MeshColorFlasher> wagonFlasher;
    std::vector<Engine::Ref<Orbelle::Common::ColorFlasher::SpriteColorFlasher>> riderFlashers;
    void Update() override {
        m_timer -= Engine::Time::DeltaTime();
        if (m_timer > 0.0f) return;
        // Added, not assigned, so the time past the beat counts toward the next one and the rhythm
        // does not drift.
        m_timer += m_period;
        // One turn for each rider and a last one for the wagon: three riders give 0, 1, 2, 3 and
        // then 0 again. The + 1 also keeps the divisor above zero without riders.
        const std::size_t turn = m_turn++ % (riderFlashers.size() + 1);
        if (turn == riderFlashers.size()) {
            if (auto* wagon = wagonFlasher.Get()) wagon->Flash(Color::White(), Color::Red(), 0.25f);
        } else if (auto* rider = riderFlashers[turn].Get()) {
            rider->Flash(Color(0, 0, 0, 1), Color::Red(), 0.25f);
        }
    }

private:
    float m_period;
    float m_timer;
    std::size_t m_turn = 0;
};

/// A damage number: rises, grows in, fades out and destroys itself after one second.
class RisingNumber : public Engine::Behaviour {
public:
    void Update() override {
        m_age += Engine::Time::DeltaTime();
        // Needs a TextRenderer on the same object; SpawnNumber adds it before this behaviour.
        auto* text = GetComponent<Engine::TextRenderer>();
        const float t = std::min(1.0f, m_age);
        // The rise slows toward the top: at t = 0.5 the number is already 1.5 * 0.75 = 1.125 units
        // up.
        GetTransform().SetLocalPosition(m_start + glm::vec3(0.0f, 1.5f * (1.0f - (1.0f - t) * (1.0f - t)), 0.0f));
        const float grow = std::min(1.0f, m_age / 0.25f);
        GetTransform().SetLocalScale(glm::vec3(grow, grow, 1.0f));
        Color c = text->GetColor();
        // Opaque until 0.75, then down to nothing at 1.0: at an age of 0.9 the alpha is 1 - 0.15 /
        // 0.25 = 0.4.
        c.a = m_age < 0.75f ? 1.0f : std::max(0.0f, 1.0f - (m_age - 0.75f) / 0.25f);
        text->SetColor(c);
        if (m_age >= 1.0f) Engine::Destroy(&GetSceneObject());
    }
    void Start() override { m_start = GetTransform().LocalPosition(); }

private:
    float m_age = 0.0f;
    glm::vec3 m_start{0.0f};
};

/// Shows damage numbers and hit bursts around the convoy on a beat; a click or touch bursts there.
class Feedback : public Engine::Behaviour {
public:
    std::vector<Engine::Ref<SceneObject>> bursts;  // finite effects that deactivate themselves when done
    void Update() override {
        m_timer -= Engine::Time::DeltaTime();
        if (m_timer <= 0.0f) {
            m_timer += 0.3f;
            const glm::vec3 at(Engine::Random::Range(-2.5f, 2.5f), Engine::Random::Range(-4.0f, 3.0f), 0.0f);
            SpawnNumber(at, -Engine::Random::Range(3, 40));
            Burst(at);
        }
        for (const Engine::Touch& touch : Engine::Input::Touches()) {
            // Only the frame in which a touch begins counts; holding or dragging gives no more
            // bursts.
            if (touch.phase != Engine::TouchPhase::Began) continue;
            // The camera stands at z = -10, so a depth of 10 lands on the z = 0 plane where the
            // scene lies.
            if (Engine::Camera* camera = Engine::Camera::Main()) Burst(camera->ScreenToWorldPoint(glm::vec3(touch.position, 10.0f)));
        }
    }

private:
    void SpawnNumber(glm::vec3 at, int damage) {
        SceneObject* number = SceneObject::Create("DamageNumber");
        number->GetTransform().SetLocalPosition(at + glm::vec3(0.0f, 0.6f, 0.0f));
        auto* text = number->AddComponent<Engine::TextRenderer>(std::to_string(damage));
        text->SetCharacterSize(0.7f);
        text->SetColor(Color::FromHex(0xFFE14D));
        text->SetSortingLayerName("WorldUI");
        number->AddComponent<RisingNumber>();
    }
    // Reuses a fixed pool: the first inactive burst is moved and switched on, and becomes free
    // again when its particle system disables it. While all of them are playing the request is
    // dropped, so quick clicks create no new objects.
    void Burst(glm::vec3 at) {
        for (auto& handle : bursts) {
            SceneObject* burst = handle.Get();
            if (!burst || burst->ActiveSelf()) continue;
            burst->GetTransform().SetPosition(glm::vec3(at.x, at.y, 0.0f));
            burst->SetActive(true);  // plays from the start when enabled
            return;
        }
    }
    float m_timer = 0.2f;
};

/// Drives a rider's animation controller: runs, stops, shoots, and falls once.
class RiderAct : public Engine::Behaviour {
public:
    // The offset starts riders at different points of the same routine, so they do not run, shoot
    // and fall together.
    explicit RiderAct(float offset) : m_clock(offset) {}
    void Update() override {
        auto* animator = GetComponentInChildren<Engine::Animator>();
        if (!animator) return;
        static const int isRunning = Engine::Animator::StringToHash("IsRunning");
        static const int shoot = Engine::Animator::StringToHash("Shoot");
        const float before = m_clock;
        m_clock += Engine::Time::DeltaTime();
        animator->SetBool(isRunning, std::fmod(m_clock, 3.0f) < 2.0f);
        // Fires when the clock crosses a multiple of 1.1 seconds: from 1.09 to 1.11 the floor goes
        // from 0 to 1. A long frame over two multiples still sets one trigger.
        if (std::floor(before / 1.1f) != std::floor(m_clock / 1.1f)) animator->SetTrigger(shoot);
        // The clock includes the offset, so a rider built with 0.7 falls after 8.3 seconds.
        if (!m_dead && m_clock > 9.0f) {
            m_dead = true;
            // Played by name, as no transition leads into Death. None leads out either, so the
            // parameters still being set do not raise the rider.
            animator->Play("Death");
        }
    }

private:
    float m_clock;
    bool m_dead = false;
};

/// The rider the keyboard moves: WASD or arrows.
class KeyboardRider : public Engine::Behaviour {
public:
    void Update() override {
        using Engine::Input;
        using Engine::Key;
        glm::vec2 move(0.0f);
        if (Input::GetKey(Key::A) || Input::GetKey(Key::LeftArrow)) move.x -= 1.0f;
        if (Input::GetKey(Key::D) || Input::GetKey(Key::RightArrow)) move.x += 1.0f;
        if (Input::GetKey(Key::S) || Input::GetKey(Key::DownArrow)) move.y -= 1.0f;
        if (Input::GetKey(Key::W) || Input::GetKey(Key::UpArrow)) move.y += 1.0f;
        // Keeps diagonals as fast as straight lines: (1, 1) becomes about (0.71, 0.71). Opposite
        // keys cancel out, and a zero vector must be skipped because normalizing it divides by
        // zero.
        if (glm::length(move) > 0.0f) move = glm::normalize(move);
        glm::vec3 p = GetTransform().LocalPosition() + glm::vec3(move * 5.0f * Engine::Time::DeltaTime(), 0.0f);
        p.x = std::clamp(p.x, -4.0f, 4.0f);
        p.y = std::clamp(p.y, -7.0f, 7.0f);
        GetTransform().SetLocalPosition(p);
    }
};

// AddBone returns the index that children and slots refer to, so a parent must be added before its
// children. The wheels hang from the root, so the body's sway leaves them in line, while the cover
// follows the body.
std::shared_ptr<Engine::SkeletonData> WagonSkeleton() {
    auto data = std::make_shared<Engine::SkeletonData>();
    const int root = data->AddBone({"root", -1, {0, 0}, 0, {1, 1}});
    const int body = data->AddBone({"body", root, {0, 0.35f}, 0, {1, 1}});
    const int wheelFront = data->AddBone({"wheelFront", root, {0, 0.9f}, 0, {1, 1}});
    const int wheelBack = data->AddBone({"wheelBack", root, {0, -0.9f}, 0, {1, 1}});
    const int cover = data->AddBone({"cover", body, {0, 0.1f}, 0, {1, 1}});
    // One mesh holds a left and a right wheel, so a single bone moves the pair; both axles share
    // the sprite.
    Engine::Mesh wheel;
    wheel.AddShape(ShapeKind::Rectangle, {-0.75f, 0}, {0.22f, 0.6f}, Color::FromHex(0x3B2A1E));
    wheel.AddShape(ShapeKind::Rectangle, {0.75f, 0}, {0.22f, 0.6f}, Color::FromHex(0x3B2A1E));
    const auto wheels = Sprite::FromMesh(wheel, "wheels");
    data->AddSlot({"wheelBack", wheelBack, Color::White(), wheels});
    data->AddSlot({"wheelFront", wheelFront, Color::White(), wheels});
    data->AddSlot({"body", body, Color::White(), Sprite::FromShape(ShapeKind::RoundedRectangle, {1.4f, 2.6f}, Color::FromHex(0x8B5A2B), 16, 0.2f)});
    data->AddSlot({"cover", cover, Color::White(), Sprite::FromShape(ShapeKind::RoundedRectangle, {1.2f, 1.9f}, Color::FromHex(0xF2E6C9), 16, 0.45f)});
    auto roll = data->AddAnimation("Roll", 0.6f);
    // Squashing the wheels' height suggests turning as seen from above. The two axles are half a
    // cycle apart, and each curve ends on its starting value so that the 0.6 second loop has no
    // jump.
    roll->Add(wheelFront, Engine::SkeletonProperty::ScaleY, {{0.0f, 1.0f}, {0.3f, 0.7f}, {0.6f, 1.0f}});
    roll->Add(wheelBack, Engine::SkeletonProperty::ScaleY, {{0.0f, 0.7f}, {0.3f, 1.0f}, {0.6f, 0.7f}});
    roll->Add(body, Engine::SkeletonProperty::TranslateX, {{0.0f, -0.04f}, {0.3f, 0.04f}, {0.6f, -0.04f}});
    roll->Add(cover, Engine::SkeletonProperty::Rotate, {{0.0f, -2.0f}, {0.3f, 2.0f}, {0.6f, -2.0f}});
    return data;
}

// The curve paths are child names below the animated rider: "Body/Gun/Flash" is the nesting
// MakeRider builds. Renaming one side alone leaves a curve without its target.
std::shared_ptr<Engine::AnimatorController> RiderController() {
    using Engine::AnimatedProperty;
    auto idle = std::make_shared<Engine::AnimationClip>("Idle");
    idle->AddCurve("Body", AnimatedProperty::ScaleY, {{0.0f, 1.0f}, {0.6f, 1.05f}, {1.2f, 1.0f}});
    auto run = std::make_shared<Engine::AnimationClip>("Run");
    run->AddCurve("Body", AnimatedProperty::PositionY, {{0.0f, 0.0f}, {0.15f, 0.12f}, {0.3f, 0.0f}});
    run->AddCurve("Body", AnimatedProperty::Angle, {{0.0f, -6.0f}, {0.15f, 6.0f}, {0.3f, -6.0f}});
    auto shoot = std::make_shared<Engine::AnimationClip>("Shoot", false);
    shoot->AddCurve("Body/Gun", AnimatedProperty::ScaleX, {{0.0f, 1.0f}, {0.08f, 1.8f}, {0.3f, 1.0f}});
    // Shows the muzzle flash for a tenth of a second. The curve must also switch it off, because
    // no other code hides it again.
    shoot->AddCurve("Body/Gun/Flash", AnimatedProperty::Active, {{0.0f, 1.0f}, {0.1f, 0.0f}});
    auto death = std::make_shared<Engine::AnimationClip>("Death", false);
    death->AddCurve("Body", AnimatedProperty::Angle, {{0.0f, 0.0f}, {0.5f, 90.0f}});
    death->AddCurve("Body", AnimatedProperty::ColorA, {{0.0f, 1.0f}, {1.0f, 0.35f}});

    auto controller = std::make_shared<Engine::AnimatorController>("Rider");
    controller->AddParameter("IsRunning", Engine::AnimatorParameterType::Bool);
    controller->AddParameter("Shoot", Engine::AnimatorParameterType::Trigger);
    controller->AddState("Idle", idle);
    controller->AddState("Run", run);
    controller->AddState("Shoot", shoot);
    controller->AddState("Death", death);
    controller->AddTransition("Idle", "Run").When("IsRunning", Engine::AnimatorConditionMode::If);
    controller->AddTransition("Run", "Idle").When("IsRunning", Engine::AnimatorConditionMode::IfNot);
    controller->AddTransition("Idle", "Shoot").When("Shoot", Engine::AnimatorConditionMode::If);
    controller->AddTransition("Run", "Shoot").When("Shoot", Engine::AnimatorConditionMode::If);
    // An exit time of 1 lets the whole shot play. A running rider returns to Idle too, and
    // IsRunning then takes it on to Run.
    controller->AddTransition("Shoot", "Idle").AfterExitTime(1.0f);
    return controller;
}

Engine::ParticleSettings DustSettings() {
    Engine::ParticleSettings dust;
    dust.looping = true;
    dust.duration = 1.0f;
    dust.rateOverTime = 40.0f;
    dust.startLifetime = {0.6f, 1.2f};
    dust.startSpeed = {0.6f, 1.4f};
    dust.startSize = {0.25f, 0.5f};
    dust.endSizeFactor = 2.2f;
    dust.shape = Engine::ParticleShape::Cone;
    dust.coneAngle = 35.0f;
    dust.shapeRadius = 0.5f;
    dust.startColor = Color::FromHex(0xB08D5A, 0.8f);
    dust.endColor = Color::FromHex(0xD9C29A, 0.0f);
    dust.gravity = {0.0f, -2.0f};
    return dust;
}

Engine::ParticleSettings BurstSettings() {
    Engine::ParticleSettings hit;
    hit.duration = 0.1f;
    hit.rateOverTime = 0.0f;
    hit.bursts = {{0.0f, 24}};
    hit.startLifetime = {0.4f, 0.7f};
    hit.startSpeed = {2.0f, 5.0f};
    hit.startSize = {0.12f, 0.25f};
    hit.endSizeFactor = 0.3f;
    hit.drag = 2.0f;
    hit.startColor = Color::FromHex(0xFFD24A);
    hit.endColor = Color::FromHex(0xFF4A1C, 0.0f);
    hit.sprite = Sprite::FromShape(ShapeKind::Star, {1.0f, 1.0f}, Color::White(), 4, 0.4f);
    // Switching the object off at the end is what returns it to Feedback's pool; without it each
    // burst would play once and never be free again.
    hit.stopAction = Engine::ParticleStopAction::Disable;
    return hit;
}

// The hat and gun are children of Body, so the clips' tilt and bounce carry them along, while the
// horse is its sibling and stays level even in the death clip. Orders 0 to 4 stack horse, body,
// hat, gun and flash.
SceneObject* MakeRider(const std::string& name, glm::vec3 at, const Color& coat, const std::shared_ptr<Engine::AnimatorController>& controller,
                       float offset) {
    SceneObject* rider = SceneObject::Create(name);
    rider->GetTransform().SetLocalPosition(at);
    MakeSprite("Horse", Sprite::FromShape(ShapeKind::Ellipse, {0.7f, 1.3f}, Color::FromHex(0x6B4226), 20), {0, 0, 0}, "Default", 0,
               &rider->GetTransform());
    SceneObject* body = MakeSprite("Body", Sprite::FromShape(ShapeKind::Ellipse, {0.55f, 0.55f}, coat, 20), {0, 0.1f, 0}, "Default", 1,
                                   &rider->GetTransform());
    MakeSprite("Hat", Sprite::FromShape(ShapeKind::Ellipse, {0.42f, 0.42f}, Color::FromHex(0x2E1F14), 16), {0, 0.05f, 0}, "Default", 2,
               &body->GetTransform());
    SceneObject* gun = MakeSprite("Gun", Sprite::FromShape(ShapeKind::Rectangle, {0.1f, 0.45f}, Color::FromHex(0x222222)), {0.3f, 0.3f, 0},
                                  "Default", 3, &body->GetTransform());
    SceneObject* flash = MakeSprite("Flash", Sprite::FromShape(ShapeKind::Star, {0.4f, 0.4f}, Color::FromHex(0xFFE07A), 5, 0.45f), {0, 0.35f, 0},
                                    "Default", 4, &gun->GetTransform());
    flash->SetActive(false);
    rider->AddComponent<Engine::Animator>(controller);
    rider->AddComponent<RiderAct>(offset);
    auto* flasher = rider->AddComponent<Orbelle::Common::ColorFlasher::SpriteColorFlasher>();
    std::vector<Engine::SpriteRenderer*> renderers;
    // True includes inactive objects; without it the hidden flash would be missed and the flasher
    // would cover four sprites, not five.
    rider->GetComponentsInChildren<Engine::SpriteRenderer>(renderers, true);
    for (auto* r : renderers) flasher->spriteRenderers.emplace_back(r);
    return rider;
}

void BuildDemo(Engine::Scene&) {
    SceneObject* cameraObject = SceneObject::Create("Camera");
    cameraObject->GetTransform().SetLocalPosition({0, 0, -10});
    auto* camera = cameraObject->AddComponent<Engine::Camera>();
    camera->SetOrthographicSize(ViewHalfHeight);
    camera->SetBackgroundColor(Color::FromHex(0xD8B67A));

    // The road and its rolling stripes and stones.
    MakeSprite("Road", Sprite::FromShape(ShapeKind::Rectangle, {RoadHalfWidth * 2, ViewHalfHeight * 2.5f}, Color::FromHex(0xA07A4C)), {0, 0, 0},
               "Background", 0);
    const auto stripe = Sprite::FromShape(ShapeKind::RoundedRectangle, {0.18f, 1.1f}, Color::FromHex(0xC9A46E), 8, 0.5f);
    // Nine stripes 2 units apart fill the 18 unit span exactly, so a wrapped stripe lands one gap
    // above the topmost. The jump from -9 to 9 happens beyond the view's edges at -8 and 8, so it
    // is not seen.
    for (int i = 0; i < 9; ++i) {
        SceneObject* s = MakeSprite("Stripe" + std::to_string(i), stripe, {0, -9.0f + i * 2.0f, 0}, "Background", 1);
        s->AddComponent<Scroller>(2.0f, 18.0f);
    }
    const auto stone = Sprite::FromShape(ShapeKind::Polygon, {0.35f, 0.28f}, Color::FromHex(0x8E7B63), 6);
    for (int i = 0; i < 14; ++i) {
        // Even stones go left and odd ones right, between 2.9 and 4.3 units from the middle, clear
        // of the road.
        const float side = (i % 2 == 0) ? -1.0f : 1.0f;
        SceneObject* s = MakeSprite("Stone" + std::to_string(i), stone,
                                    {side * Engine::Random::Range(RoadHalfWidth + 0.3f, 4.3f), Engine::Random::Range(-9.0f, 9.0f), 0},
                                    "Background", 1);
        s->AddComponent<Scroller>(2.0f, 18.0f);
    }

    // The wagon: skeletal animation into a mesh, a mesh flash, dust behind it.
    SceneObject* wagon = SceneObject::Create("Wagon");
    wagon->GetTransform().SetLocalPosition({0, -1.0f, 0});
    wagon->AddComponent<Engine::SkeletonAnimation>(WagonSkeleton(), "Roll", true);
    auto* wagonFlasher = wagon->AddComponent<Orbelle::Common::ColorFlasher::MeshColorFlasher>();
    // The MeshRenderer is looked up, not added, so the SkeletonAnimation has to come first.
    wagonFlasher->meshRenderers.emplace_back(wagon->GetComponent<Engine::MeshRenderer>());
    SceneObject* dust = SceneObject::Create("Dust", &wagon->GetTransform());
    dust->GetTransform().SetLocalPosition({0, -1.4f, 0});
    dust->GetTransform().SetLocalAngle(180.0f);
    dust->AddComponent<Engine::ParticleSystem>(DustSettings())->SetSortingOrder(-1);

    // Riders around the wagon, and the one the keyboard moves.
    const auto controller = RiderController();
    // Created before the riders, because the loop below adds their flashers to it.
    auto* beat = SceneObject::Create("HitBeat")->AddComponent<HitBeat>(0.4f);
    beat->wagonFlasher = wagonFlasher;
    const Color coats[] = {Color::FromHex(0x7A2E2E), Color::FromHex(0x2E4A7A), Color::FromHex(0x3F6B35)};
    for (int i = 0; i < 3; ++i) {
        SceneObject* rider = MakeRider("Rider" + std::to_string(i), {-2.2f + i * 2.2f, 2.2f + (i % 2) * 1.2f, 0}, coats[i], controller, i * 0.7f);
        // Gives radii 0.6, 0.9 and 1.2 with speeds 1.2, 2.4 and 0.2. A fourth rider would get -0.3
        // and circle the other way.
        rider->AddComponent<Orbiter>(0.6f + 0.3f * i, i == 1 ? 2.4f : 1.2f - 0.5f * i);
        beat->riderFlashers.emplace_back(rider->GetComponent<Orbelle::Common::ColorFlasher::SpriteColorFlasher>());
        if (i == 1) {
            auto* trail = rider->AddComponent<Engine::TrailRenderer>();
            trail->SetWidths(0.35f, 0.0f);
            trail->SetColors(Color::FromHex(0xFFF1C1, 0.9f), Color::FromHex(0xFFF1C1, 0.0f));
            trail->SetPointLifetime(0.8f);
            trail->SetSortingOrder(-1);
        }
    }
    SceneObject* player = MakeRider("Player", {1.6f, -4.5f, 0}, Color::FromHex(0xC8741E), controller, 0.3f);
    // The keys only move this rider; its running and shooting still follow RiderAct's clock, and
    // it falls after 8.7 seconds.
    player->AddComponent<KeyboardRider>();

    // Feedback: numbers and bursts on a beat, and where the player clicks or touches.
    auto* feedback = SceneObject::Create("Feedback")->AddComponent<Feedback>();
    // A burst lasts at most about 0.8 seconds and the beat starts one every 0.3, so six leave some
    // spare for clicks.
    for (int i = 0; i < 6; ++i) {
        SceneObject* burst = SceneObject::Create("Burst" + std::to_string(i));
        // Switched off before the particle system is added, so it does not play at the origin
        // while the scene is built.
        burst->SetActive(false);
        auto* particles = burst->AddComponent<Engine::ParticleSystem>(BurstSettings());
        particles->SetSortingLayerName("Foreground");
        feedback->bursts.emplace_back(burst);
    }

    // Titles in the world-interface layer.
    SceneObject* title = SceneObject::Create("Title");
    title->GetTransform().SetLocalPosition({0, 6.6f, 0});
    auto* titleText = title->AddComponent<Engine::TextRenderer>("DUSTWAIN");
    titleText->SetCharacterSize(1.2f);
    titleText->SetColor(Color::FromHex(0x3B2410));
    titleText->SetSortingLayerName("WorldUI");
    SceneObject* subtitle = SceneObject::Create("Subtitle");
    subtitle->GetTransform().SetLocalPosition({0, 5.6f, 0});
    auto* subtitleText = subtitle->AddComponent<Engine::TextRenderer>("the road north · WASD to ride");
    subtitleText->SetCharacterSize(0.45f);
    subtitleText->SetColor(Color::FromHex(0x5A3A1C));
    subtitleText->SetSortingLayerName("WorldUI");
}

}  // namespace

// Only stores the builder under its name, so this has to run before the scene is asked for.
void RegisterDemoScene() { Engine::SceneLoader::Register(DemoSceneName, BuildDemo); }

}  // namespace Dustwain::App
