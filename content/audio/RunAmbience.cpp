#include "content/audio/RunAmbience.h"

#include "engine/audio/AudioSource.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "framework/audio/SoundMuteFollower.h"
#include "framework/audio/TimeScaleAudioSource.h"

namespace Quarn::Content {

namespace {

// Under the music and the combat sounds: a bed, not a sound the player listens to.
constexpr float kAmbienceVolume = 0.35f;

}  // namespace

Engine::SceneObject& BuildRunAmbience(Engine::Scene& scene) {
    Engine::SceneObject& object = scene.CreateObject("LaneAmbience");
    auto& source = object.AddComponent<Engine::AudioSource>();
    source.SetClip(kLaneAmbienceClip);
    source.SetLoop(true);
    source.SetVolume(kAmbienceVolume);
    // Enabled as it is added: it starts now, and again whenever the object is re-enabled.
    source.SetPlayOnEnable(true);
    source.Play();
    object.AddComponent<Audio::TimeScaleAudioSource>();
    object.AddComponent<Audio::SoundMuteFollower>();
    return object;
}

}  // namespace Quarn::Content
