// LoginStepDownloadConfig: the login step that downloads the remote configuration.
#pragma once

#include <string>

#include "app/login/LoginStepBase.h"

namespace Quarn::Login {

/// Downloads the remote configuration (S3ConfigManager::DownloadMainConfigAsync); the step's
/// result is the download's. Runs on every run of the login, so a retry fetches it again.
class LoginStepDownloadConfig : public LoginStepBase {
public:
    using LoginStepBase::LoginStepBase;

    /// Performs the step (see the class comment).
    Engine::Task<bool> Execute(Engine::CancellationToken token) override;
    /// The failure dialog's text.
    std::string GetErrorMsg() override;
};

}  // namespace Quarn::Login
