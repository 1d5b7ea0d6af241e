// The training area: the hero shoots the dummies ahead of it, they die and come back.
#include "CreatureFixture.h"
#include "content/run/HeroContent.h"
#include "content/run/TrainingArea.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"

namespace Quarn::CreatureTest {

namespace {

class TrainingAreaTest : public ::testing::Test {
protected:
    void SetUp() override { Framework::SingletonWorld::Set(&world); }
    void TearDown() override { Framework::SingletonWorld::Set(nullptr); }
    Engine::World world;
    Engine::HeadlessDriver driver{world};
};

TEST_F(TrainingAreaTest, TheHeroShootsDummiesThatDieAndComeBack) {
    Engine::Scene& scene = world.GetSceneManager().ActiveScene();
    auto& run = scene.CreateObject("GameManager").AddComponent<Game::GameManager>();
    Content::BuildTrainingArea(scene);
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
}

TEST_F(TrainingAreaTest, WithoutARunManagerNothingIsBuilt) {
    Content::BuildTrainingArea(world.GetSceneManager().ActiveScene());
    EXPECT_EQ(world.FindFirstActive<Game::BaseHero>(), nullptr);
}

TEST_F(TrainingAreaTest, TheSharedHeroConfigurationNamesItsSkillsOnce) {
    const auto config = Content::HeroConfigAsset();
    ASSERT_EQ(config->Skills.size(), 2u);
    EXPECT_EQ(config->Skills[0]->skillType, Skill::SkillType::NormalAttack);
    EXPECT_EQ(config->Skills[1]->summonCountName, "Skill_UnitCount");
    EXPECT_EQ(config, Content::HeroConfigAsset());
}

}  // namespace

}  // namespace Quarn::CreatureTest
