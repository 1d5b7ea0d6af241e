// A run of "Normal" in the run scene as the game builds it, with the shipped world, its
// resources loaded and its draws seeded; helpers that walk the run as a player would.
#pragma once

#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <vector>

#include "app/MainManager.h"
#include "engine/async/Task.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/ui/widgets/Button.h"
#include "framework/config/ResourcesManager.h"
#include "framework/events/Dispatcher.h"
#include "framework/keeper/GameSaveManager.h"
#include "run/GameManager.h"
#include "run/RunRandom.h"
#include "run/world/WorldGenerator.h"
#include "run_ui/SelectScrollItem.h"
#include "run_ui/UIAngelPanel.h"
#include "run_ui/UIBlackSmithPanel.h"
#include "run_ui/UIGetEventPanel.h"
#include "run_ui/UIGetItemPanel.h"
#include "run_ui/UIManager.h"
#include "run_ui/UIMerchantPanel.h"
#include "run_ui/UINPCDevilPanel.h"
#include "run_ui/UISelectEventPanel.h"
#include "tests/app/RunSceneFixture.h"
#include "tests/creatures/enemy/PortalSteering.h"
#include "tests/creatures/enemy/ShippedRunWorld.h"

namespace Quarn::Testing {

class RunWiringFixture : public RunSceneFixture {
protected:
    void SetUp() override {
        RunSceneFixture::SetUp();
        dataFolder = ShippedRunWorld::DataRoot();
    }

    /// Starts the run with the run's draws seeded; beforeStart runs on the fresh save, before
    /// PLAY (a player's standing: talents, levels).
    template <class Prepare>
    void StartRun(std::uint32_t seed, Prepare beforeStart) {
        StartPastLogin();
        Main::MainManager& root = *Main::MainManager::Instance();
        // The login's resource step, which the empty login screen skips: the modes' lengths.
        Engine::Task<void> resources = Res::ResourcesManager::Instance()->LoadAllAsync();
        // The files are read off the main thread: frames run until they are in.
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        while (!resources.IsDone() && std::chrono::steady_clock::now() < deadline) {
            driver->RunFrames(1);
        }
        ASSERT_TRUE(resources.IsDone());
        beforeStart(root);
        Game::RunRandom::Seed(seed);
        PlayUntilStarted();
    }
    void StartRun(std::uint32_t seed = 7) {
        StartRun(seed, [](Main::MainManager&) {});
    }

    Game::GameManager& Run() { return *Game::GameManager::Instance(); }
    Engine::Scene& RunScene() { return Run().GetSceneObject().GetScene(); }
    /// The run's panel controller, as the run scene builds it.
    UI::UIManager* Panels() { return static_cast<UI::UIManager*>(Run().m_UIManager.Get()); }

    /// The open choice panels of the run (the scroll choice and the weapon choice).
    std::vector<UI::UISelectEventPanel*> OpenChoices() {
        std::vector<UI::UISelectEventPanel*> open;
        UI::UIManager* panels = Panels();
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
        return Walk(done, frameLimit, [](const Game::WorldGenerator& world, float heroZ) {
            return SteerFor(world, heroZ, 3.0f);
        });
    }
    /// The same, steering for the x that steer gives (world, hero z).
    template <class Done, class Steer>
    bool Walk(Done done, int frameLimit, Steer steer) {
        Game::WorldGenerator* world = Run().GetWorldGenerator();
        Engine::SceneObject* heroNode = Run().GetHeros();
        for (int frame = 0; frame < frameLimit; ++frame) {
            if (done()) {
                return true;
            }
            if (world != nullptr && heroNode != nullptr) {
                glm::vec3 position = heroNode->GetTransform().Position();
                position.x = steer(*world, position.z);
                heroNode->GetTransform().SetPosition(position);
            }
            AnswerOpenChoices();
            LeaveOpen<UI::UIGetEventPanel>();
            LeaveOpen<UI::UIGetItemPanel>();
            LeaveOpen<UI::UIAngelPanel>();
            LeaveOpen<UI::UINPCDevilPanel>();
            LeaveOpen<UI::UIMerchantPanel>();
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
                panel->ClosePanel();
            }
        }
    }
};

}  // namespace Quarn::Testing
