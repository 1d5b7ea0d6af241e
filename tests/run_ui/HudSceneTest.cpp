// Tests of the run screen's readouts in the game's own run scene: health, the boss bar, the
// level label, experience, the upgrade-skill buttons, the gains and timed-modifier icons, the
// damage ranking, the resources bar and the pause menu, each against the run's state and
// across a restart.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <limits>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/DisplayStack.h"
#include "app/MainManager.h"
#include "content/run_ui/HudTemplates.h"
#include "content/run_ui/TimedBuffContent.h"
#include "creatures/CreatureConfig.h"
#include "creatures/enemy/BaseEnemy.h"
#include "creatures/hero/BaseHero.h"
#include "creatures/skills/BaseSkill.h"
#include "creatures/skills/SkillConfig.h"
#include "creatures/skills/upgrade/PassiveSkillContainer.h"
#include "engine/assets/TemplateRegistry.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/render/ImageFile.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiSystem.h"
#include "engine/ui/input/Input.h"
#include "engine/ui/widgets/Button.h"
#include "engine/ui/widgets/Slider.h"
#include "framework/events/BusEvents.h"
#include "framework/keeper/GameSaveManager.h"
#include "framework/save/GameSave.h"
#include "framework/singletons/SingletonWorld.h"
#include "framework/values/NumberFormat.h"
#include "run/GameManager.h"
#include "run/buffs/TempBuffEffectController.h"
#include "run/buffs/TempBuffEffectTextDisplayer.h"
#include "run/buffs/TempBuffManager.h"
#include "run/buffs/TempBuffTriggerDispatcher.h"
#include "run/exp/ExpManager.h"
#include "run/stats/DamageStatistic.h"
#include "run/world/AreaContentCatalog.h"
#include "run/world/WorldGenerator.h"
#include "run_ui/ActiveSkillBtn.h"
#include "run_ui/UIInGamePanel.h"
#include "run_ui/UIManager.h"
#include "run_ui/codex/UIWeaponPanel.h"
#include "run_ui/hud/BossHpUIController.h"
#include "run_ui/hud/BuffUIController.h"
#include "run_ui/hud/DungeonLevelUI.h"
#include "run_ui/hud/ExpUIController.h"
#include "run_ui/hud/InGameResourcesBar.h"
#include "run_ui/hud/PassiveSkillUIController.h"
#include "run_ui/hud/PlayerHealthUIController.h"
#include "run_ui/hud/TempBuffUIController.h"
#include "run_ui/hud/TempBuffUIItem.h"
#include "run_ui/map/UIMapPanel.h"
#include "run_ui/pause/UIPackPanel.h"
#include "run_ui/pause/UIPauseMenuPanel.h"
#include "run_ui/pause/WeaponPower.h"
#include "run_ui/stats/DamageStatisticUIController.h"
#include "tests/app/AppFixture.h"
#include "tests/support/BossFight.h"

namespace Quarn::Testing {
namespace {

// A hero without a configuration to read: the run's sheet carries its health.
class HudTestHero : public Game::BaseHero {
public:
    void Init(std::shared_ptr<const ::Quarn::Creature::CreatureConfig>, float, float) override {}
    void Reset() override {}
};

// Counts one bus event.
struct Heard {
    int count = 0;
    Event::EventArgs last;
    void On(Event::EventArgs& args) {
        ++count;
        last = args;
    }
};

// Starts the whole application, enters a normal run and leaves it ready for checks. Hud fetches
// readouts from the panel manager's list, Find searches the scene, and Bosses and Restart drive
// the run.
class HudSceneTest : public AppFixture {
protected:
    void SetUp() override {
        AppFixture::SetUp();
        // The game's own English texts.
        std::filesystem::copy(std::filesystem::path(QUARN_SOURCE_DIR) / "data" / "localization",
                              root / "data" / "localization",
                              std::filesystem::copy_options::recursive |
                                  std::filesystem::copy_options::overwrite_existing);
        // The experience table, so that the run has levels to climb.
        std::filesystem::create_directories(root / "data" / "tables");
        std::filesystem::copy_file(
            std::filesystem::path(QUARN_SOURCE_DIR) / "data" / "tables" / "ingame_exp.json",
            root / "data" / "tables" / "ingame_exp.json");
        // The data files have to be in place under the test's root before the application is built
        // and started.
        Build();
        // A display is created only for the fixtures that ask for one; the others check the
        // readouts' state without drawing.
        if (Drawn()) {
            display_ = std::make_unique<Main::DisplayStack>(
                World(), true, std::filesystem::path(QUARN_SOURCE_DIR) / "data");
        }
        app->Start();
        // An empty scene is enough for Login: the test only needs the application to arrive
        // somewhere before it starts play.
        World().GetSceneManager().RegisterScene("Login", [](Engine::Scene&) {});
        ASSERT_TRUE(RunUntilScene("Login"));
        // The save is initialised before play begins, as the run and the gem checks use the
        // current save.
        Main::MainManager::Instance()->GameSaveManager()->InitSave();
        // Registered before PlayGame, so that the run spawns this bare hero, with a touch volume
        // for walking into zones.
        app->Services().templates->Register("Hero", [](Engine::SceneObject& root) {
            root.AddComponent<HudTestHero>();
            GiveTouchVolume(root);
        });
        Main::MainManager::Instance()->PlayGame(Main::GameMode::Normal, 1);
        ASSERT_TRUE(RunUntilScene("PrototypeScene"));
        // Arriving in the scene is not enough: the game manager may still be setting up, so up to
        // 50 more frames are given for isInited.
        ASSERT_TRUE(driver->RunUntil(
            [] { return Game::GameManager::IsExist() && Game::GameManager::Instance()->isInited; },
            50));
        Settle();
    }
    void TearDown() override {
        // The boss arena holds the world and the run, and the display holds the world, so both
        // must go before the base fixture takes the application down.
        bosses_.reset();
        display_.reset();
        AppFixture::TearDown();
    }
    // Overridden by the look tests. It is called from SetUp, when the object is complete, so the
    // override takes effect.
    virtual bool Drawn() const { return false; }

    Game::GameManager& Run() { return *Game::GameManager::Instance(); }
    UI::UIManager& Panels() { return static_cast<UI::UIManager&>(*Run().m_UIManager); }
    Game::PlayerData& Sheet() { return Run().m_PlayerData(); }
    Common::GameSave& Save() { return *Common::GameSaveManager::CurrentSave(); }
    float TimeScale() { return World().GetTime().timeScale; }
    // Half a second of frames, enough for panels to load and for opening and closing to finish.
    // Frames go on while the game's time scale is 0.
    void Settle() { driver->RunFrames(30); }
    void Frame() { driver->RunFrames(1); }

    // The display controller of that kind the run panel controller starts.
    template <class T>
    T& Hud() {
        // Picks by dynamic type, so the order of the manager's list doesn't matter. With no match
        // there is no reference to return, hence the recorded failure and the exception.
        for (const auto& controller : Panels().controllers) {
            if (auto* found = dynamic_cast<T*>(controller.Get())) {
                return *found;
            }
        }
        ADD_FAILURE() << "the run screen has no such readout";
        throw std::runtime_error("no readout");
    }
    template <class T>
    T* Find() {
        // Searches the active scene's roots with inactive objects included, so hidden components
        // are found too. It returns null when there is none; callers that go on to use the result
        // check it or rely on the scene having it.
        for (Engine::SceneObject* top : World().GetSceneManager().ActiveScene().RootObjects()) {
            if (T* found = top->GetComponentInChildren<T>(true)) {
                return found;
            }
        }
        return nullptr;
    }

    // The run's boss fights: bosses from the run scene's spawner, met by the hero walking into
    // their area's boss zone.
    BossArena& Bosses() {
        // Built on first use, so tests without a boss never create an arena. The callback lets the
        // arena advance this fixture's frames while the hero walks.
        if (!bosses_) {
            bosses_.emplace(World(), Run(), *Run().m_MonsterSpawnManager, [this] { Frame(); });
        }
        return *bosses_;
    }
    Engine::SceneObject& HeroBody() { return Run().GameData().Hero()->GetSceneObject(); }

    void Restart() {
        Run().GameRestart();
        Settle();
    }

    std::unique_ptr<Main::DisplayStack> display_;
    std::optional<BossArena> bosses_;
};

class HudSceneLookTest : public HudSceneTest {
protected:
    bool Drawn() const override { return true; }
};

TEST_F(HudSceneTest, HealthLevelAndExperienceFollowTheRun) {
    auto& health = Hud<UI::PlayerHealthUIController>();
    auto& level = Hud<UI::DungeonLevelUI>();
    auto& experience = Hud<UI::ExpUIController>();
    EXPECT_EQ(health.healthLabel->GetText(), "200") << "the sheet's starting health";
    EXPECT_EQ(level.levelText->GetText(), "1. Green Valley Level 1");
    EXPECT_EQ(experience.curLevelLabel->GetText(), "1");

    // Two changes in one frame: the label keeps its old text until the frame runs and then shows
    // the last value, 1234, as 1.2k. The 1500 never appears.
    Sheet().Health = 1500;
    Sheet().Health = 1234;
    EXPECT_EQ(health.healthLabel->GetText(), "200") << "redrawn once, after the frame";
    Frame();
    EXPECT_EQ(health.healthLabel->GetText(), "1.2k");

    Game::ExpManager& exp = *Game::ExpManager::Instance();
    // Raises the event directly, so the display is tested apart from the rules of gaining
    // experience. 7.9 is cut to 7, and 7 / 20 fills the bar to 0.35.
    exp.OnUpdateLevelAndExp.Invoke(3, 7.9f, 20);
    EXPECT_EQ(experience.curLevelLabel->GetText(), "3");
    EXPECT_FLOAT_EQ(experience.slider->Value(), 7.0f / 20.0f) << "whole experience only";
    // A requirement of 0 marks the top level: the label says MAX and the bar is full, whatever
    // experience is passed along.
    exp.OnUpdateLevelAndExp.Invoke(30, 5.0f, 0);
    EXPECT_EQ(experience.curLevelLabel->GetText(), "MAX") << "the top level, no division by 0";
    EXPECT_FLOAT_EQ(experience.slider->Value(), 1.0f);

    // A restart reads the new run's state, and the old run's handlers are gone.
    Restart();
    EXPECT_EQ(health.healthLabel->GetText(), "200");
    Sheet().Health = 90;
    Frame();
    EXPECT_EQ(health.healthLabel->GetText(), "90");
}

TEST_F(HudSceneTest, ABossFightRaisesTheHealthAndShowsTheBossBarUntilABigBossDies) {
    auto& health = Hud<UI::PlayerHealthUIController>();
    auto& bar = Hud<UI::BossHpUIController>();
    ASSERT_FALSE(bar.root->ActiveSelf()) << "hidden outside boss fights";
    // Another big boss, waiting when this area's boss is met, is readied with it.
    Game::BaseEnemy& other = Bosses().Spawn(Enemy::EnemyType::LevelBoss, "4_0", 10);
    Game::BaseEnemy& boss = Bosses().MeetBigBoss(HeroBody(), "3_0", 1000);
    EXPECT_TRUE(bar.root->ActiveSelf());
    EXPECT_EQ(bar.bossName->GetText(), "Warlord");
    EXPECT_EQ(bar.hpValue->GetText(), "1k/1k");
    EXPECT_FLOAT_EQ(bar.hpSlider->Value(), 1.0f);
    EXPECT_FALSE(bar.ultimateSkillSlider->GetSceneObject().ActiveSelf())
        << "a boss without an ultimate shows no ultimate bar";
    // The target changes at once while the label itself moves over time, which is why the two are
    // checked separately.
    EXPECT_FLOAT_EQ(health.TargetY(), health.bossViewYPos);
    // 80 frames are 1.33 s, past the 1 s move.
    driver->RunFrames(80);
    auto* rect = health.healthLabel->GetSceneObject().GetComponent<Engine::RectTransform>();
    EXPECT_NEAR(rect->AnchoredPosition().y, health.bossViewYPos, 1.0f) << "moved up over 1 s";

    // Setting the health and reporting it are separate steps here; the bar follows the report, so
    // the event is raised by hand.
    boss.SetCurrentHealth(500);
    boss.OnHealthUIUpdate.Invoke(500);
    Frame();
    EXPECT_EQ(bar.hpValue->GetText(), "500/1k");
    EXPECT_FLOAT_EQ(bar.hpSlider->Value(), 0.5f);

    // Another big boss's death hides the bar but leaves it with its boss.
    BossArena::Kill(other);
    // The death of any big boss hides the bar, but the bar forgets its boss, and the health label
    // goes back down, when that boss itself dies.
    EXPECT_FALSE(bar.root->ActiveSelf());
    EXPECT_EQ(bar.Boss(), &boss);
    BossArena::Kill(boss);
    EXPECT_EQ(bar.Boss(), nullptr);
    EXPECT_FLOAT_EQ(health.TargetY(), health.normalViewYPos);

    // A boss of an area already beaten (a resumed run) starts no boss fight.
    Run().GameData().BeatBossRecord()->push_back("5_0");
    Bosses().MeetBigBoss(HeroBody(), "5_0", 100);
    EXPECT_FALSE(bar.root->ActiveSelf());
    EXPECT_FLOAT_EQ(health.TargetY(), health.normalViewYPos);

    // A boss with no health at all reads as an empty bar, not a division by zero.
    Bosses().MeetBigBoss(HeroBody(), "6_0", 0);
    EXPECT_FLOAT_EQ(bar.hpSlider->Value(), 0.0f);
}

TEST_F(HudSceneTest, UnlockedUpgradeSkillsGetButtonsThatFollowTheirCooldowns) {
    auto& skills = Hud<UI::PassiveSkillUIController>();
    ASSERT_NE(skills.passiveSkillConfigs, nullptr);
    EXPECT_EQ(skills.ButtonCount(), 0u);
    std::shared_ptr<const Skill::SkillConfig> config;
    ASSERT_TRUE(skills.passiveSkillConfigs->TryGetSkillConfig("MultiSword", config));
    // Raising the attribute is the unlock. The button is there straight away, with no frame in
    // between.
    Sheet().PassiveSkill_MultiSword = 1;
    ASSERT_EQ(skills.ButtonCount(), 1u);
    // Buttons are looked up by the config object, so the pointer must be the one from this same
    // container.
    UI::ActiveSkillBtn* button = skills.ButtonOf(config.get());
    ASSERT_NE(button, nullptr);
    EXPECT_EQ(button->skillName, "MultiSword");
    // The outline marks skills that cast by themselves, so it follows the config's flag and the
    // test holds whichever way the flag is set.
    EXPECT_EQ(button->autoCastOutline->ActiveSelf(), config->IsAutoCast);

    // A cast covers the button; the seconds count down in "0.0"; ready uncovers it. The test's
    // bare hero reads no sheet: it gains the skill as the sheet's unlock gives it, and the
    // sheet's active-skill cooldown multiplier makes its 20 s a cooldown of 4 s.
    Game::BaseHero& hero = *Run().GameData().Hero();
    Skill::BaseSkill* skill = hero.AddActiveSkill(config);
    ASSERT_NE(skill, nullptr);
    // Set before the cast, as the cast restarts the cooldown with the multiplier applied: 20 x 0.2
    // = 4 s.
    Sheet().ActiveSkill_CoolDownMultiplier.SetValue(0.2f);
    Bus::Send<Bus::UseActiveSkill>(std::string("MultiSword"));
    ASSERT_NEAR(skill->GetFullCDTime(), 4.0f, 1e-4f);
    EXPECT_FLOAT_EQ(button->fullCD, skill->GetFullCDTime()) << "the cooldown the cast restarted";
    EXPECT_FALSE(button->isCDReady);
    EXPECT_TRUE(button->mask->GetSceneObject().ActiveSelf());
    EXPECT_FALSE(button->IsPressable());
    // Stopping at 2.27 keeps the text predictable: one frame is about 0.017 s, so the time left
    // lies between 2.25 and 2.27 and rounds to 2.3. The wait is some 104 frames, inside the limit
    // of 120.
    ASSERT_TRUE(driver->RunUntil([&] { return skill->GetCurCDTime() <= 2.27f; }, 120));
    const float left = skill->GetCurCDTime();
    EXPECT_EQ(button->cdLabel->GetText(), Framework::NumberFormat::Format(left, "0.0"));
    EXPECT_EQ(button->cdLabel->GetText(), "2.3");
    // The mask shrinks with the time left, here to about 2.26 / 4, or 0.57.
    EXPECT_FLOAT_EQ(button->mask->FillAmount(), left / skill->GetFullCDTime());
    ASSERT_TRUE(driver->RunUntil([&] { return button->isCDReady; }, 200));
    EXPECT_EQ(button->cdLabel->GetText(), "");
    EXPECT_FALSE(button->mask->GetSceneObject().ActiveSelf());
    // Once ready, the button can be pressed unless the skill casts by itself; an automatic skill's
    // button stays a mere display.
    EXPECT_EQ(button->IsPressable(), !config->IsAutoCast);

    // Kill counts: a target of 0 or an infinite one never divides by zero.
    hero.OnSetSkillEnemyCount.Invoke(skill, 4.0f);
    hero.OnUpdateSkillEnemyCount.Invoke(skill, 1);
    EXPECT_FLOAT_EQ(button->killEnemyMask->FillAmount(), 0.75f);
    hero.OnSetSkillEnemyCount.Invoke(skill, 0.0f);
    EXPECT_FLOAT_EQ(button->killEnemyMask->FillAmount(), 0.0f);
    hero.OnSetSkillEnemyCount.Invoke(skill, std::numeric_limits<float>::infinity());
    hero.OnUpdateSkillEnemyCount.Invoke(skill, 50);
    EXPECT_GT(button->killEnemyMask->FillAmount(), 0.99f) << "an infinite target stays full";

    // Another creature's skill changes no button; a press asks the hero to cast.
    auto foreign = std::make_shared<Skill::SkillConfig>();
    foreign->skillName = "EnemyFan";
    foreign->CoolDownList = {{Skill::SkillCDType::Time, 9.0f}};
    std::unique_ptr<Skill::BaseSkill> theirs = foreign->Create(hero);
    int told = 0;
    // This listener proves that the event was really raised. Without it, an unchanged button could
    // also mean that nothing had been sent.
    const Engine::EventToken telling = hero.OnSetSkillCDTime.Add(
        [&told, &theirs](Skill::BaseSkill* cooling, float) { told += cooling == theirs.get(); });
    theirs->SetCDTime(9.0f, 9.0f);
    hero.OnSetSkillCDTime.Remove(telling);
    ASSERT_EQ(told, 1) << "the hero is told of the other skill's cooldown";
    // The button must keep its own 4 s and not take over the other skill's 9.
    EXPECT_NE(button->fullCD, 9.0f);
    Heard cast;
    auto subscription =
        Bus::Subscribe<Bus::UseActiveSkill>(*Event::Dispatcher::Instance(), &cast, &Heard::On);
    // The press sends a request on the bus with the skill's name as first argument; the button
    // does not start the skill itself.
    button->CastActiveSkill();
    ASSERT_EQ(cast.count, 1);
    EXPECT_EQ(std::any_cast<std::string>(cast.last.at(0)), "MultiSword");

    // A restart clears the buttons and hears each event once.
    Restart();
    EXPECT_EQ(skills.ButtonCount(), 0u);
    // One handler means the new run's subscription replaced the old one. A leftover would make
    // this 2 and could add the button twice.
    EXPECT_EQ(Sheet().PassiveSkill_MultiSword.OnValueUpdated.Count(), 1u);
    Sheet().PassiveSkill_MultiSword = 1;
    EXPECT_EQ(skills.ButtonCount(), 1u);
}

TEST_F(HudSceneTest, TheSkillBarHearsTheRunsCooldownTicksOnlyWhileItShowsAButton) {
    auto& skills = Hud<UI::PassiveSkillUIController>();
    Game::BaseHero& hero = *Run().GameData().Hero();
    // Every time counter of the run reports through the hero each frame; with no button there
    // is nothing for those reports to move, and no one hears them.
    EXPECT_TRUE(hero.OnUpdateSkillCDTime.Empty());
    EXPECT_TRUE(hero.OnSkillCDTimeReady.Empty());
    std::shared_ptr<const Skill::SkillConfig> config;
    ASSERT_TRUE(skills.passiveSkillConfigs->TryGetSkillConfig("MultiSword", config));
    Sheet().PassiveSkill_MultiSword = 1;
    UI::ActiveSkillBtn* button = skills.ButtonOf(config.get());
    ASSERT_NE(button, nullptr);
    // One button brings exactly one handler per event, which is what the counts after the restart
    // are compared with.
    EXPECT_EQ(hero.OnUpdateSkillCDTime.Count(), 1u);
    EXPECT_EQ(hero.OnSkillCDTimeReady.Count(), 1u);

    // The skill's own counter, ticked by the run's frames, moves its button down to ready.
    std::unique_ptr<Skill::BaseSkill> skill = config->Create(hero);
    skill->SetCDTime(1.0f, 1.0f);
    EXPECT_FALSE(button->isCDReady);
    // Thirty frames take half of the 1 s. The 31 that follow make 61, one more than the second
    // needs, so rounding in the sum of frame times can't leave it short.
    driver->RunFrames(30);
    EXPECT_EQ(button->cdLabel->GetText(), "0.5");
    driver->RunFrames(31);
    EXPECT_TRUE(button->isCDReady);
    EXPECT_EQ(button->cdLabel->GetText(), "");

    // A restart takes the button away and the reports with it; a new unlock hears them once.
    skill.reset();
    Restart();
    EXPECT_EQ(skills.ButtonCount(), 0u);
    // Fetched anew after the restart instead of trusting the earlier reference to still name the
    // run's hero.
    Game::BaseHero& again = *Run().GameData().Hero();
    EXPECT_TRUE(again.OnUpdateSkillCDTime.Empty());
    EXPECT_TRUE(again.OnSkillCDTimeReady.Empty());
    Sheet().PassiveSkill_MultiSword = 1;
    EXPECT_EQ(again.OnUpdateSkillCDTime.Count(), 1u);
    EXPECT_EQ(again.OnSkillCDTimeReady.Count(), 1u);
}

TEST_F(HudSceneTest, GainsFloatOneAfterAnotherInFiveSteps) {
    UI::BuffUIController* gains = Find<UI::BuffUIController>();
    ASSERT_NE(gains, nullptr) << "the gain texts float over the hero";
    // The texts hang under the hero node, so they move with the hero.
    EXPECT_TRUE(gains->GetSceneObject().Parent() == Run().m_HeroNode.Get());
    EXPECT_EQ(gains->poolCnt(), 10u) << "pre-filled";
    for (int i = 0; i < 7; ++i) {
        Run().RaisePlayerGetBuff("BuffItem", "NormalAtk_ExtraDmg", 5.0f);
    }
    // The source name "LoadFile" marks a gain restored from a save. It is the eighth gain sent,
    // but seven steps are expected.
    Run().RaisePlayerGetBuff("LoadFile", "NormalAtk_ExtraDmg", 5.0f);
    // All the gains were raised in the same instant but are shown one after another, so the queue
    // needs time to empty.
    driver->RunFrames(60);
    // Heights rise by 0.6 and wrap after five: the sixth text starts at 0 again and the seventh is
    // at 0.6, which keeps a long row from climbing away.
    const std::vector<float> expected{0.0f, 0.6f, 1.2f, 1.8f, 2.4f, 0.0f, 0.6f};
    ASSERT_EQ(gains->ShownSteps().size(), expected.size()) << "a resumed gain shows nothing";
    for (std::size_t i = 0; i < expected.size(); ++i) {
        EXPECT_NEAR(gains->ShownSteps()[i], expected[i], 1e-5f);
    }
    // 100 at a heal rate of 1.25 and 125 at a rate of 1 are both 125 health, so the texts must
    // match.
    EXPECT_EQ(UI::BuffUIController::GainText("Health", 100.0f, 1.25f),
              UI::BuffUIController::GainText("Health", 125.0f, 1.0f))
        << "a heal shows what the heal rate makes of it";
}

TEST_F(HudSceneTest, TimedModifiersShowIconsAndTheirEffectsWhileTheyLast) {
    auto& icons = Hud<UI::TempBuffUIController>();
    Game::TempBuffManager& buffs = *Game::TempBuffManager::Instance();
    auto* effects = Find<Game::TempBuffEffectController>();
    ASSERT_NE(effects, nullptr) << "the effect controller is in the run scene";

    buffs.AddBuff("TempBuffTrigger", "DefMultiplier", 0.75f, 10.0f);
    EXPECT_EQ(icons.ActiveCount(), 0u) << "applied once per frame";
    Frame();
    // Icons are kept by the buff's source name, the effects below by the modifier's key, so the
    // same buff is looked up under two names.
    UI::TempBuffUIItem* icon = icons.ItemOf("TempBuffTrigger");
    ASSERT_NE(icon, nullptr);
    EXPECT_EQ(icon->bottomIcon->SpriteKey(), "hud/buff_tempbufftrigger");
    EXPECT_TRUE(icon->valueLabel->GetSceneObject().ActiveSelf());
    ASSERT_TRUE(effects->BuffEffectDict().contains("DefMultiplier"));
    EXPECT_TRUE(effects->BuffEffectDict().at("DefMultiplier")->ActiveSelf());

    // The countdown sweeps the icon; a refresh keeps the icon and restarts it.
    driver->RunFrames(300);
    // 300 frames are 5 s, half of the 10 s. The tolerance covers the frames spent on adding the
    // buff.
    EXPECT_NEAR(icon->topIcon->FillAmount(), 5.0f / 10.0f, 0.05f);
    buffs.AddBuff("TempBuffTrigger", "DefMultiplier", 0.75f, 10.0f);
    Frame();
    // The same object, not merely an equal one: refreshing a running buff must not add a second
    // icon or rebuild the first.
    EXPECT_EQ(icons.ItemOf("TempBuffTrigger"), icon);
    EXPECT_NEAR(icon->topIcon->FillAmount(), 1.0f, 0.02f);

    // A value the marker hides, and the end of the modifier.
    buffs.AddBuff("ActiveSkill_SuperHero", "NormalAtk_ExtraDmg", -99999.0f, 1.0f);
    Frame();
    ASSERT_NE(icons.ItemOf("ActiveSkill_SuperHero"), nullptr);
    EXPECT_FALSE(icons.ItemOf("ActiveSkill_SuperHero")->valueLabel->GetSceneObject().ActiveSelf());
    // Removal, like adding, shows after the next frame.
    buffs.RemoveBuff("TempBuffTrigger");
    Frame();
    EXPECT_EQ(icons.ItemOf("TempBuffTrigger"), nullptr);
    // The effect object stays in the dictionary and is only switched off, so at() still finds it
    // after the buff has ended.
    EXPECT_FALSE(effects->BuffEffectDict().at("DefMultiplier")->ActiveSelf());

    // A restart starts without the old run's icons.
    Restart();
    EXPECT_EQ(icons.ActiveCount(), 0u);
    // Counts handlers on the manager itself: a restart that subscribed again without letting go of
    // the old handlers would make this more than 2.
    EXPECT_EQ(buffs.OnAddTempBuff.Count(), 2u) << "the icons and the effects, once each";
}

TEST_F(HudSceneTest, DamageSourcesAreRankedByTotalAndARestartStartsAfresh) {
    auto& ranking = Hud<UI::DamageStatisticUIController>();
    Utility::DamageStatistic& statistic = *Utility::DamageStatistic::Instance();
    // Damage is counted even while the statistics are closed: both hits come before SetOpen and
    // still make up the totals shown after it.
    statistic.CauseDamage(Game::DamageOrigin::Sword, 100.0f);
    statistic.CauseDamage(Game::DamageOrigin::Arrow, 300.0f);
    Frame();
    EXPECT_TRUE(ranking.Ranking().empty()) << "nothing while the statistics are off";
    statistic.SetOpen(true);
    Frame();
    ASSERT_EQ(ranking.Ranking().size(), 2u);
    EXPECT_EQ(ranking.Ranking()[0].DmgOrigin, Game::DamageOrigin::Arrow);
    // Each bar is the source's share of all damage: 300 / 400 = 0.75 and 100 / 400 = 0.25.
    EXPECT_FLOAT_EQ(ranking.RowOf(Game::DamageOrigin::Arrow)->slider->Value(), 0.75f);
    EXPECT_FLOAT_EQ(ranking.RowOf(Game::DamageOrigin::Sword)->slider->Value(), 0.25f);
    EXPECT_EQ(ranking.RowOf(Game::DamageOrigin::Arrow)->originLabel->GetText(), "Arrow");
    // The rows' order under their parent must match the ranking, since the sword was hit first and
    // its row would otherwise come first.
    EXPECT_LT(ranking.RowOf(Game::DamageOrigin::Arrow)->GetSceneObject().SiblingIndex(),
              ranking.RowOf(Game::DamageOrigin::Sword)->GetSceneObject().SiblingIndex());

    // Equal totals keep the order their sources first appeared in, frame after frame.
    statistic.CauseDamage(Game::DamageOrigin::Scroll_HolyArrow, 300.0f);
    for (int i = 0; i < 3; ++i) {
        Frame();
        ASSERT_EQ(ranking.Ranking().size(), 3u);
        EXPECT_EQ(ranking.Ranking()[0].DmgOrigin, Game::DamageOrigin::Arrow);
        EXPECT_EQ(ranking.Ranking()[1].DmgOrigin, Game::DamageOrigin::Scroll_HolyArrow);
    }
    // The label drops the "Scroll_" part of the source's name.
    EXPECT_EQ(ranking.RowOf(Game::DamageOrigin::Scroll_HolyArrow)->originLabel->GetText(),
              "HolyArrow");
    // Taken before the restart, to count the rows left under the same parent afterwards.
    Engine::SceneObject* rows = ranking.itemRoot.Get();

    Restart();
    // The statistics are not opened again: being open outlasts the restart, while the totals do
    // not.
    statistic.CauseDamage(Game::DamageOrigin::Dog, 50.0f);
    Frame();
    Frame();
    ASSERT_EQ(ranking.Ranking().size(), 1u) << "the new run's sources only";
    std::size_t shown = 0;
    for (std::size_t i = 0; i < rows->ChildCount(); ++i) {
        // Counts active rows only, since an old row may remain under the root as long as it is
        // hidden.
        shown += rows->GetChild(i)->ActiveSelf() ? 1u : 0u;
    }
    EXPECT_EQ(shown, 1u) << "no row of the old run beside the new one";
}

TEST_F(HudSceneTest, TheResourcesBarShowsGoldAndGemsAfterTheSetUp) {
    auto* bar = Find<UI::InGameResourcesBar>();
    ASSERT_NE(bar, nullptr);
    EXPECT_FLOAT_EQ(bar->m_canvasGroup->Alpha(), 1.0f);
    Sheet().InGameGold = 1234567;
    Frame();
    EXPECT_EQ(bar->m_GoldText->GetText(), "1,234,567");
    // Add takes a difference, so the current amount is subtracted to arrive at 4321 whatever the
    // save started with.
    Save().Currency_Gem.Add(4321 - Save().Currency_Gem.Value(), "Test");
    Frame();
    EXPECT_EQ(bar->m_GemText->GetText(), "4,321");
}

TEST_F(HudSceneTest, ThePauseMenuOpensFromTheBarAndItsLeaveAsksFirst) {
    Heard over;
    // Watches for the end of the run. The listener is declared before its subscription and so is
    // destroyed after it.
    auto subscription =
        Bus::Subscribe<Bus::GameOver>(*Event::Dispatcher::Instance(), &over, &Heard::On);
    Find<UI::InGameResourcesBar>()->OpenPausePanel();
    Settle();
    // The panel pointer is filled once the panel has loaded, so it is checked after the frames
    // have run and before it is used.
    ASSERT_TRUE(Panels().m_uiPauseMenuPanel);
    UI::UIPauseMenuPanel& menu = *Panels().m_uiPauseMenuPanel;
    EXPECT_TRUE(menu.IsOpen());
    EXPECT_EQ(TimeScale(), 0.0f);
    EXPECT_EQ(menu.m_healthText->GetText(), "200");
    EXPECT_EQ(menu.m_levelText->GetText(), "Lv. 1");
    EXPECT_TRUE(menu.m_PauseMenuObjs.front()->ActiveSelf());
    EXPECT_TRUE(Hud<UI::TempBuffUIController>().m_Canvas->overrideSorting)
        << "the modifier icons draw above the open menu";

    // Pressing Home only raises the question; the run ends when ConfirmLeave is called.
    menu.OnClickHome();
    Settle();
    EXPECT_EQ(over.count, 0) << "leaving asks first";
    menu.ConfirmLeave();
    Settle();
    EXPECT_EQ(over.count, 1);
    // The first argument is false when the player leaves from the menu.
    EXPECT_FALSE(std::any_cast<bool>(over.last.at(0)));
    EXPECT_FALSE(menu.IsOpen());
    // The icons' raised sorting belongs to the open menu and must be undone with it, or they would
    // stay above later panels.
    EXPECT_FALSE(Hud<UI::TempBuffUIController>().m_Canvas->overrideSorting);
}

TEST_F(HudSceneTest, TheMapAndTheCodexOpenFromThePauseMenu) {
    Find<UI::InGameResourcesBar>()->OpenPausePanel();
    Settle();
    ASSERT_TRUE(Panels().m_uiPauseMenuPanel);
    UI::UIPauseMenuPanel& menu = *Panels().m_uiPauseMenuPanel;
    // Presses a menu button by its object's name, as a click would, and tells whether one was
    // found, so a renamed or missing button fails the test by itself.
    const auto press = [&menu](const char* name) {
        Engine::SceneObject* found = nullptr;
        for (Engine::Button* button :
             menu.GetSceneObject().GetComponentsInChildren<Engine::Button>()) {
            if (button->GetSceneObject().Name() == name) {
                found = &button->GetSceneObject();
                button->onClick.Invoke();
            }
        }
        return found != nullptr;
    };
    ASSERT_TRUE(press("Map"));
    Settle();
    ASSERT_TRUE(Panels().m_uiMapPanel) << "the map opens from the menu";
    EXPECT_TRUE(Panels().m_uiMapPanel->IsOpen());
    // Pressed while the map is still open: the menu stays loaded beneath it and its buttons still
    // answer.
    ASSERT_TRUE(press("Codex"));
    Settle();
    ASSERT_TRUE(Panels().m_uiWeaponPanel) << "the codex opens from the menu";
    EXPECT_TRUE(Panels().m_uiWeaponPanel->IsOpen());
}

TEST_F(HudSceneTest, TheStatusButtonShowsOnlyTheStatusPart) {
    // Opens the same panel as the pause menu but in another mode: the menu's own parts are hidden
    // and the status parts shown.
    Bus::Send<Bus::OpenStatus>();
    Settle();
    ASSERT_TRUE(Panels().m_uiPauseMenuPanel);
    UI::UIPauseMenuPanel& menu = *Panels().m_uiPauseMenuPanel;
    EXPECT_TRUE(menu.IsOpen());
    for (const auto& object : menu.m_PauseMenuObjs) {
        EXPECT_FALSE(object->ActiveSelf());
    }
    for (const auto& object : menu.m_JustStatusObjs) {
        EXPECT_TRUE(object->ActiveSelf());
    }
    menu.ClosePanel();
    Settle();
    // Closing this mode must also let time run again, as closing the full menu does.
    EXPECT_EQ(TimeScale(), 1.0f);
}

TEST_F(HudSceneLookTest, EscapeOpensAndClosesThePauseMenuAndTheRunShowsItsReadouts) {
    Engine::UiSystem* ui = Engine::UiSystem::For(World());
    ASSERT_NE(ui, nullptr);
    // Press and release go into separate frames, so the key is seen going down once. The settling
    // lets the panel finish before the next press.
    auto press = [&] {
        ui->GetInput().Queue(Engine::InputEvent::KeyPress(Engine::Key::Escape));
        Frame();
        ui->GetInput().Queue(Engine::InputEvent::KeyRelease(Engine::Key::Escape));
        Settle();
    };
    // The run screen as the player sees it in a boss fight, kept by eye when asked for.
    Sheet().PassiveSkill_MultiSword = 1;
    Sheet().PassiveSkill_BigArrow = 1;
    Bosses().MeetBigBoss(HeroBody(), "2_0", 4200);
    Game::TempBuffManager::Instance()->AddBuff("TempBuffTrigger", "DefMultiplier", 0.75f, 10.0f);
    // More than a second, so the boss bar, the raised health label and the buff icon have come to
    // rest before the picture.
    driver->RunFrames(70);
    // Requests the picture, draws a frame to take it and waits until it is written. It is copied
    // out only when QUARN_RUN_UI_SHOTS names a folder and the file exists, so a missing picture
    // does not fail the test.
    auto shoot = [&](const std::string& name) {
        const std::filesystem::path shot = root / "home" / "screenshots" / (name + ".png");
        display_->RequestScreenshot(shot);
        Frame();
        display_->WaitForScreenshots();
        if (const char* keep = std::getenv("QUARN_RUN_UI_SHOTS");
            keep != nullptr && std::filesystem::exists(shot)) {
            std::filesystem::create_directories(keep);
            std::filesystem::copy_file(shot, std::filesystem::path(keep) / (name + ".png"),
                                       std::filesystem::copy_options::overwrite_existing);
        }
    };
    shoot("run_hud");
    press();
    shoot("run_pause_menu");
    // The first press has to load the panel as well as open it; the second closes the one already
    // loaded.
    ASSERT_TRUE(Panels().m_uiPauseMenuPanel) << "Escape loads the menu the first time";
    EXPECT_TRUE(Panels().m_uiPauseMenuPanel->IsOpen());
    EXPECT_EQ(TimeScale(), 0.0f);
    press();
    EXPECT_FALSE(Panels().m_uiPauseMenuPanel->IsOpen());
    EXPECT_EQ(TimeScale(), 1.0f);
}

TEST_F(HudSceneTest, ThePackControlOpensTheScrollCodexWhichPausesTheRun) {
    Panels().OpenPackPanel();
    Settle();
    ASSERT_TRUE(Panels().m_uiPackPanel);
    EXPECT_TRUE(Panels().m_uiPackPanel->IsOpen());
    // The codex holds the run at a time scale of 0, as the pause menu does, and closing it must
    // restore 1.
    EXPECT_EQ(TimeScale(), 0.0f);
    Panels().m_uiPackPanel->CloseScrollDetailPanel();
    Settle();
    EXPECT_EQ(TimeScale(), 1.0f);
}

TEST(ActiveSkillBtnTest, AFullCooldownOfZeroLeavesNothingToCover) {
    Engine::World world;
    // Makes this bare world the one singletons are looked up in, for the length of the test. No
    // application or run is needed for a single button.
    Framework::SingletonWorld::Scope scope{world};
    auto& button = world.CreateObject("Button").AddComponent<UI::ActiveSkillBtn>();
    auto& mask = world.CreateObject("Mask").AddComponent<Engine::Image>();
    auto& label = world.CreateObject("CD").AddComponent<Engine::Text>();
    button.mask = &mask;
    button.cdLabel = &label;
    // Full and current cooldown are both 0, so the mask's share would be 0 / 0; it must come out
    // as 0 with an empty label.
    button.InitBtn("", "BigArrow", true, false, 0.0f, 0.0f, false);
    button.SetCDTime(0.0f);
    button.UpdateCurCoolDown(0.0f);
    EXPECT_FLOAT_EQ(mask.FillAmount(), 0.0f);
    EXPECT_EQ(label.GetText(), "");
    // Converting infinity or NaN straight to an integer is undefined in C++, so both are given
    // fixed results: the largest count for an endless target, 0 for NaN.
    EXPECT_EQ(UI::ActiveSkillBtn::ToKillCount(std::numeric_limits<float>::infinity()),
              std::numeric_limits<std::int32_t>::max());
    EXPECT_EQ(UI::ActiveSkillBtn::ToKillCount(std::nanf("")), 0);
}

TEST_F(HudSceneTest, MapBuffTriggersAreLaidOnPathsAndLabelled) {
    Game::AreaContentCatalog areas =
        Game::AreaContentCatalog::LoadFolder(std::filesystem::path(QUARN_SOURCE_DIR) / "data");
    // Adds the triggers to the catalogue just read from the data folder, so the count below covers
    // both authored and stored zones.
    Content::AuthorMapBuffTriggers(areas);
    int triggers = 0;
    for (const auto& area : areas.baseAreas) {
        for (const auto& zone : area->areaZoneItems) {
            // A search from position 0 asks whether the name starts with the prefix, so
            // "TempBuffTrigger_" does not also count as "BuffTrigger_". The result adds 0 or 1 per
            // zone.
            triggers += zone.objectTemplate.rfind("TempBuffTrigger_", 0) == 0 ||
                        zone.objectTemplate.rfind("BuffTrigger_", 0) == 0;
        }
    }
    EXPECT_GE(triggers, 3) << "the shipped paths carry buff triggers";

    Game::WorldGenerator& world = *Run().GetWorldGenerator();
    ASSERT_TRUE(world.zoneTemplates.contains(Content::kShieldTriggerKey));
    // Builds the gate straight from the generator's template, so it can be inspected without
    // waiting for a path that happens to contain one.
    Engine::SceneObject* gate =
        world.zoneTemplates.at(Content::kShieldTriggerKey).Instantiate(World(), nullptr);
    ASSERT_NE(gate, nullptr);
    Frame();
    auto* trigger = gate->GetComponent<Game::TempBuffTriggerDispatcher>();
    ASSERT_NE(trigger, nullptr);
    ASSERT_EQ(trigger->buffData.size(), 1u);
    auto* label = gate->GetComponentInChildren<Engine::Text>(true);
    ASSERT_NE(label, nullptr);
    // The expected text comes from the displayer's own function with the trigger's key and value,
    // so a change of wording doesn't break the test. The check for a non-empty text rules out two
    // blanks agreeing.
    EXPECT_EQ(label->GetText(),
              Game::TempBuffEffectTextDisplayer::GetBuffText("DefMultiplier", 0.75f));
    EXPECT_FALSE(label->GetText().empty());
}

// The power readouts: the expected damage per second, with the crit factor as the damage
// formula deals it and a sound answer for a period of 0.
TEST(WeaponPowerTest, ExpectedDamagePerSecond) {
    // The shot's odds, how many shots fall in a period, the period in seconds and the whole number
    // to be shown.
    struct Case {
        UI::ShotOdds shot;
        double perPeriod;  // shots per period
        double period;
        std::int64_t expected;
    };
    // The first case by hand: 80 from plain hits and 30 from critical ones give 110 a shot, and
    // one shot per 0.5 s makes 220. In the second, the critical bonus of 0.25 has no effect
    // because the chance is 0.
    const Case cases[] = {
        // 0.8 x 100 + 0.2 x 100 x 1.5, twice a second.
        {{100.0, 0.2, 0.5, 0.0, 0.0}, 1.0, 0.5, 220},
        // No crits: damage x units / period.
        {{50.0, 0.0, 0.25, 0.0, 0.0}, 3.0, 1.5, 100},
        // Every crit a hyper-crit: 100 x 2 x (1 + 4).
        {{100.0, 1.0, 1.0, 1.0, 4.0}, 1.0, 1.0, 1000},
        // A period of 0 shows 0, never the smallest integer.
        {{100.0, 0.2, 0.5, 0.0, 0.0}, 1.0, 0.0, 0},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(UI::PerSecond(UI::ExpectedHit(c.shot) * c.perPeriod, c.period), c.expected);
    }
    // An infinite amount shows 0 like a period of 0 does, since it cannot be converted to an
    // integer.
    EXPECT_EQ(UI::PerSecond(std::numeric_limits<double>::infinity(), 1.0), 0);
}

}  // namespace
}  // namespace Quarn::Testing
