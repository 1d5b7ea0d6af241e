// The run's world built as the game builds it, from the shipped data, for fixtures whose run
// manager starts a run without the app root: the same assets, rows and difficulty lists, and a
// seeded source of its own so that the world a test meets is the same every time.
#pragma once

#include <cstdint>

#include "content/run/world/WorldContent.h"
#include "engine/assets/DataFolder.h"
#include "engine/core/Random.h"
#include "engine/core/Scene.h"
#include "framework/tables/GameDataTables.h"
#include "run/world/WorldGenerator.h"

namespace Quarn::Testing {

class ShippedRunWorld {
public:
    /// Adds the world to the scene before the run's start-up generates it; the tables and the
    /// source it reads live as long as this object. A spawner already in the scene is used.
    explicit ShippedRunWorld(Engine::Scene& scene, std::uint64_t seed = 2026,
                             Creature::Enemy::MonsterSpawnManager* spawner = nullptr,
                             Game::GameManager* run = nullptr)
        : tables_(Game::GameDataTables::LoadFolder(DataRoot())), random_(seed) {
        Content::RunWorldSetup setup;
        setup.areas =
            Content::WithAuthoredContent(Game::AreaContentCatalog::LoadFolder(DataRoot()));
        if (tables_.gameEvent && tables_.baseArea) {
            setup.settingTables = Game::AreaSettingTables{&tables_.gameEvent->byEventAndMode,
                                                          &tables_.baseArea->byModeAndType};
        }
        if (tables_.areaDifficulty) {
            setup.strengthTables = Game::AreaStrengthTables{
                &tables_.areaDifficulty->byMode,
                tables_.subChallenge ? &tables_.subChallenge->ByName() : nullptr};
        }
        setup.random = &random_;
        setup.spawner = spawner;
        setup.run = run;
        generator_ = &Content::BuildRunWorld(scene, setup);
    }
    ShippedRunWorld(const ShippedRunWorld&) = delete;
    ShippedRunWorld& operator=(const ShippedRunWorld&) = delete;

    Game::WorldGenerator& Generator() const { return *generator_; }
    const Game::GameDataTables& Tables() const { return tables_; }

    static std::filesystem::path DataRoot() {
        return Engine::DataFolder::FromEnvironment(QUARN_SOURCE_DIR "/data").Root();
    }

private:
    Game::GameDataTables tables_;
    Engine::Random random_;
    Game::WorldGenerator* generator_ = nullptr;
};

}  // namespace Quarn::Testing
