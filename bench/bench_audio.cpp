// The mixer's cost per buffer: 32 voices sounding (a full fight) into one 1024-frame device buffer.
#include <benchmark/benchmark.h>

#include <vector>

#include "engine/audio/Mixer.h"
#include "engine/audio/SoundSynth.h"

namespace {

void MixFullFight(benchmark::State& state) {
    Engine::Mixer mixer;
    Engine::SynthLayer layer;
    layer.seconds = 2.0f;
    layer.decayPower = 0.0f;
    // Each of the 16 clips is started twice, once looping and once not, which makes the 32 voices.
    // Their tones run from 100 Hz (i = 0) to 1000 Hz (i = 15) in steps of 60.
    for (int i = 0; i < 16; ++i) {
        layer.startHz = layer.endHz = 100.0f + 60.0f * i;
        const int clip = mixer.AddClip(Engine::Synthesize({{layer}, 0.5f}), Engine::AudioBus::Effects, 2);
        mixer.PlayLoop(clip);
        mixer.Play(clip);
    }
    // Two samples for each of the 1024 frames.
    std::vector<std::int16_t> out(2 * 1024);
    for (auto _ : state) {
        mixer.Render(out.data(), 1024);
        benchmark::DoNotOptimize(out.data());
    }
    // Counts frames, not samples, so the reported rate is frames mixed per second.
    state.SetItemsProcessed(state.iterations() * 1024);
}
BENCHMARK(MixFullFight);

// Times building one 0.3 second noise effect from nothing, its sample buffer included.
void SynthesizeEffect(benchmark::State& state) {
    Engine::SynthLayer noise;
    noise.wave = Engine::Waveform::Noise;
    noise.startHz = 7000;
    noise.endHz = 700;
    noise.seconds = 0.3f;
    for (auto _ : state) benchmark::DoNotOptimize(Engine::Synthesize({{noise}, 0.4f}).samples.data());
}
BENCHMARK(SynthesizeEffect);

}  // namespace
