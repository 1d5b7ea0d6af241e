// The enemy's health label and type icon through the spawner's pools: the label follows health
// once a frame, a pooled enemy's next life starts with one clean listener and none of the last
// life's stray objects, and the icon matches the enemy's kind.
#include <gtest/gtest.h>

#include "content/run/enemy_shots/HealthLabelContent.h"
#include "creatures/enemy/ui/EnemyIconSet.h"
#include "creatures/enemy/ui/HealthUIController.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "tests/creatures/enemy/EnemyFixture.h"

namespace Quarn::EnemyTest {
namespace {

using Creature::HealthUIController;
using Quarn::Enemy::EnemyIconSet;

// Each call makes a new config with 60 health and its own template. Tests that need the pool to
// return the same body therefore spawn one config twice.
std::shared_ptr<EnemyConfig> Labelled(const std::string& id) {
    auto config = MakeEnemy(id, 60);
    config->AssetRefPrefab3D = Engine::ObjectTemplate("Body_" + id, [](Engine::SceneObject& root) {
        root.AddComponent<Engine::BoxCollider>().SetSize(glm::vec3(0.6f));
        auto& enemy = root.AddComponent<Game::BaseEnemy>();
        // The label is part of the template, so it is pooled together with the body and has to be
        // reset for each life, not built again.
        Content::AddHealthLabel(root, enemy, 1.0f);
    });
    return config;
}

class HealthLabelTest : public EnemyFixture {
protected:
    Game::BaseEnemy& SpawnOne(const std::shared_ptr<EnemyConfig>& config,
                              EnemyType type = EnemyType::NormalEnemy) {
        // The check is on the growth of the list, so it also works when a test spawns a second
        // time. It is an expectation and not an assert, because an assert cannot be used in a
        // function that returns a value.
        const std::size_t before = spawned.size();
        Spawn(config, type, glm::vec3(0.0f, 0.0f, 5.0f));
        Frames(2);
        EXPECT_EQ(spawned.size(), before + 1);
        return *spawned.back();
    }
    static HealthUIController& Label(Game::BaseEnemy& enemy) {
        EXPECT_TRUE(enemy.hpUIController);
        return *enemy.hpUIController.Get();
    }
    static std::string Shown(Game::BaseEnemy& enemy) { return Label(enemy).healthTMP->GetText(); }
    // The change goes through the enemy's health event with a negative amount, so the label learns
    // of it by the same route as from an arrow.
    static void Hit(Game::BaseEnemy& enemy, std::int64_t amount) {
        enemy.OnHealthValueChange.Invoke(nullptr, Game::DamageOrigin::Arrow, -amount, false, false);
    }
};

TEST_F(HealthLabelTest, TenHitsInAFrameRefreshTheTextOnceWithTheLastHealth) {
    SpawnHero(glm::vec3(0.0f, 0.0f, -20.0f));
    Game::BaseEnemy& enemy = SpawnOne(Labelled("Dummy"));
    EXPECT_EQ(Shown(enemy), "60") << "the full health at once";
    // The spawn has already refreshed the label, so the test measures from this number and not
    // from zero.
    const int before = Label(enemy).Refreshes();
    for (int i = 0; i < 10; ++i) {
        Hit(enemy, 1);
    }
    // The health has dropped ten times by now, but the text has not been written. The hits only
    // mark the label, and the next frame writes 60 - 10 = 50 in one go.
    EXPECT_EQ(Shown(enemy), "60") << "not before the frame's end";
    Frames(1);
    EXPECT_EQ(Shown(enemy), "50");
    EXPECT_EQ(Label(enemy).Refreshes(), before + 1);
    Frames(3);
    EXPECT_EQ(Label(enemy).Refreshes(), before + 1) << "a clean label stays as it is";
}

TEST_F(HealthLabelTest, APooledEnemysNextLifeHasOneListenerItsFullHealthAndNoStrays) {
    SpawnHero(glm::vec3(0.0f, 0.0f, -20.0f));
    const auto config = Labelled("Pooled");
    Game::BaseEnemy& first = SpawnOne(config);
    // The address is kept to show later that the second life uses this same label and not a new
    // one.
    HealthUIController* label = &Label(first);
    int bossBar = 0;
    // This stands for a listener from outside the body, such as a boss bar. It counts in the first
    // life and must hear nothing of the second.
    first.OnHealthUIUpdate.Add([&bossBar](std::int64_t) { ++bossBar; });
    Engine::SceneObject& stray = world.CreateObject("Effect", &first.GetSceneObject());
    // A watching reference, because the object itself may no longer be touched once the body has
    // been through the pool.
    const Engine::Ref<Engine::SceneObject> strayRef(&stray);
    Hit(first, 25);
    Frames(1);
    EXPECT_EQ(Shown(first), "35");
    Kill(first);
    Frames(1);

    Game::BaseEnemy& second = SpawnOne(config);
    // Everything below depends on this: a different body would have no old listener or stray
    // object to lose.
    ASSERT_EQ(&second, &first) << "the pool hands the same body out again";
    EXPECT_EQ(&Label(second), label) << "the template's label stays";
    EXPECT_FALSE(strayRef) << "what hung under the last life is gone";
    EXPECT_EQ(second.OnHealthUIUpdate.Count(), 1u) << "only the label hears the new life";
    EXPECT_EQ(Shown(second), "60");
    // The counter is not zero, since it heard the first life. The test therefore compares it
    // before and after the new hit.
    const int heard = bossBar;
    Hit(second, 5);
    Frames(1);
    EXPECT_EQ(Shown(second), "55");
    EXPECT_EQ(bossBar, heard) << "the last life's listener is gone";
}

TEST_F(HealthLabelTest, TheIconFollowsTheKindAndAnEmptySlotHidesIt) {
    SpawnHero(glm::vec3(0.0f, 0.0f, -20.0f));
    Game::BaseEnemy& boss = SpawnOne(Labelled("Boss"), EnemyType::NormalBoss);
    Engine::Image& icon = *Label(boss).enemyIcon.Get();
    EXPECT_EQ(icon.SpriteKey(), "enemy/boss_small");
    EXPECT_TRUE(icon.GetSceneObject().ActiveSelf());

    // The set is copied before its icon is cleared. Enemies share the original, and a change there
    // would reach the other labels too.
    auto noBossIcon = std::make_shared<EnemyIconSet>(*Content::EnemyIconAsset());
    noBossIcon->smallBossIcon.clear();
    Label(boss).enemyIconSO = noBossIcon;
    // An elite boss uses the same small icon as a normal boss, so clearing that one key leaves it
    // with an empty slot.
    Label(boss).SetEnemyIcon(static_cast<int>(EnemyType::EliteBoss));
    EXPECT_FALSE(icon.GetSceneObject().ActiveSelf()) << "no icon: the slot is hidden";
    Label(boss).SetEnemyIcon(static_cast<int>(EnemyType::Chest));
    // The slot was hidden a moment ago, so setting a real icon has to switch it on again as well
    // as change the sprite.
    EXPECT_TRUE(icon.GetSceneObject().ActiveSelf());
    EXPECT_EQ(icon.SpriteKey(), "enemy/enemy_normal");
    EXPECT_EQ(Content::EnemyIconAsset()->smallBossIcon, "enemy/boss_small")
        << "the shared set is never changed by a label";
}

TEST(EnemyIconSetTest, EachKindHasItsIcon) {
    EnemyIconSet set;
    set.normalEnemyIcon = "normal";
    set.smallBossIcon = "small";
    set.bigBossIcon = "big";
    // The three keys differ, so a wrong branch shows up at once. Kinds without an icon of their
    // own, Undefined among them, fall back to the normal one.
    const std::pair<EnemyType, const char*> cases[] = {
        {EnemyType::Undefined, "normal"},      {EnemyType::NormalEnemy, "normal"},
        {EnemyType::NormalBoss, "small"},      {EnemyType::EliteBoss, "small"},
        {EnemyType::AncientBoss, "big"},       {EnemyType::LevelBoss, "big"},
        {EnemyType::Chest, "normal"},          {EnemyType::Challenge, "normal"},
        {EnemyType::ChallengeElite, "normal"}, {EnemyType::Invincible, "normal"},
    };
    for (const auto& [type, icon] : cases) {
        EXPECT_EQ(set.GetIcon(type), icon) << static_cast<int>(type);
    }
}

}  // namespace
}  // namespace Quarn::EnemyTest
