/*
 * Plays decoded clips on SDL2_mixer channels and hands out voice handles that stay distinct while
 * channels are reused. Play gets a chunk from ChunkFor, lets the mixer pick a channel, and records
 * the pairing both ways in voices_ and channelOwner_. Later calls on a voice go through ChannelOf,
 * which rejects a handle whose channel has passed to another voice. Update clears out voices that
 * have finished. Handle 0 means failure, and in channelOwner_ it means no owner.
 */
#include "engine/audio/SdlMixerAudioBackend.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"

namespace Engine {
namespace {

// Sizes both the mixer's channel set and channelOwner_, so a channel number accepted by Play is
// always a valid index.
constexpr int kMixChannels = 32;

int PitchKey(float pitch) {
    return static_cast<int>(std::lround(std::clamp(pitch, 0.1f, 4.0f) * 100.0f));
}

}  // namespace

SdlMixerAudioBackend::SdlMixerAudioBackend() {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        Log::Warning("[Audio] no audio device ({}); playing silently", SDL_GetError());
        return;
    }
    // Set before the device is opened, so the destructor still shuts the subsystem down when
    // opening fails.
    subsystemStarted_ = true;
    Mix_Init(MIX_INIT_OGG);
    if (Mix_OpenAudio(44100, MIX_DEFAULT_FORMAT, 2, 1024) != 0) {
        Log::Warning("[Audio] cannot open the audio device ({}); playing silently", Mix_GetError());
        return;
    }
    Uint16 format = 0;
    // Clip lengths and resampling rely on the format the mixer reports, not on the one requested
    // above.
    Mix_QuerySpec(&frequency_, &format, &channels_);
    sixteenBit_ = format == AUDIO_S16SYS;
    Mix_AllocateChannels(kMixChannels);
    channelOwner_.assign(kMixChannels, 0);
    open_ = true;
}

SdlMixerAudioBackend::~SdlMixerAudioBackend() {
    if (open_) {
        // Playback stops before any chunk is freed, and chunks are freed before the mixer closes.
        // The resampled sample buffers go last, with clips_ itself.
        Mix_HaltChannel(-1);
        for (auto& [handle, clip] : clips_) {
            for (auto& [key, resampled] : clip.pitched) {
                Mix_FreeChunk(resampled->chunk);
            }
            Mix_FreeChunk(clip.chunk);
        }
        Mix_CloseAudio();
    }
    if (subsystemStarted_) {
        Mix_Quit();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }
}

AudioClipHandle SdlMixerAudioBackend::LoadClip(const std::filesystem::path& file,
                                               float& lengthSeconds) {
    if (!open_) {
        return 0;
    }
    Mix_Chunk* chunk = Mix_LoadWAV(file.string().c_str());
    if (chunk == nullptr) {
        Log::Warning("[Audio] cannot decode {}: {}", file.string(), Mix_GetError());
        return 0;
    }
    // The mixer converts a clip to the output format on loading, so alen counts output bytes: in
    // 16-bit stereo, 352800 bytes / 4 = 88200 frames, or 2 seconds at 44100 Hz.
    const int frameBytes = (sixteenBit_ ? 2 : 4) * std::max(channels_, 1);
    lengthSeconds = frequency_ > 0 ? static_cast<float>(chunk->alen / frameBytes) /
                                         static_cast<float>(frequency_)
                                   : 0.0f;
    const AudioClipHandle handle = nextClip_++;
    clips_[handle].chunk = chunk;
    return handle;
}

void SdlMixerAudioBackend::UnloadClip(AudioClipHandle handle) {
    auto it = clips_.find(handle);
    if (it == clips_.end()) {
        return;
    }
    // A voice may be playing the original or a resampled copy, so each channel is compared with
    // all of them. The entries in voices_ stay until the next Update removes them.
    for (int ch = 0; ch < kMixChannels; ++ch) {
        Mix_Chunk* playing = Mix_GetChunk(ch);
        bool ours = playing == it->second.chunk;
        for (auto& [key, resampled] : it->second.pitched) {
            ours = ours || playing == resampled->chunk;
        }
        if (ours && Mix_Playing(ch)) {
            Mix_HaltChannel(ch);
        }
    }
    for (auto& [key, resampled] : it->second.pitched) {
        Mix_FreeChunk(resampled->chunk);
    }
    Mix_FreeChunk(it->second.chunk);
    clips_.erase(it);
}

// Returns the clip's own chunk at normal pitch, and also when the output is not 16-bit, the clip
// is empty or the copy cannot be made. Other pitches are resampled once and then served from
// clip.pitched.
Mix_Chunk* SdlMixerAudioBackend::ChunkFor(Clip& clip, float pitch) {
    const int key = PitchKey(pitch);
    if (key == 100 || !sixteenBit_ || channels_ <= 0) {
        return clip.chunk;
    }
    auto found = clip.pitched.find(key);
    if (found != clip.pitched.end()) {
        return found->second->chunk;
    }
    // Linear resampling of the decoded clip: a higher pitch plays fewer, faster frames.
    const float rate = static_cast<float>(key) / 100.0f;
    const int16_t* source = reinterpret_cast<const int16_t*>(clip.chunk->abuf);
    const size_t frames = clip.chunk->alen / (sizeof(int16_t) * channels_);
    if (frames == 0) {
        return clip.chunk;
    }
    // At rate 2, 1000 frames become 500; at rate 0.5 they become 2000. The minimum of 1 keeps a
    // very short clip from becoming empty.
    const size_t outFrames = std::max<size_t>(1, static_cast<size_t>(frames / rate));
    auto resampled = std::make_unique<Resampled>();
    resampled->samples.resize(outFrames * channels_);
    for (size_t f = 0; f < outFrames; ++f) {
        const float at = static_cast<float>(f) * rate;
        // Blends the two source frames around the position: at rate 1.5, output frame 3 reads
        // position 4.5, halfway between frames 4 and 5. Clamping to the last frame keeps both
        // reads inside the clip.
        const size_t i0 = std::min(static_cast<size_t>(at), frames - 1);
        const size_t i1 = std::min(i0 + 1, frames - 1);
        const float frac = at - static_cast<float>(i0);
        for (int c = 0; c < channels_; ++c) {
            const float a = source[i0 * channels_ + c], b = source[i1 * channels_ + c];
            resampled->samples[f * channels_ + c] = static_cast<int16_t>(a + (b - a) * frac);
        }
    }
    // The chunk refers to the samples without copying them, so the Resampled must outlive it and
    // its vector must not be resized. Moving the unique_ptr into the map leaves the buffer in
    // place.
    resampled->chunk =
        Mix_QuickLoad_RAW(reinterpret_cast<Uint8*>(resampled->samples.data()),
                          static_cast<Uint32>(resampled->samples.size() * sizeof(int16_t)));
    if (resampled->chunk == nullptr) {
        return clip.chunk;
    }
    Mix_Chunk* chunk = resampled->chunk;
    clip.pitched.emplace(key, std::move(resampled));
    return chunk;
}

AudioVoiceHandle SdlMixerAudioBackend::Play(AudioClipHandle handle,
                                            const AudioVoiceSettings& settings) {
    auto it = clips_.find(handle);
    if (!open_ || it == clips_.end()) {
        return 0;
    }
    Mix_Chunk* chunk = ChunkFor(it->second, settings.pitch);
    // Channel -1 asks for the first free one; a loop count of -1 repeats without end and 0 plays
    // once.
    const int channel = Mix_PlayChannel(-1, chunk, settings.loop ? -1 : 0);
    if (channel < 0 || channel >= kMixChannels) {
        return 0;  // every channel busy: the sound is dropped, as a mixer would
    }
    // Volume belongs to the channel and would otherwise carry over from its previous voice. It is
    // scaled to the mixer's range of 0 to 128, so 0.5 becomes 64.
    Mix_Volume(channel, static_cast<int>(
                            std::lround(std::clamp(settings.volume, 0.0f, 1.0f) * MIX_MAX_VOLUME)));
    const AudioVoiceHandle voice = nextVoice_++;
    voices_[voice] = channel;
    // Taking over the channel also makes the handle of its previous voice stale at once, before
    // Update removes it.
    channelOwner_[channel] = voice;
    return voice;
}

// If voice 5 ended on channel 3 and voice 9 now owns it, asking for voice 5 gives -1, so a late
// Stop or SetVolume cannot touch voice 9. A finished voice whose channel was not reused still gets
// its channel.
int SdlMixerAudioBackend::ChannelOf(AudioVoiceHandle voice) const {
    auto it = voices_.find(voice);
    if (it == voices_.end() || channelOwner_[it->second] != voice) {
        return -1;
    }
    return it->second;
}

void SdlMixerAudioBackend::SetVolume(AudioVoiceHandle voice, float volume) {
    const int ch = ChannelOf(voice);
    if (ch >= 0) {
        Mix_Volume(ch,
                   static_cast<int>(std::lround(std::clamp(volume, 0.0f, 1.0f) * MIX_MAX_VOLUME)));
    }
}

void SdlMixerAudioBackend::Pause(AudioVoiceHandle voice) {
    if (const int ch = ChannelOf(voice); ch >= 0) {
        Mix_Pause(ch);
    }
}

void SdlMixerAudioBackend::Resume(AudioVoiceHandle voice) {
    if (const int ch = ChannelOf(voice); ch >= 0) {
        Mix_Resume(ch);
    }
}

void SdlMixerAudioBackend::Stop(AudioVoiceHandle voice) {
    if (const int ch = ChannelOf(voice); ch >= 0) {
        Mix_HaltChannel(ch);
        channelOwner_[ch] = 0;
    }
    voices_.erase(voice);
}

bool SdlMixerAudioBackend::IsActive(AudioVoiceHandle voice) const {
    const int ch = ChannelOf(voice);
    // Mix_Playing also counts paused channels, so a paused voice remains active.
    return ch >= 0 && Mix_Playing(ch) != 0;
}

bool SdlMixerAudioBackend::IsPaused(AudioVoiceHandle voice) const {
    const int ch = ChannelOf(voice);
    return ch >= 0 && Mix_Playing(ch) != 0 && Mix_Paused(ch) != 0;
}

void SdlMixerAudioBackend::Update(float) {
    for (auto it = voices_.begin(); it != voices_.end();) {
        const int ch = it->second;
        if (channelOwner_[ch] != it->first || Mix_Playing(ch) == 0) {
            // Ownership is cleared only if this voice still holds it; otherwise a newer voice on
            // the channel would lose its claim.
            if (channelOwner_[ch] == it->first) {
                channelOwner_[ch] = 0;
            }
            it = voices_.erase(it);
        } else {
            ++it;
        }
    }
}

}  // namespace Engine
