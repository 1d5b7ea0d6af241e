// Tests of the content selection: rows by type, mode and level, the weighted draws and the
// fallbacks when the data has no row or no asset.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/LogCapture.h"
#include "engine/core/Random.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "framework/tables/BaseAreaConfigs.h"
#include "framework/tables/GameEventConfigs.h"
#include "run/world/BaseAreaConfigSelector.h"
#include "run/world/EventConfigSelector.h"
#include "tests/run/world/WorldTestRows.h"

namespace Quarn::Game {

namespace {

using Main::GameMode;

using WorldTest::BaseRow;
using WorldTest::EventRow;

// Checks how table rows and named assets together decide what an area node gets. A test fills the
// event and base rows, calls UseRows to index them and hand both tables to the two selectors, then
// builds a small tree and runs Generate, which writes the chosen assets into its nodes. The event
// selector also attaches the chosen row to the node. Rows must be set before UseRows, since the
// indexes are built there. When no row or asset fits, the node gets the selector's fallback asset
// and the reason appears in the error log.
template <class Asset>
std::shared_ptr<const Asset> Named(const std::string& name) {
    auto asset = std::make_shared<Asset>();
    asset->name = name;
    return asset;
}

class AreaConfigSelectorTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The fallback is kept out of `areas`, so its name on a node can only mean that the
        // selection failed.
        eventSelector.tempConfig = Named<EventInteractItem>("Event_Fallback");
        for (const char* name : {"Event_A", "Event_B", "Event_Hard"}) {
            eventSelector.areas.push_back(Named<EventInteractItem>(name));
        }
        baseSelector.tempConfig = Named<AreaInteractItem>("Area_Fallback");
        for (const char* name : {"Area_A", "Area_B"}) {
            baseSelector.areas.push_back(Named<AreaInteractItem>(name));
        }
        // Both selectors draw from the same generator, so the order of their Generate calls
        // affects which numbers each one gets.
        eventSelector.UseRandom(random);
        baseSelector.UseRandom(random);
    }
    void UseRows() {
        events.OnAfterDeserialize();
        bases.OnAfterDeserialize();
        // The tables point into the fixture's own row sets, so changing `items` later has no
        // effect on the indexes until UseRows runs again.
        const AreaSettingTables tables{&events.byEventAndMode, &bases.byModeAndType};
        eventSelector.UseTables(tables);
        baseSelector.UseTables(tables);
    }
    /// A one-node tree of a level and an event type.
    static AreaTree Node(int level, EventType type, BaseAreaType kind = BaseAreaType::Normal) {
        // A tree is a list of levels, each a list of nodes, so the single node is tree[0][0]
        // whatever level it carries. Its id joins level and position, for example "5_0".
        AreaTree tree = {{AreaNode(level, std::to_string(level) + "_0")}};
        tree[0][0].EventType = type;
        tree[0][0].BaseAreaType = kind;
        return tree;
    }

    // Members are initialised in the order they are declared: the world must come before the root
    // object, and the root before the selectors added to it.
    Engine::World world;
    Engine::SceneObject& root = world.CreateObject("World");
    EventConfigSelector& eventSelector = root.AddComponent<EventConfigSelector>();
    BaseAreaConfigSelector& baseSelector = root.AddComponent<BaseAreaConfigSelector>();
    // A fixed seed repeats the same draws on every run, so the counts in the weighted test do not
    // vary.
    Engine::Random random{3};
    GameEventConfigs events;
    BaseAreaConfigs bases;
};

TEST_F(AreaConfigSelectorTest, ARowCoveringTheLevelGivesItsAssetAndRow) {
    events.items = {EventRow("BossNormal", "Normal", 1, 3, 10, "Event_A"),
                    EventRow("BossNormal", "Normal", 4, 10, 10, "Event_B")};
    bases.items = {BaseRow(GameMode::Normal, "Normal", 1, 10, 10, "Area_B")};
    UseRows();
    // These are the edges of both event ranges. Bounds are inclusive, so level 3 still takes
    // Event_A and level 4 is the first to take Event_B.
    for (int level : {1, 3, 4, 10}) {
        AreaTree tree = Node(level, EventType::BossNormal);
        eventSelector.Generate(tree, GameMode::Normal);
        baseSelector.Generate(tree, GameMode::Normal);
        const AreaNode& node = tree[0][0];
        const std::string expected = level <= 3 ? "Event_A" : "Event_B";
        ASSERT_NE(node.eventConfig, nullptr);
        EXPECT_EQ(node.eventConfig->name, expected) << level;
        ASSERT_NE(node.EventSettingData(), nullptr);
        EXPECT_EQ(node.EventSettingData()->AreaConfigName, expected);
        EXPECT_EQ(node.baseAreaConfig->name, "Area_B");
    }
}

TEST_F(AreaConfigSelectorTest, MissingRowsOrAssetsKeepTheFallbackWithTheirReason) {
    events.items = {EventRow("BossNormal", "Normal", 1, 5, 10, "Event_Missing"),
                    EventRow("Merchant", "Normal", 1, 5, 10, "Event_A")};
    bases.items = {BaseRow(GameMode::Normal, "Normal", 1, 5, 10, "Area_A")};
    UseRows();
    // The first case has a row whose asset does not exist, the second a level outside 1 to 5, and
    // the third no row for the event type. The fourth repeats the second's input to check the base
    // selector's message, and the fifth asks for an area kind without a row.
    const struct {
        int level;
        EventType type;
        BaseAreaType kind;
        const char* log;
    } cases[] = {
        {2, EventType::BossNormal, BaseAreaType::Normal,
         "cannot find area config, name:Event_Missing"},
        {7, EventType::Merchant, BaseAreaType::Normal, "ERROR, Merchant no candidate"},
        {2, EventType::Devil, BaseAreaType::Normal,
         "cannot find event. EventType:Devil,  GameMode:Normal"},
        {7, EventType::Merchant, BaseAreaType::Normal, "ERROR, Normal no candidate, level 7"},
        {2, EventType::Merchant, BaseAreaType::Elite,
         "GetBaseAreaSetting (Normal_Elite) not found"},
    };
    for (const auto& c : cases) {
        Engine::LogCapture log;
        AreaTree tree = Node(c.level, c.type, c.kind);
        // A row left over from an earlier selection must not survive a failed one. If it did, the
        // node would still report Event_B and the last check in the loop would fail.
        tree[0][0].AttachEventData(EventRow("Stale", "Normal", 0, 0, 1, "Event_B"));
        eventSelector.Generate(tree, GameMode::Normal);
        baseSelector.Generate(tree, GameMode::Normal);
        EXPECT_TRUE(log.Contains(Engine::LogLevel::Error, c.log)) << c.log;
        const AreaNode& node = tree[0][0];
        // Only the last case finds its event, Merchant at level 2, and so keeps a row; there the
        // failure lies with the base area alone. The others must end with no row and the fallback
        // asset.
        if (node.EventSettingData() == nullptr) {
            EXPECT_EQ(node.eventConfig->name, "Event_Fallback") << c.log;
        } else {
            EXPECT_EQ(node.EventSettingData()->AreaConfigName, "Event_A");
        }
    }
}

TEST_F(AreaConfigSelectorTest, LaterChaptersUseTheRowsOfTheirLoopChapter) {
    // The rows exist only under C12, so a lookup by C32 itself would leave both nodes with their
    // fallbacks.
    events.items = {EventRow("BossNormal", "C12", 1, 10, 10, "Event_Hard")};
    bases.items = {BaseRow(GameMode::C12, "Normal", 1, 10, 10, "Area_B")};
    UseRows();
    AreaTree tree = Node(5, EventType::BossNormal);
    eventSelector.Generate(tree, GameMode::C32);  // chapter 32 reuses chapter 12
    baseSelector.Generate(tree, GameMode::C32);
    EXPECT_EQ(tree[0][0].eventConfig->name, "Event_Hard");
    EXPECT_EQ(tree[0][0].baseAreaConfig->name, "Area_B");
}

TEST_F(AreaConfigSelectorTest, AnEventKeyMatchesAsAPartOfTheBuiltKey) {
    // "Devil_" (a row without a mode) is contained in "Devil_Hell", so it serves every mode.
    events.items = {EventRow("Devil", "", 1, 10, 10, "Event_B")};
    UseRows();
    AreaTree tree = Node(5, EventType::Devil);
    eventSelector.Generate(tree, GameMode::Hell);
    EXPECT_EQ(tree[0][0].eventConfig->name, "Event_B");
    // The same row also answers a direct query without a tree, because "Devil_Normal" contains
    // "Devil_" as well.
    ASSERT_NE(eventSelector.GetCompatibilityEvent(EventType::Devil, GameMode::Normal), nullptr);
}

TEST_F(AreaConfigSelectorTest, WeightedDrawsFollowTheWeightsAndSkipInvalidOnes) {
    events.items = {EventRow("ChestEnemy", "Normal", 1, 10, 0, "Event_A"),
                    EventRow("ChestEnemy", "Normal", 1, 10, 5, "Event_B"),
                    EventRow("BossNormal", "Normal", 1, 10, 1, "Event_A"),
                    EventRow("BossNormal", "Normal", 1, 10, 3, "Event_B")};
    bases.items = {BaseRow(GameMode::Normal, "Normal", 1, 10, 0, "Area_A"),
                   BaseRow(GameMode::Normal, "Normal", 1, 10, 5, "Area_B")};
    UseRows();
    Engine::LogCapture log;
    int chestB = 0;
    int baseB = 0;
    int bossB = 0;
    // With weights 1 and 3, about 300 of the 400 boss draws should give Event_B. The accepted
    // range, 260 to 340 exclusive, is more than four standard deviations to either side.
    constexpr int kDraws = 400;
    for (int i = 0; i < kDraws; ++i) {
        // Two nodes on one level let each pass draw for both event types, so the zero-weight and
        // the weighted case are measured in the same loop.
        AreaTree tree = {{AreaNode(3, "3_0"), AreaNode(3, "3_1")}};
        tree[0][0].EventType = EventType::ChestEnemy;
        tree[0][1].EventType = EventType::BossNormal;
        eventSelector.Generate(tree, GameMode::Normal);
        baseSelector.Generate(tree, GameMode::Normal);
        chestB += tree[0][0].eventConfig->name == "Event_B" ? 1 : 0;
        bossB += tree[0][1].eventConfig->name == "Event_B" ? 1 : 0;
        baseB += tree[0][0].baseAreaConfig->name == "Area_B" ? 1 : 0;
    }
    // A zero weight is drawn only when the draw is exactly 0.
    EXPECT_EQ(chestB, kDraws);
    EXPECT_EQ(baseB, kDraws);
    EXPECT_TRUE(log.Contains(Engine::LogLevel::Error, "???"));
    // A weight of zero is not treated as negative, so this message must not appear.
    EXPECT_FALSE(log.Contains("Weight < 0"));
    // Weights 1 and 3: about three draws in four.
    EXPECT_GT(bossB, kDraws * 65 / 100);
    EXPECT_LT(bossB, kDraws * 85 / 100);
}

TEST_F(AreaConfigSelectorTest, NegativeBaseWeightsAreReportedAndTakeNothing) {
    // The row weighted -1 is reported and left out of the draw, so Area_B with weight 2 is the
    // only possible result.
    bases.items = {BaseRow(GameMode::Normal, "Normal", 1, 10, -1, "Area_A"),
                   BaseRow(GameMode::Normal, "Normal", 1, 10, 2, "Area_B")};
    UseRows();
    Engine::LogCapture log;
    AreaTree tree = Node(2, EventType::BossNormal);
    baseSelector.Generate(tree, GameMode::Normal);
    EXPECT_TRUE(log.Contains(Engine::LogLevel::Error, "Weight < 0"));
    EXPECT_EQ(tree[0][0].baseAreaConfig->name, "Area_B");
}

TEST_F(AreaConfigSelectorTest, ARepeatedAssetNameKeepsTheFirstAsset) {
    Engine::LogCapture log;
    auto second = Named<EventInteractItem>("Event_A");
    // Added before this test first asks for AreaDict, and after the log capture has started, so
    // the error about the repeated name is recorded.
    eventSelector.areas.push_back(second);
    EXPECT_NE(eventSelector.AreaDict().at("Event_A"), second);
    EXPECT_TRUE(log.Contains(Engine::LogLevel::Error, "Event_A"));
    // Four assets share three names, so the dictionary has three entries.
    EXPECT_EQ(eventSelector.AreaDict().size(), 3u);
}

}  // namespace

}  // namespace Quarn::Game
