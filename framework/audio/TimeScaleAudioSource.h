// TimeScaleAudioSource: holds an ambient sound of a scene object while the game is paused.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace Engine {
class AudioSource;
}

namespace Quarn::Audio {

/// Put next to an audio source (an ambient loop, a burning fire) whose sound belongs to game
/// time: the source pauses when the game clock stops and resumes when it runs again, as the
/// time-scale listener reports.
class TimeScaleAudioSource : public Engine::Component {
public:
    /// The audio source on this object (taken at start).
    Engine::Ref<Engine::AudioSource> audioSource;

    /// Takes the object's audio source and follows the listener's pause and resume.
    void OnStart() override;
    /// Stops following the listener.
    void OnDestroy() override;

    /// Pauses the source.
    void PauseAudio();
    /// Resumes the source.
    void UnPauseAudio();

private:
    bool subscribed_ = false;
};

}  // namespace Quarn::Audio
