// RunSceneManagers: the run manager of the run scene and the managers beside it.
#pragma once

#include "content/scenes/GameSceneSetup.h"

namespace Engine {
class Scene;
class SceneObject;
}  // namespace Engine
namespace Quarn::Creature::Enemy {
class MonsterSpawnManager;
}  // namespace Quarn::Creature::Enemy
namespace Quarn::Game {
class GameManager;
class ItemManager;
}  // namespace Quarn::Game
namespace Quarn::Main {
class PlayState;
}  // namespace Quarn::Main

namespace Quarn::Content {

/// The managers the run scene's world is handed once they are built.
struct RunManagerObjects {
    Creature::Enemy::MonsterSpawnManager* spawner = nullptr;
    Game::ItemManager* items = nullptr;
};

/// The run manager "GameManager" with the hero's and the bonus tables' configuration, the
/// scene's templates (the pets' among them) and the nodes the hero, casts and enemies go under,
/// the hero's at the spawn point. The run manager is handed the app's store and localization
/// and the app root (app: the start pack, the save keeper and the run chosen for resuming; none
/// without one).
Game::GameManager& BuildRunManager(Engine::Scene& scene, const GameSceneSetup& setup,
                                   Main::PlayState* app);

/// The run's managers, each handed run and held by it where it asks: those under "RunManagers",
/// the panels (a bare panel controller without templates), the flags and characters, the speed
/// button, the timed buffs' effects under the hero node and the item drops. cameraRoot is what
/// the feedback shakes (the stage's camera; none in a scene without a stage).
RunManagerObjects BuildRunManagers(Engine::Scene& scene, Game::GameManager& run,
                                   const GameSceneSetup& setup, Engine::SceneObject* cameraRoot);

}  // namespace Quarn::Content
