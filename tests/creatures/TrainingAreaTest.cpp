// The training area: the hero shoots the dummies ahead of it, they die and come back.
#include "CreatureFixture.h"
#include "content/run/HeroContent.h"
#include "content/run/TrainingArea.h"
#include "content/run/pets/PetContent.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "run/summons/Dog.h"
#include "run/summons/Dragon.h"
#include "run/weapons/FlySword.h"
#include "run/world/WorldGenerator.h"
#include "tests/support/RunManagers.h"

namespace Quarn::CreatureTest {

namespace {

// Builds the training area in a bare world and lets it run, to check that the hero shoots, that
// dummies die and return, and that the summons match the sheet. SetUp registers the world as the
// singleton and TearDown clears it while the world member still exists. The main test wires the
// run manager by hand before the first frame, since that frame spawns the hero, and then drives
// the world in frames and seconds. The other two check the case without a manager and the shared
// hero configuration.
class TrainingAreaTest : public ::testing::Test {
protected:
    void SetUp() override { Framework::SingletonWorld::Set(&world); }
    void TearDown() override { Framework::SingletonWorld::Set(nullptr); }
    // Declared before the driver, which is built from it; members are destroyed in reverse order,
    // so the driver goes first.
    Engine::World world;
    Engine::HeadlessDriver driver{world};
};

TEST_F(TrainingAreaTest, TheHeroShootsDummiesThatDieAndComeBack) {
    // The run scene's managers as the game builds them. The dummies stand on a lane of their
    // own: a world without areas, whose enemies would join the run's list the test counts.
    Engine::Scene& scene = world.GetSceneManager().ActiveScene();
    Testing::RunManagers managers{world};
    Game::GameManager& run = managers.Run();
    run.m_WorldGenerator =
        &scene.CreateObject("WorldGenerator").AddComponent<Game::WorldGenerator>();
    run.m_WorldGenerator->gameManager = &run;
    Content::BuildTrainingArea(scene, &run);
    driver.RunFrames(1);  // the run's start-up spawns the hero
    Game::BaseHero* hero = run.GameData().Hero();
    ASSERT_NE(hero, nullptr);
    int kills = 0;
    int volleys = 0;
    run.OnEnemyDeath.Add([&kills](Game::BaseEnemy*) { ++kills; });
    hero->OnArrowShoot.Add([&volleys] { ++volleys; });
    driver.RunFrames(2);
    EXPECT_EQ(run.GameData().Enemy().size(), 5u);
    driver.RunSeconds(30.0);
    EXPECT_GT(volleys, 20);
    EXPECT_GE(kills, 2);
    EXPECT_EQ(run.GameData().Enemy().size(), 5u) << "every dead dummy came back";
    EXPECT_EQ(run.m_PlayerData().Health.Value(), 200) << "dummies do not reach the hero";
    // The sheet counts three swords and no animals: only the swords are summoned.
    std::size_t swords = 0;
    for (const Engine::Ref<Game::Summons>& summon : hero->SummonsList()) {
        EXPECT_EQ(dynamic_cast<Game::Dog*>(summon.Get()), nullptr);
        EXPECT_EQ(dynamic_cast<Game::Dragon*>(summon.Get()), nullptr);
        swords += dynamic_cast<Game::FlySword*>(summon.Get()) != nullptr ? 1 : 0;
    }
    EXPECT_EQ(swords, 3u);
}

TEST_F(TrainingAreaTest, WithoutARunManagerNothingIsBuilt) {
    // A null manager must be accepted and leave the scene without a hero.
    Content::BuildTrainingArea(world.GetSceneManager().ActiveScene(), nullptr);
    EXPECT_EQ(world.FindFirstActive<Game::BaseHero>(), nullptr);
}

TEST_F(TrainingAreaTest, TheSharedHeroConfigurationNamesItsSkillsOnce) {
    const auto config = Content::HeroConfigAsset();
    ASSERT_EQ(config->Skills.size(), 5u);
    // The skills are checked by position, so inserting one in the list shifts the checks below.
    // Each summonCountName is the text that ties a summon skill to its count in the sheet.
    EXPECT_EQ(config->Skills[0]->skillType, Skill::SkillType::NormalAttack);
    EXPECT_EQ(config->Skills[1]->summonCountName, "Skill_UnitCount");
    EXPECT_EQ(config->Skills[2]->summonCountName, "Skill_BigSwordUnitCount");
    // The animal summons are the pets' own shared skills, counted by the sheet.
    EXPECT_EQ(config->Skills[3], Content::DogSkillConfigAsset());
    EXPECT_EQ(config->Skills[3]->summonCountName, "Pet_DogCount");
    EXPECT_EQ(config->Skills[4], Content::DragonSkillConfigAsset());
    EXPECT_EQ(config->Skills[4]->summonCountName, "Pet_DragonCount");
    // Repeated calls give the same object, so a change made through one pointer shows up for every
    // holder.
    EXPECT_EQ(config, Content::HeroConfigAsset());
}

}  // namespace

}  // namespace Quarn::CreatureTest
