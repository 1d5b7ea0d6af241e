// LoginStepInitAD: the login step that starts the advertisement service.
#pragma once

#include <string>

#include "app/login/LoginStepBase.h"

namespace Quarn::Login {

/// Starts the advertisement service (AdManager::InitAds) without waiting for it: the
/// initialisation goes on by itself after the step has yielded.
class LoginStepInitAD : public LoginStepBase {
public:
    using LoginStepBase::LoginStepBase;

    /// Performs the step (see the class comment).
    Engine::Task<bool> Execute(Engine::CancellationToken token) override;
    /// The failure dialog's text.
    std::string GetErrorMsg() override;
};

}  // namespace Quarn::Login
