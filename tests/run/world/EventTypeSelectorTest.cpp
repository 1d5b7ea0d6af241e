// Tests of the event and base-area kind selection by mode, layer and level.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>

#include "engine/core/Random.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "run/world/AreaTreeGenerator.h"
#include "run/world/BaseAreaTypeSelector.h"
#include "run/world/EventTypeSelector.h"

namespace Quarn::Game {

namespace {

using Main::GameMode;

// Checks which event type and which base-area kind each node gets, by mode and by layer number.
// The tree generator makes the shape first, then the event selector and the base-area selector
// each fill their own field of the same nodes in place, so a tree must exist before either runs.
// Both draw from the random source handed to them with UseRandom. The tests therefore run over
// many fixed seeds: rules that hold for every draw are asserted on each node, and chances are
// checked by counting over the runs.
class KindSelectionTest : public ::testing::Test {
protected:
    Engine::World world;
    Engine::SceneObject& root = world.CreateObject("World");
    AreaTreeGenerator& trees = root.AddComponent<AreaTreeGenerator>();
    EventTypeSelector& events = root.AddComponent<EventTypeSelector>();
    BaseAreaTypeSelector& bases = root.AddComponent<BaseAreaTypeSelector>();
};

int CountOf(const std::vector<AreaNode>& layer, EventType type) {
    // The count comes back as a signed iterator difference; the cast lets it be compared with
    // plain ints.
    return static_cast<int>(std::count_if(
        layer.begin(), layer.end(), [type](const AreaNode& n) { return n.EventType == type; }));
}

bool All(const std::vector<AreaNode>& layer, EventType type) {
    // Also true for a layer without nodes, since 0 equals 0.
    return CountOf(layer, type) == static_cast<int>(layer.size());
}

TEST_F(KindSelectionTest, StoryChaptersPlaceTheFixedEventLayersWhateverTheDraws) {
    for (std::uint64_t seed = 1; seed <= 40; ++seed) {
        // A new source for each seed, so a run does not depend on how many draws the runs before
        // it took.
        Engine::Random random(seed);
        events.UseRandom(random);
        AreaTree tree = trees.BuildStoryTree(60);
        events.Generate(tree, GameMode::Normal);
        EXPECT_EQ(tree[0][0].EventType, EventType::BossNormal);
        for (std::size_t k = 0; k < tree.size(); ++k) {
            const int layer = static_cast<int>(k + 1);
            const auto& nodes = tree[k];
            for (const AreaNode& node : nodes) {
                // Undefined is what the generator leaves in a node, so finding it here would mean
                // that the selector skipped one.
                ASSERT_NE(node.EventType, EventType::Undefined) << node.ID;
                EXPECT_NE(node.EventType, EventType::BossLegend);
                EXPECT_NE(node.EventType, EventType::Angel);
                if (layer <= 10) {
                    EXPECT_NE(node.EventType, EventType::BossElite) << node.ID;
                }
            }
            // The order of the branches matters, and two layers match none of them: 6 and 16,
            // where a devil depends on a draw. Layer 1 falls through to the last branch because of
            // the layer > 1 test; its boss is checked above.
            if (layer % 10 == 0) {
                EXPECT_TRUE(All(nodes, EventType::BossLevel)) << layer;
            } else if (layer % 10 == 1 && layer > 1) {
                EXPECT_TRUE(All(nodes, EventType::BlackSmith)) << layer;
            } else if (layer % 10 == 8) {
                EXPECT_EQ(CountOf(nodes, EventType::Merchant), 1) << layer;
            } else if (layer % 10 == 6 && layer > 20) {
                // From layer 26 on (26, 36, 46, 56) the devil is certain, and exactly one node of
                // the layer holds it.
                EXPECT_EQ(CountOf(nodes, EventType::Devil), 1) << layer;
            } else if (layer % 10 != 6) {
                EXPECT_EQ(CountOf(nodes, EventType::Devil), 0) << layer;
                EXPECT_EQ(CountOf(nodes, EventType::Merchant), 0) << layer;
            }
        }
    }
}

TEST_F(KindSelectionTest, EarlyDevilsAndLateElitesComeFromTheirDraws) {
    int earlyDevils = 0;
    int lateElites = 0;
    constexpr int kRuns = 400;
    for (std::uint64_t seed = 1; seed <= kRuns; ++seed) {
        Engine::Random random(seed);
        events.UseRandom(random);
        // Thirteen layers are enough for both counts: layer 6 for the early devil, layers 12 and
        // 13 for elites. Layer 11 is left out because it holds blacksmiths.
        AreaTree tree = trees.BuildStoryTree(13);
        events.Generate(tree, GameMode::Hard);
        earlyDevils += CountOf(tree[5], EventType::Devil);  // layer 6
        EXPECT_LE(CountOf(tree[5], EventType::Devil), 1);
        lateElites +=
            CountOf(tree[11], EventType::BossElite) + CountOf(tree[12], EventType::BossElite);
    }
    // Layer 6 has a devil with chance 60 in 100; levels above 10 draw elites (20 in 100 per node).
    EXPECT_GT(earlyDevils, kRuns * 50 / 100);
    EXPECT_LT(earlyDevils, kRuns * 70 / 100);
    EXPECT_GT(lateElites, 0);
}

TEST_F(KindSelectionTest, ChallengesGetTheirOwnEvents) {
    const struct {
        GameMode mode;
        EventType type;
    } cases[] = {{GameMode::Sub1, EventType::Challenge_Sub1},
                 {GameMode::Sub2, EventType::Challenge_Sub2},
                 {GameMode::Sub3, EventType::Challenge_Sub3},
                 {GameMode::Sub4, EventType::Challenge_Sub4}};
    for (const auto& c : cases) {
        AreaTree tree = AreaTreeGenerator::BuildSingleNodeTree(2);
        events.Generate(tree, c.mode);
        EXPECT_EQ(tree[0][0].EventType, c.type);
    }
    // A best level of 190 leaves the ten levels 191 to 200, so the check covers several layers
    // rather than one node.
    AreaTree tower = AreaTreeGenerator::BuildTowerTree(190);
    events.Generate(tower, GameMode::Main);
    for (const auto& layer : tower) {
        EXPECT_TRUE(All(layer, EventType::Challenge_Main));
    }
    // An empty tree is a real input, as a finished tower yields one. The selector has to leave it
    // empty and not reach for a first node.
    AreaTree empty;
    events.Generate(empty, GameMode::Sub1);
    events.Generate(empty, GameMode::Main);
    EXPECT_TRUE(empty.empty());
}

TEST_F(KindSelectionTest, RegeneratingPlacesFixedLayersAgainAndKeepsTheOthers) {
    Engine::Random random(7);
    events.UseRandom(random);
    AreaTree tree = trees.BuildStoryTree(10);
    // Story draws do not produce Angel, so finding it afterwards shows that the node was kept and
    // not drawn again by chance.
    tree[1][0].EventType = EventType::Angel;       // a stored type outside the fixed layers
    tree[7][0].EventType = EventType::ChestEnemy;  // layer 8: its merchant is drawn again
    tree[7][1].EventType = EventType::ChestEnemy;
    tree[9][0].EventType = EventType::MassiveEnemy;  // layer 10 is always the level boss
    events.Generate(tree, GameMode::Normal);
    EXPECT_EQ(tree[1][0].EventType, EventType::Angel);
    EXPECT_EQ(CountOf(tree[7], EventType::Merchant), 1);
    // Layer 8 has two nodes. The merchant replaces one of the two stored chests and the other
    // stays, hence one of each.
    EXPECT_EQ(CountOf(tree[7], EventType::ChestEnemy), 1);
    EXPECT_EQ(tree[9][0].EventType, EventType::BossLevel);

    // A merchant already in layer 8 stays when the new one lands on the other node.
    int twoMerchants = 0;
    for (std::uint64_t seed = 1; seed <= 20; ++seed) {
        Engine::Random again(seed);
        events.UseRandom(again);
        AreaTree stored = trees.BuildStoryTree(10);
        stored[7][0].EventType = EventType::Merchant;
        events.Generate(stored, GameMode::Normal);
        // The stored merchant sits on node 0. A draw of node 0 leaves one merchant and a draw of
        // node 1 makes two; among twenty seeds at least one has to hit node 1.
        twoMerchants += CountOf(stored[7], EventType::Merchant) == 2 ? 1 : 0;
    }
    EXPECT_GT(twoMerchants, 0);
}

TEST_F(KindSelectionTest, TheSameSeedGivesTheSameChapter) {
    auto chapter = [this](std::uint64_t seed) {
        Engine::Random random(seed);
        events.UseRandom(random);
        // Both selectors share one source, so the base-area draws continue where the event draws
        // stopped. Swapping the two Generate calls would change the result for a seed.
        bases.UseRandom(random);
        AreaTree tree = trees.BuildStoryTree(60);
        events.Generate(tree, GameMode::Normal);
        bases.Generate(tree, GameMode::Normal);
        std::vector<int> kinds;
        for (const auto& layer : tree) {
            for (const AreaNode& node : layer) {
                // Packs both kinds of a node into one number, the event in the tens and above, the
                // base area in the units. This stays unambiguous as long as the base-area values
                // are below 10.
                kinds.push_back(static_cast<int>(node.EventType) * 10 +
                                static_cast<int>(node.BaseAreaType));
            }
        }
        return kinds;
    };
    EXPECT_EQ(chapter(11), chapter(11));
    // The shape of the tree does not depend on the seed, so a difference can only come from the
    // kinds drawn.
    EXPECT_NE(chapter(11), chapter(12));
}

TEST_F(KindSelectionTest, PathKindsFollowTheLayerBands) {
    bool sawMix = false;
    bool sawLateElite = false;
    for (std::uint64_t seed = 1; seed <= 40; ++seed) {
        Engine::Random random(seed);
        bases.UseRandom(random);
        AreaTree tree = trees.BuildStoryTree(60);
        tree[3][0].BaseAreaType = BaseAreaType::Elite;  // every run starts each node at Normal
        bases.Generate(tree, GameMode::C4);
        for (std::size_t k = 0; k < tree.size(); ++k) {
            const int layer = static_cast<int>(k + 1);
            for (const AreaNode& node : tree[k]) {
                if (layer <= 10) {
                    EXPECT_EQ(node.BaseAreaType, BaseAreaType::Normal) << node.ID;
                } else if (layer == 35 || layer == 40 || layer == 55 || layer == 60) {
                    EXPECT_EQ(node.BaseAreaType, BaseAreaType::Elite) << node.ID;
                } else if (layer <= 50) {
                    EXPECT_NE(node.BaseAreaType, BaseAreaType::Elite) << node.ID;
                    sawMix = sawMix || node.BaseAreaType == BaseAreaType::Mix;
                } else {
                    EXPECT_NE(node.BaseAreaType, BaseAreaType::Mix) << node.ID;
                    // The fixed elite layers 55 and 60 never get here, so this flag needs an elite
                    // that was drawn.
                    sawLateElite = sawLateElite || node.BaseAreaType == BaseAreaType::Elite;
                }
            }
            // A layer's nodes share their kind.
            for (const AreaNode& node : tree[k]) {
                EXPECT_EQ(node.BaseAreaType, tree[k][0].BaseAreaType);
            }
        }
    }
    // The band checks above only rule kinds out and would also pass if each layer were Normal.
    // These flags show that the draws do happen.
    EXPECT_TRUE(sawMix);
    EXPECT_TRUE(sawLateElite);

    for (GameMode mode : {GameMode::Sub1, GameMode::Sub4, GameMode::Main}) {
        // A story tree is used on purpose: its layers 35 and 40 would be Elite in a story mode, so
        // an all-Normal result shows that the mode decides. The stored Mix has to be cleared as
        // well.
        AreaTree tree = trees.BuildStoryTree(60);
        tree[20][0].BaseAreaType = BaseAreaType::Mix;
        bases.Generate(tree, mode);
        for (const auto& layer : tree) {
            for (const AreaNode& node : layer) {
                EXPECT_EQ(node.BaseAreaType, BaseAreaType::Normal);
            }
        }
    }
}

}  // namespace

}  // namespace Quarn::Game
