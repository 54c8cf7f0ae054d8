#pragma once
// Builds sounds from short recipes instead of files: each layer is an oscillator (sine, square,
// triangle, saw or noise) whose pitch glides from a start to an end frequency, shaped by an attack /
// decay envelope, optionally with vibrato and a low-pass filter, placed at an offset in the sound.
// Layers are summed and the result is scaled to the recipe's peak, so every sound leaves headroom for
// the mix. Noise comes from a fixed-seed generator: the same recipe always gives the same samples.
#include <cstdint>
#include <vector>

#include "engine/audio/SoundClip.h"

namespace Engine {

/// The shape of an oscillator.
enum class Waveform : int { Sine, Square, Triangle, Saw, Noise };

/// One voice of a recipe.
struct SynthLayer {
    Waveform wave = Waveform::Sine;
    float startHz = 440.0f;      ///< pitch at the layer's start (noise: the low-pass cut-off start)
    float endHz = 440.0f;        ///< pitch at the layer's end, glided exponentially
    float offsetSeconds = 0.0f;  ///< where the layer starts in the sound
    float seconds = 0.1f;        ///< the layer's length
    float attackSeconds = 0.005f;  ///< linear rise at the start
    float decayPower = 1.0f;     ///< the fall after the attack: (1 - t)^power; 0 holds full level
    float gain = 1.0f;           ///< relative loudness among the layers
    float vibratoHz = 0.0f;      ///< pitch wobble rate (0: none)
    float vibratoDepth = 0.0f;   ///< pitch wobble as a fraction of the pitch
    float lowPassHz = 0.0f;      ///< one-pole low-pass cut-off (0: none)
};

/// A whole sound.
struct SynthRecipe {
    std::vector<SynthLayer> layers;
    float peak = 0.5f;  ///< the loudest sample after scaling (headroom: the mix adds sounds together)
};

/// Renders a recipe into a clip. Empty or zero-length recipes give an empty clip.
SoundClip Synthesize(const SynthRecipe& recipe);

}  // namespace Engine
