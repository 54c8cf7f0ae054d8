#include "game/Audio/GameSounds.h"

#include <array>

#include "engine/audio/Audio.h"

namespace Orbelle::Dustwain::Audio {
namespace {

using Engine::SynthLayer;
using Engine::SynthRecipe;
using Engine::Waveform;

std::array<int, static_cast<std::size_t>(SoundId::Count)>& Clips() {
    static std::array<int, static_cast<std::size_t>(SoundId::Count)> clips = [] {
        std::array<int, static_cast<std::size_t>(SoundId::Count)> a{};
        a.fill(-1);
        return a;
    }();
    return clips;
}

/// A note of `seconds` at `hz` starting at `at`.
SynthLayer Note(Waveform wave, float hz, float at, float seconds, float gain = 1.0f, float decay = 1.0f) {
    SynthLayer l;
    l.wave = wave;
    l.startHz = l.endHz = hz;
    l.offsetSeconds = at;
    l.seconds = seconds;
    l.gain = gain;
    l.decayPower = decay;
    return l;
}

/// A pitch glide from `fromHz` to `toHz`.
SynthLayer Glide(Waveform wave, float fromHz, float toHz, float at, float seconds, float gain = 1.0f, float decay = 1.0f) {
    SynthLayer l = Note(wave, fromHz, at, seconds, gain, decay);
    l.endHz = toHz;
    return l;
}

}  // namespace

SynthRecipe GameSounds::Recipe(SoundId id) {
    // Peaks stay well under full scale: the mixer sums voices and its limiter only catches the rare pile-up.
    switch (id) {
        case SoundId::Shot:  // a dry crack: bright noise closing fast over a short falling square
            return {{Glide(Waveform::Noise, 7000, 700, 0, 0.07f, 1.0f, 2.5f), Glide(Waveform::Square, 900, 180, 0, 0.05f, 0.35f, 2.0f)}, 0.32f};
        case SoundId::Hit:  // a dull thud: falling triangle with a tick of noise
            return {{Glide(Waveform::Triangle, 320, 110, 0, 0.09f, 1.0f, 1.5f), Glide(Waveform::Noise, 2500, 900, 0, 0.03f, 0.5f, 2.0f)}, 0.28f};
        case SoundId::Death: {  // a long falling growl over low rumble
            SynthLayer growl = Glide(Waveform::Saw, 420, 55, 0, 0.38f, 1.0f, 1.4f);
            growl.lowPassHz = 1800;
            return {{growl, Glide(Waveform::Noise, 900, 120, 0, 0.3f, 0.6f, 1.5f)}, 0.38f};
        }
        case SoundId::Pickup:  // two quick rising sine notes
            return {{Note(Waveform::Sine, 880, 0, 0.07f), Note(Waveform::Sine, 1320, 0.06f, 0.12f)}, 0.32f};
        case SoundId::Delivery:  // a bright three-note arpeggio, C E G
            return {{Note(Waveform::Triangle, 523.25f, 0, 0.1f), Note(Waveform::Triangle, 659.25f, 0.09f, 0.1f),
                     Note(Waveform::Triangle, 783.99f, 0.18f, 0.22f)}, 0.38f};
        case SoundId::Coin:  // the classic two-step coin chirp, square B6 then E7
            return {{Note(Waveform::Square, 1975.5f, 0, 0.05f, 1.0f, 0.0f), Note(Waveform::Square, 2637.0f, 0.05f, 0.14f)}, 0.16f};
        case SoundId::LevelUp: {  // rising C major arpeggio ending on a held, wavering high C
            SynthLayer top = Note(Waveform::Sine, 1046.5f, 0.3f, 0.4f, 1.0f, 0.8f);
            top.vibratoHz = 6.0f;
            top.vibratoDepth = 0.01f;
            return {{Note(Waveform::Triangle, 523.25f, 0, 0.1f), Note(Waveform::Triangle, 659.25f, 0.1f, 0.1f),
                     Note(Waveform::Triangle, 783.99f, 0.2f, 0.1f), top}, 0.42f};
        }
        case SoundId::Perk: {  // an upward shimmering sweep
            SynthLayer sweep = Glide(Waveform::Sine, 600, 1250, 0, 0.28f, 1.0f, 0.7f);
            sweep.vibratoHz = 14.0f;
            sweep.vibratoDepth = 0.02f;
            return {{sweep, Glide(Waveform::Triangle, 1200, 2400, 0.05f, 0.2f, 0.3f)}, 0.34f};
        }
        case SoundId::SkillOn: {  // a filtered saw charging up
            SynthLayer charge = Glide(Waveform::Saw, 180, 820, 0, 0.32f, 1.0f, 0.5f);
            charge.attackSeconds = 0.03f;
            charge.lowPassHz = 2200;
            return {{charge}, 0.36f};
        }
        case SoundId::SkillOff: {  // the same saw winding down, softer
            SynthLayer wind = Glide(Waveform::Saw, 820, 200, 0, 0.26f, 1.0f, 1.2f);
            wind.lowPassHz = 1400;
            return {{wind}, 0.26f};
        }
        case SoundId::TrainHorn: {  // two reedy tones a minor third apart, held for over a second
            SynthLayer low = Note(Waveform::Saw, 311.1f, 0, 1.3f, 1.0f, 0.35f);
            SynthLayer high = Note(Waveform::Saw, 370.0f, 0, 1.3f, 0.8f, 0.35f);
            for (SynthLayer* l : {&low, &high}) {
                l->attackSeconds = 0.06f;
                l->lowPassHz = 1600;
                l->vibratoHz = 5.0f;
                l->vibratoDepth = 0.004f;
            }
            return {{low, high}, 0.42f};
        }
        case SoundId::Impact:  // a deep boom: low noise and a sinking sine
            return {{Glide(Waveform::Noise, 260, 50, 0, 0.45f, 1.0f, 1.2f), Glide(Waveform::Sine, 70, 38, 0, 0.4f, 0.9f, 1.0f)}, 0.36f};
        case SoundId::Win: {  // a fanfare: G C E, then a held C major chord
            std::vector<SynthLayer> layers{Note(Waveform::Triangle, 392.0f, 0, 0.14f), Note(Waveform::Triangle, 523.25f, 0.14f, 0.14f),
                                           Note(Waveform::Triangle, 659.25f, 0.28f, 0.14f)};
            for (float hz : {523.25f, 659.25f, 783.99f, 1046.5f}) layers.push_back(Note(Waveform::Triangle, hz, 0.42f, 0.8f, 0.6f, 0.9f));
            return {layers, 0.46f};
        }
        case SoundId::Lose: {  // a falling line, G F# F, sinking to a wavering low C
            SynthLayer last = Glide(Waveform::Saw, 262, 240, 0.6f, 0.8f, 1.0f, 1.0f);
            last.vibratoHz = 5.0f;
            last.vibratoDepth = 0.02f;
            last.lowPassHz = 1200;
            std::vector<SynthLayer> layers{Note(Waveform::Triangle, 392.0f, 0, 0.2f), Note(Waveform::Triangle, 370.0f, 0.2f, 0.2f),
                                           Note(Waveform::Triangle, 349.2f, 0.4f, 0.2f), last};
            return {layers, 0.42f};
        }
        case SoundId::RoadLoop: {  // wind over the road and a slow clip-clop of hooves, four seconds
            SynthLayer wind = Note(Waveform::Noise, 320, 0, 4.0f, 0.5f, 0.0f);
            wind.attackSeconds = 0.0f;
            std::vector<SynthLayer> layers{wind};
            for (int beat = 0; beat < 8; ++beat)
                layers.push_back(Glide(Waveform::Sine, beat % 2 ? 140.0f : 110.0f, 60.0f, 0.02f + beat * 0.5f, 0.09f, beat % 2 ? 0.7f : 1.0f, 2.0f));
            return {layers, 0.14f};
        }
        case SoundId::Count: break;
    }
    return {};
}

int GameSounds::VoiceCap(SoundId id) {
    switch (id) {
        case SoundId::Shot:
        case SoundId::Hit: return 4;
        case SoundId::Death: return 3;
        case SoundId::Pickup:
        case SoundId::Coin:
        case SoundId::SkillOn:
        case SoundId::SkillOff: return 2;
        default: return 1;
    }
}

void GameSounds::Load() {
    if (Loaded()) return;
    auto& mixer = Engine::Audio::Main();
    for (int i = 0; i < static_cast<int>(SoundId::Count); ++i) {
        const auto id = static_cast<SoundId>(i);
        const auto bus = id == SoundId::RoadLoop ? Engine::AudioBus::Music : Engine::AudioBus::Effects;
        Clips()[static_cast<std::size_t>(i)] = mixer.AddClip(Engine::Synthesize(Recipe(id)), bus, VoiceCap(id));
    }
}

bool GameSounds::Loaded() { return Clips()[0] >= 0; }

int GameSounds::ClipOf(SoundId id) {
    const auto i = static_cast<std::size_t>(id);
    return i < Clips().size() ? Clips()[i] : -1;
}

void GameSounds::Play(SoundId id) { Engine::Audio::Play(ClipOf(id)); }
void GameSounds::PlayLoop(SoundId id) { Engine::Audio::PlayLoop(ClipOf(id)); }
void GameSounds::Stop(SoundId id) { Engine::Audio::Stop(ClipOf(id)); }

}  // namespace Orbelle::Dustwain::Audio
