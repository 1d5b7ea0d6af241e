/*
 * Simulates playback by bookkeeping alone: a clip is just its length in seconds, and a voice is a
 * position that Update moves along that length. LoadClip stores the length, Play creates a voice
 * for a stored clip, and Update erases voices that run out, so being in voices_ is what makes a
 * voice active. Both handle counters start at 1, which leaves 0 free to mean failure.
 */
#include "engine/audio/NullAudioBackend.h"

#include <SDL.h>

#include <cmath>
#include <system_error>

namespace Engine {
namespace {

// Duration of a WAV file from its header, without an audio device.
bool ReadWavLength(const std::filesystem::path& file, float& seconds) {
    SDL_AudioSpec spec;
    Uint8* buffer = nullptr;
    Uint32 length = 0;
    if (SDL_LoadWAV(file.string().c_str(), &spec, &buffer, &length) == nullptr) {
        return false;
    }
    // One frame holds a sample for each channel: 16-bit stereo gives 16 / 8 * 2 = 4 bytes, so
    // 176400 bytes at 44100 Hz last 1 second.
    const int frameBytes = (SDL_AUDIO_BITSIZE(spec.format) / 8) * spec.channels;
    seconds = frameBytes > 0 && spec.freq > 0
                  ? static_cast<float>(length / frameBytes) / static_cast<float>(spec.freq)
                  : 0.0f;
    SDL_FreeWAV(buffer);
    return true;
}

}  // namespace

AudioClipHandle NullAudioBackend::LoadClip(const std::filesystem::path& file,
                                           float& lengthSeconds) {
    // The error_code overload reports a file system error as false instead of throwing.
    // lengthSeconds is written only on success.
    std::error_code ec;
    if (!std::filesystem::is_regular_file(file, ec)) {
        return 0;
    }
    float seconds = 1.0f;
    if (file.extension() == ".wav" && !ReadWavLength(file, seconds)) {
        return 0;
    }
    lengthSeconds = seconds;
    const AudioClipHandle handle = nextClip_++;
    clips_[handle] = seconds;
    return handle;
}

void NullAudioBackend::UnloadClip(AudioClipHandle clip) {
    // Voices of the clip go first, so none is left pointing at a handle missing from clips_.
    for (auto it = voices_.begin(); it != voices_.end();) {
        it = it->second.clip == clip ? voices_.erase(it) : std::next(it);
    }
    clips_.erase(clip);
}

AudioVoiceHandle NullAudioBackend::Play(AudioClipHandle clip, const AudioVoiceSettings& settings) {
    if (clips_.find(clip) == clips_.end()) {
        return 0;
    }
    const AudioVoiceHandle handle = nextVoice_++;
    voices_[handle] = VoiceState{clip, settings, 0.0f, false};
    ++started_;
    return handle;
}

void NullAudioBackend::SetVolume(AudioVoiceHandle voice, float volume) {
    if (auto it = voices_.find(voice); it != voices_.end()) {
        it->second.settings.volume = volume;
    }
}

void NullAudioBackend::Pause(AudioVoiceHandle voice) {
    if (auto it = voices_.find(voice); it != voices_.end()) {
        it->second.paused = true;
    }
}

void NullAudioBackend::Resume(AudioVoiceHandle voice) {
    if (auto it = voices_.find(voice); it != voices_.end()) {
        it->second.paused = false;
    }
}

void NullAudioBackend::Stop(AudioVoiceHandle voice) {
    voices_.erase(voice);
}

bool NullAudioBackend::IsActive(AudioVoiceHandle voice) const {
    return voices_.find(voice) != voices_.end();
}

bool NullAudioBackend::IsPaused(AudioVoiceHandle voice) const {
    auto it = voices_.find(voice);
    return it != voices_.end() && it->second.paused;
}

void NullAudioBackend::Update(float unscaledDeltaSeconds) {
    for (auto it = voices_.begin(); it != voices_.end();) {
        VoiceState& v = it->second;
        if (!v.paused) {
            v.position += unscaledDeltaSeconds * v.settings.pitch;
        }
        const auto clip = clips_.find(v.clip);
        // A position is compared with the length after the advance: a 1 second clip at pitch 2
        // ends after 0.5 seconds of updates.
        const float length = clip == clips_.end() ? 0.0f : clip->second;
        if (!v.settings.loop && v.position >= length) {
            it = voices_.erase(it);
            continue;
        }
        if (v.settings.loop && length > 0.0f && v.position >= length) {
            // Keeps the overshoot, so 2.25 in a 1 second loop becomes 0.25. The length check above
            // avoids fmod by zero, which gives NaN.
            v.position = std::fmod(v.position, length);
        }
        ++it;
    }
}

// The pointer leads into voices_ and is valid only until that voice is erased.
const NullAudioBackend::VoiceState* NullAudioBackend::FindVoice(AudioVoiceHandle voice) const {
    auto it = voices_.find(voice);
    return it == voices_.end() ? nullptr : &it->second;
}

}  // namespace Engine
