#pragma once
// The mixer: clips registered once, played on a fixed set of voices, summed in floating point per
// bus (effects, music), then passed through a peak limiter so that a full fight never clips.
//
// Threads: AddClip, Play, PlayLoop, Stop, StopAll and the volume setters are called on the main
// thread; Render runs wherever the samples are needed (the audio device's thread, or the caller in
// tests and when no device is open). Play requests cross over through a fixed lock-free queue and
// volumes are atomics, so neither side waits for the other and nothing allocates while mixing.
//
// Voices: each clip has a voice cap; playing a clip already at its cap restarts its oldest voice
// (a burst of shots stays a burst of shots, not a wall of sound). When every voice is busy, the
// oldest one-shot voice is taken; looping voices are never taken.
#include <array>
#include <atomic>
#include <cstdint>
#include <memory>

#include "engine/audio/SoundClip.h"

namespace Engine {

/// The two volume controls: sound effects and the music (the road loop).
enum class AudioBus : int { Effects = 0, Music = 1 };

class Mixer {
public:
    /// Voices that can sound at once.
    static constexpr int VoiceCount = 32;
    /// Clips that can be registered.
    static constexpr int MaxClips = 64;
    /// The limiter keeps every output sample within this fraction of full scale.
    static constexpr float Ceiling = 0.89f;

    Mixer();
    ~Mixer();
    Mixer(const Mixer&) = delete;
    Mixer& operator=(const Mixer&) = delete;

    /// Registers a clip on `bus` with at most `maxVoices` (at least 1) sounding at once and a gain;
    /// returns its id, or -1 when the clip is empty or the mixer holds MaxClips already.
    int AddClip(SoundClip clip, AudioBus bus, int maxVoices, float gain = 1.0f);
    /// Number of registered clips.
    int ClipCount() const { return m_clipCount.load(std::memory_order_acquire); }
    /// The clip of `id`, or null for an unknown id.
    const SoundClip* Clip(int id) const;

    /// Starts the clip once; unknown ids are ignored. False when the request queue is full (dropped).
    bool Play(int id);
    /// Starts the clip looping until Stop; a clip already looping is left as it is.
    bool PlayLoop(int id);
    /// Stops every voice of the clip.
    bool Stop(int id);
    /// Stops every voice.
    bool StopAll();

    /// Sets a bus's volume, clamped to [0, 1].
    void SetVolume(AudioBus bus, float volume);
    /// A bus's volume.
    float Volume(AudioBus bus) const;
    /// Silences (or unsilences) the output; voices keep running, so unmuting resumes the loop.
    void SetMuted(bool muted) { m_muted.store(muted, std::memory_order_relaxed); }
    /// True while muted.
    bool Muted() const { return m_muted.load(std::memory_order_relaxed); }

    /// Mixes `frames` stereo frames of signed 16-bit samples (left, right) into `out`.
    void Render(std::int16_t* out, int frames);
    /// Frames rendered so far (any thread).
    std::uint64_t FramesRendered() const { return m_framesRendered.load(std::memory_order_relaxed); }
    /// Voices of the clip sounding now; read on the rendering side (tests render on their own thread).
    int SoundingVoices(int id) const;
    /// Every voice sounding now; rendering side only, like SoundingVoices.
    int SoundingVoices() const;

private:
    enum class CommandType : std::uint8_t { Play, PlayLoop, Stop, StopAll };
    struct Command {
        CommandType type = CommandType::Play;
        int clip = -1;
    };
    struct ClipSlot {
        SoundClip clip;
        AudioBus bus = AudioBus::Effects;
        int maxVoices = 1;
        float gain = 1.0f;
    };
    struct Voice {
        int clip = -1;  // -1: free
        std::size_t position = 0;
        bool loop = false;
        std::uint64_t startOrder = 0;
    };
    static constexpr std::uint32_t QueueSize = 256;

    bool Push(CommandType type, int clip);
    void Apply(const Command& command);
    void Start(int clip, bool loop);

    std::array<std::unique_ptr<ClipSlot>, MaxClips> m_clips;
    std::atomic<int> m_clipCount{0};
    std::array<Command, QueueSize> m_queue{};
    std::atomic<std::uint32_t> m_queueHead{0}, m_queueTail{0};
    std::array<std::atomic<float>, 2> m_volumes;
    std::atomic<bool> m_muted{false};
    std::atomic<std::uint64_t> m_framesRendered{0};
    // Rendering side only.
    std::array<Voice, VoiceCount> m_voices{};
    std::uint64_t m_nextStartOrder = 0;
    float m_limiterGain = 1.0f;
};

}  // namespace Engine
