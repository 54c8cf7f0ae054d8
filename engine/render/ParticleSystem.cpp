/*
 * Simulates particles on the CPU and draws them as one combined mesh. Enabling a system puts it on
 * the pipeline's list, whose walk calls Step each frame; Step ages and moves the particles, emits
 * new ones and detects the end. The state runs from Stopped to Emitting on Play, to Stopping when
 * emission ends, and back to Stopped through FinishIfDone once the particle list is empty. Draw
 * and WorldBounds only read the particles, so what is drawn is the result of the last step or
 * direct call.
 */
#include "engine/render/ParticleSystem.h"

#include <algorithm>
#include <cmath>

#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/render/DrawContext.h"
#include "engine/render/RenderPipeline.h"

namespace Engine {
namespace {
constexpr float DegToRad = 3.14159265358979f / 180.0f;

// Built on first use and shared by every system whose settings name no sprite.
const std::shared_ptr<Sprite>& DefaultParticleSprite() {
    static const auto sprite = Sprite::FromShape(ShapeKind::Ellipse, {1.0f, 1.0f}, Color::White(), 10);
    return sprite;
}
}  // namespace

// OnDisable may have removed the system already; removing an absent entry does nothing, and during
// a walk the slot is only emptied, so the walk skips it.
ParticleSystem::~ParticleSystem() { RenderPipeline::Instance().ParticleSystems().Remove(this); }

template <typename F>
void ParticleSystem::ForSelfAndChildren(bool withChildren, F&& f) {
    if (!withChildren) {
        f(*this);
        return;
    }
    std::vector<ParticleSystem*> systems;
    GetSceneObject().GetComponentsInChildren<ParticleSystem>(systems, true);
    for (ParticleSystem* system : systems) f(*system);
}

// Plays this system alone, as child systems start through their own OnEnable. OnDisable left the
// state at Stopped, so Play begins a fresh run here.
void ParticleSystem::OnEnable() {
    Renderer::OnEnable();
    RenderPipeline::Instance().ParticleSystems().Add(this);
    if (m_settings.playOnAwake) Play(false);
}

void ParticleSystem::OnDisable() {
    // A deactivated effect is reset silently; it plays afresh when enabled again.
    m_particles.clear();
    // Set directly instead of through FinishIfDone, so neither the Stopped event nor the stop
    // action runs.
    m_state = State::Stopped;
    RenderPipeline::Instance().ParticleSystems().Remove(this);
    Renderer::OnDisable();
}

// Adds up steady emission over the longest lifetime, the bursts of all overlapping cycles and one
// spare. With rate 10, lifetime up to 1 s, duration 1 s and one burst of 10, two cycles overlap:
// 10 + 20 + 1 = 31, below the default cap of 200. Negative counts, rates and lifetimes count as
// zero.
std::size_t ParticleSystem::MostAlive(const ParticleSettings& s) {
    const float lifetime = std::max({s.startLifetime.min, s.startLifetime.max, 0.0f});
    // Bursts of several cycles overlap while a particle outlives a cycle.
    const float cycles = s.duration > 0.0f ? std::ceil(lifetime / s.duration) + 1.0f : 1.0f;
    float bursts = 0.0f;
    for (const ParticleBurst& burst : s.bursts) bursts += static_cast<float>(std::max(burst.count, 0));
    const float most = std::max(s.rateOverTime, 0.0f) * lifetime + bursts * cycles + 1.0f;
    const float cap = static_cast<float>(std::max(s.maxParticles, 0));
    if (!(most < cap)) return static_cast<std::size_t>(cap);  // also NaN settings
    return static_cast<std::size_t>(std::ceil(most));
}

// Resets the clock, the emission debt and the burst flags but leaves the particles alone; Play
// decides whether they go. The mesh room is the particle count times the sprite's own counts, so
// 31 particles of a 4-vertex sprite reserve 124 vertices.
void ParticleSystem::Restart() {
    m_random.Seed(Random::NextSeed());
    m_time = 0.0f;
    m_emitDebt = 0.0f;
    m_burstFired.assign(m_settings.bursts.size(), false);
    m_state = State::Emitting;
    // Room for the most particles the settings can keep alive, made when the system first plays: reaching
    // a new count later would otherwise grow the particle list and the drawn mesh in the middle of play.
    const std::size_t most = MostAlive(m_settings);
    m_particles.reserve(most);
    const std::shared_ptr<Sprite>& sprite = m_settings.sprite ? m_settings.sprite : DefaultParticleSprite();
    m_mesh.vertices.reserve(most * sprite->GetMesh().vertices.size());
    m_mesh.indices.reserve(most * sprite->GetMesh().indices.size());
}

// An emitting system is left as it is, so repeated calls do not restart its cycle. A stopping one
// restarts with its old particles still flying, and a stopped one starts empty.
void ParticleSystem::Play(bool withChildren) {
    ForSelfAndChildren(withChildren, [](ParticleSystem& system) {
        if (system.m_state == State::Emitting) return;
        if (system.m_state == State::Stopped) system.m_particles.clear();
        system.Restart();
    });
}

void ParticleSystem::Stop(bool withChildren, ParticleStopBehavior behavior) {
    ForSelfAndChildren(withChildren, [behavior](ParticleSystem& system) {
        // Only a stopped system is passed over: a second Stop that asks for clearing still clears
        // one that is already stopping.
        if (system.m_state == State::Stopped) return;
        if (behavior == ParticleStopBehavior::StopEmittingAndClear) system.m_particles.clear();
        system.m_state = State::Stopping;
        // With nothing left on screen the stop is immediate; otherwise the next step finishes it.
        if (system.m_particles.empty()) system.FinishIfDone();
    });
}

void ParticleSystem::Clear(bool withChildren) {
    // The state stays as it was: an emitting system goes on emitting, and a stopping one finishes
    // in its next step that advances time.
    ForSelfAndChildren(withChildren, [](ParticleSystem& system) { system.m_particles.clear(); });
}

// A stopped system has to leave that state, or Step would skip it and the particles would hang
// still; as Stopping it ends normally when they die. The cap holds here too: with 195 alive and a
// maximum of 200, Emit(10) adds 5.
void ParticleSystem::Emit(int count) {
    if (m_state == State::Stopped) {
        m_random.Seed(Random::NextSeed());
        m_state = State::Stopping;  // shows the particles, emits nothing more
        m_time = 0.0f;
    }
    for (int i = 0; i < count && static_cast<int>(m_particles.size()) < m_settings.maxParticles; ++i) EmitOne();
}

bool ParticleSystem::IsAlive() const {
    std::vector<ParticleSystem*> systems;
    GetSceneObject().GetComponentsInChildren<ParticleSystem>(systems, true);
    for (const ParticleSystem* system : systems)
        if (system->IsPlaying()) return true;
    return false;
}

void ParticleSystem::EmitOne() {
    const ParticleSettings& s = m_settings;
    glm::vec2 offset(0.0f);
    glm::vec2 direction(0.0f, 1.0f);
    // Drawn for the cone too, which does not use it; moving this draw into the other cases would
    // change the random sequence of seeded cone effects.
    const float angle = m_random.Range(0.0f, 360.0f) * DegToRad;
    switch (s.shape) {
        case ParticleShape::Point:
            direction = {std::cos(angle), std::sin(angle)};
            break;
        case ParticleShape::Circle: {
            direction = {std::cos(angle), std::sin(angle)};
            // The square root spreads the starts evenly over the disc: a draw of 0.25 gives half
            // the radius, and the inner half holds a quarter of the area. Without it they would
            // crowd the centre.
            offset = direction * (s.shapeRadius * std::sqrt(m_random.Value01()));
            break;
        }
        case ParticleShape::Cone: {
            const float spread = m_random.Range(-s.coneAngle, s.coneAngle) * DegToRad;
            // Measured from straight up: a spread of 0 gives (0, 1), and a positive one leans to
            // the left.
            direction = {-std::sin(spread), std::cos(spread)};
            offset = glm::vec2(m_random.Range(-s.shapeRadius, s.shapeRadius), 0.0f);
            break;
        }
    }
    Particle p;
    p.velocity = direction * s.startSpeed.Sample(m_random);
    p.position = offset;
    // World particles are converted once, at birth, so later movement of the object does not carry
    // them along. Local ones stay in object space until Draw applies the transform.
    if (s.space == ParticleSpace::World) {
        const Transform& t = GetTransform();
        p.position = glm::vec2(t.TransformPoint(glm::vec3(offset, 0.0f)));
        p.velocity = glm::vec2(t.TransformDirection(glm::vec3(p.velocity, 0.0f)));
    }
    p.age = 0.0f;
    // The lower limit keeps the lifetime above zero, as Draw divides the age by it.
    p.lifetime = std::max(1e-3f, s.startLifetime.Sample(m_random));
    p.size = s.startSize.Sample(m_random);
    p.rotation = s.startRotation.Sample(m_random);
    p.angularVelocity = s.angularVelocity.Sample(m_random);
    m_particles.push_back(p);
}

void ParticleSystem::Step(float scaledDeltaTime, float unscaledDeltaTime) {
    if (m_state == State::Stopped) return;
    const ParticleSettings& s = m_settings;
    const float dt = s.useUnscaledTime ? unscaledDeltaTime : scaledDeltaTime;
    // With no time passed nothing changes at all: a system on scaled time freezes while that clock
    // stands still, and does not finish either.
    if (dt <= 0.0f) return;

    for (Particle& p : m_particles) {
        p.age += dt;
        p.velocity += s.gravity * dt;
        // Limited at zero because a long frame would otherwise reverse the motion: drag 5 over 0.3
        // s gives a factor of -0.5.
        if (s.drag > 0.0f) p.velocity *= std::max(0.0f, 1.0f - s.drag * dt);
        p.position += p.velocity * dt;
        p.rotation += p.angularVelocity * dt;
    }
    // The dead go before anything is emitted, which frees their places under maxParticles for this
    // step. Particles emitted below keep age 0 until the next step.
    std::erase_if(m_particles, [](const Particle& p) { return p.age >= p.lifetime; });

    if (m_state == State::Emitting) {
        m_time += dt;
        // Collects fractions of particles between steps. At rate 10 and 0.016 s each step adds
        // 0.16, so the seventh reaches 1.12, emits one and keeps 0.12. A single long frame adds at
        // most one cycle's worth.
        m_emitDebt += s.rateOverTime * std::min(dt, std::max(0.0f, s.duration));
        // Settings may change during play; the flags must match the burst list before they are
        // indexed.
        if (m_burstFired.size() != s.bursts.size()) m_burstFired.assign(s.bursts.size(), false);
        for (std::size_t i = 0; i < s.bursts.size(); ++i)
            if (!m_burstFired[i] && m_time >= s.bursts[i].time && s.bursts[i].time <= s.duration) {
                m_burstFired[i] = true;
                for (int n = 0; n < s.bursts[i].count && static_cast<int>(m_particles.size()) < s.maxParticles; ++n) EmitOne();
            }
        while (m_emitDebt >= 1.0f) {
            // Paid even when the cap blocks the particle, so no backlog pours out once places
            // become free.
            m_emitDebt -= 1.0f;
            if (static_cast<int>(m_particles.size()) < s.maxParticles) EmitOne();
        }
        if (m_time >= s.duration) {
            if (s.looping && s.duration > 0.0f) {
                // Keeps the overshoot so that cycles do not drift: 1.02 s into a 1 s cycle becomes
                // 0.02. Bursts at time 0 of the new cycle fire in the next step.
                m_time = std::fmod(m_time, s.duration);
                std::fill(m_burstFired.begin(), m_burstFired.end(), false);
            } else {
                m_state = State::Stopping;
            }
        }
    }
    FinishIfDone();
}

// The state changes before the event, so listeners already see a stopped system and a Play from
// one starts a new run. Callback needs no case of its own, as the event is raised for every
// action.
void ParticleSystem::FinishIfDone() {
    if (m_state != State::Stopping || !m_particles.empty()) return;
    m_state = State::Stopped;
    Stopped.Invoke();
    switch (m_settings.stopAction) {
        case ParticleStopAction::Disable: GetSceneObject().SetActive(false); break;
        case ParticleStopAction::Destroy: Engine::Destroy(&GetSceneObject()); break;
        case ParticleStopAction::None:
        case ParticleStopAction::Callback: break;
    }
}

Bounds2D ParticleSystem::WorldBounds() const {
    if (m_particles.empty()) return Bounds2D::Empty();
    Bounds2D bounds = Bounds2D::Empty();
    float largest = 0.0f;
    for (const Particle& p : m_particles) {
        bounds.Encapsulate(p.position);
        // Size runs linearly from start to end, so its peak is at one of the two. A particle of
        // 0.2 with an end factor of 3 counts as 0.6 and widens the box by 0.3 on each side.
        largest = std::max(largest, p.size * std::max(1.0f, m_settings.endSizeFactor));
    }
    bounds.min -= glm::vec2(largest * 0.5f);
    bounds.max += glm::vec2(largest * 0.5f);
    return m_settings.space == ParticleSpace::World ? bounds : TransformBounds(bounds);
}

void ParticleSystem::Draw(DrawContext& context) {
    if (m_particles.empty()) return;
    const std::shared_ptr<Sprite>& sprite = m_settings.sprite ? m_settings.sprite : DefaultParticleSprite();
    const Mesh& art = sprite->GetMesh();
    // Clearing keeps the vectors' capacity, so the room reserved in Restart serves every draw.
    m_mesh.Clear();
    m_mesh.texture = art.texture;
    for (const Particle& p : m_particles) {
        const float t = std::clamp(p.age / p.lifetime, 0.0f, 1.0f);
        // Goes from the full start size at birth to the end factor at death: 0.2 with a factor of
        // 0.5 is 0.15 at half life.
        const float size = p.size * (1.0f + (m_settings.endSizeFactor - 1.0f) * t);
        const float c = std::cos(p.rotation * DegToRad) * size, sn = std::sin(p.rotation * DegToRad) * size;
        // The columns are the turned and scaled x axis, the y axis and the position. At 90 degrees
        // and size 2 the sprite's point (1, 0) lands 2 units above the particle's position.
        const glm::mat3 place(glm::vec3(c, sn, 0.0f), glm::vec3(-sn, c, 0.0f), glm::vec3(p.position, 1.0f));
        m_mesh.Append(art, place, Color::Lerp(m_settings.startColor, m_settings.endColor, t));
    }
    // World particles already hold world positions; applying the object's transform would move
    // them twice.
    const glm::mat4 toWorld = m_settings.space == ParticleSpace::World ? glm::mat4(1.0f) : GetTransform().LocalToWorld();
    context.DrawMesh(m_mesh, toWorld, MultiplyColor(), AddColor());
}

}  // namespace Engine
