// Tests of the run panels in the game's own run scene: the app builds the scene, the run's
// events open the panels, the pause holds while one is open, and a way home and back leaves
// nothing of the old run's panels behind.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "TestScrolls.h"
#include "app/DisplayStack.h"
#include "app/MainManager.h"
#include "content/run/world/EnemyContent.h"
#include "creatures/enemy/BaseEnemy.h"
#include "creatures/enemy/MonsterSpawnManager.h"
#include "creatures/hero/BaseHero.h"
#include "creatures/skills/BaseSkill.h"
#include "creatures/skills/SkillConfig.h"
#include "engine/assets/TemplateRegistry.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/core/SceneObject.h"
#include "engine/render/ImageFile.h"
#include "engine/render/PerspectiveCamera.h"
#include "engine/render/Renderer.h"
#include "engine/render/ShapeRenderer.h"
#include "engine/services/RecordingAnalyticsSink.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiSystem.h"
#include "engine/ui/input/Input.h"
#include "engine/ui/widgets/Button.h"
#include "framework/buybuttons/UIBuyButton.h"
#include "framework/debug/Pebblewick.h"
#include "framework/events/BusEvents.h"
#include "framework/items/UIItem.h"
#include "framework/keeper/GameSaveManager.h"
#include "framework/save/GameSave.h"
#include "run/GameManager.h"
#include "run/exp/ExpManager.h"
#include "run/stats/DamageStatistic.h"
#include "run/weapons/BasicArrow.h"
#include "run_ui/HealthChangeUI.h"
#include "run_ui/SelectScrollItem.h"
#include "run_ui/UIGameOverPanel.h"
#include "run_ui/UIInGamePanel.h"
#include "run_ui/UIManager.h"
#include "run_ui/UISelectEventPanel.h"
#include "run_ui/UIYouAreDeadPanel.h"
#include "scrolls/PanelManager.h"
#include "scrolls/ScrollData.h"
#include "scrolls/ScrollEvents.h"
#include "scrolls/ScrollManager.h"
#include "scrolls/UIScrollPreview.h"
#include "tests/app/AppFixture.h"
#include "tests/support/Shot.h"

namespace Quarn::Testing {
namespace {

// A hero without a configuration to read: the run's sheet carries its health.
class SceneTestHero : public Game::BaseHero {
public:
    // The configuration and both numbers are ignored, so whatever the run hands over when it sets
    // its hero up changes nothing here and no creature configuration has to exist.
    void Init(std::shared_ptr<const ::Quarn::Creature::CreatureConfig>, float, float) override {}
    // A reset through this method keeps the skills already in skills_, including the one
    // GainNormalAttack adds.
    void Reset() override {}
    /// The normal attack whose arrows steal life at its whole rate, cooling for the whole test
    /// so that the hero never casts it by itself.
    void GainNormalAttack() {
        auto config = std::make_shared<Skill::SkillConfig>();
        config->skillName = "NormalAttack";
        config->skillType = Skill::SkillType::NormalAttack;
        config->lifestealMultiplier = 1.0f;
        config->IsAutoCast = false;
        // Create ties the new skill to this hero, and the next line reaches it through
        // skills_.back(), so nothing may be pushed in between.
        skills_.push_back(config->Create(*this));
        skills_.back()->SetCDTime(1.0e6f, 1.0e6f);
    }
};

// Fixture that brings the app as far as an empty Login scene, with a save and a test hero in
// place. A test then calls PlayUntilStarted to enter the run; the helpers below it use the run's
// manager, its panels and its hero, so they need that call first.
class RunSceneTest : public AppFixture {
protected:
    // The order matters: the app is built, the display (if wanted) is attached to its world, and
    // the app is started after that. The scene and template replacements follow, and they must be
    // in place before PlayUntilStarted enters a run.
    void SetUp() override {
        AppFixture::SetUp();
        for (int i = 0; i < 3; ++i) {
            auto scroll =
                MakeWeaponScroll("SceneWeapon" + std::to_string(i), Game::ScrollType::Arrow);
            // The shared pointer is stored because offer_ keeps a raw pointer to the same scroll;
            // scrolls_ is what keeps the three offered scrolls alive through the test.
            scrolls_.push_back(scroll);
            offer_.push_back(scroll.get());
        }
        Build();
        // Drawn is virtual and is asked here rather than in a constructor, so the answer of a
        // derived fixture counts.
        if (Drawn()) {
            display_ = std::make_unique<Main::DisplayStack>(
                World(), true, std::filesystem::path(QUARN_SOURCE_DIR) / "data");
        }
        app->Start();
        // The scene's builder does nothing, so the app arrives at a Login scene without any login
        // interface to pass through. A failed wait on the next line ends SetUp with a fatal
        // failure, and the test body is then not run.
        World().GetSceneManager().RegisterScene("Login", [](Engine::Scene&) {});
        ASSERT_TRUE(RunUntilScene("Login"));
        Root().GameSaveManager()->InitSave();
        // The run's hero comes from the template named "Hero". Registering this one puts a
        // SceneTestHero on it, which the cast in StealLifeByArrow relies on.
        app->Services().templates->Register(
            "Hero", [](Engine::SceneObject& root) { root.AddComponent<SceneTestHero>(); });
    }

    void TearDown() override {
        // The display was made on this world, so it goes before the base fixture takes the app
        // down.
        display_.reset();
        AppFixture::TearDown();
    }
    /// Whether the test draws its frames (offscreen) for screenshots.
    virtual bool Drawn() const { return false; }

    /// Draws the next frame into <home>/screenshots/<name>.png (kept under QUARN_RUN_UI_SHOTS
    /// when that is set); the image, when one was written.
    std::optional<Engine::PixelImage> Shoot(const std::string& name) {
        // display_ is set only when Drawn returns true, so this helper belongs to tests of a
        // drawing fixture; elsewhere the pointer is null.
        return ShootFrame(*display_, *driver, root / "home" / "screenshots", name,
                          "QUARN_RUN_UI_SHOTS");
    }

    Main::MainManager& Root() { return *Main::MainManager::Instance(); }
    Game::GameManager& Run() { return *Game::GameManager::Instance(); }
    // The cast is unchecked: it holds because the run scene's manager is a UI::UIManager.
    // PlayUntilStarted asserts that the pointer is set before a test uses this.
    UI::UIManager& Panels() { return static_cast<UI::UIManager&>(*Run().m_UIManager); }
    // The panels' pause is read from here: 0 while the run waits for a panel, 1 while it plays.
    float TimeScale() { return World().GetTime().timeScale; }
    // Panels fade in real time; this lets an opening or a closing play out.
    void Settle() { driver->RunFrames(30); }

    // Starts level 1 in the normal mode and waits in three steps: for the scene, for the game
    // manager to report that it is set up, and for the opening frames to pass. IsExist is asked
    // before Instance, since the manager may not be there in the first frames.
    void PlayUntilStarted() {
        Root().PlayGame(Main::GameMode::Normal, 1);
        ASSERT_TRUE(RunUntilScene("PrototypeScene"));
        ASSERT_TRUE(driver->RunUntil(
            [] { return Game::GameManager::IsExist() && Game::GameManager::Instance()->isInited; },
            50));
        Settle();
        ASSERT_TRUE(Run().m_UIManager);
    }

    // A level-up of the run's own experience: its experience manager draws the offer (the
    // test's three weapons) and sends it to the panels with its counts.
    UI::UISelectWeaponPanel& LevelUp() {
        Game::ExpManager& experience = *Game::ExpManager::Instance();
        // The draw is replaced so that the cards are known in advance. The requested count and
        // scroll types are ignored, and each draw gets a copy of offer_, so the cards follow its
        // order: card 1 is offer_[1].
        experience.drawOffers = [this](int, const std::vector<Game::ScrollType>&) {
            return offer_;
        };
        // A table with two or more entries is kept as it is; a shorter one could not serve the
        // lookup by level below.
        if (experience.prefixSumExpRequireList.size() < 2) {
            // The test's data folder has no experience table: ten points a level.
            experience.ComputePrefixSumExpList(std::vector<std::int32_t>(30, 10));
        }
        // The table holds running totals, so the points to add are the entry at the current level
        // less what the hero already has: with an entry of 20 and a total of 10, 10 points are
        // added. This lands exactly on the threshold, which gives one level-up rather than
        // several. at() throws if the level has run past the table.
        const auto next = static_cast<std::size_t>(experience.CurExpData().level);
        experience.TestAddExp(static_cast<float>(experience.prefixSumExpRequireList.at(next)) -
                              experience.CurTotalExp());
        Settle();
        EXPECT_TRUE(Panels().m_uiSelectWeaponPanel);
        return *Panels().m_uiSelectWeaponPanel;
    }

    /// One strike of a real arrow on a slime spawned ahead of the hero, its second-attack roll
    /// made certain by the sheet, with the arrows' life steal at half: two strikes, each
    /// stealing life through the run's formula. The heals the hero was told of, in order.
    std::vector<std::int64_t> StealLifeByArrow() {
        // The unchecked cast depends on the "Hero" template registered in SetUp.
        auto& hero = static_cast<SceneTestHero&>(*Run().GameData().Hero());
        // A test may call this helper twice on the same hero; the check keeps the second call from
        // adding a second normal attack.
        if (hero.GetSkill(Skill::SkillType::NormalAttack) == nullptr) {
            hero.GainNormalAttack();
        }
        Game::BaseEnemy* enemy = nullptr;
        const glm::vec3 ahead =
            hero.GetSceneObject().GetTransform().Position() + glm::vec3(0, 0, 6);
        // The enemy arrives through the callback and not as a return value, so the frames are run
        // until the pointer is filled. If it stays null for 60 frames, the test is marked as
        // failed and the list comes back empty, which the callers check.
        Run().m_MonsterSpawnManager->CreateMonster(
            Content::EnemyConfigAssets().slime, Run().m_EnemyRoot.Get(), ahead, "test",
            Quarn::Enemy::EnemyType::NormalEnemy, 100.0f, 0.0f,
            [&enemy](Game::BaseEnemy* made) { enemy = made; });
        EXPECT_TRUE(driver->RunUntil([&] { return enemy != nullptr; }, 60));
        std::vector<std::int64_t> heals;
        if (enemy == nullptr) {
            return heals;
        }
        Game::PlayerData& sheet = Run().m_PlayerData();
        // Half of the arrow's damage counts as life steal here, and a second-attack rate of 1
        // leaves nothing to chance. Without that, the number of heals would differ from one test
        // run to the next.
        sheet.NormalAtk_LifeSteal.SetValue(0.5f);
        sheet.NormalAtk_SecondAtkRate.SetValue(1.0f);
        // The listener writes into the local list, so it has to be removed through its token
        // before this function returns.
        const Engine::EventToken told =
            hero.OnLifeSteal.Add([&heals](std::int64_t heal) { heals.push_back(heal); });
        auto& arrow = World().CreateObject("Arrow").AddComponent<Game::BasicArrow>();
        arrow.gameManager = &Run();
        // The hit is reported directly instead of letting the arrow fly, so no aim, flight time or
        // collision is involved. Heals are collected just for the length of this call, as the
        // listener is removed right after it.
        arrow.OnProjectileHitEnemy(&arrow, enemy, 0);
        hero.OnLifeSteal.Remove(told);
        // Both values go back to zero so that later attacks in the same test neither steal life
        // nor strike twice because of this helper.
        sheet.NormalAtk_LifeSteal.SetValue(0.0f);
        sheet.NormalAtk_SecondAtkRate.SetValue(0.0f);
        return heals;
    }

    // Sets the health in the run's sheet first and then tells the hero, so that both agree on zero
    // when the hero reacts. Settle leaves time for the panel that follows to open.
    void Die() {
        Run().m_PlayerData().Health = 0;
        Run().GameData().Hero()->UpdateHealth(0);
        Settle();
    }

    // Owns the scrolls that offer_ points to; the two lists have the same order.
    std::vector<std::shared_ptr<Game::ScrollData>> scrolls_;
    Bus::ScrollList offer_;
    // Null unless Drawn returns true.
    std::unique_ptr<Main::DisplayStack> display_;
};

// The same fixture with a display attached, for tests that need a picture or a window's interface.
class RunSceneLookTest : public RunSceneTest {
protected:
    bool Drawn() const override { return true; }
};

// Takes one picture of the running game and one after a level-up, and compares them. Between the
// two it checks the place of the floating heal, which has to happen while the run still plays and
// the number is up.
TEST_F(RunSceneLookTest, TheChoiceIsDrawnOverTheRunWithTheShadeOverTheWholeScreen) {
    PlayUntilStarted();
    ASSERT_FALSE(StealLifeByArrow().empty());
    driver->RunFrames(12);
    const auto running = Shoot("run_scene");
    if (!running) {
        GTEST_SKIP() << "no offscreen renderer here";
    }
    // The heal floats up from over the hero's head, where the camera shows the hero.
    Engine::Renderer* renderer = Engine::Renderer::For(World());
    ASSERT_NE(renderer, nullptr);
    const Engine::PerspectiveCamera& camera = renderer->Camera();
    Engine::SceneObject* numbers = nullptr;
    // The canvas is looked for by name among the scene's root objects; numbers stays null if
    // either the canvas or its child is not there.
    for (Engine::SceneObject* object : World().GetSceneManager().ActiveScene().RootObjects()) {
        if (object->Name() == "RunPanelCanvas") {
            numbers = object->FindChild("HeroNumbers");
        }
    }
    ASSERT_NE(numbers, nullptr);
    // Reads the position anew at each call, because the numbers move with the hero.
    auto numbersAt = [numbers] {
        return glm::vec2(numbers->GetComponent<Engine::RectTransform>()->Position());
    };
    const glm::vec2 screen(camera.viewport);
    // Gives the point 0.9 above the hero's feet in interface coordinates, or nothing when the
    // camera yields no pixel for it or the pixel lies outside the viewport.
    auto headOnScreen = [&]() -> std::optional<glm::vec2> {
        const glm::vec3 feet = Run().GameData().Hero()->GetSceneObject().GetTransform().Position();
        const auto head = camera.WorldToScreen(feet + glm::vec3{0.0f, 0.9f, 0.0f});
        if (!head || head->pixel.x < 0.0f || head->pixel.y < 0.0f || head->pixel.x > screen.x ||
            head->pixel.y > screen.y) {
            return std::nullopt;
        }
        // The camera counts pixels from the opposite vertical edge to the interface, so y is
        // turned over: on a screen 720 high, a pixel y of 200 becomes 520.
        return glm::vec2{head->pixel.x, screen.y - head->pixel.y};
    };
    const auto head = headOnScreen();
    ASSERT_TRUE(head) << "the run's camera shows the hero";
    EXPECT_NEAR(numbersAt().x, head->x, 1.0f);
    EXPECT_NEAR(numbersAt().y, head->y, 1.0f);
    LevelUp();
    const auto choosing = Shoot("run_scene_level_up");
    ASSERT_TRUE(choosing);
    // The corners are the run's own picture under the panel's shade: darker than before.
    auto brightness = [](const Engine::Color& c) { return c.r + c.g + c.b; };
    // Two opposite corners, each four pixels in from the edge: in a picture 1280 wide the second x
    // is 1275, the last column being 1279. A shade that covered just part of the screen would miss
    // one of them. The small allowance lets a corner pass that was already black.
    for (auto [x, y] : {std::pair{4, 4}, std::pair{choosing->width - 5, choosing->height - 5}}) {
        EXPECT_LT(brightness(choosing->At(x, y)), brightness(running->At(x, y)) + 1e-3f);
    }
    // The comparison above would also pass for two equal pictures, so this sets an absolute limit:
    // white sums to 3, and 0.6 means an average of 0.2 a channel.
    EXPECT_LT(brightness(choosing->At(4, 4)), 0.6f);
}

TEST_F(RunSceneTest, ALevelUpShowsThreeWeaponCardsPausesAndGrantsThePick) {
    PlayUntilStarted();
    // Without this starting value the pause seen below could not be put down to the level-up.
    ASSERT_EQ(TimeScale(), 1.0f);
    UI::UISelectWeaponPanel& panel = LevelUp();
    ASSERT_TRUE(panel.IsOpen());
    EXPECT_EQ(TimeScale(), 0.0f) << "the game waits for the choice";
    EXPECT_EQ(panel.canActiveTimes, 1) << "a level-up grants its pick once";
    EXPECT_EQ(panel.maxSelectTimes, 1) << "and offers one pick";
    const std::vector<UI::SelectScrollItem*> cards = panel.Cards();
    ASSERT_EQ(cards.size(), 3u);
    for (UI::SelectScrollItem* card : cards) {
        EXPECT_TRUE(card->GetSceneObject().ActiveInHierarchy());
    }
    // The middle card is chosen on purpose: a panel that granted its first card whatever was
    // selected would fail the two checks on offer_ below. Selecting does not grant anything yet;
    // the confirm button closes the choice.
    cards[1]->selectBtn->Click();
    panel.confirmBtn->Click();
    Settle();
    EXPECT_FALSE(panel.IsOpen());
    EXPECT_TRUE(Game::ScrollManager::Instance()->ContainScroll(offer_[1]->Config.get()))
        << "the run's scroll manager granted the pick";
    EXPECT_FALSE(Game::ScrollManager::Instance()->ContainScroll(offer_[0]->Config.get()));
    EXPECT_EQ(TimeScale(), 1.0f);
}

TEST_F(RunSceneTest, DeathOffersTheReviveAndGivingUpShowsScoreAndRewardsThenGoesHome) {
    PlayUntilStarted();
    // Read before the death, so that the later comparison covers what the end of the run pays.
    const std::int64_t gold = Root().GameSaveManager()->SaveData()->Currency_Gold.Value();
    Die();
    ASSERT_TRUE(Panels().m_uiYouAreDeadPanel);
    UI::UIYouAreDeadPanel& death = *Panels().m_uiYouAreDeadPanel;
    EXPECT_TRUE(death.IsOpen());
    EXPECT_TRUE(death.ADReviveBtn->GetSceneObject().ActiveSelf());
    EXPECT_EQ(TimeScale(), 0.0f);

    // Giving up closes this panel and opens the end panel. The time scale must stay at 0 across
    // the change, since one paused panel hands over to another.
    death.OnGiveUp();
    Settle();
    EXPECT_FALSE(death.IsOpen());
    ASSERT_TRUE(Panels().m_uiGameOverPanel);
    UI::UIGameOverPanel& end = *Panels().m_uiGameOverPanel;
    EXPECT_TRUE(end.IsOpen());
    EXPECT_EQ(TimeScale(), 0.0f) << "the end panel keeps the pause";
    EXPECT_EQ(end.m_score->GetText(), "0") << "a defeat on level 1 scores 0";
    EXPECT_GT(end.m_itemRoot->ChildCount(), 0u) << "the rewards are shown";
    EXPECT_GT(Root().GameSaveManager()->SaveData()->Currency_Gold.Value(), gold)
        << "and paid into the save";

    end.OnHome();
    ASSERT_TRUE(RunUntilScene("Lobby"));
    driver->RunFrames(5);
    // The list of open panels is static and so does not go away with the scene; a panel that
    // failed to leave it would still be counted in the next run.
    EXPECT_TRUE(UI::UIInGamePanel::OpenedPanels().empty()) << "no run panel outlives its scene";
    EXPECT_EQ(TimeScale(), 1.0f);

    // A second run works with panels of its own.
    PlayUntilStarted();
    // Panels are loaded when first needed, so a new run's manager starts with none, and the
    // level-up that follows has to make its own.
    EXPECT_EQ(Panels().LoadedPanelInstances().size(), 0u);
    UI::UISelectWeaponPanel& again = LevelUp();
    EXPECT_TRUE(again.IsOpen());
    // Exactly one open panel: the new choice, with nothing counted from the first run.
    EXPECT_EQ(UI::UIInGamePanel::OpenedPanels().size(), 1u);
    EXPECT_EQ(TimeScale(), 0.0f);
    again.Cards()[0]->selectBtn->Click();
    again.confirmBtn->Click();
    Settle();
    EXPECT_EQ(TimeScale(), 1.0f);
}

TEST_F(RunSceneTest, AWinShowsTheEndPanelAndRestartPlaysOn) {
    PlayUntilStarted();
    Bus::Send<Bus::Victory>(true);
    // The end panel does not exist until the victory has been handled, so the wait is for its
    // creation; Settle then lets it finish opening.
    driver->RunUntil([this] { return Panels().m_uiGameOverPanel.Get() != nullptr; }, 200);
    Settle();
    ASSERT_TRUE(Panels().m_uiGameOverPanel);
    UI::UIGameOverPanel& end = *Panels().m_uiGameOverPanel;
    EXPECT_TRUE(end.IsOpen());
    EXPECT_EQ(end.m_score->GetText(), "1") << "a win on level 1 scores 1";
    EXPECT_EQ(TimeScale(), 0.0f);
    end.OnRestart();
    Settle();
    EXPECT_FALSE(end.IsOpen());
    // Restarting resets the run inside the same scene instead of loading another one.
    EXPECT_EQ(ActiveScene(), "PrototypeScene");
    EXPECT_FALSE(Run().IsGameFinished());
    EXPECT_EQ(TimeScale(), 1.0f);
}

TEST_F(RunSceneTest, TheHerosLifeStealFloatsAsAHealAndStopsAtTheReset) {
    PlayUntilStarted();
    const std::vector<std::int64_t> heals = StealLifeByArrow();
    // The first strike and the certain second one each report a heal of their own, while the
    // display below joins them.
    ASSERT_EQ(heals.size(), 2u) << "the arrow struck twice";
    ASSERT_GT(heals[0], 0);
    ASSERT_GT(heals[1], 0);
    Settle();
    Engine::SceneObject* numbers = nullptr;
    for (Engine::SceneObject* object : World().GetSceneManager().ActiveScene().RootObjects()) {
        if (object->Name() == "RunPanelCanvas") {
            numbers = object->FindChild("HeroNumbers");
        }
    }
    ASSERT_NE(numbers, nullptr);
    std::vector<std::string> shown;
    for (size_t i = 0; i < numbers->ChildCount(); ++i) {
        if (auto* label = numbers->GetChild(i)->GetComponentInChildren<Engine::Text>(true)) {
            shown.push_back(label->GetText());
        }
    }
    // Comparing whole lists checks the count as well as the text: heals of 3 and 4 must give the
    // single label "+7", not "+3" and "+4".
    EXPECT_EQ(shown, std::vector<std::string>{"+" + std::to_string(heals[0] + heals[1])})
        << "summed like other heals";

    // After the reset the panels no longer listen to the hero's life steal, although the hero
    // still reports it, as the next line shows.
    Panels().OnReset(Run());
    EXPECT_FALSE(StealLifeByArrow().empty()) << "the hero still steals life";
    Settle();
    // The one child is the label from before the reset; a second heal on display would have added
    // another.
    EXPECT_EQ(numbers->ChildCount(), 1u) << "no number after the reset";
}

// The numbers floating over the run now: text and colour of each active one.
std::vector<std::pair<std::string, Engine::Color>> WorldNumbers(Engine::World& world) {
    std::vector<std::pair<std::string, Engine::Color>> shown;
    for (Engine::SceneObject* object : world.GetSceneManager().ActiveScene().RootObjects()) {
        if (object->Name() != "Text3DRoot") {
            continue;
        }
        for (Engine::SceneObject* number : object->Children()) {
            auto* view = number->GetComponent<UI::HealthChangeUI>();
            // Finished numbers stay under the root as inactive objects for reuse, so inactive ones
            // must be skipped or old hits would be counted again.
            if (view != nullptr && number->ActiveSelf()) {
                shown.emplace_back(view->Label->GetText(), view->Label->GetColor());
            }
        }
    }
    return shown;
}

// Gives an empty string both when the field is missing and when it holds something other than
// text, so a comparison with a non-empty name simply fails instead of throwing.
std::string TextField(const Engine::AnalyticsEvent& event, const std::string& name) {
    const Engine::AnalyticsValue* value = event.Field(name);
    return value != nullptr && std::holds_alternative<std::string>(*value)
               ? std::get<std::string>(*value)
               : std::string();
}

// How many design events of that id the app sent.
int DesignEvents(GameApp& app, const std::string& id) {
    int count = 0;
    for (const auto& event : app.RecordedAnalytics()->EventsOf("design")) {
        // The kind is checked too, because the same list also carries progression events. The
        // whole condition is evaluated before the ?:, so each match adds 1.
        count += event.kind == "design" && TextField(event, "event_id") == id ? 1 : 0;
    }
    return count;
}

TEST_F(RunSceneTest, EnemiesFloatTheirDamageInTheSourcesColourWhileTheStatisticsShow) {
    PlayUntilStarted();
    Game::BaseEnemy* enemy = nullptr;
    const glm::vec3 ahead =
        Run().GameData().Hero()->GetSceneObject().GetTransform().Position() + glm::vec3(0, 0, 6);
    Run().m_MonsterSpawnManager->CreateMonster(Content::EnemyConfigAssets().slime,
                                               Run().m_EnemyRoot.Get(), ahead, "test",
                                               Quarn::Enemy::EnemyType::NormalEnemy, 100.0f, 0.0f,
                                               [&enemy](Game::BaseEnemy* made) { enemy = made; });
    ASSERT_TRUE(driver->RunUntil([&] { return enemy != nullptr; }, 60));
    ASSERT_TRUE(enemy->HasLifeChangeUIController()) << "the authored enemy carries its numbers";

    // No frame runs between the three calls, so the two sword hits fall together and read as -12 -
    // 8 = -20. A damage origin of its own keeps the collision's -5 out of that sum.
    enemy->HealthValueChange(nullptr, Game::DamageOrigin::Sword, -12, false, false);
    enemy->HealthValueChange(nullptr, Game::DamageOrigin::Sword, -8, false, false);
    enemy->HealthValueChange(nullptr, Game::DamageOrigin::EnemyCollision, -5, false, false);
    driver->RunFrames(12);
    auto shown = WorldNumbers(World());
    ASSERT_EQ(shown.size(), 1u) << "the two sword hits read as one; the collision shows none";
    EXPECT_EQ(shown[0].first, "-20");
    EXPECT_EQ(shown[0].second.g, 1.0f) << "the enemies' own colour while statistics are hidden";

    // The first number has to be gone before the next hit, or the list would hold two entries and
    // the new hit could be added to the old one.
    driver->RunFrames(60);  // back in the run's number pool
    EXPECT_TRUE(WorldNumbers(World()).empty());
    // From here on the colour is taken by damage origin: the sword's red is 120 / 255, about 0.47,
    // and its blue is full.
    Utility::DamageStatistic::Instance()->SetOpen(true);
    enemy->HealthValueChange(nullptr, Game::DamageOrigin::Sword, -3, false, false);
    driver->RunFrames(12);
    shown = WorldNumbers(World());
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].first, "-3");
    EXPECT_NEAR(shown[0].second.r, 120.0f / 255.0f, 1e-3) << "the sword's colour of the table";
    EXPECT_NEAR(shown[0].second.b, 1.0f, 1e-3);
}

TEST_F(RunSceneTest, TheChoiceCardsShowTheScrollAndTheFirstPickIsLoggedOnceThenMarked) {
    PlayUntilStarted();
    UI::UISelectWeaponPanel& panel = LevelUp();
    const std::vector<UI::SelectScrollItem*> cards = panel.Cards();
    ASSERT_EQ(cards.size(), 3u);
    ASSERT_TRUE(cards[0]->uiItem);
    EXPECT_EQ(cards[0]->uiItem->ScrollShown(), offer_[0]) << "the card's view shows its scroll";
    // Cards returns the base type; the level icons belong to the weapon cards, so the cast also
    // proves which kind of card the panel made.
    auto* weapon = dynamic_cast<UI::TalentScrollItem*>(cards[0]);
    ASSERT_NE(weapon, nullptr);
    EXPECT_EQ(weapon->emptyLevelIcon[0]->GetComponent<Engine::Image>()->SpriteKey(),
              "ui/button_gray");
    EXPECT_EQ(weapon->nextLevelIcon[0]->GetComponent<Engine::Image>()->SpriteKey(), "frames/arrow")
        << "the marks take the pictures of the scroll's kind";
    ASSERT_TRUE(panel.confirmBtnEffect);
    EXPECT_TRUE(panel.confirmBtnEffect->Enabled()) << "no choice yet";

    cards[1]->selectBtn->Click();
    // The effect covers the confirm button while nothing is selected and goes off with the first
    // selection.
    EXPECT_FALSE(panel.confirmBtnEffect->Enabled());
    panel.confirmBtn->Click();
    Settle();
    // A reference and not a copy, so that the count after the second pick sees whatever that pick
    // wrote to the save.
    const auto& lifetime = Root().GameSaveManager()->SaveData()->LifetimeLog;
    EXPECT_EQ(std::count(lifetime.begin(), lifetime.end(), "FirstSelectScroll"), 1);
    EXPECT_EQ(DesignEvents(*app, "FirstSelectScroll"), 1);

    // The second pick runs the same path with the mark already in the save; both the mark and the
    // sent event must still count 1.
    UI::UISelectWeaponPanel& again = LevelUp();
    again.Cards()[0]->selectBtn->Click();
    again.confirmBtn->Click();
    Settle();
    EXPECT_EQ(std::count(lifetime.begin(), lifetime.end(), "FirstSelectScroll"), 1);
    EXPECT_EQ(DesignEvents(*app, "FirstSelectScroll"), 1) << "only the first pick ever";
}

TEST_F(RunSceneTest, TheEndOfARunIsLoggedAndItsFirstEndMarkedOnlyOnceLogged) {
    PlayUntilStarted();
    Bus::Send<Bus::Victory>(true);
    ASSERT_TRUE(
        driver->RunUntil([this] { return Panels().m_uiGameOverPanel.Get() != nullptr; }, 200));
    Settle();
    UI::UIGameOverPanel& end = *Panels().m_uiGameOverPanel;
    const auto& lifetime = Root().GameSaveManager()->SaveData()->LifetimeLog;
    EXPECT_EQ(std::count(lifetime.begin(), lifetime.end(), "FirstGameOver"), 1);
    EXPECT_EQ(DesignEvents(*app, "FirstGameOver"), 1);
    EXPECT_EQ(DesignEvents(*app, "GameOver_Normal"), 1);
    bool completed = false;
    for (const auto& event : app->RecordedAnalytics()->EventsOf("design")) {
        // Progression events are found in the same list as the design ones and are told apart by
        // kind. One that has both the status and the mode is enough.
        completed =
            completed || (event.kind == "progression" && TextField(event, "status") == "Complete" &&
                          TextField(event, "progression1") == "Normal");
    }
    EXPECT_TRUE(completed) << "the won chapter's progression";
    // Just one of the two backgrounds is active, depending on the result, so the banner is
    // compared with whichever is shown.
    const Engine::SceneObject& shown = end.m_winBg->ActiveSelf() ? *end.m_winBg : *end.m_loseBg;
    EXPECT_EQ(end.m_status->GetComponent<Engine::RectTransform>()->AnchoredPosition(),
              shown.GetComponent<Engine::RectTransform>()->AnchoredPosition())
        << "the status banner sits on the background shown";
}

TEST_F(RunSceneTest, PressingAScrollsItemViewOpensItsDetailPanelViewOnly) {
    PlayUntilStarted();
    // An item view as the game's templates make it, showing a scroll in the run.
    Engine::SceneObject* view =
        app->Services().templates->Find("UIItem")->Instantiate(World(), &Panels().GetSceneObject());
    ASSERT_NE(view, nullptr);
    view->GetComponent<Common::UIItem>()->Setup(*offer_[0], true);
    auto* press = view->GetComponent<Engine::Button>();
    ASSERT_NE(press, nullptr) << "the item view takes a press";
    press->Click();
    ASSERT_TRUE(driver->RunUntil(
        [] {
            // The panel is null until it has been loaded, and it may exist before it is visible,
            // so the wait asks for both.
            Engine::SceneObject* panel =
                Main::PanelManager::Instance()->FindPanel(typeid(Game::UIScrollPreview));
            return panel != nullptr && panel->ActiveInHierarchy();
        },
        120))
        << "the scroll detail panel opened";
}

TEST_F(RunSceneLookTest, TheDevelopersPickerOutlinesObjectsWhileF3HasItOn) {
    PlayUntilStarted();
    Framework::Pebblewick* picker = nullptr;
    std::vector<Engine::Scene*> scenes = World().GetSceneManager().LoadedScenes();
    // The persistent scene is added to the list so that a picker living outside the ordinary
    // scenes is found as well.
    scenes.push_back(&World().GetSceneManager().PersistentScene());
    for (Engine::Scene* scene : scenes) {
        for (Engine::SceneObject* top : scene->RootObjects()) {
            if (picker == nullptr) {
                picker = top->GetComponentInChildren<Framework::Pebblewick>(true);
            }
        }
    }
    ASSERT_NE(picker, nullptr) << "builds with assertions carry the picker";
    ASSERT_NE(Engine::UiSystem::For(World()), nullptr) << "a window's interface";
    Engine::Input& input = Engine::UiSystem::For(World())->GetInput();
    // Press and release are sent in separate frames, so the picker sees a full keystroke and the
    // next call counts as a new press. Each call switches the picker over.
    auto pressF3 = [&] {
        input.Queue(Engine::InputEvent::KeyPress(Engine::Key::F3));
        driver->RunFrames(1);
        input.Queue(Engine::InputEvent::KeyRelease(Engine::Key::F3));
        driver->RunFrames(1);
    };
    pressF3();
    ASSERT_TRUE(picker->isSelecting);

    Engine::SceneObject& crate = World().CreateObject("Crate");
    // The solid body gives the crate a collider, and that is what leads Highlight to draw a shape
    // in the world for it.
    Content::AddSolidBody(crate, glm::vec3(1.0f, 2.0f, 1.0f), Engine::Color::White());
    picker->Highlight(crate);
    ASSERT_TRUE(picker->highlightObject);
    EXPECT_EQ(picker->highlightObject->Name(), "Highlight") << "a collider's own shape";
    EXPECT_NE(picker->highlightObject->GetComponent<Engine::ShapeRenderer>(), nullptr);

    Engine::SceneObject* panels = nullptr;
    for (Engine::SceneObject* object : World().GetSceneManager().ActiveScene().RootObjects()) {
        // The conditional keeps the earlier find when a later root object has another name.
        panels = object->Name() == "RunPanelCanvas" ? object->FindChild("Panels") : panels;
    }
    ASSERT_NE(panels, nullptr);
    // An interface object is marked differently: an image is laid over it as its own child, at 0.3
    // opacity so that what lies beneath stays visible. The highlight of the crate is replaced by
    // this one.
    picker->Highlight(*panels);
    ASSERT_TRUE(picker->highlightObject);
    EXPECT_EQ(picker->highlightObject->Name(), "UIHighlight");
    EXPECT_EQ(picker->highlightObject->Parent(), panels);
    EXPECT_FLOAT_EQ(picker->highlightObject->GetComponent<Engine::Image>()->GetColor().a, 0.3f);

    pressF3();
    EXPECT_FALSE(picker->isSelecting);
    EXPECT_FALSE(picker->highlightObject) << "switching off removes the highlight";
}

}  // namespace
}  // namespace Quarn::Testing
