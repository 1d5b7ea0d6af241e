// WorldContent: the run's world objects and the content of its areas, built in code.
#pragma once

#include <filesystem>
#include <memory>
#include <optional>

#include "engine/assets/ObjectTemplate.h"
#include "run/world/AreaContentCatalog.h"
#include "run/world/AreaSettingLookup.h"
#include "run/world/AreaStrength.h"

namespace Engine {
class Random;
class Scene;
}  // namespace Engine

namespace Quarn::Creature::Enemy {
class MonsterSpawnManager;
}  // namespace Quarn::Creature::Enemy

namespace Quarn::Main {
class PlayState;
}  // namespace Quarn::Main

namespace Quarn::Game {
class GameManager;
class WorldGenerator;
}  // namespace Quarn::Game

namespace Quarn::Content {

/// The key of the boss stop zone's template.
inline constexpr const char* kBossStageZoneKey = "BossStageZone";
/// The zone across the lane that bends the arrows flying through it.
inline constexpr const char* kWindZoneKey = "WindZone";

/// The portal group: its manager with the portal look-up.
const Engine::ObjectTemplate& PortalGroupTemplate();
/// The boss stop zone: a wide trigger across the lane.
const Engine::ObjectTemplate& BossStageZoneTemplate();
/// The chapter's end object.
const Engine::ObjectTemplate& GameEndObjectTemplate();
/// The wind zone placed by the area content under kWindZoneKey.
const Engine::ObjectTemplate& WindZoneTemplate();

/// The catalogue with the authored content of each asset it names (enemies, bosses, event
/// enemies, stop zones); an asset the code authors nothing for keeps what the file gave it.
Game::AreaContentCatalog WithAuthoredContent(const Game::AreaContentCatalog& loaded);

/// What the run's world is built from; unset tables are those of app.
struct RunWorldSetup {
    Game::AreaContentCatalog areas;
    std::optional<Game::AreaSettingTables> settingTables;
    std::optional<Game::AreaStrengthTables> strengthTables;
    /// The run's one seeded source (it must outlive the scene); the generator's own without.
    Engine::Random* random = nullptr;
    /// The run's enemy spawner when the scene already has one; else one is added.
    Creature::Enemy::MonsterSpawnManager* spawner = nullptr;
    /// The run the world is built for: handed to the generator, the companion spawner and an
    /// added enemy spawner (null: a world outside any run).
    Game::GameManager* run = nullptr;
    /// The app root the run scene's builder was handed: its tables stand for unset ones and its
    /// start pack gives a daily challenge's level (null: empty tables, level 1).
    const Main::PlayState* app = nullptr;
};

/// The setup the game's run scene uses: the area assets read from the data folder with their
/// authored content and the run's one seeded source (the tables are the app root's).
RunWorldSetup GameRunWorldSetup(const std::filesystem::path& dataFolder);

/// Adds the enemy spawner (unless the setup names one), the area tree generator, the four selectors
/// and the world generator to the run scene, wired to each other and to the templates above; the
/// world is generated later by the run's start-up.
Game::WorldGenerator& BuildRunWorld(Engine::Scene& scene, const RunWorldSetup& setup);

}  // namespace Quarn::Content
