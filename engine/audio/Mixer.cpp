/*
 * Turns requests from the controlling thread into voices and sums those voices into 16-bit stereo.
 * The play and stop calls only queue a command; Render drains that queue first, so voices and
 * limiter state are touched on the rendering side alone. Clips must be registered before a request
 * naming them is drained, as unknown ids are dropped there. Each output frame adds the active
 * voices, scaled by clip and bus gain, then passes through the limiter.
 */
#include "engine/audio/Mixer.h"

#include <algorithm>
#include <cmath>

namespace Engine {
namespace {

/// How fast the limiter lets the gain back up after a peak (per sample, about 150 ms to recover).
const float LimiterRelease = 1.0f - std::exp(-1.0f / (0.15f * AudioSampleRate));

}  // namespace

Mixer::Mixer() {
    // The array has no initialiser in the class, so this loop is what starts both buses at full
    // volume.
    for (auto& v : m_volumes) v.store(1.0f, std::memory_order_relaxed);
}

Mixer::~Mixer() = default;

// Ids are handed out densely from 0 and never reused, and a filled slot is not replaced, so Render
// can hold references into it without a lock. The relaxed load suffices because only this function
// writes the count.
int Mixer::AddClip(SoundClip clip, AudioBus bus, int maxVoices, float gain) {
    const int id = m_clipCount.load(std::memory_order_relaxed);
    if (clip.samples.empty() || id >= MaxClips) return -1;
    auto slot = std::make_unique<ClipSlot>();
    slot->clip = std::move(clip);
    slot->bus = bus;
    slot->maxVoices = std::max(1, maxVoices);
    slot->gain = std::max(0.0f, gain);
    m_clips[static_cast<std::size_t>(id)] = std::move(slot);
    // Published after it is complete: the rendering side only reads ids below the count.
    m_clipCount.store(id + 1, std::memory_order_release);
    return id;
}

const SoundClip* Mixer::Clip(int id) const {
    if (id < 0 || id >= ClipCount()) return nullptr;
    return &m_clips[static_cast<std::size_t>(id)]->clip;
}

// Single-producer ring: only this side advances the head and only Render advances the tail. Both
// counters run freely and wrap; unsigned subtraction still gives the fill level, so head 2 with
// tail 4294967290 means 8 pending. The release store comes after the slot is written, so Render
// never reads a half-written command.
bool Mixer::Push(CommandType type, int clip) {
    const std::uint32_t head = m_queueHead.load(std::memory_order_relaxed);
    const std::uint32_t tail = m_queueTail.load(std::memory_order_acquire);
    if (head - tail >= QueueSize) return false;
    m_queue[head % QueueSize] = Command{type, clip};
    m_queueHead.store(head + 1, std::memory_order_release);
    return true;
}

bool Mixer::Play(int id) { return Push(CommandType::Play, id); }
bool Mixer::PlayLoop(int id) { return Push(CommandType::PlayLoop, id); }
bool Mixer::Stop(int id) { return Push(CommandType::Stop, id); }
bool Mixer::StopAll() { return Push(CommandType::StopAll, -1); }

void Mixer::SetVolume(AudioBus bus, float volume) {
    // Clamp would let NaN through, and one NaN volume would spoil every sum on that bus;
    // infinities are ignored too, not clamped.
    if (!std::isfinite(volume)) return;
    m_volumes[static_cast<std::size_t>(bus)].store(std::clamp(volume, 0.0f, 1.0f), std::memory_order_relaxed);
}

float Mixer::Volume(AudioBus bus) const { return m_volumes[static_cast<std::size_t>(bus)].load(std::memory_order_relaxed); }

// One pass over the voices gathers every candidate for the choice below.
void Mixer::Start(int clip, bool loop) {
    const ClipSlot& slot = *m_clips[static_cast<std::size_t>(clip)];
    Voice* oldestOfClip = nullptr;
    Voice* free = nullptr;
    Voice* oldestOneShot = nullptr;
    int sounding = 0;
    for (Voice& v : m_voices) {
        if (v.clip < 0) {
            if (!free) free = &v;
            continue;
        }
        if (v.clip == clip) {
            if (loop && v.loop) return;  // already looping
            ++sounding;
            if (!oldestOfClip || v.startOrder < oldestOfClip->startOrder) oldestOfClip = &v;
        }
        if (!v.loop && (!oldestOneShot || v.startOrder < oldestOneShot->startOrder)) oldestOneShot = &v;
    }
    // The clip's own cap comes before free voices: with maxVoices 2 and two sounding, a third
    // start reuses the older one even if others are idle. Under the cap, with no free voice and no
    // one-shot to take, the request is dropped.
    Voice* voice = sounding >= slot.maxVoices ? oldestOfClip : free ? free : oldestOneShot;
    if (!voice) return;
    *voice = Voice{clip, 0, loop, m_nextStartOrder++};
}

void Mixer::Apply(const Command& c) {
    if (c.type == CommandType::StopAll) {
        for (Voice& v : m_voices) v.clip = -1;
        return;
    }
    // Ids are checked here, not when queued. ClipCount's acquire load pairs with the release in
    // AddClip, so an accepted id has a complete slot.
    if (c.clip < 0 || c.clip >= ClipCount()) return;
    switch (c.type) {
        case CommandType::Play: Start(c.clip, false); break;
        case CommandType::PlayLoop: Start(c.clip, true); break;
        case CommandType::Stop:
            for (Voice& v : m_voices)
                if (v.clip == c.clip) v.clip = -1;
            break;
        case CommandType::StopAll: break;
    }
}

void Mixer::Render(std::int16_t* out, int frames) {
    if (!out || frames <= 0) return;
    for (std::uint32_t tail = m_queueTail.load(std::memory_order_relaxed); tail != m_queueHead.load(std::memory_order_acquire); ++tail) {
        Apply(m_queue[tail % QueueSize]);
        // The tail moves only after the command is applied; moving it earlier would let Push
        // overwrite the slot being read.
        m_queueTail.store(tail + 1, std::memory_order_release);
    }
    // Mute and volumes are read once per call, so a change takes effect from the next buffer.
    const float muted = Muted() ? 0.0f : 1.0f;
    const float busGain[2] = {Volume(AudioBus::Effects) * muted, Volume(AudioBus::Music) * muted};
    for (int f = 0; f < frames; ++f) {
        float sum = 0.0f;
        for (Voice& v : m_voices) {
            if (v.clip < 0) continue;
            const ClipSlot& slot = *m_clips[static_cast<std::size_t>(v.clip)];
            const auto& samples = slot.clip.samples;
            // The end is tested before reading, so a one-shot that finishes on a buffer's last
            // frame still counts as sounding until the next Render. Rewinding to 0 is valid
            // because AddClip refuses empty clips.
            if (v.position >= samples.size()) {
                if (!v.loop) {
                    v.clip = -1;
                    continue;
                }
                v.position = 0;
            }
            sum += samples[v.position++] * slot.gain * busGain[static_cast<std::size_t>(slot.bus)];
        }
        // Peak limiter: the gain drops at once to hold a peak under the ceiling, then recovers slowly.
        const float level = std::fabs(sum) * m_limiterGain;
        // With gain 1 and a sum of 1.78, the gain falls to 0.5 and the sample to 0.89. The divisor
        // cannot be zero, since the level exceeded the ceiling.
        if (level > Ceiling) m_limiterGain = Ceiling / std::fabs(sum);
        const float sample = std::clamp(sum * m_limiterGain, -Ceiling, Ceiling);
        m_limiterGain += (1.0f - m_limiterGain) * LimiterRelease;
        const auto value = static_cast<std::int16_t>(std::lround(sample * 32767.0f));
        out[2 * f] = value;
        out[2 * f + 1] = value;
    }
    m_framesRendered.fetch_add(static_cast<std::uint64_t>(frames), std::memory_order_relaxed);
}

int Mixer::SoundingVoices(int id) const {
    return static_cast<int>(std::count_if(m_voices.begin(), m_voices.end(), [id](const Voice& v) { return v.clip == id; }));
}

int Mixer::SoundingVoices() const {
    return static_cast<int>(std::count_if(m_voices.begin(), m_voices.end(), [](const Voice& v) { return v.clip >= 0; }));
}

}  // namespace Engine
