#include "engine/audio/Audio.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <string>

#include "engine/core/Log.h"

namespace Engine {
namespace {

bool& Open() {
    static bool open = false;
    return open;
}

bool& Offline() {
    static bool offline = false;
    return offline;
}

/// SDL_mixer's music hook: the whole buffer comes from the mixer, in the device format we asked for.
void FillBuffer(void* mixer, Uint8* stream, int bytes) {
    static_cast<Mixer*>(mixer)->Render(reinterpret_cast<std::int16_t*>(stream), bytes / static_cast<int>(2 * sizeof(std::int16_t)));
}

}  // namespace

Mixer& Audio::Main() {
    static auto* mixer = new Mixer();  // never destroyed: the device thread may still read it at exit
    return *mixer;
}

bool Audio::OpenDevice() {
    if (Open()) return true;
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        Log::Warning(std::string("no audio device (") + SDL_GetError() + "): playing silently");
        return false;
    }
    // No format changes allowed: SDL converts to the device, so the hook always gets S16 stereo.
    if (Mix_OpenAudioDevice(AudioSampleRate, AUDIO_S16SYS, 2, 1024, nullptr, 0) != 0) {
        Log::Warning(std::string("no audio device (") + Mix_GetError() + "): playing silently");
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return false;
    }
    Mix_HookMusic(FillBuffer, &Main());
    Open() = true;
    Log::Debug(std::string("audio device open (") + SDL_GetCurrentAudioDriver() + ")");
    return true;
}

void Audio::OpenOffline() {
    if (Open()) return;
    Open() = Offline() = true;
}

void Audio::CloseDevice() {
    if (!Open()) return;
    if (Offline()) {
        Open() = Offline() = false;
        return;
    }
    Mix_HookMusic(nullptr, nullptr);
    Mix_CloseAudio();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    Open() = false;
}

bool Audio::DeviceOpen() { return Open(); }

void Audio::Play(int clip) {
    if (Open()) Main().Play(clip);
}
void Audio::PlayLoop(int clip) {
    if (Open()) Main().PlayLoop(clip);
}
void Audio::Stop(int clip) {
    if (Open()) Main().Stop(clip);
}
void Audio::StopAll() {
    if (Open()) Main().StopAll();
}

}  // namespace Engine
