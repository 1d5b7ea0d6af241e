#pragma once

#include <string>
#include <unordered_map>
#include <vector>

#include "engine/audio/AudioBackend.h"
#include "engine/core/BlockPool.h"

namespace Engine {

/// The silent back end for tests and machines without sound. Clips load from the same files
/// as with the device (a missing file fails the same way), WAV lengths are read from the
/// file header and other formats count as one second. Voices advance with Update at their
/// pitch and end when a non-looping clip has run out, so a test can step frames and see a
/// sound finish.
class NullAudioBackend : public AudioBackend {
public:
    /// What the back end knows of one voice, for tests.
    struct VoiceState {
        AudioClipHandle clip = 0;
        AudioVoiceSettings settings;
        float position = 0.0f;
        bool paused = false;
    };

    bool IsDeviceOpen() const override { return false; }
    AudioClipHandle LoadClip(const std::filesystem::path& file, float& lengthSeconds) override;
    void UnloadClip(AudioClipHandle clip) override;
    AudioVoiceHandle Play(AudioClipHandle clip, const AudioVoiceSettings& settings) override;
    void SetVolume(AudioVoiceHandle voice, float volume) override;
    void Pause(AudioVoiceHandle voice) override;
    void Resume(AudioVoiceHandle voice) override;
    void Stop(AudioVoiceHandle voice) override;
    bool IsActive(AudioVoiceHandle voice) const override;
    bool IsPaused(AudioVoiceHandle voice) const override;
    void Update(float unscaledDeltaSeconds) override;

    /// The state of a live voice, or nullptr once it has ended.
    const VoiceState* FindVoice(AudioVoiceHandle voice) const;
    /// Number of voices started since creation (a one-shot that was skipped is not counted).
    int VoicesStarted() const { return started_; }
    /// Number of voices playing or paused now.
    size_t ActiveVoiceCount() const { return voices_.size(); }

private:
    std::unordered_map<AudioClipHandle, float> clips_;
    // A voice per shot or hit comes and goes many times a second: its node reuses pooled memory.
    std::unordered_map<AudioVoiceHandle, VoiceState, std::hash<AudioVoiceHandle>,
                       std::equal_to<AudioVoiceHandle>,
                       BlockAllocator<std::pair<const AudioVoiceHandle, VoiceState>>>
        voices_;
    AudioClipHandle nextClip_ = 1;
    AudioVoiceHandle nextVoice_ = 1;
    int started_ = 0;
};

}  // namespace Engine
