// A Normal run of the game's own run scene on the shipped data, drawn offscreen: each screen is
// shot to a PNG (kept under QUARN_RUN_UI_SHOTS when that is set, to be looked at) and the layout
// check runs over it.
#pragma once

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/DisplayStack.h"
#include "app/MainManager.h"
#include "engine/async/Task.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/core/SceneObject.h"
#include "engine/render/ImageFile.h"
#include "engine/ui/UiSystem.h"
#include "framework/config/ResourcesManager.h"
#include "framework/keeper/GameSaveManager.h"
#include "run/GameManager.h"
#include "run/RunRandom.h"
#include "run_ui/UIInGamePanel.h"
#include "run_ui/UIManager.h"
#include "scrolls/ScrollManager.h"
#include "tests/app/RunSceneFixture.h"
#include "tests/creatures/enemy/ShippedRunWorld.h"
#include "tests/support/LayoutCheck.h"
#include "tests/support/Shot.h"

namespace Quarn::Testing {

class RunLookFixture : public RunSceneFixture {
protected:
    void TearDown() override {
        display_.reset();
        RunSceneFixture::TearDown();
    }

    /// The app past an empty login, its resources loaded as the login loads them, in a seeded
    /// Normal run that has started.
    void StartRun() {
        dataFolder = ShippedRunWorld::DataRoot();
        Build();
        display_ = std::make_unique<Main::DisplayStack>(World(), true, dataFolder);
        app->Start();
        World().GetSceneManager().RegisterScene("Login", [](Engine::Scene&) {});
        ASSERT_TRUE(RunUntilScene("Login"));
        Main::MainManager::Instance()->GameSaveManager()->InitSave();
        Engine::Task<void> resources = Res::ResourcesManager::Instance()->LoadAllAsync();
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        while (!resources.IsDone() && std::chrono::steady_clock::now() < deadline) {
            driver->RunFrames(1);
        }
        ASSERT_TRUE(resources.IsDone());
        Game::RunRandom::Seed(7);
        ASSERT_NO_FATAL_FAILURE(PlayUntilStarted());
        ASSERT_NE(Panels(), nullptr);
        Settle();
    }

    Game::GameManager& Run() { return *Game::GameManager::Instance(); }
    UI::UIManager* Panels() {
        return static_cast<UI::UIManager*>(Game::GameManager::Instance()->m_UIManager.Get());
    }
    Game::PlayerData& Sheet() { return Run().m_PlayerData(); }
    Game::ScrollManager& Scrolls() { return *Game::ScrollManager::Instance(); }
    void Settle() { driver->RunFrames(40); }
    Engine::SceneObject* Top(const std::string& name) {
        for (Engine::SceneObject* top : World().GetSceneManager().ActiveScene().RootObjects()) {
            if (top->Name() == name) {
                return top;
            }
        }
        return nullptr;
    }

    /// Draws the next frame into <name>.png and gives the picture.
    std::optional<Engine::PixelImage> Shoot(const std::string& name) {
        return ShootFrame(*display_, *driver, root / "home" / "screenshots", name,
                          "QUARN_RUN_UI_SHOTS");
    }

    /// Shoots the screen and reports every layout fault of what lies under the roots.
    void Look(const std::string& name, const std::vector<Engine::SceneObject*>& roots) {
        const std::optional<Engine::PixelImage> shot = Shoot(name);
        EXPECT_TRUE(shot.has_value()) << name << ": no screenshot";
        Engine::UiSystem& ui = *Engine::UiSystem::For(World());
        for (const std::string& line : LayoutFaults(ui, roots, shot ? &*shot : nullptr)) {
            ADD_FAILURE() << name << ": " << line;
        }
    }
    /// The same for an open run panel.
    void LookAt(const std::string& name, UI::UIInGamePanel* panel) {
        ASSERT_NE(panel, nullptr) << name;
        ASSERT_TRUE(panel->IsOpen()) << name;
        Look(name, {&panel->GetSceneObject()});
    }

    std::unique_ptr<Main::DisplayStack> display_;
};

}  // namespace Quarn::Testing
