#pragma once
// The program's sound output: one process-wide Mixer and, when asked for, the audio device that plays
// it (SDL2_mixer opens the device; the Mixer fills every buffer through its music hook, so all mixing,
// voice caps and the limiter are our own and testable without a device).
//
// Headless runs never call OpenDevice: no device is opened and Play does nothing. When the machine has
// no audio device, OpenDevice logs one line and the game goes on silently.
#include "engine/audio/Mixer.h"

namespace Engine {

class Audio {
public:
    /// The process-wide mixer (clips are registered on it; it renders whether or not a device is open).
    static Mixer& Main();
    /// Opens the default audio device at 44.1 kHz, 16-bit stereo, fed by Main(). Without a device the
    /// failure is logged once and false returned; calling it again after success is harmless.
    static bool OpenDevice();
    /// Plays into Main() without a device: the caller pulls the samples with Main().Render on its own
    /// thread (tests, offline rendering). Replaces nothing when a device is open.
    static void OpenOffline();
    /// Closes the device or the offline output (nothing when none is open).
    static void CloseDevice();
    /// True while a device (or the offline output) takes what is played.
    static bool DeviceOpen();

    /// Plays a clip of Main() once; nothing without a device.
    static void Play(int clip);
    /// Loops a clip of Main(); nothing without a device.
    static void PlayLoop(int clip);
    /// Stops a clip of Main(); nothing without a device.
    static void Stop(int clip);
    /// Stops everything; nothing without a device.
    static void StopAll();
};

}  // namespace Engine
