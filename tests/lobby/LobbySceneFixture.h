// The game's own lobby scene: a fresh app past an empty login, its save created, the lobby
// loaded as the app loads it, with the repository's English texts. Presses go through the
// scene's buttons; bus events and console lines are recorded.
#pragma once

#include <gtest/gtest.h>

#include <any>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "app/MainManager.h"
#include "engine/core/LogCapture.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/Text.h"
#include "engine/ui/widgets/Button.h"
#include "framework/events/Dispatcher.h"
#include "framework/keeper/GameSaveManager.h"
#include "framework/save/GameSave.h"
#include "lobby/MainPanelController.h"
#include "tests/app/AppFixture.h"

namespace Quarn::Testing {

class LobbySceneFixture : public AppFixture {
protected:
    void SetUp() override {
        AppFixture::SetUp();
        const std::filesystem::path source = std::filesystem::path(QUARN_SOURCE_DIR) / "data";
        std::filesystem::remove_all(root / "data" / "localization");
        std::filesystem::copy(source / "localization", root / "data" / "localization",
                              std::filesystem::copy_options::recursive);
    }

    /// Builds and starts the app, passes an empty login and creates the player's save; prepare
    /// runs on the fresh save before the lobby is loaded.
    void EnterLobby(const std::function<void(Common::GameSave&)>& prepare = {}) {
        Build();
        app->Start();
        World().GetSceneManager().RegisterScene("Login", [](Engine::Scene&) {});
        ASSERT_TRUE(RunUntilScene("Login"));
        Main::MainManager::Instance()->GameSaveManager()->InitSave();
        if (prepare) {
            prepare(Save());
        }
        bus.Listen(*Event::Dispatcher::Instance(), World(), listened);
        World().GetSceneManager().LoadScene("Lobby");
        ASSERT_TRUE(RunUntilScene("Lobby"));
        driver->RunFrames(2);
    }

    Common::GameSave& Save() { return *Common::GameSaveManager::CurrentSave(); }

    /// The first object of the active scene with that name (inactive ones too), or null.
    Engine::SceneObject* Object(const std::string& name) {
        for (Engine::SceneObject* top : World().GetSceneManager().ActiveScene().RootObjects()) {
            if (Engine::SceneObject* found = FindIn(*top, name)) {
                return found;
            }
        }
        return nullptr;
    }
    template <class T>
    T* Find() {
        for (Engine::SceneObject* top : World().GetSceneManager().ActiveScene().RootObjects()) {
            if (T* found = top->GetComponentInChildren<T>(true)) {
                return found;
            }
        }
        return nullptr;
    }
    Main::MainPanelController& Hub() { return *Find<Main::MainPanelController>(); }

    /// Presses the button on the named object.
    void Press(const std::string& name) {
        Engine::SceneObject* object = Object(name);
        ASSERT_NE(object, nullptr) << name;
        auto* button = object->GetComponent<Engine::Button>();
        ASSERT_NE(button, nullptr) << name;
        button->Click();
        driver->RunFrames(1);
    }

    /// How many recorded events had the name.
    int Count(const std::string& name) const {
        int count = 0;
        for (const auto& entry : bus.entries) {
            count += entry.name == name ? 1 : 0;
        }
        return count;
    }
    /// The texts of the recorded toasts, in order.
    std::vector<std::string> Toasts() const {
        std::vector<std::string> texts;
        for (const auto& entry : bus.entries) {
            if (entry.name == "Toast" && !entry.args.empty()) {
                if (const auto* text = std::any_cast<std::string>(&entry.args[0])) {
                    texts.push_back(*text);
                }
            }
        }
        return texts;
    }

    /// The events recorded (set before EnterLobby to listen to more).
    std::vector<std::string> listened = {"Toast",       "NoStamina",        "IdleIncome",
                                         "FastPlay",    "OpenChapterQuest", "UnlockSys",
                                         "UpdateRedDot"};
    BusRecorder bus;

    /// The first object named name at or under object (inactive ones too), or null.
    static Engine::SceneObject* FindIn(Engine::SceneObject& object, const std::string& name) {
        if (object.Name() == name) {
            return &object;
        }
        for (Engine::SceneObject* child : object.Children()) {
            if (Engine::SceneObject* found = FindIn(*child, name)) {
                return found;
            }
        }
        return nullptr;
    }
};

}  // namespace Quarn::Testing
