// Tests of the world generator: areas built ahead of the hero along z, portals to the linked
// nodes, boss zones and walls where the boss stands, strength by mode and level, stored trees
// and ids from a save, and the tower's advance.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "content/run/world/WorldContent.h"
#include "engine/core/LogCapture.h"
#include "framework/events/SubscriptionList.h"
#include "run/world/AreaEvents.h"
#include "run/world/AreaPortal.h"
#include "run/world/AreaTreeGenerator.h"
#include "run/world/BossStageZone.h"
#include "run/world/GameEndObject.h"
#include "run/world/WorldGenerator.h"
#include "tests/creatures/enemy/EnemyFixture.h"

namespace Quarn::EnemyTest {

namespace {

using Game::AreaNode;
using Game::AreaTree;
using Main::GameMode;

// Each test hands Generate a small tree, lets a few frames pass where enemies have to appear, and
// then reads positions from the run's live enemies and from the generator's own stack of zone
// objects. The hand-built nodes share one path and one boss event, so expected positions are plain
// sums: 50 for a path, 8 for an event area, 5 for the portals. Moves to another node are made by
// bus events, not by walking a hero there.
class WorldGeneratorTest : public EnemyFixture {
protected:
    void SetUp() override {
        EnemyFixture::SetUp();
        Engine::SceneObject& map = world.CreateObject("World");
        gen = &map.AddComponent<Game::WorldGenerator>();
        gen->gameManager = run;
        gen->mapRoot = &map;
        gen->portalGroupTemplate = Content::PortalGroupTemplate();
        gen->gameEndObject = Content::GameEndObjectTemplate();
        gen->zoneTemplates.emplace(Content::kBossStageZoneKey, Content::BossStageZoneTemplate());
        // Levels count from 1 and these lists from 0: level 2 in Normal reads 2.0, and level 5 in
        // Sub1 reads index 4 with its Hard of 7. The Main list has 200 entries because the tower
        // test climbs to level 200.
        difficulty[GameMode::Normal] = {1.0f, 2.0f, 4.0f};
        difficulty[GameMode::Main] = std::vector<float>(200, 1.0f);
        challenges["Sub1"] = std::vector<Game::ChallengeData>(5);
        challenges["Sub1"][4].Hard = 7;
        // The generator is given the addresses of the two maps, so they are members of the fixture
        // and not locals of SetUp.
        gen->UseStrengthTables({&difficulty, &challenges});
        gen->UseRandom(random);

        auto path = std::make_shared<Game::AreaInteractItem>();
        path->name = "Path";
        Game::EnemySettingData setting;
        // Counted from the start of the path: the first path's enemy stands at 0 + 10, the
        // second's at 63 + 10 = 73.
        setting.PosZ = 10.0f;
        setting.isAssignPosX = true;
        setting.PosX = 0.25f;
        setting.Config = slime;
        path->enemyList.enemySettingData = {setting};
        base = path;

        auto bosses = std::make_shared<Game::AreaBossSelector>();
        // A single candidate makes the choice of boss certain, so a test can recognise the boss by
        // comparing its configuration with this one.
        bosses->bossDataBase = {boss};
        auto event = std::make_shared<Game::EventInteractItem>();
        event->name = "Boss";
        // Counted from the start of the event area, which begins where the path ends, so the boss
        // stands at 50 + 6 = 56.
        event->createPos = glm::vec3(0.0f, 0.0f, 6.0f);
        event->enemyType = EnemyType::NormalBoss;
        event->bossSelector = bosses;
        event->bossZone = Content::kBossStageZoneKey;
        event->bossWall = wall;
        bossEvent = event;
        row.BossID = 0;
        // Applies to the enemies of the event, the boss and its wall, on top of the level's
        // difficulty. Path enemies do not get it.
        row.HardCoefMulti = 1.5f;
        Frames(1);
    }

    // Gives a node the shared path, event and row, so that tests differ only in level, id and
    // links. An empty list of links makes it a last node.
    AreaNode Node(std::int32_t level, const std::string& id, std::vector<std::string> next) {
        AreaNode node(level, id);
        node.baseAreaConfig = base;
        node.eventConfig = bossEvent;
        node.NextNodeIDList = std::move(next);
        node.AttachEventData(row);
        return node;
    }

    /// 1_0 leads to 2_0 and 2_1, both lead to 3_0, the last.
    AreaTree Chapter() {
        // A layer's place in the tree is its level minus 1, and an id joins level and index, so
        // 2_1 is the second node of the second layer.
        return {{Node(1, "1_0", {"2_0", "2_1"})},
                {Node(2, "2_0", {"3_0"}), Node(2, "2_1", {"3_0"})},
                {Node(3, "3_0", {})}};
    }

    // Sorted by area id and then by z, so a test can compare the whole list without relying on the
    // order of spawning. Comparing the whole list also catches an enemy too many.
    std::vector<std::pair<std::string, float>> EnemiesByArea() const {
        std::vector<std::pair<std::string, float>> found;
        for (const auto& entry : run->GameData().Enemy()) {
            found.emplace_back(entry->AreaID, entry->GetTransform().Position().z);
        }
        std::sort(found.begin(), found.end());
        return found;
    }

    // Searches only what the generator keeps on its stack. An entry's reference can be null, so it
    // is checked before the component is asked for; an empty stack and one with only null
    // references both give an empty result.
    template <class T>
    std::vector<T*> All() {
        std::vector<T*> found;
        for (const auto& entry : gen->areaZoneObjStack) {
            if (entry.Get() != nullptr) {
                if (T* component = entry->GetComponent<T>()) {
                    found.push_back(component);
                }
            }
        }
        return found;
    }

    // A failed ASSERT leaves only this helper, so the calling test goes on and its own checks then
    // fail as well. The frames give the new area's enemies time to spawn.
    void TakePortalTo(const std::string& id) {
        const AreaNode* node = gen->GetNodeFromID(id);
        ASSERT_NE(node, nullptr);
        Bus::Send<Bus::TriggerNextArea>(node);
        Frames(3);
    }

    // The fixed seed makes runs repeatable. Checks on random health still use bounds, so they do
    // not depend on which value is drawn.
    Engine::Random random{42};
    std::map<GameMode, std::vector<float>> difficulty;
    std::map<std::string, std::vector<Game::ChallengeData>, std::less<>> challenges;
    std::shared_ptr<EnemyConfig> slime = MakeEnemy("Slime", 100);
    std::shared_ptr<EnemyConfig> boss = MakeEnemy("Boss", 1000);
    std::shared_ptr<EnemyConfig> wall = MakeEnemy("Wall", 500);
    std::shared_ptr<const Game::AreaInteractItem> base;
    std::shared_ptr<const Game::EventInteractItem> bossEvent;
    Game::GameEventSetting row;
    Game::WorldGenerator* gen = nullptr;
};

TEST_F(WorldGeneratorTest, EachNodeIsBuiltAheadOfTheHeroWithTheNextLayersPathBehindThePortals) {
    std::vector<std::string> events;
    // Both callbacks write to one list, so it records their order as well as their arguments. It
    // is compared before any portal is taken, because later nodes add to it.
    gen->OnStartCreateAreaNode.Add([&events](const std::string& id, std::int32_t level) {
        events.push_back("start " + id + " " + std::to_string(level));
    });
    gen->OnEndCreateAreaNode.Add([&events](AreaNode* node, bool first) {
        events.push_back("end " + node->ID + (first ? " first" : ""));
    });
    const AreaTree tree = Chapter();
    gen->Generate(&tree, "", GameMode::Normal);
    Frames(3);

    EXPECT_EQ(events, (std::vector<std::string>{"start 1_0 1", "end 1_0 first"}));
    EXPECT_FLOAT_EQ(gen->currentMapLength, 113.0f) << "base 50, event 8, portals 5, next base 50";
    // The path's enemy, the wall 2.25 before the boss, the boss at 50 + 6, and the next layer's
    // path enemy already at 63 + 10.
    EXPECT_EQ(EnemiesByArea(),
              (std::vector<std::pair<std::string, float>>{
                  {"1_0", 10.0f}, {"1_0", 53.75f}, {"1_0", 56.0f}, {"2_0", 73.0f}}));
    const auto zones = All<Game::BossStageZone>();
    // An ASSERT, because the lines below index into the result and must not run on an empty one.
    ASSERT_EQ(zones.size(), 1u);
    EXPECT_FLOAT_EQ(zones[0]->GetTransform().Position().z, 53.5f);
    EXPECT_FLOAT_EQ(zones[0]->GetTransform().Position().y, 0.3f);
    EXPECT_EQ(zones[0]->areaIdx, "1_0");
    const auto groups = All<Game::AreaTriggerGroupManager>();
    ASSERT_EQ(groups.size(), 1u);
    // The event area ends at 50 + 8 = 58, so the group stands 2 into the 5 kept for portals.
    EXPECT_FLOAT_EQ(groups[0]->GetTransform().Position().z, 60.0f);
    // Two links give two portals, placed evenly about x = 0 and 1 apart.
    ASSERT_EQ(groups[0]->createdAreaTriggerObjs.size(), 2u);
    EXPECT_FLOAT_EQ(groups[0]->createdAreaTriggerObjs[0]->GetTransform().Position().x, -0.5f);
    EXPECT_FLOAT_EQ(groups[0]->createdAreaTriggerObjs[1]->GetTransform().Position().x, 0.5f);

    std::vector<std::string> left;
    run->OnLeaveCurrentArea.Add([&left](const std::string& id) { left.push_back(id); });
    // The chosen node adds its event area, its portals and the path after them: 113 + 8 + 5 + 50 =
    // 176.
    TakePortalTo("2_1");
    EXPECT_EQ(left, (std::vector<std::string>{"1_0"}));
    EXPECT_EQ(gen->curAreaNode->ID, "2_1");
    EXPECT_EQ(gen->CurrentLevel(), 2);
    // The chosen node's event area follows the path laid out before: no second path for it.
    EXPECT_FLOAT_EQ(gen->currentMapLength, 176.0f);
    // The two are the wall and the boss. The path enemy in front of them was built earlier under
    // the id 2_0, before a portal was chosen; a path built again for 2_1 would make the count
    // three.
    EXPECT_EQ(std::count_if(run->GameData().Enemy().begin(), run->GameData().Enemy().end(),
                            [](const auto& e) { return e->AreaID == "2_1"; }),
              2);

    TakePortalTo("3_0");
    // Without links there are neither portals nor a further path, so the last node adds only its
    // event area: 176 + 8 = 184.
    EXPECT_TRUE(gen->IsFinalNode());
    const auto ends = All<Game::GameEndObject>();
    ASSERT_EQ(ends.size(), 1u);
    EXPECT_FLOAT_EQ(ends[0]->GetTransform().Position().z, 186.0f) << "2 beyond the event area";
    EXPECT_FLOAT_EQ(gen->currentMapLength, 184.0f);

    // OnInit drops what was built and sets the length back to 0, so one generator can build again
    // from the start. Other tests rely on this between two calls of Generate.
    gen->OnInit();
    Frames(1);
    EXPECT_FLOAT_EQ(gen->currentMapLength, 0.0f);
    EXPECT_TRUE(All<Game::GameEndObject>().empty());
}

TEST_F(WorldGeneratorTest, StrengthFollowsTheModesListAndTheEventsMultiplier) {
    const AreaTree tree = Chapter();
    gen->Generate(&tree, "", GameMode::Normal);
    Frames(3);
    // The slime and the wall of 1_0 match neither branch and are not checked here. The enemy of
    // 2_0 is already there because the next layer's path is built along with the first node.
    for (const auto& entry : run->GameData().Enemy()) {
        const Game::BaseEnemy& enemy = *entry;
        if (enemy.m_baseConfig() == boss) {
            // Level 1 difficulty 1 times the row's 1.5; a boss gets no random share.
            EXPECT_FLOAT_EQ(enemy.HpCoef(), 1.5f);
            EXPECT_FLOAT_EQ(enemy.AtkCoef(), Game::WorldGenerator::GetAttackCoef(1, 1.5f));
            EXPECT_EQ(enemy.MaxHealth(), 1500);
        } else if (enemy.AreaID == "2_0") {
            // Level 2 has difficulty 2 and a path enemy draws a share of 0.8 to 1 of it, so its
            // health coefficient lies between 1.6 and 2. Its attack is worked out from the full 2,
            // without the drawn share.
            EXPECT_GE(enemy.HpCoef(), 0.8f * 2.0f);
            EXPECT_LE(enemy.HpCoef(), 2.0f);
            EXPECT_FLOAT_EQ(enemy.AtkCoef(), Game::WorldGenerator::GetAttackCoef(2, 2.0f));
        }
    }
    // Fixed points of the formula. The checks above call the same function for the expected value,
    // so they alone would not notice a change in it.
    EXPECT_NEAR(Game::WorldGenerator::GetAttackCoef(1, 16.0f), 1.08f, 1e-6f);
    EXPECT_FLOAT_EQ(Game::WorldGenerator::GetAttackCoef(0, 4.0f), 0.5f);
}

TEST_F(WorldGeneratorTest, ADailyChallengeHasNoRandomHealthAndNoWayOn) {
    AreaTree tree{{Node(5, "5_0", {})}};
    gen->Generate(&tree, "", GameMode::Sub1);
    Frames(3);
    // On an empty list the loop below would check nothing and the test would still pass.
    ASSERT_FALSE(run->GameData().Enemy().empty());
    for (const auto& entry : run->GameData().Enemy()) {
        // The boss and its wall expect 7 * 1.5 = 10.5 and the slime exactly 7. Attack is 2.5 for
        // all of them, whatever their health coefficient.
        const float extra = entry->m_baseConfig() == slime ? 1.0f : 1.5f;
        EXPECT_FLOAT_EQ(entry->HpCoef(), 7.0f * extra) << entry->m_baseConfig()->ID;
        EXPECT_FLOAT_EQ(entry->AtkCoef(), 2.5f);
    }
    // In Normal mode a node without links gets the end object; in this mode neither it nor a
    // portal group appears.
    EXPECT_TRUE(All<Game::AreaTriggerGroupManager>().empty());
    EXPECT_TRUE(All<Game::GameEndObject>().empty());
}

TEST_F(WorldGeneratorTest, AStoredIdResumesItsNodeAndABadOneStartsAtTheFirst) {
    struct Case {
        std::string id;
        std::string built;
        bool logged;
    };
    // Each bad id breaks another part: 9_0 names a missing layer, 2_x has no number as its index,
    // and 2_-1 has a negative one. No frames are run, since the current node is already set when
    // Generate returns.
    for (const Case& c : {Case{"3_0", "3_0", false}, Case{"9_0", "1_0", true},
                          Case{"2_x", "1_0", true}, Case{"2_-1", "1_0", true}}) {
        Engine::LogCapture log;
        const AreaTree tree = Chapter();
        gen->OnInit();
        gen->Generate(&tree, c.id, GameMode::Normal);
        ASSERT_NE(gen->curAreaNode, nullptr) << c.id;
        EXPECT_EQ(gen->curAreaNode->ID, c.built) << c.id;
        // Compared with the flag in both directions, so a good id must also leave the log free of
        // this error.
        EXPECT_EQ(log.Contains(Engine::LogLevel::Error, "error saved info layer"), c.logged)
            << c.id;
    }
}

// The stored tree is judged before the saved id is used. The id 2_0 exists in both trees, yet it
// is dropped along with the refused tree.
TEST_F(WorldGeneratorTest, AStoredTreeWithBrokenLinksOrTooWideIsRefusedForANewOne) {
    auto& treeGen = world.CreateObject("Tree").AddComponent<Game::AreaTreeGenerator>();
    gen->mapGenerator = &treeGen;
    AreaTree broken = Chapter();
    // The first link is good and 7_3 names no node, so a single broken link is enough for refusal.
    broken[0][0].NextNodeIDList = {"2_0", "7_3"};
    AreaTree wide = Chapter();
    // Keeps the two real nodes and fills up with copies to just one node above the limit.
    wide[1].resize(Game::WorldGenerator::kMaxStoredLayerWidth + 1, Node(2, "2_9", {"3_0"}));
    for (const AreaTree* tree : {&broken, &wide}) {
        Engine::LogCapture log;
        gen->OnInit();
        gen->Generate(tree, "2_0", GameMode::Normal);
        EXPECT_TRUE(log.Contains(Engine::LogLevel::Error, "stored area tree refused"));
        ASSERT_NE(gen->curAreaNode, nullptr);
        EXPECT_EQ(gen->curAreaNode->ID, "1_0") << "a new tree, from its first node";
        // The refused tree also begins with 1_0, so the id alone would not prove that a new tree
        // is in use. The addresses do.
        EXPECT_NE(&gen->Map(), tree);
    }
}

TEST_F(WorldGeneratorTest, TheTowerAdvancesHalfASecondAfterEachBossAndEndsInVictory) {
    // Starting from 198 leaves only the levels 199 and 200, so one short test covers both an
    // advance and the end of the tower.
    AreaTree tree = Game::AreaTreeGenerator::BuildTowerTree(198);
    ASSERT_EQ(tree.size(), 2u);
    for (auto& layer : tree) {
        for (AreaNode& node : layer) {
            node.baseAreaConfig = base;
            node.eventConfig = bossEvent;
            node.AttachEventData(row);
        }
    }
    BusRecorder victory;
    Quarn::Event::SubscriptionList subscriptions;
    subscriptions.Add(Bus::Subscribe<Bus::Victory>(&victory, &BusRecorder::On));
    int fullyPassed = 0;
    run->OnChallengeTowerFullyPass.Add([&fullyPassed] { ++fullyPassed; });

    gen->Generate(&tree, "", GameMode::Main);
    Frames(3);
    EXPECT_EQ(gen->curAreaNode->ID, "199_0");
    EXPECT_TRUE(All<Game::AreaTriggerGroupManager>().empty()) << "the tower has no portals";

    Bus::Send<Bus::TriggerNextChallenge>();
    // At 60 frames a second, 20 frames are 0.33 s and 40 are 0.67 s, so the checks stand on both
    // sides of the half second.
    Frames(20);
    EXPECT_EQ(gen->curAreaNode->ID, "199_0") << "not before half a second";
    Frames(20);
    EXPECT_EQ(gen->curAreaNode->ID, "200_0");
    EXPECT_EQ(victory.count, 0);

    // There is no node after 200_0, so the same event now ends in the callback and the victory,
    // once each.
    Bus::Send<Bus::TriggerNextChallenge>();
    Frames(40);
    EXPECT_EQ(fullyPassed, 1);
    ASSERT_EQ(victory.count, 1);
    EXPECT_TRUE(std::any_cast<bool>(victory.last.at(0)));
    // Ends the subscription while the recorder it points to still exists.
    subscriptions.Clear();
}

#ifndef NDEBUG
TEST_F(WorldGeneratorTest, TheDevelopersJumpBuildsTheNodeFurtherOnAndRefusesUnknownOnes) {
    const AreaTree tree = Chapter();
    gen->Generate(&tree, "", GameMode::Normal);
    Engine::SceneObject& heroNode = world.CreateObject("HeroNode");
    gen->heroNode = &heroNode;
    Engine::LogCapture log;
    Bus::SendOn<Bus::DebugJumpArea>(*Event::Dispatcher::Instance(), 9, 0);
    EXPECT_TRUE(log.Contains(Engine::LogLevel::Error, "Jump to unknown area. Layer:9 , Index:0"));
    // Layer 3 and index 0 give 3_0, and the node is current as soon as the send returns. The first
    // node had already laid out 113, and the hero is put 2 beyond that, at 115.
    Bus::SendOn<Bus::DebugJumpArea>(*Event::Dispatcher::Instance(), 3, 0);
    EXPECT_EQ(gen->curAreaNode->ID, "3_0");
    EXPECT_FLOAT_EQ(heroNode.GetTransform().Position().z, 115.0f);
}
#endif

}  // namespace

}  // namespace Quarn::EnemyTest
