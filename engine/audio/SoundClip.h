#pragma once
// A sound held in memory: mono samples in [-1, 1] at the mixer's sample rate. Clips are built once
// (synthesised at start-up) and never change afterwards, so the mixing thread may read them freely.
#include <vector>

namespace Engine {

/// The sample rate of every clip and of the mixer's output.
inline constexpr int AudioSampleRate = 44100;

/// Mono samples at AudioSampleRate.
struct SoundClip {
    std::vector<float> samples;  ///< one float per frame, within [-1, 1]
    /// Length in seconds.
    float Seconds() const { return static_cast<float>(samples.size()) / AudioSampleRate; }
    /// The largest absolute sample.
    float Peak() const;
};

}  // namespace Engine
