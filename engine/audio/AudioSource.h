#pragma once

#include <memory>
#include <string_view>
#include <vector>

#include "engine/audio/AudioBackend.h"
#include "engine/audio/AudioClip.h"
#include "engine/core/Component.h"

namespace Engine {

class AudioMixer;
class AudioSystem;

/// A sound source on a scene object: one clip it plays (optionally looping) and any number of
/// one-shots on top, all at the source's volume and pitch, through an optional mixer whose
/// volume and pitch multiply in. Muting silences without stopping; pausing holds every voice
/// of the source; disabling the source or its object stops it. Pitch counts when a voice
/// starts (the back ends cannot change the rate of a playing voice); volume and mute apply
/// at once.
class AudioSource : public Component {
public:
    AudioSource();
    ~AudioSource() override;

    /// The clip Play plays.
    const std::shared_ptr<AudioClip>& Clip() const { return clip_; }
    void SetClip(std::shared_ptr<AudioClip> clip) { clip_ = std::move(clip); }
    /// Loads the clip of a key through the world's audio system (nullptr when missing).
    void SetClip(std::string_view key);

    bool Loop() const { return loop_; }
    void SetLoop(bool loop) { loop_ = loop; }
    /// Linear volume 0..1.
    float Volume() const { return volume_; }
    void SetVolume(float volume);
    /// Playback rate factor (1 normal, 2 an octave up and twice as fast).
    float Pitch() const { return pitch_; }
    void SetPitch(float pitch);
    bool Mute() const { return mute_; }
    void SetMute(bool mute);
    /// Whether enabling the source starts its clip.
    bool PlayOnEnable() const { return playOnEnable_; }
    void SetPlayOnEnable(bool play) { playOnEnable_ = play; }
    /// The mixer it plays through (owned by the audio system), or none.
    AudioMixer* Mixer() const { return mixer_; }
    void SetMixer(AudioMixer* mixer);

    /// Starts the clip from its beginning (a clip already playing restarts); without a clip
    /// nothing plays.
    void Play();
    /// Plays a clip once on top of whatever plays, at volume × volumeScale.
    void PlayOneShot(const std::shared_ptr<AudioClip>& clip, float volumeScale = 1.0f);
    /// Holds every voice of the source where it is.
    void Pause();
    /// Continues what Pause held.
    void Resume();
    /// Stops the clip and every one-shot.
    void Stop();
    /// True while the clip plays (not paused, not ended); one-shots do not count.
    bool IsPlaying() const;
    /// True while Pause holds the source.
    bool IsPaused() const { return paused_; }
    /// Number of one-shots still sounding.
    size_t OneShotCount() const;

    void OnEnable() override;
    void OnDisable() override;

    /// Re-applies volume to every voice (the audio system calls it when a mixer changes).
    void RefreshVolume();
    /// The mixer revision last applied.
    unsigned AppliedMixerRevision() const { return mixerRevision_; }

private:
    friend class AudioSystem;

    AudioBackend* Backend() const;
    float EffectiveVolume(float scale) const;
    float EffectivePitch() const;

    AudioSystem* system_ = nullptr;
    int systemPosition_ = -1;  // in the system's list of sources
    std::shared_ptr<AudioClip> clip_;
    AudioMixer* mixer_ = nullptr;
    float volume_ = 1.0f;
    float pitch_ = 1.0f;
    bool loop_ = false;
    bool mute_ = false;
    bool paused_ = false;
    bool playOnEnable_ = false;
    unsigned mixerRevision_ = 0;
    AudioVoiceHandle voice_ = 0;
    struct OneShot {
        AudioVoiceHandle voice;
        float scale;
    };
    mutable std::vector<OneShot> oneShots_;
};

}  // namespace Engine
