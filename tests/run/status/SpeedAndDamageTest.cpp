// Tests of the game-speed button (levels, resets, the speed a resume restores) and of the
// damage totals by origin.
#include <gtest/gtest.h>

#include <optional>
#include <vector>

#include "app/MainManager.h"
#include "content/run/world/WorldContent.h"
#include "creatures/hero/BaseHero.h"
#include "engine/core/HeadlessDriver.h"
#include "engine/core/LogCapture.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "framework/singletons/SingletonWorld.h"
#include "run/GameManager.h"
#include "run/speed/SpeedUpBtnController.h"
#include "run/stats/DamageStatistic.h"
#include "run/world/BossStageZone.h"
#include "tests/run/npc/LaneContact.h"
#include "tests/support/RunManagers.h"

namespace Quarn::Game {
namespace {

class RunSpeedTest : public ::testing::Test {
protected:
    void SetUp() override {
        Framework::SingletonWorld::Set(&world);
        managers.emplace(world);
        run = &managers->Run();
        // The run screen's speed button with its four captions, and the damage totals.
        speed = SpeedUpBtnController::Instance();
        ASSERT_NE(speed, nullptr);
        icons = {speed->originIcon.Get(), speed->firstLevelIcon.Get(), speed->secondLevelIcon.Get(),
                 speed->thirdLevelIcon.Get()};
        for (Engine::SceneObject* icon : icons) {
            ASSERT_NE(icon, nullptr);
        }
        speed->SetMonthlyCardCheck([this] { return cardActive; });
        stats = Utility::DamageStatistic::Instance();
        ASSERT_NE(stats, nullptr);
    }
    void TearDown() override {
        managers.reset();
        Framework::SingletonWorld::Set(nullptr);
    }

    // The button takes its level count in this frame, so a test sets cardActive before it calls
    // Start().
    void Start() { driver.RunFrames(1); }
    float TimeScale() { return world.GetTime().timeScale; }
    // The index of the one icon on show, or -1 when not exactly one is.
    int ShownIcon() const {
        int shown = -1;
        for (int i = 0; i < 4; ++i) {
            if (icons[i]->ActiveSelf()) {
                if (shown != -1) {
                    return -1;
                }
                shown = i;
            }
        }
        return shown;
    }

    Engine::World world;
    Engine::HeadlessDriver driver{world, 1.0f / 60.0f};
    std::optional<Quarn::Testing::RunManagers> managers;
    GameManager* run = nullptr;
    SpeedUpBtnController* speed = nullptr;
    Utility::DamageStatistic* stats = nullptr;
    std::vector<Engine::SceneObject*> icons;
    bool cardActive = false;
};

TEST_F(RunSpeedTest, PressesCycleTwoLevelsWithoutTheCardAndThreeWithIt) {
    struct Case {
        bool card;
        std::vector<float> scales;
        std::vector<int> shownIcons;
    };
    const Case cases[] = {
        {false, {1.5f, 1.0f, 1.5f}, {1, 0, 1}},
        {true, {1.5f, 2.0f, 1.0f}, {1, 2, 0}},
    };
    cardActive = cases[0].card;
    Start();
    EXPECT_EQ(ShownIcon(), 0);
    EXPECT_EQ(TimeScale(), 1.0f) << "the start leaves the time scale alone";
    for (const Case& c : cases) {
        cardActive = c.card;
        run->GameRestart();  // the level count is taken at each run start
        // Each case has to start from level 0. The case without the card ends on its third press
        // at 1.5, and the next case would otherwise count on from there.
        speed->ResetSpeedMulti();
        for (std::size_t i = 0; i < c.scales.size(); ++i) {
            speed->OnClickBtn();
            EXPECT_EQ(TimeScale(), c.scales[i]) << "card " << c.card << " press " << i;
            EXPECT_EQ(speed->CurSpeedMulti(), c.scales[i]);
            EXPECT_EQ(ShownIcon(), c.shownIcons[i]);
        }
    }
}

TEST_F(RunSpeedTest, ACardThatEndsMidRunKeepsThreeLevelsUntilTheNextStart) {
    cardActive = true;
    Start();
    // The card ends after the level count was taken. With two levels the second press would wrap
    // round to 1.0, so reaching 2.0 shows that three levels still hold.
    cardActive = false;
    speed->OnClickBtn();
    speed->OnClickBtn();
    EXPECT_EQ(TimeScale(), 2.0f);
    run->GameRestart();
    EXPECT_EQ(speed->maxSpeedLevel, 2);
}

TEST_F(RunSpeedTest, ABigBossAndARestartPutTheSpeedBackTo1) {
    cardActive = true;
    Start();
    speed->OnClickBtn();
    speed->OnClickBtn();
    ASSERT_EQ(TimeScale(), 2.0f);
    // The hero walks into a boss zone of an area with no boss yet (a story mode).
    Engine::SceneObject* zone = Content::BossStageZoneTemplate().Instantiate(world, nullptr);
    ASSERT_NE(zone, nullptr);
    // The zone lies at z = 20 and the hero starts at z = -10, so the first frames run with the
    // hero outside and the later move is a real entry.
    zone->GetTransform().SetPosition(glm::vec3(0.0f, 0.3f, 20.0f));
    zone->GetComponent<BossStageZone>()->areaIdx = "1_0";
    Engine::SceneObject& body = Testing::MakeLaneBody(world, "Hero", glm::vec3(0, 0, -10));
    body.AddComponent<BaseHero>().gameManager = run;
    std::vector<BaseEnemy*> met;
    run->OnBigBossMeet.Add([&met](BaseEnemy* boss) { met.push_back(boss); });
    driver.RunFrames(3);
    body.GetTransform().SetPosition(glm::vec3(0.0f, 0.3f, 20.0f));
    driver.RunFrames(3);
    // The event must come exactly once and carry a null boss, so the speed reset may not depend on
    // having a boss to look at.
    ASSERT_EQ(met, std::vector<BaseEnemy*>{nullptr});
    EXPECT_EQ(TimeScale(), 1.0f);
    EXPECT_EQ(ShownIcon(), 0);

    // Back up to level 1, so that the restart has something to undo.
    speed->OnClickBtn();
    run->GameRestart();
    EXPECT_EQ(speed->speedUpLevel, 0);
    EXPECT_EQ(TimeScale(), 1.0f);
}

// A run panel pauses the game (time scale 0); its close restores the chosen speed from the
// button, which a pause leaves as it was.
TEST_F(RunSpeedTest, ThePauseLeavesTheChosenSpeedForTheResume) {
    Start();
    speed->OnClickBtn();
    world.GetTime().timeScale = 0.0f;
    driver.RunFrames(30);
    EXPECT_EQ(speed->CurSpeedMulti(), 1.5f);
    // The test does the panel's part and writes the speed back itself. The frame after it shows
    // that the button does not overwrite the value.
    world.GetTime().timeScale = speed->CurSpeedMulti();
    driver.RunFrames(1);
    EXPECT_EQ(TimeScale(), 1.5f);
}

TEST_F(RunSpeedTest, APressWithoutARunAndAnUnknownLevelChangeNothing) {
    Start();
    speed->speedUpLevel = 7;
    EXPECT_EQ(speed->GetSpeedMulti(), 0.0f);
    // Put back to a known level before the press below, so that an unchanged 0 there means the
    // press did nothing.
    speed->speedUpLevel = 0;
    run->GetSceneObject().Destroy();
    // The destroyed run is gone after this frame, which the next check makes sure of before the
    // button is pressed.
    driver.RunFrames(1);
    ASSERT_FALSE(GameManager::IsExist());
    speed->OnClickBtn();
    EXPECT_EQ(speed->speedUpLevel, 0);
    EXPECT_EQ(TimeScale(), 1.0f);
}

TEST_F(RunSpeedTest, DamageIsTotalledByOriginAndClearedAtEachRunStart) {
    Start();
    EXPECT_FALSE(stats->IsOpen());
    stats->CauseDamage(DamageOrigin::Arrow, 10.0f);
    stats->CauseDamage(DamageOrigin::Arrow, 15.0f);
    stats->CauseDamage(DamageOrigin::Sword, 2.5f);
    auto totals = stats->DamageDict();
    EXPECT_EQ(totals->at(DamageOrigin::Arrow), 25.0f);
    EXPECT_EQ(totals->at(DamageOrigin::Sword), 2.5f);
    // An origin that dealt no damage has no entry at all, so a reader has to use count or find,
    // since at() would throw.
    EXPECT_EQ(totals->count(DamageOrigin::Axe), 0u);

    run->GameRestart();
    // The restart has to give the counter another map. Emptying the old one in place would also
    // wipe the totals that a holder of the earlier pointer still shows.
    EXPECT_TRUE(stats->DamageDict()->empty());
    EXPECT_EQ(totals->at(DamageOrigin::Arrow), 25.0f) << "a panel's old map keeps its totals";
}

}  // namespace
}  // namespace Quarn::Game

namespace Quarn::Game {
namespace {

// In the challenge modes a big boss leaves the chosen speed alone. The run's mode comes from
// the app root's start pack; no frame runs, so nothing is loaded.
TEST(RunSpeedChallengeTest, ABigBossInTheTowerKeepsTheSpeed) {
    for (Main::GameMode mode : {Main::GameMode::Main, Main::GameMode::Sub1, Main::GameMode::Hell}) {
        Engine::LogCapture quiet;  // the run scene is not registered here
        Engine::World world;
        Framework::SingletonWorld::Scope scope(world);
        world.CreateObject("MainManager").AddComponent<Main::MainManager>().PlayGame(mode, 1);
        Quarn::Testing::RunManagers managers{world};
        GameManager& run = managers.Run();
        ASSERT_EQ(run.CurMode(), mode);
        ASSERT_NE(SpeedUpBtnController::Instance(), nullptr);
        SpeedUpBtnController& speed = *SpeedUpBtnController::Instance();
        speed.OnClickBtn();
        speed.OnClickBtn();
        ASSERT_EQ(world.GetTime().timeScale, 2.0f);
        speed.ResetSpeedMulti(nullptr);
        const bool challenge = mode != Main::GameMode::Hell;
        EXPECT_EQ(world.GetTime().timeScale, challenge ? 2.0f : 1.0f) << static_cast<int>(mode);
    }
}

}  // namespace
}  // namespace Quarn::Game
