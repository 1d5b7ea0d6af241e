// Tests of the area tree's shapes: story widths and links, single-node and tower trees, caching.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "run/world/AreaTreeGenerator.h"

namespace Quarn::Game {

namespace {

// Builds area trees with the generator and compares their shape with values worked out by hand. A
// tree is a list of layers, each a list of nodes, and a node names its followers in the next layer
// by ID. Widths and LinksOf reduce a tree to plain nested vectors, so that one comparison covers a
// whole tree or layer and a failure prints both sides. Story trees come from the fixture's
// generator, since boss layers are set on it; single-node and tower trees come from static calls.
// The last test covers the choice by mode and the one tree the generator keeps.
class AreaTreeGeneratorTest : public ::testing::Test {
protected:
    Engine::World world;
    // Initialised from world, so world has to stay declared above it: members are set up in
    // declaration order.
    AreaTreeGenerator& generator =
        world.CreateObject("AreaTreeGenerator").AddComponent<AreaTreeGenerator>();
};

std::vector<int> Widths(const AreaTree& tree) {
    std::vector<int> widths;
    for (const auto& layer : tree) {
        widths.push_back(static_cast<int>(layer.size()));
    }
    return widths;
}

std::vector<std::vector<std::string>> LinksOf(const std::vector<AreaNode>& layer) {
    std::vector<std::vector<std::string>> links;
    for (const AreaNode& node : layer) {
        links.push_back(node.NextNodeIDList);
    }
    return links;
}

TEST_F(AreaTreeGeneratorTest, StoryLayersWidenAndNarrowWithTheirNumber) {
    EXPECT_EQ(Widths(generator.BuildStoryTree(12)),
              (std::vector<int>{1, 2, 3, 2, 1, 2, 3, 2, 3, 1, 1, 2}));
    // The widths repeat every ten layers: layer 11 is as wide as layer 1, layer 12 as layer 2, and
    // layer 22 again as layer 2, which gives 2.
    EXPECT_EQ(Widths(generator.BuildStoryTree(22)),
              (std::vector<int>{1, 2, 3, 2, 1, 2, 3, 2, 3, 1, 1, 2, 3, 2, 1, 2, 3, 2, 3, 1, 1, 2}));
    const AreaTree single = generator.BuildStoryTree(1);
    ASSERT_EQ(Widths(single), (std::vector<int>{1}));
    EXPECT_EQ(single[0][0].ID, "1_0");
    EXPECT_TRUE(single[0][0].NextNodeIDList.empty());
    // A length of 0 still gives the first layer, so a caller can read tree[0][0] of a story tree
    // without a check for empty.
    EXPECT_EQ(Widths(generator.BuildStoryTree(0)), (std::vector<int>{1}));
}

TEST_F(AreaTreeGeneratorTest, StoryIdsNameLayerAndIndexAndEqualTheLevel) {
    const AreaTree tree = generator.BuildStoryTree(30);
    std::set<std::string> ids;
    for (std::size_t k = 0; k < tree.size(); ++k) {
        for (std::size_t i = 0; i < tree[k].size(); ++i) {
            const AreaNode& node = tree[k][i];
            // The layer part counts from 1 and the index part from 0: tree[2][1] has the ID "3_1"
            // and level 3.
            EXPECT_EQ(node.ID, std::to_string(k + 1) + "_" + std::to_string(i));
            EXPECT_EQ(node.Level, static_cast<int>(k + 1));
            EXPECT_EQ(node.EventType, EventType::Undefined);
            EXPECT_EQ(node.BaseAreaType, BaseAreaType::Normal);
            EXPECT_TRUE(ids.insert(node.ID).second) << node.ID;
        }
    }
    EXPECT_TRUE(tree.back()[0].NextNodeIDList.empty());
}

TEST_F(AreaTreeGeneratorTest, LinksFollowTheShareOfTheLane) {
    // Layers 1..10: 1, 2, 3, 2, 1, 2, 3, 2, 3, 1.
    const AreaTree tree = generator.BuildStoryTree(10);
    using Links = std::vector<std::vector<std::string>>;
    EXPECT_EQ(LinksOf(tree[0]), (Links{{"2_0", "2_1"}}));                    // 1 -> 2
    // Each node covers an equal share of the lane and links to the nodes whose shares overlap its
    // own. Of two nodes the first covers 0 to 1/2, which touches the thirds 0 to 1/3 and 1/3 to
    // 2/3, hence 3_0 and 3_1. Shares that merely meet at an edge do not link.
    EXPECT_EQ(LinksOf(tree[1]), (Links{{"3_0", "3_1"}, {"3_1", "3_2"}}));    // 2 -> 3
    // The middle node covers 1/3 to 2/3 and so reaches into both halves; the outer ones lie within
    // one half each.
    EXPECT_EQ(LinksOf(tree[2]), (Links{{"4_0"}, {"4_0", "4_1"}, {"4_1"}}));  // 3 -> 2
    EXPECT_EQ(LinksOf(tree[3]), (Links{{"5_0"}, {"5_0"}}));                  // 2 -> 1
    EXPECT_EQ(LinksOf(tree[4]), (Links{{"6_0", "6_1"}}));                    // 1 -> 2
    EXPECT_EQ(LinksOf(tree[7]), (Links{{"9_0", "9_1"}, {"9_1", "9_2"}}));    // 2 -> 3
    EXPECT_EQ(LinksOf(tree[8]), (Links{{"10_0"}, {"10_0"}, {"10_0"}}));      // 3 -> 1
}

TEST_F(AreaTreeGeneratorTest, ListedBossLayersHoldOneNodeAndLinkLikeAnyOther) {
    generator.LevelBossLayer = {3, 7};
    const AreaTree tree = generator.BuildStoryTree(9);
    // Layers 3 and 7 would be three wide and shrink to one node. The other layers keep the width
    // of their number, so the pattern does not shift.
    EXPECT_EQ(Widths(tree), (std::vector<int>{1, 2, 1, 2, 1, 2, 1, 2, 3}));
    using Links = std::vector<std::vector<std::string>>;
    EXPECT_EQ(LinksOf(tree[1]), (Links{{"3_0"}, {"3_0"}}));
    EXPECT_EQ(LinksOf(tree[2]), (Links{{"4_0", "4_1"}}));
    EXPECT_EQ(LinksOf(tree[7]), (Links{{"9_0", "9_1"}, {"9_1", "9_2"}}));
    // Every node of a later layer is reached, every node before the last leads on.
    for (std::size_t k = 1; k < tree.size(); ++k) {
        std::set<std::string> reached;
        for (const AreaNode& node : tree[k - 1]) {
            EXPECT_FALSE(node.NextNodeIDList.empty()) << node.ID;
            reached.insert(node.NextNodeIDList.begin(), node.NextNodeIDList.end());
        }
        // The set drops targets shared by neighbours: from layer 8 to 9 the four links 9_0, 9_1,
        // 9_1 and 9_2 leave three IDs, as many as layer 9 has nodes.
        EXPECT_EQ(reached.size(), tree[k].size()) << "layer " << k + 1;
    }
}

TEST_F(AreaTreeGeneratorTest, DailyChallengeTreeIsOneNodeOfTheStartLevel) {
    const AreaTree tree = AreaTreeGenerator::BuildSingleNodeTree(3);
    ASSERT_EQ(Widths(tree), (std::vector<int>{1}));
    EXPECT_EQ(tree[0][0].ID, "3_0");
    EXPECT_EQ(tree[0][0].Level, 3);
    EXPECT_TRUE(tree[0][0].NextNodeIDList.empty());
}

TEST_F(AreaTreeGeneratorTest, TowerTreeRunsFromAboveTheBestLevelToTheTop) {
    const AreaTree tree = AreaTreeGenerator::BuildTowerTree(5);
    // A best level of 5 leaves the levels 6 to 200, which is 200 - 5 = 195 layers. The assertion
    // stops the test before an empty tree is indexed.
    ASSERT_EQ(tree.size(), 195u);
    EXPECT_EQ(tree[0][0].ID, "6_0");
    EXPECT_EQ(tree[0][0].Level, 6);
    EXPECT_EQ(tree[0][0].NextNodeIDList, (std::vector<std::string>{"7_0"}));
    EXPECT_EQ(tree.back()[0].ID, "200_0");
    EXPECT_TRUE(tree.back()[0].NextNodeIDList.empty());

    const AreaTree last = AreaTreeGenerator::BuildTowerTree(199);
    ASSERT_EQ(last.size(), 1u);
    EXPECT_EQ(last[0][0].ID, "200_0");
    EXPECT_TRUE(last[0][0].NextNodeIDList.empty());
    // With the top level reached or passed there is nothing left to climb, and the tree has no
    // layers at all. Callers have to expect that before they read the first node.
    EXPECT_TRUE(AreaTreeGenerator::BuildTowerTree(200).empty());
    EXPECT_TRUE(AreaTreeGenerator::BuildTowerTree(250).empty());
    // A damaged best below 0 starts at the first floor instead of making levels below 1.
    EXPECT_EQ(AreaTreeGenerator::BuildTowerTree(-4)[0][0].ID, "1_0");
}

TEST_F(AreaTreeGeneratorTest, ModesPickTheirTreeAndTheFirstTreeIsKept) {
    // Without an app root: the daily challenge starts at level 1, the tower at its first floor,
    // and a story mode without mode data is its first layer alone.
    EXPECT_EQ(Widths(generator.GenerateTree(Main::GameMode::Sub2)), (std::vector<int>{1}));
    EXPECT_EQ(generator.GenerateTree(Main::GameMode::Main).size(), 200u);
    EXPECT_EQ(Widths(generator.GenerateTree(Main::GameMode::Normal)), (std::vector<int>{1}));

    // The first GetMapTree call builds the tree and keeps it. The GenerateTree calls above have
    // not filled that place, or this would be one of their trees.
    AreaTree& first = generator.GetMapTree(Main::GameMode::Main);
    // Written through the reference as a mark, to be found again through the second call.
    first[0][0].EventType = EventType::Challenge_Main;
    AreaTree& second = generator.GetMapTree(Main::GameMode::Normal);
    // Once a tree is kept, the mode passed in no longer matters: asking for Normal returns the 200
    // tower layers.
    EXPECT_EQ(&first, &second);
    EXPECT_EQ(second.size(), 200u);
    EXPECT_EQ(second[0][0].EventType, EventType::Challenge_Main);
}

}  // namespace

}  // namespace Quarn::Game
