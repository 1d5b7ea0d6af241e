/*
 * Turns a source's settings into voices on the back end and keeps the handles of those it started:
 * voice_ for the clip, oneShots_ for the rest. The back end is reached through system_, which is
 * set from OnEnable to OnDisable, so outside that span playback calls start nothing. Volume is
 * recomputed and pushed to live voices by RefreshVolume, while pitch is read once as a voice
 * starts.
 */
#include "engine/audio/AudioSource.h"

#include <algorithm>

#include "engine/audio/AudioMixer.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"

namespace Engine {

AudioSource::AudioSource() = default;

AudioSource::~AudioSource() {
    // OnDisable and the audio system's destructor both null system_, so this runs only for a
    // source that is still registered.
    if (system_ != nullptr) {
        Stop();
        system_->Unregister(*this);
    }
}

AudioBackend* AudioSource::Backend() const {
    return system_ != nullptr ? &system_->Backend() : nullptr;
}

void AudioSource::SetClip(std::string_view key) {
    // Asks the world rather than system_, so a clip can be set before the source is enabled. A
    // voice already playing keeps its old clip until the next Play.
    clip_ = AudioSystem::Of(GetWorld()).GetClip(key);
}

void AudioSource::SetVolume(float volume) {
    volume_ = std::clamp(volume, 0.0f, 1.0f);
    RefreshVolume();
}

void AudioSource::SetPitch(float pitch) {
    pitch_ = pitch;
}

void AudioSource::SetMute(bool mute) {
    mute_ = mute;
    RefreshVolume();
}

void AudioSource::SetMixer(AudioMixer* mixer) {
    mixer_ = mixer;
    RefreshVolume();
}

float AudioSource::EffectiveVolume(float scale) const {
    if (mute_) {
        return 0.0f;
    }
    const float mixer = mixer_ != nullptr ? mixer_->VolumeFactor() : 1.0f;
    // Clamped after multiplying, so a boost can offset a low setting: volume 0.25 at scale 2 with
    // no mixer gives 0.5.
    return std::clamp(volume_ * scale * mixer, 0.0f, 1.0f);
}

float AudioSource::EffectivePitch() const {
    const float mixer = mixer_ != nullptr ? mixer_->PitchFactor() : 1.0f;
    // The floor keeps the rate positive: a pitch of 0 or -1 plays at 0.01.
    return std::max(pitch_ * mixer, 0.01f);
}

void AudioSource::OnEnable() {
    system_ = &AudioSystem::Of(GetWorld());
    // Registering comes before Play because it also creates the back end when there is none yet.
    system_->Register(*this);
    if (playOnEnable_) {
        Play();
    }
}

void AudioSource::OnDisable() {
    // Must precede clearing system_, through which Stop reaches the voices.
    Stop();
    if (system_ != nullptr) {
        system_->Unregister(*this);
        system_ = nullptr;
    }
}

void AudioSource::Play() {
    AudioBackend* backend = Backend();
    if (backend == nullptr) {
        return;  // not enabled: as with an inactive object, nothing sounds
    }
    // The old voice ends even when no clip is set, so Play without a clip silences the source's
    // clip voice. One-shots carry on.
    if (voice_ != 0) {
        backend->Stop(voice_);
        voice_ = 0;
    }
    if (!clip_) {
        return;  // a missing clip was logged when it was looked up
    }
    voice_ = backend->Play(clip_->Handle(), {EffectiveVolume(1.0f), EffectivePitch(), loop_});
    // Play does not lift a pause: the new voice is held at once and waits for Resume.
    if (voice_ != 0 && paused_) {
        backend->Pause(voice_);
    }
}

void AudioSource::PlayOneShot(const std::shared_ptr<AudioClip>& clip, float volumeScale) {
    AudioBackend* backend = Backend();
    if (backend == nullptr || !clip) {
        return;
    }
    const AudioVoiceHandle voice =
        backend->Play(clip->Handle(), {EffectiveVolume(volumeScale), EffectivePitch(), false});
    if (voice == 0) {
        return;
    }
    if (paused_) {
        backend->Pause(voice);
    }
    OneShotCount();  // drops the ended ones before adding
    // The scale is kept with the handle so RefreshVolume can recompute this voice's own volume
    // later.
    oneShots_.push_back({voice, volumeScale});
}

void AudioSource::Pause() {
    paused_ = true;
    if (AudioBackend* backend = Backend()) {
        if (voice_ != 0) {
            backend->Pause(voice_);
        }
        for (const OneShot& o : oneShots_) {
            backend->Pause(o.voice);
        }
    }
}

void AudioSource::Resume() {
    paused_ = false;
    if (AudioBackend* backend = Backend()) {
        if (voice_ != 0) {
            backend->Resume(voice_);
        }
        for (const OneShot& o : oneShots_) {
            backend->Resume(o.voice);
        }
    }
}

void AudioSource::Stop() {
    // Stopping also lifts the pause, so the next Play is heard.
    paused_ = false;
    if (AudioBackend* backend = Backend()) {
        if (voice_ != 0) {
            backend->Stop(voice_);
        }
        for (const OneShot& o : oneShots_) {
            backend->Stop(o.voice);
        }
    }
    voice_ = 0;
    oneShots_.clear();
}

bool AudioSource::IsPlaying() const {
    const AudioBackend* backend = Backend();
    // IsActive stays true for a paused voice, hence the separate check of paused_.
    return backend != nullptr && voice_ != 0 && !paused_ && backend->IsActive(voice_);
}

size_t AudioSource::OneShotCount() const {
    const AudioBackend* backend = Backend();
    if (backend == nullptr) {
        return 0;
    }
    oneShots_.erase(std::remove_if(oneShots_.begin(), oneShots_.end(),
                                   [&](const OneShot& o) { return !backend->IsActive(o.voice); }),
                    oneShots_.end());
    return oneShots_.size();
}

void AudioSource::RefreshVolume() {
    // Recorded even without a back end; otherwise OnUpdate would compare against the revision of
    // an earlier mixer or value.
    mixerRevision_ = mixer_ != nullptr ? mixer_->Revision() : 0;
    AudioBackend* backend = Backend();
    if (backend == nullptr) {
        return;
    }
    if (voice_ != 0) {
        backend->SetVolume(voice_, EffectiveVolume(1.0f));
    }
    for (const OneShot& o : oneShots_) {
        backend->SetVolume(o.voice, EffectiveVolume(o.scale));
    }
}

}  // namespace Engine
