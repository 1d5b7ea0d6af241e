// The game's own hero, made by the run from its configuration: its flying swords follow the
// sheet's counts, and a skill button's press reaches the upgrade skill a chain unlocked.
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "content/run/HeroContent.h"
#include "creatures/hero/BaseHero.h"
#include "creatures/skills/BaseSkill.h"
#include "engine/core/HeadlessDriver.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "framework/singletons/SingletonWorld.h"
#include "run/GameManager.h"
#include "run/PlayData.h"
#include "run/PlayerData.h"
#include "run/buffs/TempBuffManager.h"
#include "run/feedback/FrameManager.h"
#include "run/weapons/FlySword.h"
#include "run/world/WorldGenerator.h"
#include "run_ui/ActiveSkillBtn.h"
#include "tests/support/RunManagers.h"

namespace Quarn::WeaponTest {

namespace {

// The run pointer and everything reached through hero() and sheet() belong to the managers, so
// they hold only from SetUp until the managers' reset in TearDown.
class GameHeroWeaponsTest : public ::testing::Test {
protected:
    static constexpr int kStartFrames = 62;  // the hero arms its summons after 1 s of real time

    // The world is registered before the managers are built on it, and the generator is in place
    // before the one frame that runs the start-up.
    void SetUp() override {
        Framework::SingletonWorld::Set(&world);
        managers.emplace(world);
        run = &managers->Run();
        // A world without areas, so that the run's start-up goes through to its start.
        run->m_WorldGenerator =
            &world.CreateObject("WorldGenerator").AddComponent<Game::WorldGenerator>();
        run->m_WorldGenerator->gameManager = run;
        driver.RunFrames(1);
    }
    void TearDown() override {
        // The managers go while their world is still registered; the other way round they would be
        // destroyed with a null singleton world.
        managers.reset();
        Framework::SingletonWorld::Set(nullptr);
    }

    int Swords(bool big) const {
        int count = 0;
        for (const auto& summon : hero()->SummonsList()) {
            auto* sword = dynamic_cast<Game::FlySword*>(summon.Get());
            // A summon that is no flying sword casts to null and adds 0 to either count. With two
            // plain swords and one big one out, Swords(false) gives 2 and Swords(true) gives 1.
            count += sword != nullptr && sword->IsBigSword() == big ? 1 : 0;
        }
        return count;
    }
    Game::BaseHero* hero() const { return run->GameData().Hero(); }
    Game::PlayerData& sheet() { return run->m_PlayerData(); }

    // Declared first and so destroyed last: the driver is built on this world and the managers
    // live in it.
    Engine::World world;
    Engine::HeadlessDriver driver{world};
    std::optional<Quarn::Testing::RunManagers> managers;
    Game::GameManager* run = nullptr;
};

TEST_F(GameHeroWeaponsTest, TheHerosSwordsFollowTheSheetsCounts) {
    ASSERT_NE(hero(), nullptr);
    EXPECT_TRUE(hero()->SummonsList().empty()) << "no swords before the start delay";
    driver.RunFrames(kStartFrames);
    EXPECT_EQ(Swords(false), sheet().Skill_UnitCount.Value());
    EXPECT_EQ(Swords(true), 0);

    sheet().Skill_BigSwordUnitCount.SetValue(1);
    // One count rises as the other falls, so the total stays the same and only a check by kind can
    // tell that both were followed. From 3 plain swords the hero must end with 2 plain and 1 big.
    sheet().Skill_UnitCount.SetValue(sheet().Skill_UnitCount.Value() - 1);
    driver.RunFrames(2);
    EXPECT_EQ(Swords(true), 1);
    EXPECT_EQ(Swords(false), sheet().Skill_UnitCount.Value());
}

TEST_F(GameHeroWeaponsTest, ASkillButtonCastsTheUpgradeSkillItsChainUnlocked) {
    ASSERT_NE(hero(), nullptr);
    driver.RunFrames(kStartFrames);
    int casts = 0;
    // The listener ignores which skill was cast, so the counts below cover every cast the hero
    // reports.
    hero()->OnUseActiveSkill.Add([&casts](Skill::BaseSkill*) { ++casts; });
    auto& button = world.CreateObject("MultiSwordButton").AddComponent<UI::ActiveSkillBtn>();
    button.skillName = "MultiSword";
    button.CastActiveSkill();
    EXPECT_EQ(casts, 0) << "not gained yet";

    // No frame runs between this and the lookup, so the skill must be there as soon as the
    // attribute changes.
    sheet().PassiveSkill_MultiSword.SetValue(1);
    Skill::BaseSkill* skill = hero()->GetActiveSkill("MultiSword");
    ASSERT_NE(skill, nullptr);
    // Counted after the unlock but before the cast, so that a rise can be put down to the cast
    // alone.
    const int swords = Swords(false);
    button.CastActiveSkill();
    EXPECT_EQ(casts, 1);
    EXPECT_FALSE(skill->IsAvailable()) << "cooling after the cast";
    driver.RunFrames(2);
    EXPECT_GT(Swords(false), swords) << "the skill's timed boost adds swords";
}

}  // namespace

}  // namespace Quarn::WeaponTest
