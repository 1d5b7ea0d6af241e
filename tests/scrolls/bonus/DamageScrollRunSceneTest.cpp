// The damage scrolls in the run scene as the game builds it: the chapter's chest, boss and
// level-up offers hold them, a picked card hooks the run's formulas and goes with the run, a
// boss the game kills builds the stacks, and a resumed run gets its stacks back.
#include <gtest/gtest.h>

#include <cstdint>
#include <set>
#include <string>
#include <vector>

#include "creatures/IWeapon.h"
#include "creatures/enemy/BaseEnemy.h"
#include "creatures/enemy/EnemyType.h"
#include "creatures/hero/BaseHero.h"
#include "framework/events/BusEvents.h"
#include "run/FileSaveManager.h"
#include "run/PlayData.h"
#include "run/PlayerData.h"
#include "run/buffs/TempBuffManager.h"
#include "run/formula/GameFormula.h"
#include "scrolls/ScrollContainer.h"
#include "scrolls/ScrollEvents.h"
#include "scrolls/ScrollManager.h"
#include "scrolls/bonus/DamageHookScrolls.h"
#include "scrolls/bonus/StackingScrolls.h"
#include "scrolls/timed/TimedBuffScrolls.h"
#include "tests/run/RunWiringFixture.h"
#include "tests/support/BossFight.h"

namespace Quarn::RunTest {
namespace {

using Quarn::Enemy::EnemyType;

// Plays the game's own run scene and checks that the damage scrolls take hold in it through the
// real managers, bus events and boss deaths. Each test begins with StartRun; a pick goes out as a
// bus event, the scroll then changes the run's formula or the hero's sheet, and the test reads the
// result there. The scroll assets outlive a run, so references to them are kept across restarts
// and the lobby, while the formula and the sheet are fetched again through Run(). The names listed
// here are the cards that the offers must be able to bring up.
const std::vector<std::string> kDamageScrolls{
    "BossStrike",       "BossPunisher",    "EliteSlayer",          "ExecuteBlade",
    "LongRangeAssault", "LongRangeSniper", "MonsterCounter",       "BossEpicCritDmgBoost",
    "BerserkChain",     "BerserkWill",     "ArrowSwordSurge",      "HurtCritRateUp",
    "EyeForEye",        "BountyHunter",    "DungeonExpert",        "BossCritDmgStack",
    "DoubleEdgeBlade",  "ArrowKillBoost",  "SwordKillBoost",       "BattleFieldVeteran",
    "CloseRangeHeal",   "BowSwordSync",    "SwordBowSync",         "FatalArrow",
    "HolyArrow",        "SwordStrike",     "ChestPunisher",        "BossCritRateUp",
    "HighHPCrit",       "LowHPCrit",       "BossRareCritDmgBoost", "TreasureHunt",
    "StrongerKiller"};

// An arrow as the formulas see it.
struct ArrowOnly : Game::IWeapon {
    void OnHitEnemy(Game::BaseEnemy*, std::int64_t, bool, bool) override {}
    void OnKillEnemy(Game::BaseEnemy*) override {}
    float GetHealMulti() override { return 0.0f; }
    // Hooks that tell arrows from swords ask for this kind, so it is the one answer here that
    // matters to a damage calculation made without a shot.
    Game::WeaponKind Kind() const override { return Game::WeaponKind::Arrow; }
};

class DamageScrollRunSceneTest : public Testing::RunWiringFixture {
protected:
    Common::GameSave& Save() {
        return *Main::MainManager::Instance()->GameSaveManager()->SaveData();
    }
    Game::ScrollManager& Scrolls() { return *Game::ScrollManager::Instance(); }
    const Game::ScrollData& Entry(const std::string& name) {
        const Game::ScrollData* entry = Scrolls().GetScroll(name);
        EXPECT_NE(entry, nullptr) << name;
        return *entry;
    }
    /// Picks the scroll's card, as the choice panel applies it.
    void Pick(const std::string& name) { Bus::Send<Bus::GetScroll>(Bus::ScrollList{&Entry(name)}); }
    template <class T>
    T& Asset(const std::string& name) {
        auto* asset = dynamic_cast<T*>(Entry(name).Config.get());
        EXPECT_NE(asset, nullptr) << name;
        return *asset;
    }
    /// An enemy of that type from the run scene's spawner, killed through its damage channel
    /// (its spawner then takes it back into its pool).
    void KillOne(EnemyType type) {
        Testing::BossArena bosses(World(), Run(), *Run().m_MonsterSpawnManager,
                                  [this] { driver->RunFrames(1); });
        Game::BaseEnemy& enemy = bosses.Spawn(
            type, "1_0", 100,
            Run().GameData().Hero()->GetTransform().Position() + glm::vec3(0.0f, 0.0f, 40.0f));
        Testing::BossArena::Kill(enemy);
    }
    void KillASmallBoss() { KillOne(EnemyType::NormalBoss); }
    /// The first live enemy the run has spawned, once it has one.
    Game::BaseEnemy* SpawnedEnemy() {
        Game::BaseEnemy* found = nullptr;
        driver->RunUntil(
            [&] {
                for (const Engine::Ref<Game::BaseEnemy>& enemy : Run().GameData().Enemy()) {
                    if (enemy && enemy->CurrentHealth() > 0) {
                        found = enemy.Get();
                        return true;
                    }
                }
                return false;
            },
            3000);
        return found;
    }
};

TEST_F(DamageScrollRunSceneTest, TheChestBossAndLevelUpOffersHoldEveryDamageScroll) {
    ASSERT_NO_FATAL_FAILURE(StartRun());
    // Chests and bosses offer by rarity, the level-up arrow and sword cards.
    const std::vector<Game::ScrollType> rarities{Game::ScrollType::Normal, Game::ScrollType::Rare,
                                                 Game::ScrollType::Epic,
                                                 Game::ScrollType::Legendary};
    const std::vector<Game::ScrollType> levelUp{Game::ScrollType::Arrow, Game::ScrollType::Sword};
    std::set<std::string> offered;
    // One offer holds only a few cards, so the names are gathered over many. 400 rounds of three
    // cards ask for 1200 cards from each list of types, and the set keeps each name once.
    for (int i = 0; i < 400; ++i) {
        for (const auto* types : {&rarities, &levelUp}) {
            for (const Game::ScrollData* entry : Scrolls().GetScrolls(3, *types)) {
                offered.insert(entry->Name);
            }
        }
    }
    for (const std::string& name : kDamageScrolls) {
        EXPECT_TRUE(offered.count(name)) << name;
        EXPECT_NE(Entry(name).Config->AssetName(), "") << name;
    }
}

TEST_F(DamageScrollRunSceneTest, APickedHookChangesTheRunsHitsAndStaysWithThatRun) {
    ASSERT_NO_FATAL_FAILURE(StartRun());
    MakeHeroStrong();
    Game::BaseEnemy* enemy = SpawnedEnemy();
    ASSERT_NE(enemy, nullptr);
    // BossStrike gives nothing against normal enemies, so the spawned enemy is turned into a boss
    // before the first figure is taken.
    enemy->InitType(EnemyType::NormalBoss);
    Game::GameFormula& formula = Run().Formula();
    ArrowOnly arrow;
    // Taken before the pick, with the same arguments as the later call, so that the hook is the
    // only difference between the two.
    const std::int64_t plain = formula.GetEnemyHurtDmg(&arrow, enemy, false, false, 1.0f);
    Pick("BossStrike");
    const float multi = formula.GetArrowDmgMulti();
    // The hook's 0.2 is added to the arrow multiplier and does not multiply it. Dividing by the
    // multiplier takes it out, and the raised one is put in: with a plain hit of 1000 and a
    // multiplier of 2, the result is 1000 / 2 x 2.2 = 1100, not 1200.
    EXPECT_EQ(formula.GetEnemyHurtDmg(&arrow, enemy, false, false, 1.0f),
              Game::GameFormula::Round(static_cast<float>(plain) / multi * (multi + 0.2f)));
    auto& strike = Asset<Game::BossStrikeScroll>("BossStrike");
    EXPECT_EQ(strike.Registrations(), 1);

    // A restart starts the run over: the card's hook goes with what the run owned.
    Run().GameRestart();
    driver->RunFrames(2);
    EXPECT_EQ(Run().Formula().DmgMultiplyActions.Count(), 0U);
    EXPECT_EQ(strike.Registrations(), 0);
    // A count of 1 after picking again shows both that the card can be hooked anew after a restart
    // and that no older hook is still in the list.
    Pick("BossStrike");
    EXPECT_EQ(Run().Formula().DmgMultiplyActions.Count(), 1U);

    // The next run of the same app starts with empty lists and the asset holds nothing.
    Run().GoLobby();
    ASSERT_TRUE(RunUntilScene("Lobby"));
    ASSERT_NO_FATAL_FAILURE(PlayUntilStarted());
    EXPECT_EQ(Run().Formula().DmgMultiplyActions.Count(), 0U);
    EXPECT_EQ(strike.Registrations(), 0);
}

TEST_F(DamageScrollRunSceneTest, TheFirstBossTheHeroFellsBuildsTheBossStacks) {
    ASSERT_NO_FATAL_FAILURE(StartRun());
    MakeHeroStrong();
    Pick("BountyHunter");
    Pick("BossCritDmgStack");
    auto& bounty = Asset<Game::BountyHunterScroll>("BountyHunter");
    auto& crit = Asset<Game::BossCritDmgStackScroll>("BossCritDmgStack");
    const Game::PlayerData& sheet = Run().m_PlayerData();
    // The real hero's numbers are not round, so the checks below compare against what the sheet
    // held before the first boss fell.
    const float critBefore = sheet.CritDmgMulti.Value();
    const float swordBefore = sheet.Skill_DmgMultiplier.Value();
    int bosses = 0;
    // A multiplier never goes below 0 here, so -1 tells a listener that never ran from one that
    // read an empty stack.
    float bountyBefore = -1.0f;
    Run().OnEnemyDeath.Add([&](Game::BaseEnemy* enemy) {
        // IsBoss comes first, so bosses counts bosses alone; the multiplier is kept for the first
        // of them and later deaths leave it as it was.
        if (enemy->IsBoss() && bosses++ == 0) {
            bountyBefore = bounty.currentMultiplier;
        }
    });
    // The walk ends as soon as one boss has fallen. The checks below expect exactly one step on
    // each stack, and a second boss would add another.
    ASSERT_TRUE(Walk([&] { return bosses > 0; }, 20000)) << "no boss fell";
    // The run's boss events come before its death event.
    EXPECT_NEAR(bountyBefore, bounty.dmgMultiplier, 1e-6f);
    EXPECT_NEAR(crit.curAddValue, crit.addCritDmgStep, 1e-6f);
    EXPECT_NEAR(sheet.CritDmgMulti.Value(), critBefore + crit.addCritDmgStep, 1e-5f);
    EXPECT_NEAR(sheet.Skill_DmgMultiplier.Value(), swordBefore + bounty.dmgMultiplier, 1e-5f);
}

TEST_F(DamageScrollRunSceneTest, AResumedRunGetsItsStacksBackOnceAndWithinTheirCaps) {
    ASSERT_NO_FATAL_FAILURE(StartRun());
    MakeHeroStrong();
    Pick("DoubleEdgeBlade");
    Pick("BossCritDmgStack");
    Pick("ArrowSwordSurge");
    auto& blade = Asset<Game::DoubleEdgeBladeScroll>("DoubleEdgeBlade");
    auto& crit = Asset<Game::BossCritDmgStackScroll>("BossCritDmgStack");
    auto& surge = Asset<Game::ArrowSwordSurgeScroll>("ArrowSwordSurge");
    // Up to the caps: the blade's bonus reaches exactly 1 (stored as a whole number).
    for (int i = 0; i < 80; ++i) {
        KillOne(EnemyType::NormalEnemy);
    }
    for (int i = 0; i < 5; ++i) {
        KillASmallBoss();
    }
    surge.curLayer = 7;
    const float hurt = blade.getHurtMulti;
    ASSERT_FLOAT_EQ(blade.dmgEnhance, blade.maxEnhanceRate);
    ASSERT_FLOAT_EQ(crit.curAddValue, crit.maxCritDmg());
    const Game::PlayerData& sheet = Run().m_PlayerData();
    const float arrow = sheet.NormalAtk_DmgMultiplier.Value();
    const float sword = sheet.Skill_DmgMultiplier.Value();
    const float critDmg = sheet.CritDmgMulti.Value();
    const float def = sheet.DefMultiplier.Value();
    Game::FileSaveManager::Instance()->DebugSaveFile();
    const auto record = Save().IngameRecord;
    ASSERT_NE(record, nullptr);

    Run().GoLobby();
    ASSERT_TRUE(RunUntilScene("Lobby"));
    EXPECT_FLOAT_EQ(blade.dmgEnhance, 0.0f) << "the lobby keeps no stack";
    Main::MainManager::Instance()->SetFileSavedData(record);
    ASSERT_NO_FATAL_FAILURE(PlayUntilStarted());
    const Game::PlayerData& resumed = Run().m_PlayerData();
    EXPECT_FLOAT_EQ(blade.dmgEnhance, blade.maxEnhanceRate);
    EXPECT_NEAR(blade.getHurtMulti, hurt, 1e-6f);
    EXPECT_FLOAT_EQ(crit.curAddValue, crit.maxCritDmg());
    EXPECT_EQ(surge.curLayer, 7);
    EXPECT_NEAR(resumed.NormalAtk_DmgMultiplier.Value(), arrow, 1e-5f) << "counted once";
    EXPECT_NEAR(resumed.Skill_DmgMultiplier.Value(), sword, 1e-5f);
    EXPECT_NEAR(resumed.CritDmgMulti.Value(), critDmg, 1e-5f);
    EXPECT_NEAR(resumed.DefMultiplier.Value(), def, 1e-5f);
    // Past their caps nothing grows in the resumed run.
    KillASmallBoss();  // a kill and a small boss's death
    EXPECT_FLOAT_EQ(blade.dmgEnhance, blade.maxEnhanceRate);
    EXPECT_NEAR(blade.getHurtMulti, hurt, 1e-6f);
    EXPECT_NEAR(resumed.CritDmgMulti.Value(), critDmg, 1e-5f);
}

}  // namespace
}  // namespace Quarn::RunTest
