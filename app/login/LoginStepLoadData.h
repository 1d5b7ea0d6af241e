// LoginStepLoadData: the login step that loads the save, runs the ban check and starts the day.
#pragma once

#include <string>

#include "app/login/LoginStepBase.h"

namespace Quarn::Login {

/// Loads the stored save or creates a new one (GameSaveManager::InitSave), binds it to the
/// device's network user id (SetUserID), then runs the ban check unless the remote
/// configuration sets `ignore_server_ban`. A ban (or a ban check that did not reach the
/// server) shows the ban dialog; once its "Common_Go" button was pressed the step fails, so the
/// manager offers its retry dialog. On success the daily services start: the daily-challenge
/// manager, the quest manager and the clock's new-day loop, each once per app run, however
/// often the login is retried.
///
/// The record is read from the keeper after SetUserID: a save of another account is dropped
/// there, and the step then fails (console error) without touching the stored save, instead of
/// checking and starting the day on a record that is no longer the player's.
class LoginStepLoadData : public LoginStepBase {
public:
    using LoginStepBase::LoginStepBase;

    /// Loads and binds the save, checks the ban, starts the daily services.
    Engine::Task<bool> Execute(Engine::CancellationToken token) override;
    /// The failure dialog's text.
    std::string GetErrorMsg() override;

private:
    Engine::Task<void> ShowBanDialog(std::string reason);
    void StartDailyServices();
};

}  // namespace Quarn::Login
