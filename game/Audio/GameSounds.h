#pragma once
// The game's sounds: synthesised once at start-up (no files) and played through the engine's mixer.
// Headless runs open no audio device, so every call here is then silent and cheap.
//
// Hooks for actor code (each one line at the place named):
//   GameSounds::Play(SoundId::Shot)      when a gun fires (cowboy attack, armed wagon)
//   GameSounds::Play(SoundId::Death)     when an entity's health reaches 0
//   GameSounds::Play(SoundId::Pickup)    when the cowboy collects a pickup
//   GameSounds::Play(SoundId::Delivery)  when a pickup reaches the convoy
//   GameSounds::Play(SoundId::TrainHorn) when a train is triggered
//   GameSounds::Play(SoundId::Hit)       for a ShowDamageNumberEvent
//   GameSounds::Play(SoundId::SkillOn / SkillOff) for a SkillActiveStateChangedEvent
//   GameSounds::Play(SoundId::Impact)    for a CameraShakeEvent; GameSounds::Stop(SoundId::Impact) for
//                                        a StopCameraShakeEvent
// GameAudio (game/Run/GameAudio.h) already plays level-up, coins, perks, win, lose and the road loop from the bus.
#include "engine/audio/SoundSynth.h"
#include "game/Audio/SoundId.h"

namespace Orbelle::Dustwain::Audio {

class GameSounds {
public:
    /// Synthesises and registers every sound on the engine's mixer (once; later calls do nothing).
    static void Load();
    /// True once Load has run.
    static bool Loaded();
    /// Plays a sound once (nothing before Load or without an audio device).
    static void Play(SoundId id);
    /// Loops a sound until Stop (the road loop).
    static void PlayLoop(SoundId id);
    /// Stops every voice of a sound.
    static void Stop(SoundId id);
    /// The mixer's clip id of a sound, or -1 before Load.
    static int ClipOf(SoundId id);
    /// The recipe of a sound (what it is and how it is made).
    static Engine::SynthRecipe Recipe(SoundId id);
    /// How many voices of a sound may sound at once.
    static int VoiceCap(SoundId id);
};

}  // namespace Orbelle::Dustwain::Audio
