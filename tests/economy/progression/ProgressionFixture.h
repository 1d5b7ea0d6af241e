// The lobby as the game builds it on the repository's data, every system open, with a settable
// clock for the idle store and helpers for the progression panels and their dialogs.
#pragma once

#include <string>
#include <vector>

#include "economy/idle/IdleIncome.h"
#include "engine/core/Scene.h"
#include "engine/ui/Text.h"
#include "framework/dialogs/UIDialog.h"
#include "framework/events/BusEvents.h"
#include "lobby/pages/UIMainControl.h"
#include "lobby/unlock/UnlockSys.h"
#include "tests/lobby/draw/DrawsSceneFixture.h"
#include "tests/framework/dialogs/OpenDialogs.h"

namespace Quarn::Testing {

class ProgressionFixture : public DrawsSceneFixture {
protected:
    void SetUp() override {
        DrawsSceneFixture::SetUp();
        listened.insert(listened.end(), {"NotifyDiscord_Error", "OnFlagUpgrade", "GoTalent",
                                         "UpdateCurrencyButtonText", "ShowAD"});
        Lobby::IdleIncome::SetClock([this] { return now; });
    }
    void TearDown() override {
        Lobby::IdleIncome::SetClock(nullptr);
        Lobby::UIMainControl::ResetCurrentIdx();
        DrawsSceneFixture::TearDown();
    }

    /// Enters the lobby with every system open; prepare runs on the save first.
    void Enter(const std::function<void(Common::GameSave&)>& prepare = {}) {
        EnterLobby([&](Common::GameSave& save) {
            for (int value = 0; value <= static_cast<int>(Lobby::UnlockSys::Pet); ++value) {
                save.SystemLock.Set(
                    std::string(Lobby::ToString(static_cast<Lobby::UnlockSys>(value))), 1);
            }
            if (prepare) {
                prepare(save);
            }
        });
        driver->RunFrames(10);
    }
    /// Presses a button and lets the hub load and open what it asked for.
    template <class Panel>
    Panel& OpenBy(const std::string& page, const std::string& button) {
        Press(page);
        Press(button);
        driver->RunFrames(30);
        Panel* panel = Find<Panel>();
        EXPECT_NE(panel, nullptr) << button;
        EXPECT_TRUE(panel != nullptr && panel->IsOpen()) << button;
        return *panel;
    }

    std::vector<Dialog::UIDialog*> Dialogs() { return OpenDialogs(World()); }
    /// The open dialog with the title, or null.
    Dialog::UIDialog* DialogTitled(const std::string& title) {
        driver->RunFrames(3);
        for (Dialog::UIDialog* dialog : Dialogs()) {
            if (dialog->dialogTitle && dialog->dialogTitle->GetText() == title) {
                return dialog;
            }
        }
        return nullptr;
    }

    Framework::DateTime now = Framework::DateTime::FromUnixSeconds(1'800'000'000);
};

}  // namespace Quarn::Testing
