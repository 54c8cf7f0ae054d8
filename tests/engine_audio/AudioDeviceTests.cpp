// The audio device: SDL's disk driver stands in for a sound card, so the test hears what the mixer
// sent; an unknown driver stands in for a machine without sound, which must play silently.
#include <gtest/gtest.h>

#include <SDL.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "../support/TempFolder.h"
#include "engine/audio/Audio.h"
#include "engine/audio/SoundSynth.h"
#include "engine/core/Log.h"

namespace {

// Sets an environment variable for the length of a scope and restores the earlier state at its
// end, so one test's driver choice does not reach the next.
class EnvironmentVariable {
public:
    EnvironmentVariable(const char* name, const std::string& value) : m_name(name) {
        // The old value is copied before setenv, which may invalidate getenv's pointer. m_had
        // tells a variable that was set but empty from one that was not set.
        if (const char* old = std::getenv(name)) m_old = old, m_had = true;
        setenv(name, value.c_str(), 1);
    }
    ~EnvironmentVariable() {
        if (m_had)
            setenv(m_name, m_old.c_str(), 1);
        else
            unsetenv(m_name);
    }

private:
    // Only the pointer is kept, so the name must outlive the object; the tests pass string
    // literals.
    const char* m_name;
    std::string m_old;
    bool m_had = false;
};

Engine::SoundClip Tone() {
    Engine::SynthLayer layer;
    layer.seconds = 0.5f;
    layer.decayPower = 0.0f;
    return Engine::Synthesize({{layer}, 0.5f});
}

TEST(AudioDevice, TheDeviceIsFedByTheMixer) {
    TestSupport::TempFolder folder;
    const auto file = folder.Path() / "out.raw";
    // Both variables must be in place before OpenDevice, because SDL reads them while it opens the
    // device.
    EnvironmentVariable driver("SDL_AUDIODRIVER", "disk");
    EnvironmentVariable output("SDL_DISKAUDIOFILE", file.string());
    ASSERT_TRUE(Engine::Audio::OpenDevice());
    EXPECT_TRUE(Engine::Audio::OpenDevice()) << "a second open is harmless";
    const int clip = Engine::Audio::Main().AddClip(Tone(), Engine::AudioBus::Effects, 1);
    Engine::Audio::Play(clip);
    // Playback runs in real time beside this thread, so the test polls; the deadline makes a
    // stalled device fail the checks below instead of hanging.
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (Engine::Audio::Main().FramesRendered() < 8192 && std::chrono::steady_clock::now() < until)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    // Closed before the file is read, so that SDL has finished writing it.
    Engine::Audio::CloseDevice();
    EXPECT_FALSE(Engine::Audio::DeviceOpen());

    std::ifstream in(file, std::ios::binary);
    std::vector<std::int16_t> samples;
    std::int16_t s = 0;
    while (in.read(reinterpret_cast<char*>(&s), sizeof s)) samples.push_back(s);
    ASSERT_GE(samples.size(), 8192u);
    int peak = 0;
    for (std::int16_t v : samples) peak = std::max(peak, std::abs(static_cast<int>(v)));
    // 0.5 * 32767 is 16383.5, so peaks from 16284 to 16483 pass.
    EXPECT_NEAR(peak, 0.5f * 32767, 100) << "the tone reached the device at its own level";
}

TEST(AudioDevice, WithoutADeviceTheGamePlaysSilentlyAfterOneLogLine) {
    EnvironmentVariable driver("SDL_AUDIODRIVER", "no-such-driver");
    std::vector<std::string> lines;
    Engine::Log::SetSink([&](Engine::LogLevel, std::string_view message) { lines.emplace_back(message); });
    EXPECT_FALSE(Engine::Audio::OpenDevice());
    // The sink holds a reference to the local lines, so it must be removed before they go out of
    // scope.
    Engine::Log::SetSink(nullptr);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_NE(lines[0].find("playing silently"), std::string::npos) << lines[0];
    EXPECT_FALSE(Engine::Audio::DeviceOpen());

    const int clip = Engine::Audio::Main().AddClip(Tone(), Engine::AudioBus::Effects, 1);
    Engine::Audio::Play(clip);
    // Two values per frame: 256 for the 128 frames rendered.
    std::vector<std::int16_t> out(256);
    Engine::Audio::Main().Render(out.data(), 128);
    EXPECT_EQ(Engine::Audio::Main().SoundingVoices(), 0) << "nothing is queued without a device";
}

TEST(AudioDevice, TheOfflineOutputTakesWhatIsPlayed) {
    Engine::Audio::OpenOffline();
    const int clip = Engine::Audio::Main().AddClip(Tone(), Engine::AudioBus::Effects, 1);
    Engine::Audio::Play(clip);
    std::vector<std::int16_t> out(256);
    Engine::Audio::Main().Render(out.data(), 128);
    // 128 frames are far less than the tone's half second, so its voice is still sounding.
    EXPECT_EQ(Engine::Audio::Main().SoundingVoices(clip), 1);
    Engine::Audio::CloseDevice();
    EXPECT_FALSE(Engine::Audio::DeviceOpen());
}

}  // namespace
