// A run of "Normal" in the run scene as the game builds it: the app on a fresh save, past an
// empty login screen, its resources loaded, PLAY pressed; the run has sent "GameStart".
#pragma once

#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <vector>

#include "app/MainManager.h"
#include "app/config/ResourcesManager.h"
#include "engine/async/Task.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/ui/widgets/Button.h"
#include "framework/events/Dispatcher.h"
#include "framework/keeper/GameSaveManager.h"
#include "run/GameManager.h"
#include "run/RunRandom.h"
#include "run/world/WorldGenerator.h"
#include "run_ui/SelectScrollItem.h"
#include "run_ui/UIBlackSmithPanel.h"
#include "run_ui/UIManager.h"
#include "run_ui/UINPCLevelPanel.h"
#include "run_ui/UISelectEventPanel.h"
#include "tests/app/AppFixture.h"
#include "tests/enemy/PortalSteering.h"
#include "tests/enemy/ShippedRunWorld.h"

namespace Quarn::Testing {

/// Counts one bus event.
struct HeardCount {
    int count = 0;
    void On(Event::EventArgs&) { ++count; }
};

class RunSceneFixture : public AppFixture {
protected:
    void SetUp() override {
        AppFixture::SetUp();
        dataFolder = ShippedRunWorld::DataRoot();
    }
    void TearDown() override {
        if (Event::Dispatcher::IsExist()) {
            Event::Dispatcher::Instance()->UnregisterEvent("GameStart", &started, &HeardCount::On);
        }
        AppFixture::TearDown();
    }

    /// Starts the run with the run's draws seeded; beforeStart runs on the fresh save, before
    /// PLAY (a player's standing: talents, levels).
    template <class Prepare>
    void StartRun(std::uint32_t seed, Prepare beforeStart) {
        Build();
        app->Start();
        World().GetSceneManager().RegisterScene("Login", [](Engine::Scene&) {});
        ASSERT_TRUE(RunUntilScene("Login"));
        Main::MainManager& root = *Main::MainManager::Instance();
        root.GameSaveManager()->InitSave();
        // The login's resource step, which the empty login screen skips: the modes' lengths.
        Engine::Task<void> resources = Res::ResourcesManager::Instance()->LoadAllAsync();
        // The files are read off the main thread: frames run until they are in.
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        while (!resources.IsDone() && std::chrono::steady_clock::now() < deadline) {
            driver->RunFrames(1);
        }
        ASSERT_TRUE(resources.IsDone());
        beforeStart(root);
        Event::Dispatcher::Instance()->RegisterEvent("GameStart", &started, &HeardCount::On);
        Game::RunRandom::Seed(seed);
        root.PlayGame(Main::GameMode::Normal, 1);
        ASSERT_TRUE(RunUntilScene("PrototypeScene"));
        ASSERT_TRUE(driver->RunUntil([this] { return started.count > 0; }, 120));
    }
    void StartRun(std::uint32_t seed = 7) {
        StartRun(seed, [](Main::MainManager&) {});
    }

    Game::GameManager& Run() { return *Game::GameManager::Instance(); }
    Engine::Scene& RunScene() { return Run().GetSceneObject().GetScene(); }

    /// The open choice panels of the run (the scroll choice and the weapon choice).
    std::vector<UI::UISelectEventPanel*> OpenChoices() {
        std::vector<UI::UISelectEventPanel*> open;
        UI::UIManager* panels = Run().m_UIManager.Get();
        if (panels == nullptr) {
            return open;
        }
        UI::UISelectEventPanel* choices[] = {panels->m_uiSelectWeaponPanel.Get(),
                                             panels->m_uiSelectEventPanel.Get()};
        for (UI::UISelectEventPanel* panel : choices) {
            if (panel != nullptr && panel->IsOpen()) {
                open.push_back(panel);
            }
        }
        return open;
    }
    /// Takes the first card of every open choice, as a player would.
    void AnswerOpenChoices() {
        for (UI::UISelectEventPanel* panel : OpenChoices()) {
            if (!panel->Cards().empty()) {
                panel->Cards().front()->selectBtn->Click();
                panel->confirmBtn->Click();
            }
        }
    }

    /// Makes the hero hard to kill and quick to kill with: the tests are about the run's wiring,
    /// not the fight.
    void MakeHeroStrong() {
        Game::PlayerData& sheet = Run().m_PlayerData();
        sheet.Health.SetValue(1'000'000'000);
        sheet.SpeedForwardMulti.SetValue(6.0f);
        sheet.NormalAtk_FinalAtkMultiplier.SetValue(1000.0f);
    }

    /// Plays frames, steering for the first portal of each group, taking the first card of each
    /// offer and walking past the characters, until done() holds; false when frames ran out.
    template <class Done>
    bool Walk(Done done, int frameLimit) {
        Game::WorldGenerator* world = Run().GetWorldGenerator();
        Engine::SceneObject* heroNode = Run().GetHeros();
        for (int frame = 0; frame < frameLimit; ++frame) {
            if (done()) {
                return true;
            }
            if (world != nullptr && heroNode != nullptr) {
                glm::vec3 position = heroNode->GetTransform().Position();
                position.x = SteerFor(*world, position.z, 3.0f);
                heroNode->GetTransform().SetPosition(position);
            }
            AnswerOpenChoices();
            LeaveOpen<UI::UINPCLevelPanel>();
            LeaveOpen<UI::UIBlackSmithPanel>();
            driver->RunFrames(1);
        }
        return done();
    }
    template <class Panel>
    void LeaveOpen() {
        std::vector<Panel*> panels;
        RunScene().CollectActive(panels);
        for (Panel* panel : panels) {
            if (panel->IsOpen()) {
                panel->OnLeave();
            }
        }
    }

    HeardCount started;
};

}  // namespace Quarn::Testing
