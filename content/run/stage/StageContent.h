// StageContent: the run scene's stage: pools, the camera rig and the terrain.
#pragma once

namespace Engine {
class Preferences;
class Scene;
class SceneObject;
class TemplateRegistry;
}  // namespace Engine

namespace Quarn::Game {
class FollowCamera;
class GameManager;
class RotateCamera;
}  // namespace Quarn::Game

namespace Quarn::Map {
class TerrainManager;
}

namespace Quarn::Content {

/// What the stage builder makes, for the run's wiring to connect to the hero once it exists.
struct StageObjects {
    Game::FollowCamera* follow = nullptr;
    Game::RotateCamera* rotate = nullptr;
    Map::TerrainManager* terrain = nullptr;
    /// The node between the rig and the camera that the hurt shake moves.
    Engine::SceneObject* cameraRoot = nullptr;
};

/// The physics layer that blocks the hero's sideways steering, named once for the project.
inline constexpr int kObstacleLayer = 8;

/// Builds into the run scene: the cast-object, number-text and effect pools (the effect switch
/// read from preferences, when given), the camera rig with its follow and boss-view cameras,
/// and the terrain with its placeholder ground pieces registered in templates. Names the layer
/// "Obstacle" when no layer has that name yet.
StageObjects BuildStage(Engine::Scene& scene, Engine::TemplateRegistry* templates,
                        Engine::Preferences* preferences);

/// Puts the stage on the hero's node: the node gets its movement (once), the camera rig follows
/// it and the sky dome goes under it; the movement, the boss-view camera and the terrain are
/// handed the run they follow.
void AttachHeroToStage(const StageObjects& stage, Engine::SceneObject& heroNode,
                       Game::GameManager* run);

}  // namespace Quarn::Content
