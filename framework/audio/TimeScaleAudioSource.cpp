/*
 * Ties one audio source to the game clock. Starting subscribes to the shared listener's pause and
 * unpause events, and each handler passes its event on to the source if the reference still finds
 * one. Destruction takes the same two subscriptions back.
 */
#include "framework/audio/TimeScaleAudioSource.h"

#include "engine/audio/AudioSource.h"
#include "engine/core/SceneObject.h"
#include "framework/audio/TimeScaleListener.h"

namespace Quarn::Audio {

void TimeScaleAudioSource::OnStart() {
    audioSource = GetSceneObject().GetComponent<Engine::AudioSource>();
    Main::TimeScaleListener* listener = Main::TimeScaleListener::Instance();
    listener->OnTimePause.Add(this, &TimeScaleAudioSource::PauseAudio);
    listener->OnTimeUnpause.Add(this, &TimeScaleAudioSource::UnPauseAudio);
    subscribed_ = true;
}

void TimeScaleAudioSource::OnDestroy() {
    // Instance creates the listener on first use, so IsExist is asked first during teardown.
    if (subscribed_ && Main::TimeScaleListener::IsExist()) {
        Main::TimeScaleListener* listener = Main::TimeScaleListener::Instance();
        listener->OnTimePause.Remove(this, &TimeScaleAudioSource::PauseAudio);
        listener->OnTimeUnpause.Remove(this, &TimeScaleAudioSource::UnPauseAudio);
    }
    subscribed_ = false;
}

void TimeScaleAudioSource::PauseAudio() {
    if (Engine::AudioSource* source = audioSource.Get()) {
        source->Pause();
    }
}

// Also runs when the speed changes between two non-zero values, such as 1 to 2, so Resume can
// reach a source that was not paused.
void TimeScaleAudioSource::UnPauseAudio() {
    if (Engine::AudioSource* source = audioSource.Get()) {
        source->Resume();
    }
}

}  // namespace Quarn::Audio
