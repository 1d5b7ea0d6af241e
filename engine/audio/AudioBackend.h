#pragma once

#include <cstdint>
#include <filesystem>

namespace Engine {

/// Handle of a clip loaded by a back end; 0 means none.
using AudioClipHandle = uint32_t;
/// Handle of one playing sound (a voice); 0 means none. Handles are never reused.
using AudioVoiceHandle = uint32_t;

/// What a voice plays with: linear volume 0..1, pitch as a playback-rate factor, looping.
struct AudioVoiceSettings {
    float volume = 1.0f;
    float pitch = 1.0f;
    bool loop = false;
};

/// The sound device as the audio layer sees it: load clips, start voices and steer them.
/// Two implementations: SDL2_mixer for the game and a null back end that plays nothing but
/// keeps each voice's state and clock, so tests can check what would be heard.
class AudioBackend {
public:
    virtual ~AudioBackend() = default;

    /// True when sound can actually be heard (the device opened).
    virtual bool IsDeviceOpen() const = 0;
    /// Loads a WAV or OGG file; 0 when it cannot be read. `lengthSeconds` gets its duration.
    virtual AudioClipHandle LoadClip(const std::filesystem::path& file, float& lengthSeconds) = 0;
    /// Frees a clip; voices still playing it are stopped first.
    virtual void UnloadClip(AudioClipHandle clip) = 0;

    /// Starts a voice; 0 when it cannot (unknown clip, no free channel).
    virtual AudioVoiceHandle Play(AudioClipHandle clip, const AudioVoiceSettings& settings) = 0;
    /// Changes the volume of a playing voice (pitch is fixed once a voice has started).
    virtual void SetVolume(AudioVoiceHandle voice, float volume) = 0;
    virtual void Pause(AudioVoiceHandle voice) = 0;
    virtual void Resume(AudioVoiceHandle voice) = 0;
    virtual void Stop(AudioVoiceHandle voice) = 0;
    /// True while the voice plays or is paused mid-way.
    virtual bool IsActive(AudioVoiceHandle voice) const = 0;
    virtual bool IsPaused(AudioVoiceHandle voice) const = 0;

    /// Once per frame with real (unscaled) time.
    virtual void Update(float unscaledDeltaSeconds) = 0;
};

}  // namespace Engine
