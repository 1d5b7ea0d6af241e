// EnemyConfigTable: the authored enemies' numbers, read from data/config/enemy_config.json.
#pragma once

#include <cstdint>
#include <filesystem>
#include <map>
#include <nlohmann/json_fwd.hpp>
#include <string>
#include <string_view>

#include "framework/tables/TableSource.h"

namespace Quarn::Creature {
class CreatureConfig;
}  // namespace Quarn::Creature

namespace Quarn::Creature::Enemy {
class EnemyConfig;
}  // namespace Quarn::Creature::Enemy

namespace Quarn::Content {

/// One enemy's numbers, by the names of the configuration's fields. A member a row leaves out
/// (or gets wrong) keeps these values, which are also what an enemy without a row plays with:
/// an ordinary foe, neither harmless nor a wall.
struct EnemyConfigRow {
    std::string ID;
    std::int32_t MaxHealth = 100;
    std::int32_t Attack = 5;
    float Defense = 0.0f;
    std::int32_t Exp = 3;
    std::string DropItem;
    float otherSkillCD = 1.0f;
};

/// The numbers of every authored enemy by its ID. The content code builds the enemies' bodies
/// and skills and takes their numbers from here, so that balancing an enemy is a change of
/// data. Read-only after loading.
class EnemyConfigTable {
public:
    /// Reads the table ({"enemies": [rows]}) from its file's document. A row without an ID is
    /// skipped and a second row of one ID ignored (console errors); a number below its floor
    /// is raised to it (a warning): health to 1, the others to 0.
    static EnemyConfigTable Load(const nlohmann::ordered_json& document, Game::TableSource& source);
    /// The table of that file; an empty table, with a console error, when it is missing or no
    /// JSON object.
    static EnemyConfigTable LoadFile(const std::filesystem::path& file);

    /// The row of id, or null.
    const EnemyConfigRow* Find(std::string_view id) const;
    /// The row of id; a row of the fallback numbers, with a console error naming id, when the
    /// table has none.
    EnemyConfigRow RowOf(const std::string& id) const;
    /// How many enemies the table holds.
    std::size_t Size() const { return rows_.size(); }

    /// Sets config's ID and numbers from the row of id.
    void Apply(const std::string& id, Creature::CreatureConfig& config) const;
    /// The same, with the enemy's drop and pause after its casts.
    void Apply(const std::string& id, Creature::Enemy::EnemyConfig& config) const;

private:
    std::map<std::string, EnemyConfigRow, std::less<>> rows_;
};

/// The game's table: data/config/enemy_config.json of the data folder the app plays with
/// ($QUARN_DATA_DIR, else the source tree's data/), read on first use. The enemy
/// configurations it feeds are made once for the whole process, so the table is too.
const EnemyConfigTable& ShippedEnemyConfigTable();

}  // namespace Quarn::Content
