#pragma once
// Finite particle effects (muzzle flashes, hits, dust). A system plays for `duration` seconds, emitting
// at a rate and in bursts; a looping one starts over until stopped. Once it no longer emits and its last
// particle has died it has stopped: it raises `Stopped` and then applies its stop action (nothing,
// deactivate its object, or destroy it). Every system draws its particles as copies of a sprite (a
// small circle by default) sized, turned and coloured per particle.
// Randomness comes from a generator of the system's own, seeded from the engine's source at each start,
// so a seeded run repeats exactly.
#include <memory>
#include <vector>

#include "engine/core/Random.h"
#include "engine/render/Renderer.h"
#include "engine/render/Sprite.h"

namespace Engine {

/// A value drawn uniformly from [min, max] for each particle.
struct MinMax {
    float min = 0.0f;
    float max = 0.0f;
    /// One draw.
    float Sample(RandomGenerator& random) const { return max > min ? random.Range(min, max) : min; }
};

/// What a system does once it has stopped (after raising Stopped).
enum class ParticleStopAction : int { None = 0, Disable = 1, Destroy = 2, Callback = 3 };
/// How Stop treats particles already emitted.
enum class ParticleStopBehavior : int { StopEmitting = 0, StopEmittingAndClear = 1 };
/// Where new particles start.
enum class ParticleShape : int { Point = 0, Circle = 1, Cone = 2 };
/// Whether particles move with the object after they were emitted.
enum class ParticleSpace : int { Local = 0, World = 1 };

/// A number of particles emitted at once, `time` seconds into each cycle.
struct ParticleBurst {
    float time = 0.0f;
    int count = 10;
};

/// Everything that shapes an effect.
struct ParticleSettings {
    float duration = 1.0f;                      ///< seconds of one cycle
    bool looping = false;                       ///< start over after each cycle until stopped
    bool playOnAwake = true;                    ///< play from the start each time the system is enabled
    MinMax startLifetime{0.5f, 1.0f};           ///< seconds a particle lives
    MinMax startSpeed{1.0f, 3.0f};              ///< units per second
    MinMax startSize{0.1f, 0.2f};               ///< world units
    MinMax startRotation{0.0f, 360.0f};         ///< degrees
    MinMax angularVelocity{0.0f, 0.0f};         ///< degrees per second
    Color startColor = Color::White();          ///< colour at birth
    Color endColor = Color(1, 1, 1, 0);         ///< colour at death (interpolated over the life)
    float endSizeFactor = 1.0f;                 ///< size at death relative to the start size
    glm::vec2 gravity{0.0f};                    ///< acceleration, units per second squared
    float drag = 0.0f;                          ///< share of the speed lost per second
    float rateOverTime = 10.0f;                 ///< particles per second while emitting
    std::vector<ParticleBurst> bursts;          ///< bursts of each cycle
    ParticleShape shape = ParticleShape::Circle;///< where particles start and which way they fly
    float shapeRadius = 0.0f;                   ///< radius of the start area
    float coneAngle = 25.0f;                    ///< half-angle of a cone, degrees, around the object's up
    int maxParticles = 200;                     ///< emission stops while this many are alive
    ParticleSpace space = ParticleSpace::World; ///< particle positions in the world or the object
    bool useUnscaledTime = false;               ///< run on real time (plays while the game is paused)
    ParticleStopAction stopAction = ParticleStopAction::None;  ///< what to do once stopped
    std::shared_ptr<Sprite> sprite;             ///< the particle's art (null: a small circle)
};

class ParticleSystem : public Renderer {
public:
    ParticleSystem() = default;
    /// A system with these settings.
    explicit ParticleSystem(ParticleSettings settings) : m_settings(std::move(settings)) {}
    ~ParticleSystem() override;

    /// The most particles `settings` can keep alive at once (emission over the longest lifetime plus the
    /// bursts of the cycles it spans, at most maxParticles): the room a playing system reserves.
    static std::size_t MostAlive(const ParticleSettings& settings);
    /// The settings; changes apply from the next step.
    ParticleSettings& Settings() { return m_settings; }
    /// The settings.
    const ParticleSettings& Settings() const { return m_settings; }

    /// Starts playing from the start (a stopping system emits again, keeping its particles); with
    /// children, the systems below the object play too.
    void Play(bool withChildren = true);
    /// Stops emitting; particles live out their time unless `behavior` clears them.
    void Stop(bool withChildren = true, ParticleStopBehavior behavior = ParticleStopBehavior::StopEmitting);
    /// Removes every particle.
    void Clear(bool withChildren = true);
    /// Emits `count` particles now.
    void Emit(int count);

    /// Emitting or still showing particles since the last Play.
    bool IsPlaying() const { return m_state != State::Stopped; }
    /// Emitting.
    bool IsEmitting() const { return m_state == State::Emitting; }
    /// Neither emitting nor showing particles.
    bool IsStopped() const { return m_state == State::Stopped; }
    /// Playing, or some system below the object is.
    bool IsAlive() const;
    /// Particles alive.
    int ParticleCount() const { return static_cast<int>(m_particles.size()); }
    /// Seconds into the current cycle.
    float PlaybackTime() const { return m_time; }

    /// Raised once each time the system has stopped (no emission, no particle left).
    Event<> Stopped;

    /// Advances the system (the pipeline calls it each frame, after Update).
    void Step(float scaledDeltaTime, float unscaledDeltaTime);

    Bounds2D WorldBounds() const override;
    void Draw(DrawContext& context) override;
    void OnEnable() override;
    void OnDisable() override;

private:
    enum class State { Stopped, Emitting, Stopping };
    struct Particle {
        glm::vec2 position;
        glm::vec2 velocity;
        float age;
        float lifetime;
        float size;
        float rotation;
        float angularVelocity;
    };
    void Restart();
    void EmitOne();
    void FinishIfDone();
    template <typename F>
    void ForSelfAndChildren(bool withChildren, F&& f);

    ParticleSettings m_settings;
    State m_state = State::Stopped;
    float m_time = 0.0f;
    float m_emitDebt = 0.0f;
    std::vector<bool> m_burstFired;
    std::vector<Particle> m_particles;
    RandomGenerator m_random;
    Mesh m_mesh;  // rebuilt on each draw
};

}  // namespace Engine
