// The authored enemies' numbers as the game reads them from data/config/enemy_config.json.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <nlohmann/json.hpp>
#include <ostream>
#include <set>
#include <string>
#include <vector>

#include "content/run/enemies/ControllerEnemyContent.h"
#include "content/run/enemy_hazards/HazardEnemyContent.h"
#include "content/run/enemy_moves/MoveEnemyContent.h"
#include "content/run/enemy_shots/EnemyShotContent.h"
#include "content/run/items/ItemContent.h"
#include "content/run/world/EnemyConfigTable.h"
#include "content/run/world/EnemyContent.h"
#include "creatures/enemy/EnemyConfig.h"
#include "engine/core/LogCapture.h"
#include "tests/creatures/enemy/ShippedRunWorld.h"

namespace Quarn::EnemyTest {
namespace {

using Content::EnemyConfigRow;
using Content::EnemyConfigTable;
using Creature::Enemy::EnemyConfig;

// Checks the enemy number table in two ways: the shipped file must match every listed enemy
// exactly, and damaged input must still give playable numbers and a console message. The first
// test loads the file and compares each row with the configuration that the content made. The
// others feed a small JSON text or an unreadable file to the table and call Apply on a blank
// configuration. A LogCapture is created before each load, because the messages are part of what
// is tested.
std::filesystem::path ShippedFile() {
    return Testing::ShippedRunWorld::DataRoot() / "config" / "enemy_config.json";
}

// The text must be well-formed JSON, since parse throws on anything else. The damage in the cases
// lies in the members and their values; broken syntax is tested through LoadFile.
EnemyConfigTable FromText(const char* text) {
    Game::TableSource source("config/enemy_config.json");
    return EnemyConfigTable::Load(nlohmann::ordered_json::parse(text), source);
}

// Every enemy configuration the content makes, by the sets that hold them.
std::vector<std::shared_ptr<EnemyConfig>> EveryAuthoredEnemy() {
    // A new enemy must be added to this list as well. Otherwise its row in the table is left over
    // and the size check of the shipped table fails.
    const auto& w = Content::EnemyConfigAssets();
    const auto& c = Content::ControllerEnemyAssets();
    const auto& m = Content::MoveEnemyAssets();
    const auto& h = Content::HazardEnemyAssets();
    const auto& s = Content::EnemyShotAssets();
    // Some member names occur in two sets, such as imp and watcher. They are separate enemies and
    // need different IDs.
    return {w.slime,      w.archer,   w.brute,     w.chest,    w.warlord,    c.imp,
            c.shaman,     c.bossWall, c.brother,   c.summoner, c.soldier,    c.blackKnight,
            c.naga,       m.drifter,  m.stalker,   m.watcher,  m.lunger,     m.charger,
            m.puller,     m.thief,    m.healer,    m.shielder, m.roarer,     m.hopper,
            m.wyrm,       m.conjurer, h.knight,    h.slasher,  h.bladeMage,  h.watcher,
            h.pyromancer, h.twinshot, h.trident,   h.worm,     h.firecaller, h.volleyer,
            h.rowArcher,  h.drake,    h.sporeling, h.hexer,    h.beamer,     h.voidcaller,
            h.digger,     h.quaker,   h.orbShaman, s.bolter,   s.imp,        s.tidecaller,
            s.rainmaker,  s.sapper,   s.lancer};
}

TEST(EnemyConfigTableTest, TheShippedTableReadsCleanAndEveryAuthoredEnemyPlaysWithItsRow) {
    Engine::LogCapture log;
    const EnemyConfigTable table = EnemyConfigTable::LoadFile(ShippedFile());
    // Counted before any enemy is looked at, so a message here comes from reading the file.
    EXPECT_EQ(log.Count(Engine::LogLevel::Warning), 0);
    EXPECT_EQ(log.Count(Engine::LogLevel::Error), 0);

    std::set<std::string> used;
    for (const auto& config : EveryAuthoredEnemy()) {
        ASSERT_NE(config, nullptr);
        const EnemyConfigRow* row = table.Find(config->ID);
        ASSERT_NE(row, nullptr) << config->ID << " has no row";
        // The second member of insert's result is false when the ID is already in the set, which
        // reveals two enemies sharing one row.
        EXPECT_TRUE(used.insert(config->ID).second) << config->ID << " is made twice";
        EXPECT_EQ(config->MaxHealth, row->MaxHealth) << config->ID;
        EXPECT_EQ(config->Attack, row->Attack) << config->ID;
        EXPECT_EQ(config->Defense, row->Defense) << config->ID;
        EXPECT_EQ(config->Exp, row->Exp) << config->ID;
        EXPECT_EQ(config->DropItem, row->DropItem) << config->ID;
        // Exact comparison is meant, even for the floats: both sides come from the same authored
        // number with no arithmetic in between.
        EXPECT_EQ(config->otherSkillCD, row->otherSkillCD) << config->ID;
    }
    // Each enemy has found a row and no ID came twice, so equal sizes mean that no row is left
    // without an enemy.
    EXPECT_EQ(table.Size(), used.size()) << "a row that no enemy reads is a misspelt ID";
    EXPECT_EQ(log.Count(Engine::LogLevel::Error), 0) << "no enemy fell back to default numbers";

    // The drops the chapters rely on are the data's: a chest leaves a scroll choice, a brute a
    // buff chest.
    EXPECT_EQ(Content::EnemyConfigAssets().chest->DropItem, Content::kScrollDrop);
    EXPECT_EQ(Content::EnemyConfigAssets().brute->DropItem, Content::kBuffChestDrop);
}

// One damaged text, the enemy asked for, the numbers it must end up with and the message expected.
// The ID inside expected stays empty and is not compared; id is used instead.
struct DamagedCase {
    const char* name;
    const char* text;
    const char* id;
    EnemyConfigRow expected;
    const char* console;  // a part of the console line the damage gives
};

// GoogleTest finds this by argument-dependent lookup and prints the case's name in place of its
// raw bytes.
void PrintTo(const DamagedCase& c, std::ostream* out) {
    *out << c.name;
}

class DamagedTableTest : public ::testing::TestWithParam<DamagedCase> {};

TEST_P(DamagedTableTest, ADamagedRowIsNamedOnTheConsoleAndPlaysWithSaneNumbers) {
    const DamagedCase& c = GetParam();
    Engine::LogCapture log;
    const EnemyConfigTable table = FromText(c.text);
    EnemyConfig config;
    // Damage inside a row is met while loading, a missing row only here, so the log has to span
    // both calls.
    table.Apply(c.id, config);
    EXPECT_TRUE(log.Contains(c.console)) << c.name;
    // The ID is set even when no row was found, so the enemy can still be identified.
    EXPECT_EQ(config.ID, c.id);
    EXPECT_EQ(config.MaxHealth, c.expected.MaxHealth) << c.name;
    EXPECT_EQ(config.Attack, c.expected.Attack) << c.name;
    EXPECT_EQ(config.Defense, c.expected.Defense) << c.name;
    EXPECT_EQ(config.Exp, c.expected.Exp) << c.name;
    EXPECT_EQ(config.DropItem, c.expected.DropItem) << c.name;
    EXPECT_EQ(config.otherSkillCD, c.expected.otherSkillCD) << c.name;
}

// The two default arguments are the fallback values for the drop and the pause, so a case states
// them only when it expects something else.
EnemyConfigRow Numbers(std::int32_t health, std::int32_t attack, float defense, std::int32_t exp,
                       std::string drop = "", float pause = 1.0f) {
    // Filled by position: the order must stay that of the members of EnemyConfigRow, and the
    // leading empty string is the unused ID.
    return {"", health, attack, defense, exp, std::move(drop), pause};
}

// Whatever a row does not supply comes from the fallback: health 100, attack 5, defense 0, exp 3,
// no drop and a pause of 1. With health "sixty", attack 6 and exp 8, the result is 100, 6, 0 and
// 8. Values that are too low are raised to a floor, which is 1 for health and 0 for the others, so
// health 0 becomes 1 and attack -4 becomes 0. The misspelt "Defence" is reported and defense stays
// 0.
INSTANTIATE_TEST_SUITE_P(
    Rows, DamagedTableTest,
    ::testing::Values(
        DamagedCase{"no row", R"({"enemies": [{"ID": "Slime", "MaxHealth": 60}]})", "Drifter",
                    Numbers(100, 5, 0.0f, 3), "no row for the enemy \"Drifter\""},
        DamagedCase{"a number of the wrong kind keeps the fallback",
                    R"({"enemies": [{"ID": "Drifter", "MaxHealth": "sixty", "Attack": 6,
                        "Exp": 8}]})",
                    "Drifter", Numbers(100, 6, 0.0f, 8), "enemies[0].MaxHealth"},
        DamagedCase{"numbers below their floor are raised to it",
                    R"({"enemies": [{"ID": "Drifter", "MaxHealth": 0, "Attack": -4,
                        "Defense": -1, "Exp": -2, "otherSkillCD": -0.5}]})",
                    "Drifter", Numbers(1, 0, 0.0f, 0, "", 0.0f), "enemies[0].MaxHealth: below"},
        DamagedCase{"an unknown member is noted and the rest read",
                    R"({"enemies": [{"ID": "Brute", "MaxHealth": 150, "Attack": 12,
                        "Defence": 4, "Exp": 15, "DropItem": "RandomBuffChest"}]})",
                    "Brute", Numbers(150, 12, 0.0f, 15, "RandomBuffChest"), "Defence"},
        DamagedCase{"a row without an ID is skipped",
                    R"({"enemies": [{"MaxHealth": 60}, {"ID": "Drifter", "MaxHealth": 60}]})",
                    "Drifter", Numbers(60, 5, 0.0f, 3), "a row without an ID is skipped"},
        DamagedCase{"the first of two rows of one ID holds",
                    R"({"enemies": [{"ID": "Drifter", "MaxHealth": 60},
                                    {"ID": "Drifter", "MaxHealth": 9000}]})",
                    "Drifter", Numbers(60, 5, 0.0f, 3), "a second row of \"Drifter\""},
        DamagedCase{"a list that is no list", R"({"enemies": {"ID": "Drifter"}})", "Drifter",
                    Numbers(100, 5, 0.0f, 3), "no row for the enemy \"Drifter\""}),
    [](const ::testing::TestParamInfo<DamagedCase>& info) {
        // Test names may hold only letters, digits and underscores, so the index is used instead
        // of the readable name with its spaces.
        return "Case" + std::to_string(info.index);
    });

TEST(EnemyConfigTableTest, AMissingOrBrokenFileGivesEveryEnemyTheFallbackNumbers) {
    const std::filesystem::path folder =
        std::filesystem::temp_directory_path() / "quarn_enemy_table_test";
    // Does nothing if the folder is already there, for example after a run that stopped early.
    std::filesystem::create_directories(folder);
    { std::ofstream(folder / "broken.json") << "{\"enemies\": ["; }
    // The broken file is complete on disk by now, because the temporary stream closed at the end
    // of its statement. Its JSON ends inside the list, so it cannot be parsed.
    for (const char* name : {"missing.json", "broken.json"}) {
        // A fresh capture for each file, so that the messages of the first cannot satisfy the
        // checks of the second.
        Engine::LogCapture log;
        const EnemyConfigTable table = EnemyConfigTable::LoadFile(folder / name);
        EXPECT_EQ(table.Size(), 0u) << name;
        EXPECT_TRUE(log.Contains(Engine::LogLevel::Error, "fallback numbers")) << name;
        EnemyConfig config;
        // An empty table still fills the configuration, and it reports the enemy by its quoted ID
        // in addition to the error about the file.
        table.Apply("Wyrm", config);
        EXPECT_EQ(config.ID, "Wyrm");
        EXPECT_EQ(config.MaxHealth, 100) << name;
        EXPECT_EQ(config.Attack, 5) << name;
        EXPECT_TRUE(log.Contains(Engine::LogLevel::Error, "\"Wyrm\"")) << name;
    }
    std::filesystem::remove_all(folder);
}

}  // namespace
}  // namespace Quarn::EnemyTest
