// Tests of the world content check: the shipped data fills every node a mode can generate, and a
// gap in a fixture is reported with its file and row.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/LogCapture.h"
#include "run/world/WorldContentCheck.h"
#include "tests/run/world/WorldTestRows.h"

namespace Quarn::Game {

namespace {

using Main::GameMode;

// Runs the content check on two kinds of input and reads the list of report texts it returns,
// where an empty list means that nothing is missing. One test feeds it the real data folder. The
// others start from a small set of tables built in memory that passes, damage it in one or more
// places and look for the matching reports. SetUp connects the tables, modes and areas through one
// struct of pointers, so an edit made in a test is seen by the next Check call. Exact lists are
// compared where the damage is narrow, and AnyContains is used where several reports are expected.
bool AnyContains(const std::vector<std::string>& reports, const std::string& text) {
    return std::any_of(reports.begin(), reports.end(),
                       [&text](const std::string& r) { return r.find(text) != std::string::npos; });
}

TEST(WorldContentCheckTest, TheShippedDataFillsEveryReachableNode) {
    const char* dataDir = std::getenv("QUARN_DATA_DIR");
    // Without the variable the test fails instead of passing with nothing checked.
    ASSERT_NE(dataDir, nullptr);
    const std::vector<std::string> reports = CheckWorldContentFolder(dataDir);
    for (const std::string& report : reports) {
        // A non-fatal failure for each report, so that one run lists all the gaps.
        ADD_FAILURE() << report;
    }
}

class WorldContentFixtureTest : public ::testing::Test {
protected:
    void SetUp() override {
        auto eventTable = std::make_shared<GameEventConfigs>();
        auto baseTable = std::make_shared<BaseAreaConfigs>();
        auto difficulty = std::make_shared<AreaDifficultyConfigs>();
        auto challenges = std::make_shared<SubChallengeConfigs>();
        // These five rows become items 0 to 4, the challenges 5 to 8 and the tower 9. Later tests
        // address rows by these positions, so a new row belongs at the end, and even there it
        // shifts the index of a row that a test appends.
        for (const char* type : {"BossNormal", "MassiveEnemy", "ChestEnemy", "Merchant", "Devil"}) {
            eventTable->items.push_back(EventRow(type, "Normal", 1, 5, "Event_A"));
        }
        for (int i = 1; i <= 4; ++i) {
            const std::string sub = "Sub" + std::to_string(i);
            eventTable->items.push_back(EventRow("Challenge_" + sub, sub, 1, 5, "Event_A"));
            // Event rows name their mode as text and base-area rows hold the enum value, so the
            // text is parsed for the second table.
            baseTable->items.push_back(BaseRow(*Main::ParseGameMode(sub), 1, 5));
        }
        eventTable->items.push_back(EventRow("Challenge_Main", "Main", 1, 200, "Event_A"));
        baseTable->items.push_back(BaseRow(GameMode::Normal, 1, 5));
        baseTable->items.push_back(BaseRow(GameMode::Main, 1, 200));
        // The rows are put in by hand, so the step that follows loading has to be called by hand
        // too, after the last row is in.
        eventTable->OnAfterDeserialize();
        baseTable->OnAfterDeserialize();
        // One difficulty for each level: five for the chapter and 200 for the tower, matching the
        // lengths the modes can generate.
        difficulty->items = {{GameMode::Normal, std::vector<float>(5, 1.0f)},
                             {GameMode::Main, std::vector<float>(200, 1.0f)}};
        difficulty->OnAfterDeserialize();
        // Three levels for each challenge, within the levels 1 to 5 that the rows above cover.
        challenges->Sub1 = challenges->Sub2 = challenges->Sub3 = challenges->Sub4 =
            std::vector<ChallengeData>(3);
        // The fixture and the tables share one object, so a test can change rows through events or
        // bases without setting the table again.
        tables.gameEvent = events = eventTable;
        tables.baseArea = bases = baseTable;
        tables.areaDifficulty = difficulty;
        tables.subChallenge = challenges;
        modes.modeDataList = {{GameMode::Normal, "", "", 5}};
        auto base = std::make_shared<AreaInteractItem>();
        base->name = "Area_A";
        auto event = std::make_shared<EventInteractItem>();
        event->name = "Event_A";
        areas.baseAreas = {base};
        areas.eventAreas = {event};
        areas.baseFallback = base;
        areas.eventFallback = event;
        // Pointers to members of this fixture: they stay valid for the whole test and show later
        // changes.
        sources.tables = &tables;
        sources.modes = &modes;
        sources.areas = &areas;
    }
    static GameEventSetting EventRow(std::string type, std::string mode, int minLevel, int maxLevel,
                                     std::string asset) {
        return WorldTest::EventRow(std::move(type), std::move(mode), minLevel, maxLevel, 1,
                                   std::move(asset));
    }
    static BaseAreaSetting BaseRow(GameMode mode, int minLevel, int maxLevel) {
        return WorldTest::BaseRow(mode, "Normal", minLevel, maxLevel, 1, "Area_A");
    }
    std::vector<std::string> Check() { return CheckWorldContent(sources); }

    GameDataTables tables;
    std::shared_ptr<GameEventConfigs> events;
    std::shared_ptr<BaseAreaConfigs> bases;
    Main::GameModeSetting modes;
    AreaContentCatalog areas;
    WorldContentSources sources;
};

TEST_F(WorldContentFixtureTest, ACompleteFixturePasses) {
    // Compared with an empty list rather than tested for emptiness, so that a failure prints the
    // reports.
    EXPECT_EQ(Check(), std::vector<std::string>{});
}

TEST_F(WorldContentFixtureTest, ANodeWithoutARowIsReportedWithItsFileModeAndLevels) {
    events->items.erase(events->items.begin());  // BossNormal of Normal
    // Levels 1 to 5 are needed and this row covers 2 and 3. What remains is 1, 4 and 5, reported
    // as "1, 4-5" with neighbouring levels joined.
    events->items.push_back(EventRow("BossNormal", "Normal", 2, 3, "Event_A"));
    events->OnAfterDeserialize();
    // Has to exist before Check runs in order to catch what it logs.
    Engine::LogCapture log;
    const auto reports = Check();
    EXPECT_EQ(reports, (std::vector<std::string>{
                           "tables/game_event.json: no row for event BossNormal in mode Normal at "
                           "level 1, 4-5"}));
    EXPECT_TRUE(log.Contains(Engine::LogLevel::Error, "no row for event BossNormal"));
}

TEST_F(WorldContentFixtureTest, LongerChaptersAndTowersNeedTheirRowsAndDifficulties) {
    modes.modeDataList[0].modeLength = 10;  // reaches the level boss of layer 10
    const auto reports = Check();
    EXPECT_TRUE(AnyContains(reports, "no row for event BossLevel in mode Normal at level 10"));
    // The row ends at level 5 and level 10 belongs to the boss alone, so the gap is 6-9. The base
    // area is needed on the boss layer too, hence 6-10 for it.
    EXPECT_TRUE(AnyContains(reports, "no row for event MassiveEnemy in mode Normal at level 6-9"));
    EXPECT_TRUE(AnyContains(reports, "no row for event Merchant in mode Normal at level 8"));
    EXPECT_TRUE(AnyContains(reports, "no row for base area Normal in mode Normal at level 6-10"));
    EXPECT_TRUE(AnyContains(
        reports, "tables/area_difficulty.json: the difficulty list of mode Normal has 5 levels"));
}

TEST_F(WorldContentFixtureTest, RowsNamingNoAssetOrTypeAreReportedByRow) {
    // Item 2 is the ChestEnemy row, the third type in the list of SetUp.
    events->items[2].AreaConfigName = "Event_Gone";
    events->items.push_back(EventRow("EliteBoss", "Normal", 1, 5, "Event_A"));
    bases->items[0].BaseAreaType = "Wide";
    areas.eventFallback = nullptr;
    const auto reports = Check();
    EXPECT_TRUE(AnyContains(
        reports,
        "tables/game_event.json: items[2]: AreaConfigName 'Event_Gone' names no event area of "
        "world/areas.json"));
    // SetUp makes ten event rows, 0 to 9, so the row appended here is number 10.
    EXPECT_TRUE(AnyContains(reports, "tables/game_event.json: items[10]: type 'EliteBoss'"));
    EXPECT_TRUE(AnyContains(reports, "tables/base_area.json: items[0]: type 'Wide'"));
    EXPECT_TRUE(AnyContains(reports, "world/areas.json: a node without a row needs both fallback"));
}

TEST_F(WorldContentFixtureTest, ChallengeLevelsComeFromTheirTable) {
    auto challenges = std::make_shared<SubChallengeConfigs>();
    challenges->Sub1 = challenges->Sub3 = challenges->Sub4 = std::vector<ChallengeData>(3);
    // Seven levels against rows that end at 5 leave 6-7 open in both tables. The other challenges
    // keep three levels and stay covered.
    challenges->Sub2 = std::vector<ChallengeData>(7);
    tables.subChallenge = challenges;
    const auto reports = Check();
    // The exact comparison also fixes the order: the base-area gap comes before the event gap.
    EXPECT_EQ(reports,
              (std::vector<std::string>{
                  "tables/base_area.json: no row for base area Normal in mode Sub2 at level 6-7",
                  "tables/game_event.json: no row for event Challenge_Sub2 in mode Sub2 at level "
                  "6-7"}));
}

}  // namespace

}  // namespace Quarn::Game
