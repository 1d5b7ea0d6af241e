// GameEventEnemyDataCreator: counts, grid cells and shuffling of the event enemies.
#include "run/world/GameEventEnemyDataCreator.h"

#include <utility>

#include "engine/core/Log.h"

namespace Quarn::Game {

// The base class returns nullopt rather than an empty list, so a caller can tell "makes no enemies
// at all" from "drew zero enemies".
std::optional<std::vector<EnemyData>> BaseGameEventEnemyDataCreator::CreateEnemyData(
    float /*eventLength*/, const GameEventSetting& /*settingData*/, Engine::Random& /*random*/) {
    return std::nullopt;
}

std::vector<glm::vec2> BaseGameEventEnemyDataCreator::GetShuffleArray(
    float areaLength, Engine::Random& random) const {
    std::vector<glm::vec2> cells;
    // A zero or negative cell size skips the grid and so the divisions below; CreateAt then
    // returns an empty list, not nullopt.
    if (enemyWidth > 0.0f && enemyLength > 0.0f) {
        // The casts drop partial cells: a width of 2.0 with cells of 0.5 gives 4 columns, and a
        // length of 11 with cells of 2.0 gives 5 rows, leaving the last 1.0 of z empty.
        const auto columns = static_cast<int>(areaWidth / enemyWidth);
        const auto rows = static_cast<int>(areaLength / enemyLength);
        for (int c = 0; c < columns; ++c) {
            for (int r = 0; r < rows; ++r) {
                cells.emplace_back(enemyWidth * (static_cast<float>(c) + 0.5f),
                                   enemyLength * (static_cast<float>(r) + 0.5f));
            }
        }
    }
    ShuffleArray(cells, random);
    return cells;
}

void BaseGameEventEnemyDataCreator::ShuffleArray(std::vector<glm::vec2>& cells,
                                                 Engine::Random& random) {
    // Fisher-Yates from the back: the bound n + 1 lets a cell stay where it is, which equal odds
    // for every order require.
    for (int n = static_cast<int>(cells.size()) - 1; n >= 1; --n) {
        std::swap(cells[static_cast<std::size_t>(n)],
                  cells[static_cast<std::size_t>(random.Range(0, n + 1))]);
    }
}

template <class Pick>
std::optional<std::vector<EnemyData>> BaseGameEventEnemyDataCreator::CreateAt(
    float eventLength, const GameEventSetting& settingData, Engine::Random& random,
    Enemy::EnemyType type, Pick pick) {
    // Tested before anything is drawn, so a bad row leaves the random sequence untouched.
    if (settingData.MinAmount < 0 || settingData.MaxAmount < 0) {
        Engine::Log::Error("setting min amount error");
        return std::nullopt;
    }
    const int count = settingData.MinAmount == settingData.MaxAmount
                          ? settingData.MinAmount
                          : random.Range(settingData.MinAmount, settingData.MaxAmount);
    const std::vector<glm::vec2> cells = GetShuffleArray(eventLength, random);
    std::vector<EnemyData> records;
    // The cells cap the count: 30 enemies wanted on 20 cells give 20 records, and no cell is used
    // twice.
    for (std::size_t i = 0; static_cast<int>(i) < count && i < cells.size(); ++i) {
        EnemyData record;
        record.PosZ = cells[i].y;
        // The grid's x runs from 0 to areaWidth; with a width of 2.0 a centre at 0.25 becomes
        // -0.75.
        record.PosX = cells[i].x - areaWidth * 0.5f;
        // Called once per record, after the count and the shuffle have used the same random
        // sequence.
        record.Config = pick();
        record.enemyType = type;
        records.push_back(std::move(record));
    }
    return records;
}

std::optional<std::vector<EnemyData>> ChestEnemyDataCreator::CreateEnemyData(
    float eventLength, const GameEventSetting& settingData, Engine::Random& random) {
    return CreateAt(eventLength, settingData, random, Enemy::EnemyType::Chest,
                    [this] { return chestEnemyConfig; });
}

std::optional<std::vector<EnemyData>> MassiveEnemyDataCreator::CreateEnemyData(
    float eventLength, const GameEventSetting& settingData, Engine::Random& random) {
    return CreateAt(eventLength, settingData, random, Enemy::EnemyType::NormalEnemy,
                    [this, &random] { return GetRandomEnemy(random); });
}

std::shared_ptr<Creature::Enemy::EnemyConfig> MassiveEnemyDataCreator::GetRandomEnemy(
    Engine::Random& random) const {
    // Without this an empty list would be indexed; the records then carry a null Config.
    if (enemyConfigs.empty()) {
        return nullptr;
    }
    return enemyConfigs[static_cast<std::size_t>(
        random.Range(0, static_cast<int>(enemyConfigs.size())))];
}

}  // namespace Quarn::Game
