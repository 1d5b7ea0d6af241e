// Tests of the run's world record: weak lists of the live world and the passed-area record.
#include <gtest/gtest.h>

#include <functional>
#include <initializer_list>
#include <optional>
#include <string>
#include <vector>

#include "content/run/world/WorldContent.h"
#include "creatures/enemy/BaseEnemy.h"
#include "creatures/hero/BaseHero.h"
#include "engine/assets/NamedObjectPool.h"
#include "engine/assets/ObjectTemplate.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "framework/singletons/SingletonWorld.h"
#include "run/FlagGroupManager.h"
#include "run/GameManager.h"
#include "run/PlayData.h"
#include "run/world/AreaPortal.h"
#include "run/world/AreaTreeGenerator.h"
#include "run/world/WorldGenerator.h"
#include "tests/run/npc/LaneContact.h"
#include "tests/support/RunManagers.h"

namespace Quarn::Game {

namespace {

constexpr float kFrame = 1.0f / 60.0f;

class PlayDataTest : public ::testing::Test {
protected:
    void SetUp() override { Framework::SingletonWorld::Set(&world); }
    void TearDown() override {
        managers.reset();
        Framework::SingletonWorld::Set(nullptr);
    }

    /// The run manager of the run scene's managers past its first frame, whose start-up has
    /// made the run's record; a second call loads the run scene anew, as the next run.
    GameManager& MakeManager() {
        GameManager* manager = nullptr;
        if (!managers) {
            manager = &managers.emplace(world).Run();
        } else {
            manager = &managers->LoadNextRun();
        }
        // The tests record a hero of their own, or none: the run spawns none.
        manager->m_heroConfig = nullptr;
        world.Step(kFrame);
        return *manager;
    }
    /// A T on a new object of that name, under a parent of its own (so that killing the parent
    /// kills only it).
    template <class T>
    T& Make(const std::string& name) {
        return world.CreateObject(name, &world.CreateObject("slot")).AddComponent<T>();
    }
    /// New enemies of those names, added to the record in that order.
    std::vector<BaseEnemy*> AddEnemies(PlayData& data, std::initializer_list<const char*> names) {
        std::vector<BaseEnemy*> enemies;
        for (const char* name : names) {
            enemies.push_back(&Make<BaseEnemy>(name));
            data.AddEnemy(enemies.back());
        }
        return enemies;
    }

    Engine::World world;
    std::optional<Testing::RunManagers> managers;  // the run scene's, on the shipped data
};

// The live entries of a list, in order, as their objects' names.
template <class T>
std::vector<std::string> Names(const std::vector<Engine::Ref<T>>& list) {
    std::vector<std::string> names;
    for (const Engine::Ref<T>& entry : list) {
        names.push_back(entry ? entry->GetSceneObject().Name() : "<dead>");
    }
    return names;
}

TEST_F(PlayDataTest, RemovingTakesTheFirstOccurrenceAndIgnoresStrangers) {
    GameManager& manager = MakeManager();
    PlayData& data = manager.GameData();
    BaseEnemy* a = AddEnemies(data, {"a", "b"})[0];
    data.AddEnemy(a);
    data.RemoveEnemy(&Make<BaseEnemy>("stranger"));
    data.RemoveEnemy(nullptr);
    EXPECT_EQ(Names(data.Enemy()), (std::vector<std::string>{"a", "b", "a"}));
    data.RemoveEnemy(a);
    EXPECT_EQ(Names(data.Enemy()), (std::vector<std::string>{"b", "a"}));

    FlagGroupManager& flag = Make<FlagGroupManager>("flag");
    data.AddFlag(&flag);
    data.RemoveFlag(&flag);
    data.RemoveFlag(&flag);
    EXPECT_TRUE(data.Flag().empty());
}

TEST_F(PlayDataTest, DestroyedWorldObjectsLeaveTheRecordAtTheEndOfTheFrameInOrder) {
    // However an enemy, a flag group or the hero dies, the record lets go of it once the frame
    // that destroyed it ends, and not before (the object still works until then).
    struct Case {
        const char* name;
        std::function<void(Engine::Component&)> kill;
    };
    const std::vector<Case> cases = {
        {"the component", [](Engine::Component& c) { c.Destroy(); }},
        {"its object", [](Engine::Component& c) { c.GetSceneObject().Destroy(); }},
        {"its parent", [](Engine::Component& c) { c.GetSceneObject().Parent()->Destroy(); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GameManager& manager = MakeManager();
        PlayData& data = manager.GameData();
        BaseHero& hero = Make<BaseHero>("hero");
        data.SetHero(&hero);
        const std::vector<BaseEnemy*> enemies = AddEnemies(data, {"e0", "e1", "e2", "e3"});
        data.AddEnemy(enemies[1]);
        FlagGroupManager& gates = Make<FlagGroupManager>("gates");
        FlagGroupManager& others = Make<FlagGroupManager>("others");
        data.AddFlag(&gates);
        data.AddFlag(&others);

        c.kill(*enemies[1]);
        c.kill(*enemies[3]);
        c.kill(gates);
        c.kill(hero);
        EXPECT_EQ(data.Hero(), &hero) << "destruction waits for the end of the frame";
        EXPECT_EQ(data.Enemy().size(), 5u);

        world.Step(kFrame);

        EXPECT_EQ(data.Hero(), nullptr);
        EXPECT_EQ(Names(data.Enemy()), (std::vector<std::string>{"e0", "e2"}));
        EXPECT_EQ(Names(data.Flag()), (std::vector<std::string>{"others"}));
    }
}

TEST_F(PlayDataTest, ADeadEntryIsNeverTakenForAStrangerOrForNull) {
    GameManager& manager = MakeManager();
    PlayData& data = manager.GameData();
    const std::vector<BaseEnemy*> enemies = AddEnemies(data, {"dying", "stays"});
    data.AddEnemy(nullptr);
    enemies[0]->GetSceneObject().Destroy();
    world.Step(kFrame);

    // Removing by a pointer only ever matches a live entry; the dead ones just go.
    data.RemoveEnemy(nullptr);
    EXPECT_EQ(Names(data.Enemy()), (std::vector<std::string>{"stays"}));
    data.RemoveEnemy(enemies[1]);
    EXPECT_TRUE(data.Enemy().empty());
}

TEST_F(PlayDataTest, AnEnemyBackInItsPoolStaysListedUntilThePoolTakesItOut) {
    // Pools deactivate what they keep; only the pool knows when an enemy is reused.
    GameManager& manager = MakeManager();
    PlayData& data = manager.GameData();
    Engine::NamedObjectPool pool(world, "EnemyPool_pooled");
    const Engine::ObjectTemplate body(
        "pooled", [](Engine::SceneObject& root) { root.AddComponent<BaseEnemy>(); });
    Engine::SceneObject* object =
        pool.Spawn(body, glm::vec3(0.0f), glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
    ASSERT_NE(object, nullptr);
    object->SetName("pooled");
    data.AddEnemy(object->GetComponent<BaseEnemy>());
    ASSERT_TRUE(pool.Despawn(object));
    world.Step(kFrame);
    EXPECT_EQ(Names(data.Enemy()), (std::vector<std::string>{"pooled"}));
}

TEST_F(PlayDataTest, LeftAreasAreRecordedInOrderAsTheHeroTakesThePortals) {
    GameManager& manager = MakeManager();
    auto& generator = world.CreateObject("WorldGenerator").AddComponent<WorldGenerator>();
    generator.gameManager = &manager;
    const AreaTree chapter = AreaTreeGenerator().BuildStoryTree(3);
    generator.Generate(&chapter, "", Main::GameMode::Normal);
    ASSERT_NE(generator.curAreaNode, nullptr);
    Engine::SceneObject& hero = Testing::MakeLaneBody(world, "Hero", glm::vec3(0.0f, 0.0f, -10.0f));
    hero.AddComponent<BaseHero>().gameManager = &manager;
    std::vector<std::string> left;
    // The hero walks through the portal of each next node in turn.
    for (int step = 0; step < 2; ++step) {
        left.push_back(generator.curAreaNode->ID);
        ASSERT_FALSE(generator.curAreaNode->NextNodeIDList.empty());
        const AreaNode* next = generator.GetNodeFromID(generator.curAreaNode->NextNodeIDList[0]);
        ASSERT_NE(next, nullptr);
        Engine::SceneObject* door = Content::PortalGroupTemplate().Instantiate(world, nullptr);
        ASSERT_NE(door, nullptr);
        door->GetTransform().SetPosition(glm::vec3(0.0f, 0.0f, 10.0f * static_cast<float>(step)));
        door->GetComponent<AreaTriggerGroupManager>()->Init({next});
        world.Step(kFrame);
        hero.GetTransform().SetPosition(door->GetTransform().Position());
        world.Step(kFrame);
        ASSERT_EQ(generator.curAreaNode, next) << "the portal took the hero on";
        hero.GetTransform().SetPosition(glm::vec3(0.0f, 0.0f, -10.0f));
        door->Destroy();
        world.Step(kFrame);
    }
    ASSERT_EQ(left.size(), 2u);
    EXPECT_NE(left[0], left[1]);
    EXPECT_EQ(*manager.GameData().PassAreaID(), left);
}

TEST_F(PlayDataTest, ClearingRecordsGivesNewListsWhileHoldersKeepTheOldContents) {
    GameManager& manager = MakeManager();
    PlayData& data = manager.GameData();
    data.SavePassAreaID("node-1");
    data.SaveBeatBossIdx("area-3");
    data.SaveBeatBossIdx("area-3");
    const auto passedBefore = data.PassAreaID();
    const auto bossesBefore = data.BeatBossRecord();

    data.ClearPassAreaRecord();
    data.ClearBeatBossRecord();

    EXPECT_TRUE(data.PassAreaID()->empty());
    EXPECT_TRUE(data.BeatBossRecord()->empty());
    EXPECT_EQ(*passedBefore, (std::vector<std::string>{"node-1"}));
    EXPECT_EQ(*bossesBefore, (std::vector<std::string>{"area-3", "area-3"}));
}

TEST_F(PlayDataTest, EnemyAndFlagListsAreEmptiedInPlaceAndTheHeroStays) {
    GameManager& manager = MakeManager();
    PlayData& data = manager.GameData();
    BaseHero& hero = Make<BaseHero>("hero");
    data.SetHero(&hero);
    BaseEnemy& dead = Make<BaseEnemy>("dead");
    data.AddEnemy(&dead);
    data.AddEnemy(&Make<BaseEnemy>("alive"));
    data.AddFlag(&Make<FlagGroupManager>("gates"));
    const std::vector<Engine::Ref<BaseEnemy>>* enemies = &data.Enemy();
    const std::vector<Engine::Ref<FlagGroupManager>>* flags = &data.Flag();
    dead.Destroy();
    world.Step(kFrame);
    EXPECT_EQ(&data.Enemy(), enemies) << "dropping the dead keeps the list itself";

    data.ClearEnemy();
    data.ClearFlag();

    EXPECT_EQ(&data.Enemy(), enemies);
    EXPECT_EQ(&data.Flag(), flags);
    EXPECT_TRUE(data.Enemy().empty());
    EXPECT_TRUE(data.Flag().empty());
    EXPECT_EQ(data.Hero(), &hero);
}

}  // namespace
}  // namespace Quarn::Game
