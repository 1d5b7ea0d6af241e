// Tests of reading authored table files: malformed content, missing files, the shipped data.
#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>
#include <thread>

#include "TableFixture.h"
#include "engine/assets/DataAssetStore.h"
#include "engine/core/HeadlessDriver.h"
#include "engine/core/LogCapture.h"
#include "engine/core/World.h"
#include "framework/tables/DevilConfigs.h"
#include "framework/tables/GameDataTables.h"
#include "framework/tables/TableLoader.h"

namespace {

using namespace Quarn::Game;
using Engine::LogLevel;
using Quarn::Testing::TableFrom;

// Checks reading from whole files and folders, where the input can be malformed, absent or the
// real shipped data. Bad members cost only themselves and a warning, a wrong outer shape gives an
// empty table and an error, and an unreadable file gives no table from LoadFile but an empty one
// from LoadFolder. Tests start a LogCapture before loading and then compare the notes with the
// tables. The shipped data is found through QUARN_DATA_DIR, or else in data under the working
// directory, and is loaded both directly and through the asynchronous store.
std::filesystem::path DataDir() {
    const char* dir = std::getenv("QUARN_DATA_DIR");
    return dir != nullptr ? std::filesystem::path(dir) : std::filesystem::path("data");
}

TEST(TableLoadingTest, BadMembersAreNotedWithFileAndPathAndTheRestIsRead) {
    Engine::LogCapture log;
    // The source is kept by the test instead of being made inside TableFrom, so its problem count
    // can be read after the load and its name shows up in the notes.
    TableSource source("tables/angel.json");
    auto table = TableFrom<AngelRouletteConfigs>(R"({"items": [
        {"angelLV": 1, "itemName": "A", "weight": "heavy", "colour": "red"},
        7,
        {"angelLV": 1.5, "itemName": "B", "itemAmount": 3, "weight": 2}
    ], "extra": true})",
                                                 &source);
    ASSERT_EQ(table.items.size(), 2u) << "the element that is no row is skipped";
    EXPECT_EQ(table.items[0].itemName, "A");
    EXPECT_FLOAT_EQ(table.items[0].weight, 0.0f) << "a wrong kind keeps the default";
    // Notes count positions as in the file, while the table holds only accepted rows: the element
    // noted as items[2] is therefore stored at index 1, since the 7 before it was skipped.
    EXPECT_EQ(table.items[1].angelLV, 0) << "1.5 is no whole number";
    EXPECT_EQ(table.items[1].itemAmount, 3);
    // The five are the weight of the wrong kind, the unknown colour, the element that is no row,
    // the fractional level and the unknown extra member.
    EXPECT_EQ(source.ProblemCount(), 5);
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "tables/angel.json: items[0].weight: expected"));
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "tables/angel.json: items[0].colour: unknown"));
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "tables/angel.json: items[1]: expected a row"));
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "tables/angel.json: items[2].angelLV"));
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "tables/angel.json: extra: unknown"));
}

TEST(TableLoadingTest, AMalformedTableIsEmptyWithAnError) {
    struct Case {
        const char* text;
        const char* error;
    };
    const Case cases[] = {
        {R"([1, 2])", "test.json: expected an object"},
        {R"({"items": {"angelLV": 1}})", "test.json: items: expected a list of rows"},
        {R"({"items": "none"})", "test.json: items: expected a list of rows"},
    };
    for (const Case& c : cases) {
        // A new capture for each case keeps an error from an earlier case from satisfying the
        // check of a later one.
        Engine::LogCapture log;
        auto table = TableFrom<AngelRouletteConfigs>(c.text);
        EXPECT_TRUE(table.items.empty()) << c.text;
        EXPECT_TRUE(log.Contains(LogLevel::Error, c.error)) << c.text;
    }
    Engine::LogCapture log;
    auto difficulty = TableFrom<AreaDifficultyConfigs>(R"({"items": 3})");
    EXPECT_TRUE(difficulty.byMode.empty()) << "an empty table still has its (empty) index";
    (void)TableFrom<AreaDifficultyConfigs>(R"({"items": [{"mode": "Nightmare"}]})");
    // An unknown mode name is a fault of one member, so it is a warning with the path and the text
    // found, not an error for the whole table.
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "items[0].mode: unknown value 'Nightmare'"));
}

TEST(TableLoadingTest, AMissingOrBrokenFileGivesNoTableAndAnErrorNamingIt) {
    // The process id in the name keeps test processes that run at the same time out of each
    // other's folder.
    auto folder = std::filesystem::temp_directory_path() /
                  ("quarn_tables_test_" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder);
    // The stream is a temporary, so it is flushed and closed at the end of this statement, before
    // the loader opens the file.
    std::ofstream(folder / "broken.json") << R"({"items": [ )";
    Engine::LogCapture log;
    EXPECT_EQ(TableLoader::LoadFile<DevilConfigs>(folder / "missing.json"), nullptr);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "missing.json"));
    EXPECT_EQ(TableLoader::LoadFile<DevilConfigs>(folder / "broken.json"), nullptr);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "broken.json"));
    std::filesystem::remove_all(folder);
}

TEST(ShippedTablesTest, EveryTableLoadsCleanAndHangsTogether) {
    Engine::LogCapture log;
    GameDataTables tables = GameDataTables::LoadFolder(DataDir());
    // Notes are counted before anything else, because a member that was skipped or defaulted would
    // still leave a table that looks usable below.
    EXPECT_EQ(log.Count(LogLevel::Warning) + log.Count(LogLevel::Error), 0)
        << "the shipped tables read without notes";
    const auto& angel = tables.angelRoulette;
    const auto& difficulty = tables.areaDifficulty;
    const auto& baseArea = tables.baseArea;
    const auto& devil = tables.devil;
    const auto& gacha = tables.gachaLevel;
    const auto& events = tables.gameEvent;
    const auto& exp = tables.ingameExp;
    const auto& merchant = tables.merchantItem;
    const auto& quests = tables.quest;
    const auto& rewards = tables.questReward;
    const auto& chances = tables.scrollChance;
    const auto& challenges = tables.subChallenge;
    const auto& mastery = tables.goldUpgradeLevel;

    EXPECT_FALSE(angel->RowsOfLevel(1).empty());
    EXPECT_FALSE(devil->items.empty());
    EXPECT_FALSE(merchant->items.empty());
    EXPECT_FALSE(exp->requireExpList.empty());
    for (const char* kind : {"Normal", "Mix", "Elite"}) {
        EXPECT_TRUE(baseArea->byModeAndType.count(std::string("Normal_") + kind)) << kind;
    }
    EXPECT_TRUE(events->byEventAndMode.count("Angel_Normal"));
    EXPECT_FALSE(difficulty->byMode.at(Quarn::Main::GameMode::Normal).empty());
    for (const auto& level : gacha->items) {
        // The cache is rebuilt on a copy, so the stored sums stay as they were loaded and can be
        // compared with fresh ones.
        GachaLevelData rebuilt = level;
        rebuilt.BuildCache();
        EXPECT_EQ(level.prefixSums, rebuilt.prefixSums) << "stored caches match the weights";
        EXPECT_EQ(level.totalWeight, rebuilt.totalWeight);
    }
    std::set<std::string> questIds;
    for (const auto& [id, quest] : quests->QuestList()) {
        questIds.insert(id);
    }
    std::set<std::string> rewardIds;
    for (const auto& [id, reward] : rewards->QuestRewardList()) {
        rewardIds.insert(id);
    }
    // Comparing the two sets finds an id missing on either side, whatever the row order.
    EXPECT_EQ(questIds, rewardIds) << "quest and reward rows share their ids";
    for (const auto& [name, levels] : challenges->ByName()) {
        EXPECT_FALSE(levels.empty()) << name;
    }
    // Starting at -1 lets a first row of level 0 pass. The comparison is strict, so repeated
    // levels fail too; RowForLevel takes the first row that is high enough and would never reach a
    // misplaced one.
    int lastLevel = -1;
    for (const auto& row : chances->rows) {
        EXPECT_GT(row.Level, lastLevel) << "scroll-chance rows are ordered by level";
        lastLevel = row.Level;
    }
    EXPECT_NE(mastery->GetConfig(0, 1), nullptr);
}

TEST(GameDataTablesTest, AMissingTableFileGivesAnEmptyTableAfterAnError) {
    auto folder = std::filesystem::temp_directory_path() /
                  ("quarn_tables_folder_test_" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder / "tables");
    // Only this one table is written, with a single member in its row, so the row must load with
    // defaults for the rest.
    std::ofstream(folder / "tables" / "devil.json") << R"({"items": [{"devilLV": 2}]})";
    Engine::LogCapture log;
    GameDataTables tables = GameDataTables::LoadFolder(folder);
    ASSERT_NE(tables.devil, nullptr);
    EXPECT_EQ(tables.devil->items.size(), 1u);
    ASSERT_NE(tables.quest, nullptr);
    EXPECT_TRUE(tables.quest->QuestList().empty());
    ASSERT_NE(tables.subChallenge, nullptr);
    // Even without its file the table answers with its four names, each with an empty list, so
    // callers need no special case.
    EXPECT_EQ(tables.subChallenge->ByName().size(), 4u);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "angel_roulette.json"));
    // The folder load reads 13 tables and one file exists, which leaves 12 errors.
    EXPECT_EQ(log.Count(LogLevel::Error), 12) << "one error per missing file";
    std::filesystem::remove_all(folder);
}

}  // namespace

namespace {

TEST(GameDataTablesTest, LoadingThroughTheStoreGivesTheSameTables) {
    using namespace Quarn::Game;
    Engine::World world;
    // The store works with the world's main-thread queue, so the world is declared first and
    // outlives it.
    Engine::DataAssetStore store(DataDir(), world.GetMainThreadQueue());
    Engine::HeadlessDriver driver(world);
    Engine::Task<GameDataTables> task = GameDataTables::LoadAsync(store);
    // The time limit turns a load that never finishes into a failed assertion instead of a hung
    // test run.
    const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (!task.IsDone() && std::chrono::steady_clock::now() < giveUp) {
        // Waiting alone would not be enough: frames have to run on this thread so that work queued
        // for it can complete the task.
        driver.RunFrames(1);
        std::this_thread::sleep_for(std::chrono::milliseconds(1));  // file reads run on a worker
    }
    // Result is read only once the task is known to be done, since the loop may also have ended on
    // the time limit.
    ASSERT_TRUE(task.IsDone());
    GameDataTables loaded = task.Result();
    GameDataTables direct = GameDataTables::LoadFolder(DataDir());
    EXPECT_EQ(loaded.baseArea->byModeAndType.size(), direct.baseArea->byModeAndType.size());
    EXPECT_EQ(loaded.gameEvent->items.size(), direct.gameEvent->items.size());
    EXPECT_EQ(loaded.quest->QuestList().size(), direct.quest->QuestList().size());
    EXPECT_EQ(loaded.goldUpgradeLevel->items.size(), direct.goldUpgradeLevel->items.size());
    // Equal sizes would also hold for two empty loads, so this confirms that rows really arrived.
    EXPECT_FALSE(loaded.gachaLevel->items.empty());
}

}  // namespace
