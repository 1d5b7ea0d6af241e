#include "framework/audio/SoundMuteFollower.h"

#include "engine/audio/AudioSource.h"
#include "engine/core/SceneObject.h"
#include "framework/audio/AudioManager.h"

namespace Quarn::Audio {

void SoundMuteFollower::OnStart() {
    audioSource = GetSceneObject().GetComponent<Engine::AudioSource>();
    Apply();
}

void SoundMuteFollower::OnUpdate() {
    Apply();
}

void SoundMuteFollower::Apply() {
    Engine::AudioSource* source = audioSource.Get();
    if (source == nullptr || !AudioManager::IsExist()) {
        return;
    }
    // A flag read once a frame: the switches change rarely and from several screens.
    const bool muted = AudioManager::Instance()->IsSoundMute();
    if (source->Mute() != muted) {
        source->SetMute(muted);
    }
}

}  // namespace Quarn::Audio
