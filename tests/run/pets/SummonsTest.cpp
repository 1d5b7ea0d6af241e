// The dog and the dragon beside the hero: following, reach, bites and bullets, frame by frame.
#include <gtest/gtest.h>

#include <memory>

#include "content/run/pets/PetContent.h"
#include "creatures/skills/BaseSkill.h"
#include "engine/core/SceneObject.h"
#include "engine/physics/Collider.h"
#include "run/RunRandom.h"
#include "run/summons/Dog.h"
#include "run/summons/Dragon.h"
#include "tests/creatures/CreatureFixture.h"

namespace Quarn::CreatureTest {
namespace {

// Sets a dog or a dragon beside a hero and steps it frame by frame against enemies at known
// distances. Summon builds the animal from its content template, hands it the run and then calls
// Setup with skill, target and a source for the hero's position. Results are read from the hero's
// hit events, the enemy's health and the animal's own position. A fixed random seed and a hero at
// the origin keep the runs repeatable. The skill is passed by address, so each test keeps it alive
// for as long as the animal acts.
class SummonsTest : public RunFixture {
protected:
    void SetUp() override {
        RunFixture::SetUp();
        Game::RunRandom::Seed(11);
        hero = &SpawnHero();
        hero->GetTransform().SetPosition(glm::vec3(0.0f));
    }
    template <class T>
    T& Summon(const Engine::ObjectTemplate& shape, Skill::BaseSkill& skill,
              Creature::Creature* target) {
        Engine::SceneObject* object = shape.Instantiate(world, nullptr);
        // T has to be the component which the given template carries, since the pointer is used
        // directly.
        T* summon = object->GetComponent<T>();
        summon->gameManager = run;  // as the hero hands its run to what it summons
        // The position is given as a function and not as a value, so the animal can see where the
        // hero stands at the time it asks.
        summon->Setup(&skill, target, [this] { return hero->GetTransform().Position(); });
        return *summon;
    }
    /// A ready enemy with a body the summons can touch.
    Game::BaseEnemy& Target(std::int32_t health, const glm::vec3& position) {
        Game::BaseEnemy& enemy = SpawnEnemy(health, position);
        enemy.GetSceneObject().AddComponent<Engine::SphereCollider>().SetRadius(0.5f);
        return enemy;
    }
    Game::BaseHero* hero = nullptr;
};

TEST_F(SummonsTest, TheDogRunsAtATargetInReachBitesItAndComesBackWhenItGoesMissing) {
    Skill::BaseSkill skill(Content::DogSkillConfigAsset());
    Game::BaseEnemy& enemy = Target(1000, glm::vec3(0.0f, 0.0f, 4.0f));
    int bites = 0;
    hero->OnDogHitEnemy.Add([&](Game::BaseEnemy*, std::int64_t damage) {
        EXPECT_EQ(damage, bites == 0 ? 5 : 5);  // 0.5 % of 1000, then of 995 (4.975 -> 5)
        ++bites;
    });
    Game::Dog& dog = Summon<Game::Dog>(Content::DogTemplate(), skill, &enemy);
    EXPECT_GT(dog.radius, 0.0f);
    Frames(120);
    EXPECT_TRUE(dog.IsOut());
    // The bound is the dog's own radius plus the 0.5 of the enemy's sphere, which is the distance
    // at which the two touch.
    EXPECT_LT(glm::distance(dog.GetTransform().Position(), enemy.GetTransform().Position()),
              dog.radius + 0.5f);
    EXPECT_EQ(bites, 2) << "a bite at once, the next after the one-second cooldown";
    EXPECT_EQ(enemy.CurrentHealth(), 1000 - 5 - 5);

    dog.OnAttackTargetChange(nullptr);
    // No frame runs after the target is taken away, so the dog has to be back within the call
    // itself.
    EXPECT_FALSE(dog.IsOut());
    EXPECT_LT(glm::distance(dog.GetTransform().Position(), hero->GetTransform().Position()), 1.0f);
}

TEST_F(SummonsTest, TheDogStaysBesideTheHeroWhileTheTargetIsOutOfReach) {
    Skill::BaseSkill skill(Content::DogSkillConfigAsset());
    // Thirty units away, against four in the test above: the dog holds this enemy as its target
    // but must not set out.
    Game::BaseEnemy& far = SpawnEnemy(1000, glm::vec3(0.0f, 0.0f, 30.0f));
    Game::Dog& dog = Summon<Game::Dog>(Content::DogTemplate(), skill, &far);
    const glm::vec3 start = dog.GetTransform().Position();
    Frames(30);
    EXPECT_FALSE(dog.IsOut());
    EXPECT_EQ(dog.GetTransform().Position(), start);
    EXPECT_EQ(far.CurrentHealth(), 1000);
}

TEST_F(SummonsTest, TheDogBitesTableOfHealths) {
    Skill::BaseSkill skill(Content::DogSkillConfigAsset());
    Game::Dog& dog = Summon<Game::Dog>(Content::DogTemplate(), skill, nullptr);
    // Half a percent of each health falls on a half and is rounded to the even number: 0.5 gives
    // 0, 1.5 gives 2, 2.5 gives 2 and 3.5 gives 4. Rounding halves up would give 1, 2, 3 and 4.
    const std::pair<std::int32_t, std::int64_t> cases[] = {{100, 0}, {300, 2}, {500, 2}, {700, 4}};
    for (const auto& [health, damage] : cases) {
        Game::BaseEnemy& enemy = SpawnEnemy(health);
        // The bite is called directly, so reach and cooldown play no part and a single dog can go
        // through the whole table.
        EXPECT_EQ(dog.AttackEnemy(&enemy), damage) << health;
        EXPECT_EQ(enemy.CurrentHealth(), health - damage) << health;
    }
}

TEST_F(SummonsTest, TheDragonFollowsTheHeroAndSpitsBulletsThatHurtOnItsCooldown) {
    Skill::BaseSkill skill(Content::DragonSkillConfigAsset());
    // The enemy stands at the dragon's own height of 0.6, straight ahead, and has health enough to
    // outlast the hits.
    Game::BaseEnemy& enemy = Target(100000, glm::vec3(0.0f, 0.6f, 5.0f));
    int hits = 0;
    hero->OnDragonHitEnemy.Add([&](Game::BaseEnemy*, std::int64_t) { ++hits; });
    Game::Dragon& dragon = Summon<Game::Dragon>(Content::DragonTemplate(), skill, &enemy);
    // Checked before a frame has run, so the dragon must already be at its place above and just
    // behind the hero.
    EXPECT_LT(glm::distance(dragon.GetTransform().Position(), glm::vec3(0.0f, 0.6f, -0.2f)), 0.5f);
    Frames(1);
    EXPECT_GT(dragon.attackCoolDown, 1.0f) << "a new dragon spits in its first frame";
    Frames(60);
    // Bullets need time to arrive, so the test asks for at least one hit and not for an exact
    // number.
    EXPECT_GE(hits, 1);
    EXPECT_LT(enemy.CurrentHealth(), 100000);

    // The hero moves on: the dragon closes the gap.
    hero->GetTransform().SetPosition(glm::vec3(0.0f, 0.0f, 2.0f));
    // The hero is moved by its transform here, so the dragon is told by hand. From the origin, the
    // step and the new position are the same vector.
    dragon.OnMasterMove(glm::vec3(0.0f, 0.0f, 2.0f));
    Frames(60);
    // The hero's z of 2 less the 0.2 that the dragon keeps behind gives 1.8.
    EXPECT_NEAR(dragon.GetTransform().Position().z, 1.8f, 0.5f);
}

}  // namespace
}  // namespace Quarn::CreatureTest
