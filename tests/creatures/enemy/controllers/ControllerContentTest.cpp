// The authored controller enemies and bosses: each spawns as its kind and acts near the hero,
// the small-boss selector reaches every boss kind in the chapter's first levels, and the areas
// that name them place them.
#include <gtest/gtest.h>

#include <set>

#include "content/run/enemies/ControllerEnemyContent.h"
#include "content/run/world/EnemyContent.h"
#include "creatures/enemy/boss/BlackKnightController.h"
#include "creatures/enemy/boss/SimpleBossController.h"
#include "creatures/enemy/boss/SoldierBossMonsterController.h"
#include "creatures/enemy/controllers/BossWallController.h"
#include "creatures/enemy/controllers/BrotherMonsterController.h"
#include "creatures/enemy/controllers/ShamanMonsterController.h"
#include "run/world/AreaBossSelector.h"
#include "run/world/AreaInteractItem.h"
#include "run/world/EventInteractItem.h"
#include "tests/creatures/enemy/controllers/ControllerFixture.h"

namespace Quarn::EnemyAiTest {

namespace {

using ControllerContentTest = ControllerFixture;

// A dynamic cast, so a controller derived from T passes too.
template <class T>
bool Is(Game::BaseEnemy* enemy) {
    return dynamic_cast<T*>(enemy) != nullptr;
}

TEST_F(ControllerContentTest, EveryAuthoredKindSpawnsAsItsControllerAndActsNearTheHero) {
    SpawnHero(glm::vec3(0.0f));
    const Content::ControllerEnemyConfigs& c = Content::ControllerEnemyAssets();
    // The summoner and the knight are spawned as their own types because the test reads them
    // later. The others come back as BaseEnemy, so a wrong controller shows up as a failed type
    // check on its own line.
    auto& summoner = SpawnNow<Game::SummonerMonsterController>(c.summoner, EnemyType::NormalBoss,
                                                               glm::vec3(-2, 0, 8));
    EXPECT_TRUE(Is<Game::ShamanMonsterController>(
        &SpawnNow<Game::BaseEnemy>(c.shaman, EnemyType::NormalEnemy, glm::vec3(1, 0, 5))));
    EXPECT_TRUE(Is<Game::SimpleMonsterController>(
        &SpawnNow<Game::BaseEnemy>(c.imp, EnemyType::NormalEnemy, glm::vec3(-1, 0, 5))));
    EXPECT_TRUE(Is<Game::BossWallController>(
        &SpawnNow<Game::BaseEnemy>(c.bossWall, EnemyType::Invincible, glm::vec3(0, 0, 12))));
    EXPECT_TRUE(Is<Game::BrotherMonsterController>(
        &SpawnNow<Game::BaseEnemy>(c.brother, EnemyType::Invincible, glm::vec3(0, 0, 0), "Bro")));
    EXPECT_TRUE(Is<Game::SoldierBossMonsterController>(
        &SpawnNow<Game::BaseEnemy>(c.soldier, EnemyType::NormalBoss, glm::vec3(2, 0, 8))));
    auto& knight = SpawnNow<Game::BlackKnightController>(c.blackKnight, EnemyType::NormalBoss,
                                                         glm::vec3(0, 0, 2.5f));
    EXPECT_TRUE(Is<Game::SimpleBossController>(
        &SpawnNow<Game::BaseEnemy>(c.naga, EnemyType::NormalBoss, glm::vec3(0, 0, 4))));
    // The subscription comes after the spawn, so the state the knight began in is not recorded.
    // The set fills only when the knight changes state later.
    std::set<std::string> knightStates;
    knight.OnChangeState.Add(
        [&knightStates](const std::string& state, float) { knightStates.insert(state); });

    // Ten seconds with all of them alive together around one hero, which gives the summoner time
    // to call its minions and the knight time to act.
    Frames(600);
    EXPECT_GE(summoner.Summons().size(), 1u) << "the summoner filled slots with its minions";
    EXPECT_FALSE(knightStates.empty()) << "the knight went through its states";
    // One life of each is enough: the rest of the run's behaviour is tested per controller.
}

// The shipped rival companion drops its aimed fire on a hero standing still (no lead): the fire
// hurts the hero as an enemy attack and heals the rival by its hit recovery.
TEST_F(ControllerContentTest, TheRivalsAimedFireHurtsTheHeroAndHealsTheRival) {
    Game::BaseHero& hero = SpawnHero(glm::vec3(0.0f));
    // With no forward speed the hero stays at the origin, so fire aimed at that spot still meets
    // it on landing.
    run->m_PlayerData().SpeedForwardMulti.SetValue(0.0f);
    int hurts = 0;
    hero.OnHealthValueChange.Add(
        [&hurts](Game::IWeapon*, Game::DamageOrigin origin, std::int64_t change, bool, bool) {
            // Counts only losses caused by an enemy attack, so a gain in health or a hit of
            // another origin is not taken for the fire.
            hurts += origin == Game::DamageOrigin::EnemyAttack && change < 0 ? 1 : 0;
        });
    const Content::ControllerEnemyConfigs& c = Content::ControllerEnemyAssets();
    auto& rival = SpawnNow<Game::BrotherMonsterController>(c.brother, EnemyType::Invincible,
                                                           glm::vec3(0.6f, 0.0f, 2.0f), "Bro");
    // Read after the spawn and before the first shot can land, so the later difference is the
    // recovery alone.
    const std::int64_t before = rival.CurrentHealth();
    // Runs single frames and stops at the first hit, after at most 240 frames or 4 s. Larger steps
    // could let a second hit land and add another recovery, and the exact sum below would no
    // longer hold.
    for (int frame = 0; frame < 4 * 60 && hurts == 0; ++frame) {
        Frames(1);
    }
    ASSERT_GT(hurts, 0) << "the fire fell on the hero";
    EXPECT_EQ(rival.CurrentHealth(), before + rival.hitHeroRecover) << "and healed the rival";
}

// Five levels face five kinds, so each level must give a different boss; one repeat would leave
// another kind out. No world is needed, because only authored content is read.
TEST(ControllerBossSelection, TheFirstLevelsOfAChapterMeetEveryBossKind) {
    const auto selector = Content::ControllerBossSelector();
    std::set<const EnemyConfig*> met;
    for (int level = 1; level <= 5; ++level) {
        met.insert(selector->GetBoss(0, level).get());
    }
    const Content::ControllerEnemyConfigs& c = Content::ControllerEnemyAssets();
    for (const auto& boss :
         {c.summoner, c.soldier, c.blackKnight, c.naga, Content::EnemyConfigAssets().warlord}) {
        // The lookup is by address, which works because the selector hands out the same shared
        // configurations as the asset lists, not copies of them.
        EXPECT_EQ(met.count(boss.get()), 1u) << boss->ID;
    }
}

// The authoring functions decide by the item's name what to add, so the name is set before each
// call. The rest of the item keeps its defaults, which shows that the name alone is enough.
TEST(ControllerPlacement, TheNamedAreasPlaceTheControllerEnemiesAndTheLevelBossItsWall) {
    Game::AreaInteractItem mix;
    mix.name = "Area_Forest_Mix";
    Content::AuthorControllerEnemies(mix);
    const Content::ControllerEnemyConfigs& c = Content::ControllerEnemyAssets();
    // Compares pointers and their order, so the imp must come first and nothing else may be in the
    // box.
    EXPECT_EQ(mix.enemyList.randomEnemyBox,
              (std::vector<std::shared_ptr<EnemyConfig>>{c.imp, c.shaman}));
    Game::EventInteractItem level;
    level.name = "Event_BossLevel";
    Content::AuthorControllerBosses(level);
    EXPECT_EQ(level.bossWall, c.bossWall);
    Game::EventInteractItem normal;
    normal.name = "Event_BossNormal";
    Content::AuthorControllerBosses(normal);
    // Both sides must be the same object, so repeated calls of ControllerBossSelector have to
    // return one shared selector.
    EXPECT_EQ(normal.bossSelector, Content::ControllerBossSelector());
}

}  // namespace

}  // namespace Quarn::EnemyAiTest
