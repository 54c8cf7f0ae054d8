// The game's sounds: each one exists, is short and its own, leaves headroom, and a whole fight's worth
// of them at once stays under the mixer's ceiling.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/audio/Audio.h"
#include "engine/audio/Mixer.h"
#include "game/Audio/GameSounds.h"

namespace {

using Orbelle::Dustwain::Audio::GameSounds;
using Orbelle::Dustwain::Audio::SoundId;

// Synthesizes each recipe to judge the clips one by one and pair by pair, then plays them through
// the process-wide main mixer to judge the mix. The ids run from 0 up to Count, so an enumerator
// added before Count is tested without a change here. The two mixer tests share
// Engine::Audio::Main(), so each calls GameSounds::Load() for itself, and the last one first stops
// the voices that are still playing.
std::vector<SoundId> AllSounds() {
    std::vector<SoundId> all;
    for (int i = 0; i < static_cast<int>(SoundId::Count); ++i) all.push_back(static_cast<SoundId>(i));
    return all;
}

TEST(GameSounds, EachSoundIsShortAudibleAndLeavesHeadroom) {
    for (SoundId id : AllSounds()) {
        const Engine::SoundClip clip = Engine::Synthesize(GameSounds::Recipe(id));
        SCOPED_TRACE(static_cast<int>(id));
        ASSERT_FALSE(clip.samples.empty());
        EXPECT_GT(clip.Peak(), 0.1f);
        EXPECT_LE(clip.Peak(), 0.5f) << "room for other sounds in the mix";
        EXPECT_LE(clip.Seconds(), id == SoundId::RoadLoop ? 4.0f : 1.5f);
        EXPECT_GE(GameSounds::VoiceCap(id), 1);
    }
}

TEST(GameSounds, NoTwoSoundsAreAlike) {
    std::vector<Engine::SoundClip> clips;
    for (SoundId id : AllSounds()) clips.push_back(Engine::Synthesize(GameSounds::Recipe(id)));
    for (std::size_t a = 0; a < clips.size(); ++a)
        for (std::size_t b = a + 1; b < clips.size(); ++b) {
            // Normalised correlation over the shorter length: alike sounds would correlate near 1.
            const std::size_t n = std::min(clips[a].samples.size(), clips[b].samples.size());
            double ab = 0, aa = 0, bb = 0;
            for (std::size_t i = 0; i < n; ++i) {
                ab += clips[a].samples[i] * clips[b].samples[i];
                aa += clips[a].samples[i] * clips[a].samples[i];
                bb += clips[b].samples[i] * clips[b].samples[i];
            }
            // The sign is dropped, so an inverted copy counts as alike too, and loudness cancels
            // out: b = 0.5a gives 0.5 / sqrt(0.25) = 1. The 1e-12 keeps the division defined when
            // a clip is all zeros.
            EXPECT_LT(std::fabs(ab) / std::sqrt(aa * bb + 1e-12), 0.9) << a << " and " << b;
        }
}

TEST(GameSounds, AFullFightDoesNotClip) {
    GameSounds::Load();
    GameSounds::Load();  // once only
    ASSERT_TRUE(GameSounds::Loaded());
    Engine::Mixer& mixer = Engine::Audio::Main();
    EXPECT_EQ(mixer.ClipCount(), static_cast<int>(SoundId::Count));
    for (SoundId id : AllSounds()) EXPECT_NE(mixer.Clip(GameSounds::ClipOf(id)), nullptr);
    // Every sound as often as it may sound at once, the road loop under it, for a second.
    mixer.PlayLoop(GameSounds::ClipOf(SoundId::RoadLoop));
    for (SoundId id : AllSounds())
        for (int v = 0; v < GameSounds::VoiceCap(id); ++v) mixer.Play(GameSounds::ClipOf(id));
    // Two 16-bit samples per frame, for AudioSampleRate frames, make the one second.
    std::vector<std::int16_t> out(2 * Engine::AudioSampleRate);
    mixer.Render(out.data(), Engine::AudioSampleRate);
    int peak = 0;
    // Measured as int, so a sample of -32768 counts as 32768, which 16 bits cannot hold.
    for (std::int16_t s : out) peak = std::max(peak, std::abs(static_cast<int>(s)));
    // Rounded up, so that a sample rounded to the next whole step at the ceiling still passes.
    EXPECT_LE(peak, static_cast<int>(std::ceil(Engine::Mixer::Ceiling * 32767.0f)));
    EXPECT_GT(peak, 8000) << "still a fight, not silence";
}

// Each sound is heard through its own volume control: the road loop through the music's, every other
// sound through the effects'. With one volume at 0 a sound on that control renders silence.
TEST(GameSounds, TheRoadLoopFollowsTheMusicVolumeAndEveryOtherSoundTheEffects) {
    GameSounds::Load();
    Engine::Mixer& mixer = Engine::Audio::Main();
    const float effectsBefore = mixer.Volume(Engine::AudioBus::Effects);
    const float musicBefore = mixer.Volume(Engine::AudioBus::Music);
    // The loudest sample of a quarter second of `id` alone, with the two volumes given.
    const auto peakOf = [&mixer](SoundId id, float effects, float music) {
        mixer.StopAll();
        std::vector<std::int16_t> out(2 * Engine::AudioSampleRate / 4);
        mixer.Render(out.data(), static_cast<int>(out.size() / 2));  // applies the stop
        mixer.SetVolume(Engine::AudioBus::Effects, effects);
        mixer.SetVolume(Engine::AudioBus::Music, music);
        mixer.Play(GameSounds::ClipOf(id));
        mixer.Render(out.data(), static_cast<int>(out.size() / 2));
        int peak = 0;
        for (std::int16_t s : out) peak = std::max(peak, std::abs(static_cast<int>(s)));
        return peak;
    };
    for (SoundId id : AllSounds()) {
        SCOPED_TRACE(static_cast<int>(id));
        const bool music = id == SoundId::RoadLoop;
        const int effectsOnly = peakOf(id, 1.0f, 0.0f);
        const int musicOnly = peakOf(id, 0.0f, 1.0f);
        EXPECT_EQ(music ? effectsOnly : musicOnly, 0) << "heard with its own volume at 0";
        EXPECT_GT(music ? musicOnly : effectsOnly, 1000) << "silent with its own volume up";
    }
    mixer.StopAll();
    mixer.SetVolume(Engine::AudioBus::Effects, effectsBefore);
    mixer.SetVolume(Engine::AudioBus::Music, musicBefore);
}

TEST(GameSounds, WithoutADeviceNothingIsQueued) {
    GameSounds::Load();
    std::vector<std::int16_t> out(64);
    // The main mixer outlives each test. Voices started elsewhere would spoil the final count of
    // 0, so they are stopped and a block of 32 frames is rendered before the two calls under test.
    Engine::Audio::Main().StopAll();
    Engine::Audio::Main().Render(out.data(), 32);
    GameSounds::Play(SoundId::Shot);
    GameSounds::PlayLoop(SoundId::RoadLoop);
    Engine::Audio::Main().Render(out.data(), 32);
    EXPECT_EQ(Engine::Audio::Main().SoundingVoices(), 0);
}

}  // namespace
