// SoundMuteFollower: keeps a scene's own sound as silent as the game's other sounds.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace Engine {
class AudioSource;
}

namespace Quarn::Audio {

/// Put next to an audio source that a scene plays by itself (an ambient loop): the audio
/// manager mutes only its own sources, so this one follows the player's sound switch
/// ("SoundMute") from its start on, whichever screen turns it (the settings, the pause menu).
/// Muting leaves the source running silently, as the manager's own do.
class SoundMuteFollower : public Engine::Component {
public:
    /// The audio source on this object (taken at start).
    Engine::Ref<Engine::AudioSource> audioSource;

    /// Takes the object's audio source and applies the switch at once.
    void OnStart() override;
    /// Applies the switch as it stands this frame.
    void OnUpdate() override;

private:
    void Apply();
};

}  // namespace Quarn::Audio
