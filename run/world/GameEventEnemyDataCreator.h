// GameEventEnemyDataCreator: the creators of an event area's enemies (chests, massive waves).
#pragma once

#include <glm/vec2.hpp>
#include <memory>
#include <optional>
#include <vector>

#include "engine/core/Random.h"
#include "framework/tables/GameEventConfigs.h"
#include "run/world/AreaPlacementData.h"

namespace Quarn::Game {

/// A configuration asset that makes the event enemies of an event area: a number of enemies
/// drawn from the event row's MinAmount..MaxAmount, each at its own cell of a grid over the
/// area (cells of enemyWidth by enemyLength across a lane of areaWidth, centred on x = 0). The
/// base class makes none; its subclasses say which configuration and type the enemies have.
class BaseGameEventEnemyDataCreator {
public:
    virtual ~BaseGameEventEnemyDataCreator() = default;

    float enemyWidth = 0.5f;
    float enemyLength = 2.0f;
    float areaWidth = 2.0f;

    /// The enemy records for an event area of eventLength and its row; none in the base class.
    virtual std::optional<std::vector<EnemyData>> CreateEnemyData(
        float eventLength, const GameEventSetting& settingData, Engine::Random& random);
    /// The grid's cell centres (column by column), shuffled.
    std::vector<glm::vec2> GetShuffleArray(float areaLength, Engine::Random& random) const;
    /// Shuffles cells in place (every order equally likely).
    static void ShuffleArray(std::vector<glm::vec2>& cells, Engine::Random& random);

protected:
    /// The records of a count drawn from the row, at distinct shuffled cells, each of the
    /// configuration pick() gives and of type; none, logged, for a negative amount.
    template <class Pick>
    std::optional<std::vector<EnemyData>> CreateAt(float eventLength,
                                                   const GameEventSetting& settingData,
                                                   Engine::Random& random, Enemy::EnemyType type,
                                                   Pick pick);
};

/// Chest enemies of one configuration.
class ChestEnemyDataCreator : public BaseGameEventEnemyDataCreator {
public:
    std::shared_ptr<Creature::Enemy::EnemyConfig> chestEnemyConfig;

    std::optional<std::vector<EnemyData>> CreateEnemyData(float eventLength,
                                                          const GameEventSetting& settingData,
                                                          Engine::Random& random) override;
};

/// A wave of normal enemies, each of a configuration drawn from a list.
class MassiveEnemyDataCreator : public BaseGameEventEnemyDataCreator {
public:
    std::vector<std::shared_ptr<Creature::Enemy::EnemyConfig>> enemyConfigs;

    std::optional<std::vector<EnemyData>> CreateEnemyData(float eventLength,
                                                          const GameEventSetting& settingData,
                                                          Engine::Random& random) override;
    /// One of enemyConfigs, drawn uniformly; none when the list is empty.
    std::shared_ptr<Creature::Enemy::EnemyConfig> GetRandomEnemy(Engine::Random& random) const;
};

}  // namespace Quarn::Game
