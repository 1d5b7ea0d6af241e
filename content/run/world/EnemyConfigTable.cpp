// EnemyConfigTable: the authored enemies' numbers, read from data/config/enemy_config.json.
#include "content/run/world/EnemyConfigTable.h"

#include <nlohmann/json.hpp>
#include <string>
#include <utility>

#include "creatures/CreatureConfig.h"
#include "creatures/enemy/EnemyConfig.h"
#include "engine/assets/DataFolder.h"
#include "engine/core/Log.h"
#include "framework/tables/RowReader.h"
#include "framework/tables/TableLoader.h"

namespace Quarn::Content {

namespace {

// Clamps a value that was already read, in place. A MaxHealth of -5 becomes 1 and warns "below 1,
// taken as 1" under the row's path; a value equal to the floor passes silently. The text is passed
// separately so that the message needs no number formatting.
template <class Number>
void Floor(Game::RowReader& row, std::string_view key, Number& value, Number floor,
           std::string_view floorText) {
    if (value < floor) {
        row.Source().Warn(
            row.Path() + "." + std::string(key),
            "below " + std::string(floorText) + ", taken as " + std::string(floorText));
        value = floor;
    }
}

// Reads into a row that already holds the fallback numbers, so a member that is absent keeps its
// default. The floors come after the reads because they judge the final value, whether it was read
// or defaulted.
EnemyConfigRow ReadRow(Game::RowReader& row) {
    EnemyConfigRow read;
    row.Read("ID", read.ID)
        .Read("MaxHealth", read.MaxHealth)
        .Read("Attack", read.Attack)
        .Read("Defense", read.Defense)
        .Read("Exp", read.Exp)
        .Read("DropItem", read.DropItem)
        .Read("otherSkillCD", read.otherSkillCD);
    // An enemy needs some health to stand; no number turns into its opposite.
    Floor(row, "MaxHealth", read.MaxHealth, std::int32_t{1}, "1");
    // The zero floors keep signs meaningful: an attack of -4 would otherwise reach the enemy's
    // configuration unchanged.
    Floor(row, "Attack", read.Attack, std::int32_t{0}, "0");
    Floor(row, "Defense", read.Defense, 0.0f, "0");
    Floor(row, "Exp", read.Exp, std::int32_t{0}, "0");
    Floor(row, "otherSkillCD", read.otherSkillCD, 0.0f, "0");
    return read;
}

void SetNumbers(const EnemyConfigRow& row, Creature::CreatureConfig& config) {
    config.ID = row.ID;
    config.MaxHealth = row.MaxHealth;
    config.Attack = row.Attack;
    config.Defense = row.Defense;
    config.Exp = row.Exp;
}

}  // namespace

EnemyConfigTable EnemyConfigTable::Load(const nlohmann::ordered_json& document,
                                        Game::TableSource& source) {
    EnemyConfigTable table;
    Game::RowReader root(document, "", source);
    // The callback runs for each row and captures the table by reference, so accepted rows go
    // straight into the local table returned below. Returning early drops just that row.
    root.ReadRows("enemies", [&table, &source](Game::RowReader& row) {
        EnemyConfigRow read = ReadRow(row);
        if (read.ID.empty()) {
            source.Error(row.Path(), "a row without an ID is skipped");
            return;
        }
        // The first row of an ID wins: with two "Slime" rows, the numbers of the earlier one stay.
        if (table.rows_.contains(read.ID)) {
            source.Error(row.Path(), "a second row of \"" + read.ID + "\" is ignored");
            return;
        }
        // The key is a copy because the row keeps its own ID too, which SetNumbers later writes
        // into the configuration.
        std::string id = read.ID;
        table.rows_.emplace(std::move(id), std::move(read));
    });
    return table;
}

EnemyConfigTable EnemyConfigTable::LoadFile(const std::filesystem::path& file) {
    if (auto table = Game::TableLoader::LoadFile<EnemyConfigTable>(file)) {
        return std::move(*table);
    }
    Engine::Log::Error(
        "EnemyConfigTable: no enemy table at {}; every enemy plays with the "
        "fallback numbers",
        file.string());
    return {};
}

// The map's transparent comparison lets a string_view be searched without building a string. The
// pointer refers into the table, so it must not outlive it.
const EnemyConfigRow* EnemyConfigTable::Find(std::string_view id) const {
    const auto found = rows_.find(id);
    return found != rows_.end() ? &found->second : nullptr;
}

EnemyConfigRow EnemyConfigTable::RowOf(const std::string& id) const {
    if (const EnemyConfigRow* row = Find(id)) {
        return *row;
    }
    Engine::Log::Error(
        "EnemyConfigTable: no row for the enemy \"{}\"; it plays with the "
        "fallback numbers",
        id);
    EnemyConfigRow fallback;
    // The fallback still carries the requested ID, so the configuration stays identifiable even
    // with default numbers.
    fallback.ID = id;
    return fallback;
}

void EnemyConfigTable::Apply(const std::string& id, Creature::CreatureConfig& config) const {
    SetNumbers(RowOf(id), config);
}

void EnemyConfigTable::Apply(const std::string& id, Creature::Enemy::EnemyConfig& config) const {
    // One lookup serves both the shared numbers and the enemy's own, so a missing row logs a
    // single error.
    const EnemyConfigRow row = RowOf(id);
    SetNumbers(row, config);
    config.DropItem = row.DropItem;
    config.otherSkillCD = row.otherSkillCD;
}

const EnemyConfigTable& ShippedEnemyConfigTable() {
    // A function-local static is loaded once, on the first call. Later edits to the file or the
    // environment variable have no effect until the process restarts.
    static const EnemyConfigTable table = EnemyConfigTable::LoadFile(
        Engine::DataFolder::FromEnvironment(std::filesystem::path(QUARN_SOURCE_DIR) / "data")
            .Sub("config") /
        "enemy_config.json");
    return table;
}

}  // namespace Quarn::Content
