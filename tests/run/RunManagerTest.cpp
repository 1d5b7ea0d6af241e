// Tests of the run manager in a scene of its own (no app root): restart order, the victory
// delay, the run's numbers, sight queries, first-boss marker and the sheet's start scrolls.
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "creatures/enemy/BaseEnemy.h"
#include "creatures/enemy/MonsterSpawnManager.h"
#include "creatures/hero/BaseHero.h"
#include "engine/core/LogCapture.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "framework/events/BusEvents.h"
#include "framework/events/Dispatcher.h"
#include "framework/events/SubscriptionList.h"
#include "framework/save/GameSave.h"
#include "framework/singletons/SingletonWorld.h"
#include "framework/tables/SubChallengeConfigs.h"
#include "run/GameManager.h"
#include "run/RunRandom.h"
#include "run/buffs/TempBuffManager.h"
#include "run/pets/PetManager.h"
#include "run/world/AreaTreeGenerator.h"
#include "run/world/WorldGenerator.h"
#include "scrolls/ScrollContainer.h"
#include "scrolls/ScrollData.h"
#include "scrolls/ScrollEvents.h"
#include "scrolls/ScrollManager.h"
#include "tests/support/BossFight.h"
#include "tests/support/RunManagers.h"

namespace Quarn::Game {
namespace {

// The tests count time in these steps: 60 of them make one second.
constexpr float kFrame = 1.0f / 60.0f;
using Quarn::Enemy::EnemyType;

// A pet manager that counts the run's calls, in the place of the run scene's.
struct CountingPets : PetManager {
    std::vector<std::string> calls;
    // Neither override calls the base class, so the run's calls are recorded and no pets are set
    // up or released.
    void Init(GameManager&, BaseHero*) override { calls.emplace_back("Init"); }
    void ReleaseAll() override { calls.emplace_back("ReleaseAll"); }
};
struct BusCount {
    int heard = 0;
    void On(Event::EventArgs&) { ++heard; }
};

class RunManagerTest : public ::testing::Test {
protected:
    // The world is made current before the managers are built in it, and the generator is linked
    // to the run in both directions by hand before the first step, because that step runs the
    // start-up.
    void SetUp() override {
        Framework::SingletonWorld::Set(&world);
        managers.emplace(world);
        run = &managers->Run();
        // The tests place their own hero, or none: the run spawns none of its own.
        run->m_heroConfig = nullptr;
        // The stage's world, which the run scene's managers do not build.
        generator = &Add<WorldGenerator>("WorldGenerator");
        generator->gameManager = run;
        run->m_WorldGenerator = generator;
        scrolls = run->m_ScrollManager.Get();
        spawner = run->m_MonsterSpawnManager.Get();
        buffs = TempBuffManager::Instance();
        ASSERT_NE(scrolls, nullptr);
        ASSERT_NE(spawner, nullptr);
        ASSERT_NE(buffs, nullptr);
        bosses.emplace(world, *run, *spawner, [this] { world.Step(kFrame); });
        world.Step(kFrame);  // the start-up
        ASSERT_TRUE(run->isInited);
        // The run scene's pet manager gives way to one that counts (one pet manager a scene).
        Engine::SceneObject& petObject = run->m_PetManager.Get()->GetSceneObject();
        // Replaced after the start-up, so the first Init went to the scene's own manager. The step
        // between Destroy and AddComponent lets the old one go before its successor arrives on the
        // same object.
        run->m_PetManager.Get()->Destroy();
        world.Step(kFrame);
        pets = &petObject.AddComponent<CountingPets>();
        run->m_PetManager = pets;
    }
    // Taken down in reverse: the arena holds references to the run and the spawner, so it goes
    // before the managers, and the world stops being the current one last.
    void TearDown() override {
        bosses.reset();
        managers.reset();
        Framework::SingletonWorld::Set(nullptr);
    }
    template <class T>
    T& Add(const char* name) {
        return world.CreateObject(name).AddComponent<T>();
    }
    /// An enemy of that type from the run's spawner at position, ready for play (a big boss
    /// waits for its meeting).
    BaseEnemy& Spawn(EnemyType type, glm::vec3 position) {
        return bosses->Spawn(type, "1_0", 10, position, "Foe");
    }

    /// The run plays the first node of a chapter of two layers (no content: no enemies); with
    /// last, that node is the chapter's last.
    void PlayChapter(bool last) {
        // The generator is handed the address of the fixture's chapter. A node counts as the
        // chapter's last when no node follows it, so emptying NextNodeIDList is enough to make it
        // so.
        generator->Generate(&chapter, "", Main::GameMode::Normal);
        ASSERT_NE(generator->curAreaNode, nullptr);
        if (last) {
            generator->curAreaNode->NextNodeIDList.clear();
        }
    }
    /// A big boss of the current area from the run's spawner, met by the hero walking into the
    /// area's boss zone.
    BaseEnemy& MeetBigBoss(EnemyType type = EnemyType::AncientBoss) {
        // Needs a current node, so PlayChapter must have run. Boss and zone are tied together by
        // this node's ID.
        const std::string area = generator->curAreaNode->ID;
        auto step = [this] { world.Step(kFrame); };
        // The hero's body is made on the first call and reused, so one test can meet several
        // bosses with the same hero.
        if (heroBody == nullptr) {
            heroBody = &world.CreateObject("Hero");
            heroBody->AddComponent<BaseHero>().gameManager = run;
            Testing::GiveTouchVolume(*heroBody);
        }
        // The boss has to stand in the area before the hero walks in, because entering the zone is
        // what starts the meeting.
        BaseEnemy& boss = bosses->Spawn(type, area, 10, {0, 0, 5});
        Testing::WalkIntoBossZone(world, *heroBody, area, step);
        return boss;
    }

    // Members are destroyed in reverse order: arena, managers, world, then this chapter, which
    // therefore outlives the generator that was given its address.
    const AreaTree chapter = AreaTreeGenerator().BuildStoryTree(2);
    Engine::World world;
    std::optional<Testing::RunManagers> managers;  // the run scene's, on the shipped data
    std::optional<Testing::BossArena> bosses;      // from the run's spawner
    // From here on the pointers own nothing; they point at objects in the world or the managers.
    // This one stays null until the first MeetBigBoss.
    Engine::SceneObject* heroBody = nullptr;
    GameManager* run = nullptr;
    WorldGenerator* generator = nullptr;
    ScrollManager* scrolls = nullptr;
    CountingPets* pets = nullptr;
    TempBuffManager* buffs = nullptr;
    MonsterSpawnManager* spawner = nullptr;
};

TEST_F(RunManagerTest, ARestartUndoesTimedBuffsBeforeTheSheetIsResetAndRedeploysPets) {
    buffs->AddBuff("Shield", "DefMultiplier", 100.0f, 60.0f);
    ASSERT_FLOAT_EQ(run->m_PlayerData().DefMultiplier, 100.0f);
    float seen = 0.0f;  // the sheet's factor as the buff is undone
    // The handler reads the sheet at the moment the buff is cleared. Were the sheet reset first,
    // it would see the plain 1 and not 100.
    buffs->OnClearBuff.Add([this, &seen](const std::string&, const std::string&) {
        seen = run->m_PlayerData().DefMultiplier;
    });
    pets->calls.clear();
    run->GameRestart();
    EXPECT_FLOAT_EQ(seen, 100.0f) << "undone while the sheet still held the buff";
    EXPECT_FLOAT_EQ(run->m_PlayerData().DefMultiplier, 1.0f) << "no factor left over";
    // The old pets are released before the new ones are set up; the calls were emptied just before
    // the restart, so both entries stem from it.
    EXPECT_EQ(pets->calls, (std::vector<std::string>{"ReleaseAll", "Init"}));
}

TEST_F(RunManagerTest, TheLastBigBossSchedulesVictoryInRealTimeAndOthersDoNot) {
    BusCount victory;
    Quarn::Event::SubscriptionList subscriptions;
    subscriptions.Add(Event::Dispatcher::Instance()->Subscribe("Victory", &victory, &BusCount::On));
    PlayChapter(false);
    // A following node is named explicitly, so this boss is not the last whatever the generated
    // tree holds.
    generator->curAreaNode->NextNodeIDList = {"2_0"};
    BaseEnemy& boss = MeetBigBoss();
    Testing::KillByHit(boss);
    ASSERT_TRUE(boss.IsDead());
    // 120 steps are 2 s, well beyond the 1.2 s after which a scheduled victory would have arrived.
    for (int i = 0; i < 120; ++i) {
        world.Step(kFrame);
    }
    EXPECT_EQ(victory.heard, 0) << "a boss with a node after it ends nothing";

    // The same node becomes the chapter's last, so the next boss differs from the first in nothing
    // but that.
    generator->curAreaNode->NextNodeIDList.clear();
    BaseEnemy& last = MeetBigBoss();
    // Time is stopped after the meeting and before the kill, so the whole delay falls into the
    // pause. A delay counted in game time would not end.
    world.GetTime().timeScale = 0.0f;  // a panel is open
    Testing::KillByHit(last);
    ASSERT_TRUE(last.IsDead());
    for (int i = 0; i < 66; ++i) {
        world.Step(kFrame);
    }
    EXPECT_EQ(victory.heard, 0) << "1.1 s: not yet";
    // 66 + 12 = 78 steps are 1.3 s, so the 1.2 s mark lies between the two checks.
    for (int i = 0; i < 12; ++i) {
        world.Step(kFrame);
    }
    EXPECT_EQ(victory.heard, 1) << "1.2 s of real time, while the game is paused";
    subscriptions.Clear();
}

TEST_F(RunManagerTest, TheLastBigBossOfARunThatHasEndedSchedulesNothing) {
    BusCount victory;
    Quarn::Event::SubscriptionList subscriptions;
    subscriptions.Add(Event::Dispatcher::Instance()->Subscribe("Victory", &victory, &BusCount::On));
    PlayChapter(true);
    Testing::KillByHit(MeetBigBoss());  // the chapter's last boss
    // Sent in the same frame as the kill, while the boss's own victory is still waiting. The
    // counter hears this one; 90 steps, or 1.5 s, would bring the second if it were not held back.
    Bus::Send<Bus::Victory>(true);      // the hero reached the end object first
    for (int i = 0; i < 90; ++i) {
        world.Step(kFrame);
    }
    EXPECT_EQ(victory.heard, 1) << "one end a run";

    // The restart opens a new run that can end again. The order is now turned round: the run ends
    // first and the boss dies afterwards, so the kill itself must schedule nothing.
    run->GameRestart();
    PlayChapter(true);
    Bus::Send<Bus::GameOver>(false);  // a defeat while the boss falls
    BaseEnemy& boss = MeetBigBoss();
    Testing::KillByHit(boss);
    ASSERT_TRUE(boss.IsDead());
    for (int i = 0; i < 90; ++i) {
        world.Step(kFrame);
    }
    EXPECT_EQ(victory.heard, 1) << "a lost run is not won after it";
    subscriptions.Clear();
}

TEST_F(RunManagerTest, NumbersWithoutTheAppRootFollowTheLevel) {
    generator->curLevel = 4;
    // With no app root the difficulty is simply the current level, here 4.
    EXPECT_FLOAT_EQ(run->GetCurrentDifficulty(), 4.0f);
    RunRandom::Seed(5);
    for (int i = 0; i < 200; ++i) {
        const float gold = run->GetMonsterGold(EnemyType::NormalEnemy);
        EXPECT_GE(gold, 30.0f);
        EXPECT_LE(gold, 84.0f);
        // The cast cuts off the fraction, so this holds for whole multiples of 6 alone: 42 / 6 = 7
        // passes, while 45 / 6 = 7.5 would be compared with 7. With the bounds above, the gold is
        // 6 times a number from 5 to 14.
        EXPECT_FLOAT_EQ(gold / 6.0f, static_cast<float>(static_cast<int>(gold / 6.0f)));
        const float boss = run->GetMonsterGold(EnemyType::LevelBoss);
        EXPECT_GE(boss, 540.0f);
        EXPECT_LE(boss, 654.0f);
    }
    EXPECT_FLOAT_EQ(run->GetFlagMulti("Health", 3.0f), 3.0f) << "no flag row: unchanged";
    // Fixes the border from both sides: mode 39 is still a main chapter, 40 no longer is.
    for (int mode = 0; mode <= 44; ++mode) {
        EXPECT_EQ(GameManager::IsMainChapter(static_cast<Main::GameMode>(mode)), mode < 40);
    }
}

TEST_F(RunManagerTest, SightIsComputedOncePerFrameAndTheClosestIsStrictlyAhead) {
    BaseHero& hero = Add<BaseHero>("hero");
    hero.GetTransform().SetPosition({0, 0, 0});
    run->GameData().SetHero(&hero);
    BaseEnemy& near = Spawn(EnemyType::NormalEnemy, {0, 0, 5});
    BaseEnemy& far = Spawn(EnemyType::NormalEnemy, {0, 0, 13});
    // Level with the hero: in sight at distance 3, but with the same z, so it does not count as
    // ahead.
    BaseEnemy& level = Spawn(EnemyType::NormalEnemy, {3, 0, 0});
    // Within the distance behind the hero at which the spawner takes an enemy back.
    BaseEnemy& behind = Spawn(EnemyType::NormalEnemy, {0, 0, -1.5f});
    // Sight is a matter of distance and not direction, so the enemy behind the hero is in the
    // list. The entries come in the order of spawning.
    const std::vector<BaseEnemy*> seen = run->GetInsightEnemy(0.0f);
    EXPECT_EQ(seen, (std::vector<BaseEnemy*>{&near, &level, &behind})) << "13 is not below 13";
    // Killed without a step in between, to tell the list kept for the frame from one computed
    // anew.
    near.SetCurrentHealth(0);
    EXPECT_EQ(run->GetInsightEnemy(0.0f).size(), 3u) << "the same frame keeps its list";
    // The closest enemy is searched without the sight limit: far is returned although, at 13, it
    // is not in the sight list.
    EXPECT_EQ(run->GetClosestEnemy(), &far) << "dead and level enemies are not ahead";
    world.Step(kFrame);
    EXPECT_EQ(run->GetInsightEnemy(0.0f), (std::vector<BaseEnemy*>{&level, &behind}));
}

TEST_F(RunManagerTest, OnlyThePlayersFirstBossIsMarkedAndTheLastBossLeavesNoMark) {
    PlayChapter(true);
    Testing::KillByHit(MeetBigBoss(EnemyType::LevelBoss));
    EXPECT_TRUE(run->SaveData()->LifetimeLog.empty()) << "the chapter's last boss drops nothing";
    // Both bosses stand before either is killed, so the mark depends on the order of the deaths,
    // not of the spawns.
    BaseEnemy& first = Spawn(EnemyType::EliteBoss, {0, 0, 5});
    BaseEnemy& second = Spawn(EnemyType::NormalBoss, {0, 0, 5});
    Testing::KillByHit(Spawn(EnemyType::NormalEnemy, {0, 0, 5}));
    EXPECT_TRUE(run->SaveData()->LifetimeLog.empty());
    Testing::KillByHit(first);
    Testing::KillByHit(second);
    // The second boss adds no further entry. These two types leave the mark even though the
    // current node is the chapter's last.
    EXPECT_EQ(run->SaveData()->LifetimeLog, (std::vector<std::string>{"FirstBoss"}));
}

class SheetStartScrollsTest : public RunManagerTest {
protected:
    void SetUp() override {
        // The base set-up comes first because it finds the scroll manager and runs the start-up;
        // subscribing afterwards keeps the start-up's own "GetScroll" out of the counts.
        RunManagerTest::SetUp();
        for (const char* name : {"Alpha", "Beta"}) {
            ScrollData entry;
            entry.Name = name;
            entry.Config = std::make_shared<BaseGameScroll>(name);
            // Leaves room for Alpha to be taken twice in the challenge test.
            entry.Config->maxGetAmount = 5;
            catalogue.AllEvents.push_back(entry);
        }
        // The lookup is built after both entries are in and before the manager receives the
        // catalogue.
        catalogue.InitDict();
        scrolls->SetCatalogue(&catalogue);
        subscriptions_.Add(Event::Dispatcher::Instance()->Subscribe(
            "GetScroll", this, &SheetStartScrollsTest::OnGetScroll));
    }
    void TearDown() override {
        // The subscription points at this fixture, so it is dropped before the base class takes
        // the managers down.
        subscriptions_.Clear();
        RunManagerTest::TearDown();
    }
    void OnGetScroll(Event::EventArgs& args) {
        // Holds the names of the latest send alone, while sends counts them over the whole test.
        granted.clear();
        for (const ScrollData* scroll : *Bus::Payload<Bus::GetScroll, 0>(args)) {
            granted.push_back(scroll->Name);
        }
        ++sends;
    }
    static void Equip(Common::IntTextMap& slots, std::vector<std::string> names) {
        for (std::size_t i = 0; i < names.size(); ++i) {
            // The position becomes the slot number, so an empty name still takes up its slot.
            slots.Add(static_cast<std::int32_t>(i), names[i]);
        }
    }

    ScrollContainer catalogue;
    std::vector<std::string> granted;
    int sends = 0;

    Quarn::Event::SubscriptionList subscriptions_;
};

TEST_F(SheetStartScrollsTest, TheBookEquipsTheCurrentPresetOrTheOldSlotsWhenItIsMissing) {
    Common::GameSave save;
    save.ScrollBook_Preset.push_back(std::make_unique<Common::IntTextMap>());
    // Slot 1 is empty and slot 2 names a scroll the catalogue lacks. Both are passed over, and
    // Alpha in slot 3 is still granted.
    Equip(*save.ScrollBook_Preset[0], {"Beta", "", "Gone", "Alpha"});
    // The old slots differ from the preset, so the granted names tell which of the two was used.
    Equip(save.ScrollBook_SlotEquipKey, {"Alpha"});
    Engine::LogCapture log;
    run->m_PlayerData().InitScrollBook(save, *scrolls);
    EXPECT_EQ(granted, (std::vector<std::string>{"Beta", "Alpha"}));
    EXPECT_TRUE(log.Contains("no scroll Gone"));

    // There is one preset, at index 0, so index 1 has none and the old slots step in.
    save.ScrollBook_Preset_CurrentIdx.SetValue(1);
    run->m_PlayerData().InitScrollBook(save, *scrolls);
    EXPECT_EQ(granted, (std::vector<std::string>{"Alpha"}));
    EXPECT_TRUE(log.Contains("scroll preset1 is null, use old data"));
    // One send for each InitScrollBook, however many scrolls it carries.
    EXPECT_EQ(sends, 2);
}

TEST_F(SheetStartScrollsTest, AChallengeLevelTriggersItsStartScrollsCountTimes) {
    std::map<std::string, std::vector<ChallengeData>, std::less<>> table;
    table["Sub2"].resize(2);
    // Rows are found by position, level 2 at index 1. The first row stays without skills, so
    // picking the wrong one would grant nothing.
    table["Sub2"][1].Skills = {{"Alpha", 2}, {"Missing", 1}, {"Beta", 1}};
    PlayerData& sheet = run->m_PlayerData();
    scrolls->Init();
    // The first two are not challenge modes, and Sub1 is one without an entry in this table.
    for (Main::GameMode mode : {Main::GameMode::C39, Main::GameMode::Main, Main::GameMode::Sub1}) {
        sheet.InitChallengeBuff(mode, 2, *scrolls, table);
    }
    EXPECT_TRUE(scrolls->ValidScrollList().empty()) << "other modes and missing rows: nothing";
    sheet.InitChallengeBuff(Main::GameMode::Sub2, 2, *scrolls, table);
    // Missing is skipped without stopping Beta after it, and the two triggers of Alpha share one
    // entry whose ActiveTimes is 2.
    ASSERT_EQ(scrolls->ValidScrollList().size(), 2u);
    EXPECT_EQ(scrolls->ValidScrollList()[0].Scroll->AssetName(), "Alpha");
    EXPECT_EQ(scrolls->ValidScrollList()[0].ActiveTimes, 2);
    EXPECT_EQ(scrolls->ValidScrollList()[1].ActiveTimes, 1);
}

}  // namespace
}  // namespace Quarn::Game
