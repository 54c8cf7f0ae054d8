// The mixer: voice caps, looping, stopping, the limiter that keeps a pile-up from clipping, the bus
// volumes and mute, and requests that cannot be taken.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <vector>

#include "engine/audio/Mixer.h"
#include "engine/audio/SoundSynth.h"

namespace {

using Engine::AudioBus;
using Engine::Mixer;

// Start and end frequency are set equal, so the tone has no glide, and `peak` is passed on as the
// level Synthesize scales the clip's loudest sample to.
Engine::SoundClip Tone(float seconds, float peak, float hz = 440.0f) {
    Engine::SynthLayer layer;
    layer.startHz = layer.endHz = hz;
    layer.seconds = seconds;
    layer.decayPower = 0.0f;
    return Engine::Synthesize({{layer}, peak});
}

/// Renders `frames` and returns the largest absolute sample.
int RenderPeak(Mixer& mixer, int frames) {
    // Render is given room for two samples per frame, so 64 frames need 128 entries; a buffer
    // sized by frames alone would be overrun.
    std::vector<std::int16_t> out(static_cast<std::size_t>(frames) * 2);
    mixer.Render(out.data(), frames);
    int peak = 0;
    // Each sample is widened to int before abs, because the magnitude of -32768 does not fit in 16
    // bits.
    for (std::int16_t s : out) peak = std::max(peak, std::abs(static_cast<int>(s)));
    return peak;
}

// Ten requests for a clip with a cap of 3 must leave three voices: each request past the third
// reuses a voice instead of being added or making the count grow.
TEST(Mixer, AClipAtItsCapRestartsItsOldestVoice) {
    Mixer mixer;
    const int shot = mixer.AddClip(Tone(0.2f, 0.3f), AudioBus::Effects, 3);
    for (int i = 0; i < 10; ++i) mixer.Play(shot);
    // Play only queues a request, so a short render has to run before SoundingVoices can show its
    // effect.
    RenderPeak(mixer, 64);
    EXPECT_EQ(mixer.SoundingVoices(shot), 3);
    // A quarter of a second outlasts the 0.2 s clip, counted from the last restart.
    RenderPeak(mixer, static_cast<int>(0.25f * Engine::AudioSampleRate));
    EXPECT_EQ(mixer.SoundingVoices(shot), 0) << "one-shot voices end with their clip";
}

// The cap of 2 would leave room for a second voice, so a count of 1 shows that PlayLoop itself
// ignores a clip that already loops.
TEST(Mixer, ALoopRunsUntilStoppedAndIsNotStartedTwice) {
    Mixer mixer;
    const int road = mixer.AddClip(Tone(0.05f, 0.2f), AudioBus::Music, 2);
    mixer.PlayLoop(road);
    mixer.PlayLoop(road);
    RenderPeak(mixer, Engine::AudioSampleRate / 2);  // ten times the clip's length
    EXPECT_EQ(mixer.SoundingVoices(road), 1);
    EXPECT_GT(RenderPeak(mixer, 512), 0);
    mixer.Stop(road);
    // The very next render after Stop must already be all zeros, so a fade-out tail would fail
    // here.
    EXPECT_EQ(RenderPeak(mixer, 512), 0);
    EXPECT_EQ(mixer.SoundingVoices(), 0);
}

// Eight clips with a cap of 8 give 64 one-shot requests, plus the loop makes 65. Voices are taken
// over only while VoiceCount is below 65; raising it past that makes the first check fail, and
// this test then needs more clips.
TEST(Mixer, WhenEveryVoiceIsBusyTheOldestOneShotIsTakenNeverALoop) {
    Mixer mixer;
    const int loop = mixer.AddClip(Tone(1.0f, 0.1f), AudioBus::Music, 1);
    std::vector<int> clips;
    for (int i = 0; i < 8; ++i) clips.push_back(mixer.AddClip(Tone(1.0f, 0.1f, 200.0f + 50 * i), AudioBus::Effects, 8));
    // The loop is started first and is therefore the oldest voice, the one that a choice by age
    // alone would take.
    mixer.PlayLoop(loop);
    for (int round = 0; round < 8; ++round)
        for (int clip : clips) mixer.Play(clip);
    RenderPeak(mixer, 16);
    EXPECT_EQ(mixer.SoundingVoices(), Mixer::VoiceCount);
    EXPECT_EQ(mixer.SoundingVoices(loop), 1);
}

// Sixteen tones at peak 0.9, two voices each, could add up to 28.8 times full scale if their peaks
// met, so the limiter has real work to do.
TEST(Mixer, APileUpOfLoudSoundsStaysUnderTheCeiling) {
    Mixer mixer;
    for (int i = 0; i < 16; ++i) {
        const int clip = mixer.AddClip(Tone(0.3f, 0.9f, 110.0f * (i + 1)), AudioBus::Effects, 2);
        mixer.Play(clip);
        mixer.Play(clip);
    }
    // The ceiling is converted to the 16-bit scale and rounded up, so a sample rounded to the
    // nearest step at the ceiling still passes.
    const int ceiling = static_cast<int>(std::ceil(Mixer::Ceiling * 32767.0f));
    // A quarter of a second is shorter than the 0.3 s clips, so the voices sound through the whole
    // measurement.
    const int peak = RenderPeak(mixer, Engine::AudioSampleRate / 4);
    EXPECT_LE(peak, ceiling);
    EXPECT_GT(peak, ceiling / 2) << "limited, not silenced";
}

TEST(Mixer, AQuietSoundPassesTheLimiterUnchanged) {
    Mixer mixer;
    mixer.Play(mixer.AddClip(Tone(0.2f, 0.25f), AudioBus::Effects, 1));
    // A peak of 0.25 is about 8192 in 16-bit steps; the margin of 40 allows for rounding and for
    // samples that miss the exact crest.
    EXPECT_NEAR(RenderPeak(mixer, 4000), 0.25f * 32767, 40);
}

// Each row sets both bus volumes, so it also shows whether the volume of the other bus leaks into
// the result.
struct VolumeCase {
    const char* name;
    AudioBus bus;
    float effects, music;
    bool muted;
    float expectedFraction;  // of the clip's own peak
};

class MixerVolume : public ::testing::TestWithParam<VolumeCase> {};

TEST_P(MixerVolume, ScalesTheClipsOfItsBus) {
    const VolumeCase& c = GetParam();
    Mixer mixer;
    const int clip = mixer.AddClip(Tone(0.2f, 0.4f), c.bus, 1);
    mixer.SetVolume(AudioBus::Effects, c.effects);
    mixer.SetVolume(AudioBus::Music, c.music);
    mixer.SetMuted(c.muted);
    mixer.Play(clip);
    // In the row EffectsHalf the expected peak is 0.5 * 0.4 * 32767, about 6553.
    EXPECT_NEAR(RenderPeak(mixer, 4000), c.expectedFraction * 0.4f * 32767, 40);
}

// The last two rows pin the clamping: 3.0 acts as 1.0 and -1.0 as 0.0. The row names become test
// names, so they must stay unique and free of spaces.
INSTANTIATE_TEST_SUITE_P(Buses, MixerVolume,
                         ::testing::Values(VolumeCase{"EffectsHalf", AudioBus::Effects, 0.5f, 1.0f, false, 0.5f},
                                           VolumeCase{"MusicIgnoresEffects", AudioBus::Music, 0.0f, 1.0f, false, 1.0f},
                                           VolumeCase{"MusicQuarter", AudioBus::Music, 1.0f, 0.25f, false, 0.25f},
                                           VolumeCase{"MutedEffects", AudioBus::Effects, 1.0f, 1.0f, true, 0.0f},
                                           VolumeCase{"MutedMusic", AudioBus::Music, 1.0f, 1.0f, true, 0.0f},
                                           VolumeCase{"AboveOneIsOne", AudioBus::Effects, 3.0f, 1.0f, false, 1.0f},
                                           VolumeCase{"BelowZeroIsZero", AudioBus::Effects, -1.0f, 1.0f, false, 0.0f}),
                         [](const auto& info) { return std::string(info.param.name); });

// The loop is not requested again after unmuting, so sound in the second render proves that muting
// silences the output without ending the voice.
TEST(Mixer, UnmutingResumesTheRunningLoop) {
    Mixer mixer;
    const int road = mixer.AddClip(Tone(0.1f, 0.3f), AudioBus::Music, 1);
    mixer.PlayLoop(road);
    mixer.SetMuted(true);
    EXPECT_EQ(RenderPeak(mixer, 2000), 0);
    mixer.SetMuted(false);
    EXPECT_GT(RenderPeak(mixer, 2000), 0);
}

TEST(Mixer, RequestsThatCannotBeTakenAreRefusedOrIgnored) {
    Mixer mixer;
    EXPECT_EQ(mixer.AddClip({}, AudioBus::Effects, 1), -1) << "an empty clip";
    const int clip = mixer.AddClip(Tone(0.05f, 0.3f), AudioBus::Effects, 0);
    // The id 0 shows that the refused empty clip above used up no id. The rest of the test plays
    // this clip, hence the assert.
    ASSERT_EQ(clip, 0);
    mixer.Play(clip);
    mixer.Play(clip);
    RenderPeak(mixer, 16);
    EXPECT_EQ(mixer.SoundingVoices(clip), 1) << "a cap below one is one";
    // Just one clip exists, so neither -1 nor 57 names one; the voice count below must stay at 1.
    mixer.Play(-1);
    mixer.Play(57);
    mixer.SetVolume(AudioBus::Effects, std::nanf(""));
    EXPECT_EQ(mixer.Volume(AudioBus::Effects), 1.0f) << "a NaN volume is ignored";
    RenderPeak(mixer, 16);
    EXPECT_EQ(mixer.SoundingVoices(), 1);
    // The queue holds a bounded number of requests until the next render; beyond it they are refused.
    int accepted = 0;
    // Play returns whether the request was queued, and each true adds one. No render runs in
    // between, so the queue has to fill up.
    for (int i = 0; i < 1000; ++i) accepted += mixer.Play(clip);
    EXPECT_LT(accepted, 1000);
    EXPECT_GT(accepted, 0);
    RenderPeak(mixer, 16);
    EXPECT_TRUE(mixer.Play(clip)) << "rendering drains the queue";
    while (mixer.ClipCount() < Mixer::MaxClips) mixer.AddClip(Tone(0.01f, 0.1f), AudioBus::Effects, 1);
    // The loop above ends only because AddClip succeeds until MaxClips is reached; the next clip
    // is then refused with -1.
    EXPECT_EQ(mixer.AddClip(Tone(0.01f, 0.1f), AudioBus::Effects, 1), -1) << "a full mixer";
}

}  // namespace
