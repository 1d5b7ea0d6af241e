// What the player meets in the run scene the game builds: scroll offers from drops, the enemies'
// numbers, statuses and damage totals, the speed button, the shake of a hurt, and a wyrm that
// turns to the road before its breath.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <glm/gtc/quaternion.hpp>
#include <optional>
#include <string>
#include <vector>

#include "content/run/enemy_moves/MoveEnemyContent.h"
#include "creatures/enemy/BaseEnemy.h"
#include "creatures/enemy/MonsterSpawnManager.h"
#include "creatures/enemy/controllers/BossWallController.h"
#include "creatures/enemy/controllers/BrotherMonsterController.h"
#include "creatures/hero/BaseHero.h"
#include "creatures/hero/PlayerMoveManager.h"
#include "creatures/skills/BaseSkill.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/render/CameraComponent.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "run/ItemManager.h"
#include "run/buffs/TempBuffEffectController.h"
#include "run/buffs/TempBuffManager.h"
#include "run/feedback/FeedbackManager.h"
#include "run/pools/HeroCastObjPoolManager.h"
#include "run/speed/SpeedUpBtnController.h"
#include "run/stats/DamageStatistic.h"
#include "run/status/AbnormalStatusManager.h"
#include "run/world/AreaPortal.h"
#include "run_ui/HealthChangeUI.h"
#include "scrolls/ScrollData.h"
#include "scrolls/ScrollManager.h"
#include "scrolls/core/GameEventTrigger.h"
#include "tests/run/RunWiringFixture.h"

namespace Quarn::RunTest {
namespace {

using Game::DamageOrigin;

// Every test starts a seeded run and checks the live scene objects, and most first walk the hero
// forward until a wanted event has happened. Where a test listens to the run's events, the handler
// is added after the start and before the walk, so it hears only what happens from then on.
// Handlers copy what they need into locals of the test, and the walk's condition reads those
// locals before each frame. The frame limits turn a thing that never happens into a failed
// assertion instead of an endless loop.
class RunSceneWiringTest : public Testing::RunWiringFixture {
protected:
    // The run's scroll pick-ups lying on the ground now.
    std::vector<Game::GameEventTrigger*> ScrollPickups() {
        std::vector<Game::GameEventTrigger*> found;
        RunScene().CollectActive(found);
        return found;
    }
    // Steps the hero onto the object and lets the contact and the offer run.
    void StepOnto(const Engine::SceneObject& object) {
        Engine::SceneObject* heroNode = Run().GetHeros();
        ASSERT_NE(heroNode, nullptr);
        // The position is set again before each frame, so the hero's own running cannot carry him
        // off the object. The loop ends as soon as a choice opens. After 30 frames without one it
        // returns quietly, and the caller's check of the open panels has to report it.
        for (int frame = 0; frame < 30 && OpenChoices().empty(); ++frame) {
            heroNode->GetTransform().SetPosition(object.GetTransform().Position());
            driver->RunFrames(1);
        }
    }
};

TEST_F(RunSceneWiringTest, AFallenBossLeavesAScrollChoiceArmedForItsKindAndTheLevel) {
    StartRun();
    MakeHeroStrong();
    Game::BaseEnemy* boss = nullptr;
    Quarn::Enemy::EnemyType kind = Quarn::Enemy::EnemyType::Undefined;
    int levelAtDeath = 0;
    std::string bossArea;
    // Only the first boss is recorded. Its area, kind and the run's level are copied at the moment
    // of death, because the level can move on later. Afterwards the pointer serves only as a flag
    // and is not followed again.
    Run().OnEnemyDeath.Add([&](Game::BaseEnemy* enemy) {
        if (boss == nullptr && enemy->IsBoss()) {
            boss = enemy;
            bossArea = enemy->AreaID;
            kind = enemy->EnemyType();
            levelAtDeath = Run().GetCurrentLevel();
        }
    });
    ASSERT_TRUE(Walk([&] { return boss != nullptr; }, 20000)) << "no boss fell";
    // The walk returns on the first check after the death, before another frame has run, so one
    // more frame gives the pick-up time to appear.
    driver->RunFrames(1);

    const std::vector<Game::GameEventTrigger*> pickups = ScrollPickups();
    // The exact count also guards the call to front() below, which needs a filled list.
    ASSERT_EQ(pickups.size(), 1u) << "the boss left one scroll pick-up";
    Game::GameEventTrigger& pickup = *pickups.front();
    EXPECT_EQ(pickup.GetSceneObject().Name(), "ScrollChest");
    ASSERT_TRUE(pickup.CurrentScrollChance()) << "armed with the chances of its kind";
    const auto& rows = Main::MainManager::Instance()->ScrollChanceData();
    const Game::ScrollChanceData* row = nullptr;
    // Takes the first row whose level is not below the level at death. With rows for levels 5, 10
    // and 20, for example, a death at level 7 or at level 10 picks the row for 10, and a death at
    // 21 finds none and fails the assertion below. This relies on the rows standing in ascending
    // order of level.
    for (const auto& candidate : rows) {
        if (candidate.Level >= levelAtDeath) {
            row = &candidate;
            break;
        }
    }
    ASSERT_NE(row, nullptr);
    // Any kind other than the three named here is held to the normal boss's chances. The reference
    // points into the row, which the assertion above has shown to exist.
    const Game::ScrollChance& expected =
        kind == Quarn::Enemy::EnemyType::LevelBoss     ? row->LevelBoss
        : kind == Quarn::Enemy::EnemyType::AncientBoss ? row->AncientBoss
        : kind == Quarn::Enemy::EnemyType::EliteBoss   ? row->EliteBoss
                                                       : row->NormalBoss;
    EXPECT_EQ(pickup.CurrentScrollChance()->Legendary, expected.Legendary);
    EXPECT_EQ(pickup.CurrentScrollChance()->Normal, expected.Normal);

    // The big boss's area joins the beaten-boss record that the camera and the mover read.
    if (Quarn::Enemy::IsBigBossType(kind)) {
        const auto& beaten = *Run().GameData().BeatBossRecord();
        // Asking for exactly one entry catches an area that was left out as well as one that was
        // recorded twice.
        EXPECT_EQ(std::count(beaten.begin(), beaten.end(), bossArea), 1) << bossArea;
    }

    StepOnto(pickup.GetSceneObject());
    driver->RunFrames(30);  // the panel lays out its cards once it is in
    const std::vector<UI::UISelectEventPanel*> open = OpenChoices();
    ASSERT_EQ(open.size(), 1u) << "touching it opens a scroll choice";
    // Comparing the panel itself tells the scroll choice from the weapon choice, since
    // OpenChoices() can return either.
    EXPECT_EQ(open.front(), Panels()->m_uiSelectEventPanel.Get());
    // This matters for the next step too: AnswerOpenChoices() passes over a panel that has no
    // cards, which would leave the choice open.
    EXPECT_FALSE(open.front()->Cards().empty());
    EXPECT_TRUE(pickup.IsActivate());
    AnswerOpenChoices();
    // These frames give the panel time to close and a second offer, if there were one, time to
    // open.
    driver->RunFrames(5);
    EXPECT_TRUE(OpenChoices().empty()) << "a used pick-up offers once";
}

TEST_F(RunSceneWiringTest, TheTalentChestAtTheStartOffersAWeaponChoice) {
    StartRun();
    Game::ItemManager* items = Run().GetItemManager();
    ASSERT_NE(items, nullptr);
    // Where the start-up puts it for a player whose talents give a starting buff.
    Engine::SceneObject* chest =
        items->CreateItem("TalentScrollChest", Run().heroSpawnPos + glm::vec3(0.0f, 0.0f, 1.5f));
    // StepOnto() takes the object by reference, so the chest has to exist before it is
    // dereferenced.
    ASSERT_NE(chest, nullptr);
    ASSERT_NE(chest->GetComponent<Game::GameEventTrigger>(), nullptr);
    StepOnto(*chest);
    const std::vector<UI::UISelectEventPanel*> open = OpenChoices();
    ASSERT_EQ(open.size(), 1u);
    EXPECT_EQ(open.front(), Panels()->m_uiSelectWeaponPanel.Get())
        << "the talent chest offers weapons, like a level-up";
}

TEST_F(RunSceneWiringTest, EnemiesShowTheirDamageCountItAndCarryTheirDefenceAsAStatus) {
    StartRun();
    MakeHeroStrong();
    std::vector<Engine::Ref<Game::BaseEnemy>> spawned;
    int numbersSeen = 0;
    int defendedSeen = 0;
    int plainSeen = 0;
    // An assertion that fails in here leaves only this handler, not the test: the walk goes on,
    // but the test is still marked as failed.
    Run().OnGenerateEnemy.Add([&](Game::BaseEnemy* enemy) {
        // The optional separates two cases: no value means the enemy has no status set at all,
        // while a value of 0 means it has a set with nothing in it.
        const std::optional<int> count = enemy->GetStatusCount();
        ASSERT_TRUE(count.has_value()) << "every enemy of the run has a status set";
        if (enemy->Defense() > 0.0f) {
            const auto status = enemy->GetCastedStatus(EnemyCondition::Defense_Value);
            ASSERT_NE(status, nullptr);
            EXPECT_EQ(status->value, enemy->Defense());
            ++defendedSeen;
        } else {
            // An enemy without defence must carry an empty set, not a defence status with the
            // value 0.
            EXPECT_EQ(*count, 0);
            ++plainSeen;
        }
        // Kept as references to be resolved later, because many of these enemies die during the
        // walk and the loop at the end has to be able to tell.
        spawned.emplace_back(enemy);
    });
    Utility::DamageStatistic* statistic = Utility::DamageStatistic::Instance();
    ASSERT_NE(statistic, nullptr) << "the run scene keeps the damage totals";
    ASSERT_TRUE(Walk(
        [&] {
            std::vector<UI::HealthChangeUI*> numbers;
            RunScene().CollectActive(numbers);
            // The numbers are on screen only for a while, so the highest count seen in any frame
            // is kept. The counters for defended and plain enemies only grow as well, so the
            // conditions need not come true in the same frame.
            numbersSeen = std::max(numbersSeen, static_cast<int>(numbers.size()));
            // The swords may land the first hits: the walk goes on until an arrow has too.
            return numbersSeen > 0 && defendedSeen > 0 && plainSeen > 0 &&
                   statistic->DamageDict()->contains(DamageOrigin::Arrow);
        },
        20000))
        << numbersSeen << " numbers, " << defendedSeen << " defended, " << plainSeen << " plain";
    const auto totals = statistic->DamageDict();
    ASSERT_TRUE(totals->contains(DamageOrigin::Arrow)) << "the hero's arrows were counted";
    // An entry alone could hold a total of zero, so the sum is checked as well.
    EXPECT_GT(totals->at(DamageOrigin::Arrow), 0.0f);

    // The defence cut lowers the status with it.
    for (const auto& ref : spawned) {
        Game::BaseEnemy* enemy = ref.Get();
        if (enemy != nullptr && !enemy->IsDead() && enemy->Defense() > 0.0f) {
            // Read before the cut, because the expected value is derived from it: a defence of 40
            // cut by 0.5 must leave a status value of 20. The status is compared, not the defence,
            // to show that the two change together.
            const float before = enemy->Defense();
            enemy->SubDefPercent(0.5f);
            EXPECT_EQ(enemy->GetStatusValue(EnemyCondition::Defense_Value), before * 0.5f);
            // One living, defended enemy is enough, and the cut is applied only to that one.
            break;
        }
    }
}

TEST_F(RunSceneWiringTest, TheSpeedButtonStepsTheGameSpeedAndTheSlowMotionReturnsToIt) {
    StartRun();
    Game::SpeedUpBtnController* speed = Game::SpeedUpBtnController::Instance();
    ASSERT_NE(speed, nullptr);
    Engine::Button* press = speed->GetSceneObject().GetComponent<Engine::Button>();
    ASSERT_NE(press, nullptr) << "the speed has a control on the run screen";
    Engine::Time& time = World().GetTime();
    // The click comes first so that the chosen speed differs from 1. Otherwise the last check
    // could not tell a return to the chosen speed from a plain reset.
    press->Click();
    EXPECT_FLOAT_EQ(time.timeScale, 1.5f);
    ASSERT_NE(speed->firstLevelIcon.Get(), nullptr);
    EXPECT_TRUE(speed->firstLevelIcon->ActiveSelf());
    EXPECT_FALSE(speed->originIcon->ActiveSelf());

    Game::FeedbackManager* feedback = Run().m_FeedBackManager.Get();
    ASSERT_NE(feedback, nullptr);
    // Calling the handler directly starts the slow motion without a boss having to fall. The time
    // scale is checked before any frame runs, so it must change within the call.
    feedback->OnBossDeath(nullptr);
    EXPECT_FLOAT_EQ(time.timeScale, feedback->slowMotionStartValue);
    driver->RunFrames(180);
    EXPECT_FLOAT_EQ(time.timeScale, 1.5f) << "back to the chosen speed, not to 1";
}

TEST_F(RunSceneWiringTest, AHurtShakesTheCameraAndItComesBackWhereItWas) {
    StartRun();
    Game::FeedbackManager* feedback = Run().m_FeedBackManager.Get();
    ASSERT_NE(feedback, nullptr);
    Engine::SceneObject* root = feedback->cameraRoot.Get();
    ASSERT_NE(root, nullptr) << "the run scene hands the feedback its camera root";
    std::vector<Engine::CameraComponent*> cameras;
    RunScene().CollectActive(cameras);
    ASSERT_FALSE(cameras.empty());
    // The shake moves the root, so the camera has to hang directly below it to be shaken along.
    EXPECT_EQ(cameras.front()->GetSceneObject().Parent(), root);
    // The local position leaves out any movement of a parent node, so a difference from it comes
    // from the root itself.
    const glm::vec3 rest = root->GetTransform().LocalPosition();
    Game::BaseHero* hero = Run().GameData().Hero();
    ASSERT_NE(hero, nullptr);

    // The hurt that must not shake comes first. After a real shake, leftover movement could be
    // mistaken for an answer to this one.
    hero->HealthValueChange(nullptr, DamageOrigin::Scroll_Hurt, -1, false, false);
    driver->RunFrames(10);
    EXPECT_EQ(root->GetTransform().LocalPosition(), rest) << "a scroll's own hurt does not shake";

    hero->HealthValueChange(nullptr, DamageOrigin::EnemyAttack, -1, false, false);
    bool moved = false;
    // The root is looked at after every frame, since a single look could fall on a moment when the
    // shake passes through the rest position.
    for (int frame = 0; frame < 30; ++frame) {
        driver->RunFrames(1);
        moved = moved || root->GetTransform().LocalPosition() != rest;
    }
    EXPECT_TRUE(moved) << "the hurt shook the camera";
    // The shake has to end within these frames and leave the root exactly at its old position, as
    // the comparison allows no tolerance.
    driver->RunFrames(150);
    EXPECT_EQ(root->GetTransform().LocalPosition(), rest);
}

TEST_F(RunSceneWiringTest, ARestartInPlaceKeepsTheChaptersEventTypes) {
    StartRun();
    Game::WorldGenerator* world = Run().GetWorldGenerator();
    ASSERT_NE(world, nullptr);
    // Copies the event types out of the map layer by layer, so the picture taken before a restart
    // does not change when the map does.
    const auto typesOf = [world] {
        std::vector<std::vector<Game::EventType>> types;
        for (const auto& layer : world->Map()) {
            types.emplace_back();
            for (const auto& node : layer) {
                types.back().push_back(node.EventType);
            }
        }
        return types;
    };
    const std::vector<std::vector<Game::EventType>> before = typesOf();
    ASSERT_FALSE(before.empty());
    // Each restart is compared with the first picture and not with the one before it, so small
    // changes cannot add up unnoticed over the three attempts.
    for (int attempt = 0; attempt < 3; ++attempt) {
        Run().GameRestart();
        driver->RunFrames(5);
        const std::vector<std::vector<Game::EventType>> after = typesOf();
        // Has to stop the test on a mismatch, because the loop below uses the same index for both
        // lists.
        ASSERT_EQ(after.size(), before.size());
        for (std::size_t k = 0; k < before.size(); ++k) {
            // The merchant's and the devil's layers draw their place again at every selection.
            const std::size_t b = (k + 1) % 10;
            // Layers count from 1 while k counts from 0. So k = 5 gives 6 and k = 7 gives 8, and
            // both are skipped; k = 15 is layer 16, which gives 6 again. In every ten layers the
            // sixth and the eighth are left out.
            if (b != 8 && b != 6) {
                EXPECT_EQ(after[k], before[k]) << "restart " << attempt << ", layer " << k + 1;
            }
        }
    }
}

TEST_F(RunSceneWiringTest, PortalsShowTheirDoorTextAndTheIconOfTheAreaTheyLeadTo) {
    StartRun();
    MakeHeroStrong();
    std::vector<Game::NextAreaTrigger*> portals;
    ASSERT_TRUE(Walk(
        [&] {
            // The condition runs before every frame, so the list is emptied first. Otherwise
            // portals found in an earlier frame would stay in it.
            portals.clear();
            RunScene().CollectActive(portals);
            return !portals.empty();
        },
        6000));
    driver->RunFrames(1);
    for (Game::NextAreaTrigger* portal : portals) {
        ASSERT_NE(portal->m_areaNode, nullptr);
        ASSERT_NE(portal->doorLabel.Get(), nullptr);
        EXPECT_EQ(portal->doorLabel->GetText(),
                  Game::NextAreaTrigger::GetDoorText(portal->m_areaNode->EventType));
        // Without this the comparison above would also pass if the label and the expected door
        // text were both empty.
        EXPECT_NE(portal->doorLabel->GetText(), "");
        ASSERT_NE(portal->iconRenderer.Get(), nullptr);
        EXPECT_EQ(portal->iconRenderer->SpriteKey(), portal->portalIcon);
    }
}

TEST_F(RunSceneWiringTest, TheMapsBuffPlatesGiveTheirBuffsAndTheTimedOneShowsItsEffect) {
    StartRun();
    MakeHeroStrong();
    Game::TempBuffManager* buffs = Game::TempBuffManager::Instance();
    ASSERT_NE(buffs, nullptr);
    std::vector<std::string> added;
    // The key is copied, so the list does not depend on how long the buff itself lives.
    buffs->OnAddTempBuff.Add([&added](const Game::TempBuffManager::TempBuffPtr& buff) {
        added.push_back(buff->buffKey);
    });
    std::vector<Game::TempBuffEffectController*> effects;
    RunScene().CollectActive(effects);
    ASSERT_EQ(effects.size(), 1u) << "the hero's node carries the buff effects";
    // The hero runs over every plate on its way; the first timed one gives quicker arrows.
    ASSERT_TRUE(Walk([&] { return !added.empty(); }, 20000)) << "no timed-buff plate was met";
    // The list keeps the order in which buffs were added, so its front is the first one the hero
    // met.
    EXPECT_EQ(added.front(), "NormalAtk_CoolDownMultiplier");
    const auto& shown = effects.front()->BuffEffectDict();
    ASSERT_TRUE(shown.contains("NormalAtk_CoolDownMultiplier"));
    ASSERT_NE(shown.at("NormalAtk_CoolDownMultiplier").Get(), nullptr);
    EXPECT_TRUE(shown.at("NormalAtk_CoolDownMultiplier")->ActiveSelf());
    Engine::SceneObject* effect = shown.at("NormalAtk_CoolDownMultiplier").Get();
    // Taken in game time, because a buff's length is measured in it and the number of frames would
    // not show a changed game speed.
    const double shownAt = World().GetTime().time;
    EXPECT_TRUE(Walk([effect] { return !effect->ActiveSelf(); }, 60 * 30))
        << "the effect goes when the buff runs out";
    // The limit lies a little under 8 because the start time is read only after the walk has
    // noticed the buff, when a short part of its time may already be gone. A longer stay passes
    // too.
    EXPECT_GE(World().GetTime().time - shownAt, 7.9) << "not before its 8 s of game time";
}

TEST_F(RunSceneWiringTest, ArrowHitsTakeTheirSparksFromThePoolAndGiveThemBack) {
    StartRun();
    MakeHeroStrong();
    Game::HeroCastObjPoolManager* pools = Game::HeroCastObjPoolManager::Instance();
    ASSERT_NE(pools, nullptr);
    // Looks the pool up anew on each call, since it may not exist before the first hit; the walk
    // below therefore tests for null first.
    const auto sparks = [pools]() -> const Game::TemplatePools::Pool* {
        return pools->heroCastObjPool().Find("ArrowHitFx");
    };
    ASSERT_TRUE(Walk([&] { return sparks() != nullptr && sparks()->CountAll() > 0; }, 6000));
    // Many hits later the pool has not grown with them: the sparks come back and are reused.
    int kills = 0;
    Run().OnEnemyDeath.Add([&kills](Game::BaseEnemy*) { ++kills; });
    ASSERT_TRUE(Walk([&] { return kills >= 15; }, 20000));
    // The total counts the sparks in use and those waiting. If each of the 15 kills had needed a
    // new spark, it would stand at 15 or more, so a total of at most 8 shows reuse.
    EXPECT_LE(sparks()->CountAll(), 8u);
    EXPECT_GT(sparks()->CountInactive(), 0u);
}

TEST_F(RunSceneWiringTest,
       TheHeroAimsAtNeitherTheRivalCompanionNorABossWallAndStopsLeadingWhenStopped) {
    StartRun();
    MakeHeroStrong();
    Game::BaseHero* hero = Run().GameData().Hero();
    ASSERT_NE(hero, nullptr);
    int targets = 0;
    // Runs on each change of target, so the two checks below cover the whole walk. A null target
    // also ends at the first test, because a dynamic_cast of null gives null.
    hero->onAttackTargetChange.Add([&targets](Creature::Creature* target) {
        auto* enemy = dynamic_cast<Game::BaseEnemy*>(target);
        if (enemy == nullptr) {
            return;
        }
        ++targets;
        EXPECT_EQ(dynamic_cast<Creature::Enemy::BossWallController*>(enemy), nullptr);
        EXPECT_EQ(dynamic_cast<Creature::Enemy::BrotherMonsterController*>(enemy), nullptr);
    });
    Creature::Enemy::PlayerMoveManager* mover = Run().MoveManager();
    ASSERT_NE(mover, nullptr) << "the run holds the hero's mover";
    EXPECT_EQ(mover, Run().GetHeros()->GetComponent<Creature::Enemy::PlayerMoveManager>());
    EXPECT_FALSE(Run().TalentConfigs().empty()) << "the run reads the app's talents";
    // Shows that the hero counts as moving before the stop, which gives the opposite check at the
    // end its meaning.
    EXPECT_TRUE(hero->IsMoving());
    ASSERT_TRUE(Walk([&] { return mover->IsPlayerStop(); }, 20000)) << "no big boss held the hero";
    driver->RunFrames(1);
    // Checked again after the extra frame, so the hero is known to be still held when his moving
    // state is read.
    ASSERT_TRUE(mover->IsPlayerStop());
    EXPECT_FALSE(hero->IsMoving()) << "the enemies' aim leads a running hero only";
    // Without at least one target the checks inside the handler would never have run, and the test
    // would pass without showing anything.
    EXPECT_GT(targets, 0);
}

TEST_F(RunSceneWiringTest, TheOfferedWeaponCardsDoWhatTheySayAndTheArrowChainsReachTheLevelUp) {
    StartRun();
    Game::ScrollManager* scrolls = Game::ScrollManager::Instance();
    ASSERT_NE(scrolls, nullptr);
    Game::PlayerData& sheet = Run().m_PlayerData();
    // The counts are turned into float so that they and the pierce rate fit the same kind of
    // reader. The readers hold the sheet by reference, so each call gives its present value.
    const auto unitCount = [&] { return static_cast<float>(sheet.NormalAtk_UnitCount.Value()); };
    const auto pierceCount = [&] {
        return static_cast<float>(sheet.NormalAtk_PierceCount.Value());
    };
    const auto pierceRate = [&] { return sheet.NormalAtk_PierceRate.Value(); };
    const auto swordCount = [&] { return static_cast<float>(sheet.Skill_UnitCount.Value()); };
    struct Case {
        const char* scroll;
        // One reader for each value the card must change; the piercing card has two, as it raises
        // both the count and the rate.
        std::vector<std::function<float()>> reads;
    };
    const Case cases[] = {
        {"Arrow_Split", {unitCount}},
        {"Arrow_Pierce", {pierceCount, pierceRate}},
        {"Sword_Fly", {swordCount}},
    };
    for (const Case& c : cases) {
        const Game::ScrollData* entry = scrolls->GetScroll(c.scroll);
        ASSERT_NE(entry, nullptr) << c.scroll;
        std::vector<float> before;
        for (const auto& read : c.reads) {
            before.push_back(read());
        }
        scrolls->TriggerScroll(entry->Config.get());
        for (std::size_t i = 0; i < c.reads.size(); ++i) {
            // Every value read must rise by exactly 1: a count of 1 before the card must read 2
            // after it, and 1 again once the card is taken back.
            EXPECT_FLOAT_EQ(c.reads[i](), before[i] + 1.0f) << c.scroll << " " << i;
        }
        // Taking the card back tests the removal and also returns the sheet to its former values,
        // so the next case starts from the same state.
        entry->Config->Remove(1);
        for (std::size_t i = 0; i < c.reads.size(); ++i) {
            EXPECT_FLOAT_EQ(c.reads[i](), before[i]) << c.scroll << " " << i << " taken back";
        }
    }
    // The level-up's arrow draw reaches the arrow chains (the sword chains are sword cards).
    const std::vector<const Game::ScrollData*> arrows =
        scrolls->GetScrolls(20, {Game::ScrollType::Arrow});
    // The draw's order does not matter; each chain only has to appear somewhere in it.
    for (const char* chain : {"Weapon_MultiArrow", "Weapon_ThunderArrow", "Weapon_BigArrow"}) {
        EXPECT_TRUE(std::any_of(arrows.begin(), arrows.end(), [chain](const Game::ScrollData* d) {
            return d->Name == chain;
        })) << chain;
    }
}

TEST_F(RunSceneWiringTest, AWyrmTurnsItselfToTheLanesMiddleBeforeItBreathesNotItsTwin) {
    StartRun();
    MakeHeroStrong();
    Game::MonsterSpawnManager* spawner = Game::MonsterSpawnManager::Instance();
    ASSERT_NE(spawner, nullptr);
    Engine::SceneObject* heroNode = Run().GetHeros();
    ASSERT_NE(heroNode, nullptr);
    // Two of the chapter's wyrms far ahead, out of their breath's reach: both share one breath
    // asset, bound last to the second.
    const glm::vec3 hero = heroNode->GetTransform().Position();
    std::vector<Engine::Ref<Game::BaseEnemy>> wyrms;
    for (const float x : {-0.4f, 0.4f}) {
        // The monster is made by a task that is let go at once, and the callback hands over the
        // result when it is ready. The list therefore fills during later frames, which the wait
        // below allows for.
        spawner
            ->CreateMonster(Content::MoveEnemyAssets().wyrm, Run().GetEnemyRoot(),
                            hero + glm::vec3(x, 0.0f, 40.0f), "wyrm-test",
                            Quarn::Enemy::EnemyType::NormalEnemy, 1.0f, 1.0f,
                            [&wyrms](Game::BaseEnemy* made) { wyrms.emplace_back(made); })
            .Detach();
    }
    ASSERT_TRUE(driver->RunUntil([&] { return wyrms.size() == 2; }, 120));
    // The order is that in which the callbacks ran, so the second entry is the wyrm that was
    // finished last.
    Game::BaseEnemy* first = wyrms[0].Get();
    Game::BaseEnemy* twin = wyrms[1].Get();
    ASSERT_TRUE(first != nullptr && twin != nullptr);
    Skill::BaseSkill* breath = nullptr;
    // The breath is taken from the first wyrm's own skills, so the cast below must turn that wyrm
    // even though the shared asset was bound last to the other.
    for (const auto& skill : first->Skills()) {
        if (skill->GetSkillName() == "Wyrm_Breath") {
            breath = skill.get();
        }
    }
    ASSERT_NE(breath, nullptr);
    // Both face across the lane, so a turn toward the road shows.
    const glm::quat across = glm::angleAxis(glm::radians(90.0f), glm::vec3(0.0f, 1.0f, 0.0f));
    first->GetTransform().SetRotation(across);
    twin->GetTransform().SetRotation(across);
    // Read back after the turn, so the later comparison starts from the sideways facing and not
    // from the one the twin was made with.
    const glm::quat twinBefore = twin->GetTransform().Rotation();
    // Cast by hand because at this distance the wyrms do not start a breath themselves, which
    // leaves this cast as the only cause of a turn.
    breath->CastSkill(*first);
    driver->RunFrames(18);  // the 0.2 s turn and a little more

    // The caster faces away from (hero x, hero y, 0), as every turn to a point does.
    const glm::vec3 heroNow = Run().GameData().Hero()->GetTransform().Position();
    // The point has z = 0, not the hero's z. With the hero at x = 0 and the wyrm at x = -0.4 and z
    // = 52, the direction is (-0.4, 0, 52), or about (-0.008, 0, 1) at length 1: almost straight
    // along the lane, while the wyrm started out facing across it.
    glm::vec3 away = first->GetTransform().Position() - glm::vec3(heroNow.x, heroNow.y, 0.0f);
    // The height is dropped before the vector is brought to length 1, so that only the heading is
    // compared.
    away.y = 0.0f;
    away = glm::normalize(away);
    const glm::vec3 forward = first->GetTransform().Forward();
    EXPECT_NEAR(forward.x, away.x, 1e-3f);
    EXPECT_NEAR(forward.z, away.z, 1e-3f);
    const glm::quat twinAfter = twin->GetTransform().Rotation();
    // A quaternion and its negative describe the same rotation, so the sign of the dot product is
    // ignored; a size of 1 means that the facing has not changed.
    EXPECT_NEAR(std::abs(glm::dot(twinBefore, twinAfter)), 1.0f, 1e-5f)
        << "the twin bound last to the breath stays as it was";
}

}  // namespace
}  // namespace Quarn::RunTest
