// RunAmbience: the run scene's ambient loop, which pauses with the game.
#pragma once

namespace Engine {
class Scene;
class SceneObject;
}  // namespace Engine

namespace Quarn::Content {

/// The clip key of the lane's ambient loop.
inline constexpr const char* kLaneAmbienceClip = "sfx/laneAmbience";

/// Builds into the run scene the object "LaneAmbience": a quiet looping source that starts with
/// the scene, holds while a panel stops the game clock (its time-scale audio source) and is
/// silent while the player has muted the sounds.
Engine::SceneObject& BuildRunAmbience(Engine::Scene& scene);

}  // namespace Quarn::Content
