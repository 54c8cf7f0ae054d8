#include "engine/audio/Audio.h"

#include <SDL.h>

#include <cstdarg>
#include <cstdio>
#include <string>

#if defined(__linux__)
#include <dlfcn.h>
#endif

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

SDL_AudioDeviceID& Device() {
    static SDL_AudioDeviceID device = 0;
    return device;
}

#if defined(__linux__)
/// ALSA's messages as our log's debug lines: by default the library prints every step of a failed open
/// (a machine without a sound card gets eight lines) to the terminal, before our own one-line warning.
void QuietAlsaMessage(const char* file, int line, const char* function, int, const char* format, ...) {
    char text[512];
    va_list arguments;
    va_start(arguments, format);
    std::vsnprintf(text, sizeof text, format, arguments);
    va_end(arguments);
    Log::Debug(std::string("ALSA: ") + (function ? function : "?") + ": " + text + " (" + (file ? file : "?") + ":" +
               std::to_string(line) + ")");
}

/// Hands ALSA our message handler before SDL's audio starts. SDL loads the same library by name, so
/// the handler holds for it; the library stays loaded for the process, as SDL's own load keeps it.
void QuietAlsa() {
    static bool done = false;
    if (done) return;
    done = true;
    using Handler = void (*)(const char*, int, const char*, int, const char*, ...);
    void* alsa = dlopen("libasound.so.2", RTLD_NOW | RTLD_LOCAL);
    if (!alsa) return;  // no ALSA here: nothing would print
    if (auto* setHandler = reinterpret_cast<int (*)(Handler)>(dlsym(alsa, "snd_lib_error_set_handler"))) setHandler(QuietAlsaMessage);
}
#else
void QuietAlsa() {}
#endif

/// The device's callback, on SDL's audio thread: the whole buffer comes from the mixer, in the format we
/// asked for (SDL converts to the device's own).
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
    QuietAlsa();
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        Log::Warning(std::string("no audio device (") + SDL_GetError() + "): playing silently");
        return false;
    }
    // No format changes allowed: SDL converts to the device, so the callback always fills S16 stereo.
    SDL_AudioSpec wanted{};
    wanted.freq = AudioSampleRate;
    wanted.format = AUDIO_S16SYS;
    wanted.channels = 2;
    wanted.samples = 1024;
    wanted.callback = FillBuffer;
    wanted.userdata = &Main();
    SDL_AudioSpec obtained{};
    Device() = SDL_OpenAudioDevice(nullptr, 0, &wanted, &obtained, 0);
    if (Device() == 0) {
        Log::Warning(std::string("no audio device (") + SDL_GetError() + "): playing silently");
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return false;
    }
    SDL_PauseAudioDevice(Device(), 0);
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
    // Closing waits for a callback that is running to return, so the mixer is not read afterwards.
    SDL_CloseAudioDevice(Device());
    Device() = 0;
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
