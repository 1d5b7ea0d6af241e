// AudioManagerObject: the start scene's audio manager, with its sources, mixers and clips.
#pragma once

namespace Engine {
class Scene;
class SceneObject;
}  // namespace Engine

namespace Quarn::Main {
struct AppServices;
}

namespace Quarn::Content {

/// Builds the root object "AudioManager" of the start scene: the AudioManager, one child object
/// per source (music, game-clock one-shots, pitch one-shots, real-clock one-shots), the mixers
/// "OneShot" and "PitchShot" of the world's audio system with "Pitch" and "PitchShifter"
/// exposed, and the clip table read from data/audio ("music/<field>", "sfx/<field>"; a key
/// without a file is logged by the audio system and plays nothing). The preferences come from
/// the services. Returns the manager's object.
Engine::SceneObject& BuildAudioManager(Engine::Scene& scene, const Main::AppServices& services);

}  // namespace Quarn::Content
