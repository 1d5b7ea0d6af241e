#pragma once

#include <map>
#include <memory>
#include <unordered_map>
#include <vector>

#include "engine/audio/AudioBackend.h"

struct Mix_Chunk;

namespace Engine {

/// Sound through SDL2_mixer: every clip is decoded into memory (WAV or OGG) and played on
/// one of a fixed set of mixing channels. SDL2_mixer has no rate control, so a voice with a
/// pitch other than 1 plays a resampled copy of its clip, made once per clip and pitch (in
/// steps of 0.01) and kept. Construct it, then check IsDeviceOpen: when the device cannot
/// be opened the back end is inert and the caller should use the null back end instead.
class SdlMixerAudioBackend : public AudioBackend {
public:
    /// Opens the default device; failure is logged, not thrown.
    SdlMixerAudioBackend();
    ~SdlMixerAudioBackend() override;
    SdlMixerAudioBackend(const SdlMixerAudioBackend&) = delete;
    SdlMixerAudioBackend& operator=(const SdlMixerAudioBackend&) = delete;

    bool IsDeviceOpen() const override { return open_; }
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

private:
    struct Resampled {
        std::vector<int16_t> samples;
        Mix_Chunk* chunk = nullptr;
    };
    struct Clip {
        Mix_Chunk* chunk = nullptr;
        std::map<int, std::unique_ptr<Resampled>> pitched;
    };

    Mix_Chunk* ChunkFor(Clip& clip, float pitch);
    int ChannelOf(AudioVoiceHandle voice) const;

    bool open_ = false;
    bool subsystemStarted_ = false;
    int frequency_ = 0;
    int channels_ = 0;
    bool sixteenBit_ = false;
    std::unordered_map<AudioClipHandle, Clip> clips_;
    std::unordered_map<AudioVoiceHandle, int> voices_;
    std::vector<AudioVoiceHandle> channelOwner_;
    AudioClipHandle nextClip_ = 1;
    AudioVoiceHandle nextVoice_ = 1;
};

}  // namespace Engine
