// Sounds built from recipes: length, peak scaling, placement of layers, repeatability.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/audio/SoundSynth.h"

namespace {

using Engine::AudioSampleRate;
using Engine::SynthLayer;
using Engine::SynthRecipe;
using Engine::Waveform;

struct WaveCase {
    const char* name;
    Waveform wave;
};

class WaveformSynth : public ::testing::TestWithParam<WaveCase> {};

// The same checks run for each waveform: the length follows from the layer's seconds, and the
// loudest sample is scaled to the recipe's peak whatever the raw wave looks like.
TEST_P(WaveformSynth, IsAsLongAsTheLayerAndScaledToThePeak) {
    SynthLayer layer;
    layer.wave = GetParam().wave;
    layer.startHz = 300;
    layer.endHz = 1200;
    layer.seconds = 0.25f;
    const Engine::SoundClip clip = Engine::Synthesize({{layer}, 0.4f});
    EXPECT_EQ(clip.samples.size(), static_cast<std::size_t>(0.25f * AudioSampleRate));
    EXPECT_NEAR(clip.Peak(), 0.4f, 1e-5f);
    // It sounds: a good share of the samples is well away from silence.
    int loud = 0;
    for (float s : clip.samples) loud += std::fabs(s) > 0.05f;
    // More than a quarter of the samples must exceed 0.05, an eighth of the peak, so a lone spike
    // in a silent clip would not pass.
    EXPECT_GT(loud, static_cast<int>(clip.samples.size()) / 4);
    // The samples are compared exactly, so Noise too must start from the same state on each call;
    // a generator that runs on between calls would fail.
    EXPECT_EQ(clip.samples, Engine::Synthesize({{layer}, 0.4f}).samples) << "the same recipe gives the same samples";
}

INSTANTIATE_TEST_SUITE_P(Waves, WaveformSynth,
                         ::testing::Values(WaveCase{"Sine", Waveform::Sine}, WaveCase{"Square", Waveform::Square},
                                           WaveCase{"Triangle", Waveform::Triangle}, WaveCase{"Saw", Waveform::Saw},
                                           WaveCase{"Noise", Waveform::Noise}),
                         [](const auto& info) { return std::string(info.param.name); });

// The clip lasts until its latest layer ends: 0.3 s offset plus 0.1 s length gives 0.4 s.
TEST(Synth, LayersArePlacedAtTheirOffsetsAndEndSilently) {
    SynthLayer first;
    first.seconds = 0.1f;
    SynthLayer second = first;
    second.offsetSeconds = 0.3f;
    const Engine::SoundClip clip = Engine::Synthesize({{first, second}, 0.5f});
    ASSERT_EQ(clip.samples.size(), static_cast<std::size_t>(0.4f * AudioSampleRate));
    // The checked range keeps 0.01 s away from both layers, so rounding of their edges to whole
    // samples cannot disturb the exact zero test.
    const auto gapStart = static_cast<std::size_t>(0.11f * AudioSampleRate), gapEnd = static_cast<std::size_t>(0.29f * AudioSampleRate);
    for (std::size_t i = gapStart; i < gapEnd; ++i) ASSERT_EQ(clip.samples[i], 0.0f) << "silence between the layers at " << i;
    EXPECT_NEAR(clip.samples.back(), 0.0f, 0.01f) << "no click at the end";
    EXPECT_NEAR(clip.samples.front(), 0.0f, 0.01f) << "no click at the start";
}

TEST(Synth, AGlideChangesPitch) {
    // Zero crossings per half: a rising glide crosses zero more often in its second half.
    SynthLayer layer;
    layer.startHz = 200;
    layer.endHz = 1600;
    layer.seconds = 0.5f;
    layer.decayPower = 0.0f;
    const auto samples = Engine::Synthesize({{layer}, 0.5f}).samples;
    auto crossings = [&](std::size_t from, std::size_t to) {
        int n = 0;
        // A crossing is a change of sign between neighbours; a sample of exactly zero counts as
        // positive.
        for (std::size_t i = from + 1; i < to; ++i) n += (samples[i - 1] < 0) != (samples[i] < 0);
        return n;
    };
    const std::size_t half = samples.size() / 2;
    // A steady tone would give nearly equal counts in both halves, so asking for more than double
    // demands a clear rise in pitch.
    EXPECT_GT(crossings(half, samples.size()), 2 * crossings(0, half));
}

// A recipe without layers, a zero length and a negative length all end in no samples; a negative
// length turned straight into an unsigned size would ask for a huge buffer.
TEST(Synth, EmptyOrZeroLengthRecipesGiveAnEmptyClip) {
    EXPECT_TRUE(Engine::Synthesize({}).samples.empty());
    SynthLayer none;
    none.seconds = 0.0f;
    EXPECT_TRUE(Engine::Synthesize({{none}, 0.5f}).samples.empty());
    none.seconds = -1.0f;
    EXPECT_TRUE(Engine::Synthesize({{none}, 0.5f}).samples.empty());
}

}  // namespace
