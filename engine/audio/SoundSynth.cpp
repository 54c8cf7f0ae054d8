/*
 * Renders recipes into mono clips. Synthesize adds the layers one by one into a shared buffer that
 * grows to the furthest layer end, then rescales the whole to the requested peak. Within a layer
 * each sample passes through oscillator, optional low-pass and envelope, in that order. Phase,
 * filter and noise state start afresh per layer, so a layer's shape does not depend on its
 * neighbours.
 */
#include "engine/audio/SoundSynth.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace Engine {

float SoundClip::Peak() const {
    float peak = 0.0f;
    for (float s : samples) peak = std::max(peak, std::fabs(s));
    return peak;
}

namespace {

/// A small fixed-seed generator for noise (xorshift32); independent of the game's random source so
/// that building sounds never shifts a seeded run.
struct NoiseSource {
    // Must not be zero: the shifts and xors would then yield zero forever.
    std::uint32_t state = 0x6D2B79F5u;
    float Next() {
        state ^= state << 13;
        state ^= state >> 17;
        state ^= state << 5;
        return static_cast<float>(state) / 2147483648.0f - 1.0f;
    }
};

// Phase counts cycles, not radians, and only its fraction matters. The triangle runs from -1 at 0
// through 0 at 0.25 to 1 at 0.5, then back down.
float Oscillator(Waveform wave, double phase, NoiseSource& noise) {
    const double p = phase - std::floor(phase);
    switch (wave) {
        case Waveform::Sine: return static_cast<float>(std::sin(2.0 * std::numbers::pi * p));
        case Waveform::Square: return p < 0.5 ? 1.0f : -1.0f;
        case Waveform::Triangle: return static_cast<float>(p < 0.5 ? 4.0 * p - 1.0 : 3.0 - 4.0 * p);
        case Waveform::Saw: return static_cast<float>(2.0 * p - 1.0);
        case Waveform::Noise: return noise.Next();
    }
    return 0.0f;
}

void AddLayer(const SynthLayer& layer, std::vector<float>& out) {
    const auto start = static_cast<std::size_t>(std::max(0.0f, layer.offsetSeconds) * AudioSampleRate);
    const auto count = static_cast<std::size_t>(std::max(0.0f, layer.seconds) * AudioSampleRate);
    if (count == 0) return;
    // New room is filled with silence and samples are added, so layers may overlap or leave gaps.
    if (out.size() < start + count) out.resize(start + count, 0.0f);
    NoiseSource noise;
    double phase = 0.0;
    float filtered = 0.0f;
    const float startHz = std::max(1.0f, layer.startHz), endHz = std::max(1.0f, layer.endHz);
    const float attack = std::max(0.0f, layer.attackSeconds) * AudioSampleRate;
    for (std::size_t i = 0; i < count; ++i) {
        const float t = static_cast<float>(i) / static_cast<float>(count);
        // Equal times give equal pitch ratios: 200 to 800 Hz passes 400 at the midpoint. The 1 Hz
        // floor above keeps the ratio finite and positive.
        float hz = startHz * std::pow(endHz / startHz, t);
        if (layer.vibratoHz > 0.0f)
            hz *= 1.0f + layer.vibratoDepth * std::sin(2.0f * std::numbers::pi_v<float> * layer.vibratoHz * i / AudioSampleRate);
        float sample = Oscillator(layer.wave, phase, noise);
        // Accumulating the phase keeps the wave continuous while the pitch moves.
        phase += hz / AudioSampleRate;
        if (layer.lowPassHz > 0.0f || layer.wave == Waveform::Noise) {
            // For noise the glide is the cut-off; for tones lowPassHz is.
            const float cutoff = layer.wave == Waveform::Noise && layer.lowPassHz <= 0.0f ? hz : layer.lowPassHz;
            // One-pole smoothing factor: a 1000 Hz cut-off gives about 0.13, so each sample closes
            // 13% of the gap to the input.
            const float a = 1.0f - std::exp(-2.0f * std::numbers::pi_v<float> * cutoff / AudioSampleRate);
            filtered += a * (sample - filtered);
            sample = filtered;
        }
        // The decay spans the whole layer, attack included: power 2 leaves a quarter of the level
        // at the midpoint.
        float envelope = layer.decayPower > 0.0f ? std::pow(1.0f - t, layer.decayPower) : 1.0f;
        // A zero attack never enters this branch, so nothing is divided by zero.
        if (static_cast<float>(i) < attack) envelope *= static_cast<float>(i) / attack;
        // A few samples of fade at the very end keep a held layer from clicking off.
        const std::size_t left = count - i;
        if (left < 64) envelope *= static_cast<float>(left) / 64.0f;
        out[start + i] += sample * envelope * layer.gain;
    }
}

}  // namespace

SoundClip Synthesize(const SynthRecipe& recipe) {
    SoundClip clip;
    for (const SynthLayer& layer : recipe.layers) AddLayer(layer, clip.samples);
    if (clip.samples.empty()) return clip;
    const float peak = clip.Peak();
    if (peak > 0.0f) {
        // Scales quiet sums up as well as loud ones down: a peak of 2 with a target of 0.5 gives
        // 0.25. An all-zero clip skips this and keeps its length.
        const float scale = std::clamp(recipe.peak, 0.0f, 1.0f) / peak;
        for (float& s : clip.samples) s *= scale;
    }
    return clip;
}

}  // namespace Engine
