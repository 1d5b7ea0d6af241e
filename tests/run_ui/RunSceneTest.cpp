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
#include <vector>

#include "TestScrolls.h"
#include "app/DisplayStack.h"
#include "app/MainManager.h"
#include "creatures/hero/BaseHero.h"
#include "engine/assets/TemplateRegistry.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/core/SceneObject.h"
#include "engine/render/ImageFile.h"
#include "engine/render/PerspectiveCamera.h"
#include "engine/render/Renderer.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/widgets/Button.h"
#include "framework/buybuttons/UIBuyButton.h"
#include "framework/events/BusEvents.h"
#include "framework/keeper/GameSaveManager.h"
#include "framework/save/GameSave.h"
#include "run/GameManager.h"
#include "run/exp/ExpManager.h"
#include "run_ui/HealthChangeUI.h"
#include "run_ui/SelectScrollItem.h"
#include "run_ui/UIGameOverPanel.h"
#include "run_ui/UIInGamePanel.h"
#include "run_ui/UIManager.h"
#include "run_ui/UISelectEventPanel.h"
#include "run_ui/UIYouAreDeadPanel.h"
#include "scrolls/ScrollData.h"
#include "scrolls/ScrollEvents.h"
#include "scrolls/ScrollManager.h"
#include "tests/app/AppFixture.h"

namespace Quarn::Testing {
namespace {

// A hero without a configuration to read: the run's sheet carries its health.
class SceneTestHero : public Game::BaseHero {
public:
    void Init(std::shared_ptr<const ::Quarn::Creature::CreatureConfig>, float, float) override {}
    void Reset() override {}
};

class RunSceneTest : public AppFixture {
protected:
    void SetUp() override {
        AppFixture::SetUp();
        for (int i = 0; i < 3; ++i) {
            auto scroll =
                MakeWeaponScroll("SceneWeapon" + std::to_string(i), Game::ScrollType::Arrow);
            scrolls_.push_back(scroll);
            offer_.push_back(scroll.get());
        }
        Build();
        if (Drawn()) {
            display_ = std::make_unique<Main::DisplayStack>(
                World(), true, std::filesystem::path(QUARN_SOURCE_DIR) / "data");
        }
        app->Start();
        World().GetSceneManager().RegisterScene("Login", [](Engine::Scene&) {});
        ASSERT_TRUE(RunUntilScene("Login"));
        Root().GameSaveManager()->InitSave();
        app->Services().templates->Register(
            "Hero", [](Engine::SceneObject& root) { root.AddComponent<SceneTestHero>(); });
    }

    void TearDown() override {
        display_.reset();
        AppFixture::TearDown();
    }
    /// Whether the test draws its frames (offscreen) for screenshots.
    virtual bool Drawn() const { return false; }

    /// Draws the next frame into <home>/screenshots/<name>.png (kept under QUARN_RUN_UI_SHOTS
    /// when that is set); the image, when one was written.
    std::optional<Engine::PixelImage> Shoot(const std::string& name) {
        const std::filesystem::path path = root / "home" / "screenshots" / (name + ".png");
        display_->RequestScreenshot(path);
        driver->RunFrames(1);
        if (!std::filesystem::exists(path)) {
            return std::nullopt;
        }
        if (const char* keep = std::getenv("QUARN_RUN_UI_SHOTS"); keep != nullptr) {
            std::filesystem::create_directories(keep);
            std::filesystem::copy_file(path, std::filesystem::path(keep) / (name + ".png"),
                                       std::filesystem::copy_options::overwrite_existing);
        }
        return Engine::ImageFile::Load(path);
    }

    Main::MainManager& Root() { return *Main::MainManager::Instance(); }
    Game::GameManager& Run() { return *Game::GameManager::Instance(); }
    UI::UIManager& Panels() { return *Run().m_UIManager; }
    float TimeScale() { return World().GetTime().timeScale; }
    // Panels fade in real time; this lets an opening or a closing play out.
    void Settle() { driver->RunFrames(30); }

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
        experience.drawOffers = [this](int, const std::vector<Game::ScrollType>&) {
            return offer_;
        };
        if (experience.prefixSumExpRequireList.size() < 2) {
            // The test's data folder has no experience table: ten points a level.
            experience.ComputePrefixSumExpList(std::vector<std::int32_t>(30, 10));
        }
        const auto next = static_cast<std::size_t>(experience.CurExpData().level);
        experience.TestAddExp(static_cast<float>(experience.prefixSumExpRequireList.at(next)) -
                              experience.CurTotalExp());
        Settle();
        EXPECT_TRUE(Panels().m_uiSelectWeaponPanel);
        return *Panels().m_uiSelectWeaponPanel;
    }

    void Die() {
        Run().m_PlayerData().Health = 0;
        Run().GameData().Hero()->UpdateHealth(0);
        Settle();
    }

    std::vector<std::shared_ptr<Game::ScrollData>> scrolls_;
    Bus::ScrollList offer_;
    std::unique_ptr<Main::DisplayStack> display_;
};

class RunSceneLookTest : public RunSceneTest {
protected:
    bool Drawn() const override { return true; }
};

TEST_F(RunSceneLookTest, TheChoiceIsDrawnOverTheRunWithTheShadeOverTheWholeScreen) {
    PlayUntilStarted();
    Run().GameData().Hero()->OnLifeSteal.Invoke(40);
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
    for (Engine::SceneObject* object : World().GetSceneManager().ActiveScene().RootObjects()) {
        if (object->Name() == "RunPanelCanvas") {
            numbers = object->FindChild("HeroNumbers");
        }
    }
    ASSERT_NE(numbers, nullptr);
    auto numbersAt = [numbers] {
        return glm::vec2(numbers->GetComponent<Engine::RectTransform>()->Position());
    };
    const glm::vec2 screen(camera.viewport);
    auto headOnScreen = [&]() -> std::optional<glm::vec2> {
        const glm::vec3 feet = Run().GameData().Hero()->GetSceneObject().GetTransform().Position();
        const auto head = camera.WorldToScreen(feet + glm::vec3{0.0f, 0.9f, 0.0f});
        if (!head || head->pixel.x < 0.0f || head->pixel.y < 0.0f || head->pixel.x > screen.x ||
            head->pixel.y > screen.y) {
            return std::nullopt;
        }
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
    for (auto [x, y] : {std::pair{4, 4}, std::pair{choosing->width - 5, choosing->height - 5}}) {
        EXPECT_LT(brightness(choosing->At(x, y)), brightness(running->At(x, y)) + 1e-3f);
    }
    EXPECT_LT(brightness(choosing->At(4, 4)), 0.6f);
}

TEST_F(RunSceneTest, ALevelUpShowsThreeWeaponCardsPausesAndGrantsThePick) {
    PlayUntilStarted();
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
    const std::int64_t gold = Root().GameSaveManager()->SaveData()->Currency_Gold.Value();
    Die();
    ASSERT_TRUE(Panels().m_uiYouAreDeadPanel);
    UI::UIYouAreDeadPanel& death = *Panels().m_uiYouAreDeadPanel;
    EXPECT_TRUE(death.IsOpen());
    EXPECT_TRUE(death.ADReviveBtn->GetSceneObject().ActiveSelf());
    EXPECT_EQ(TimeScale(), 0.0f);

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
    EXPECT_TRUE(UI::UIInGamePanel::OpenedPanels().empty()) << "no run panel outlives its scene";
    EXPECT_EQ(TimeScale(), 1.0f);

    // A second run works with panels of its own.
    PlayUntilStarted();
    EXPECT_EQ(Panels().LoadedPanelInstances().size(), 0u);
    UI::UISelectWeaponPanel& again = LevelUp();
    EXPECT_TRUE(again.IsOpen());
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
    EXPECT_EQ(ActiveScene(), "PrototypeScene");
    EXPECT_FALSE(Run().IsGameFinished());
    EXPECT_EQ(TimeScale(), 1.0f);
}

TEST_F(RunSceneTest, TheHerosLifeStealFloatsAsAHealAndStopsAtTheReset) {
    PlayUntilStarted();
    Game::BaseHero& hero = *Run().GameData().Hero();
    hero.OnLifeSteal.Invoke(25);
    hero.OnLifeSteal.Invoke(15);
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
    EXPECT_EQ(shown, std::vector<std::string>{"+40"}) << "summed like other heals";

    Panels().OnReset();
    hero.OnLifeSteal.Invoke(30);
    Settle();
    EXPECT_EQ(numbers->ChildCount(), 1u) << "no number after the reset";
}

}  // namespace
}  // namespace Quarn::Testing
