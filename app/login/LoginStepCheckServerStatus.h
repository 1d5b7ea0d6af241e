// LoginStepCheckServerStatus: the login step that reports the server as online.
#pragma once

#include <string>

#include "app/login/LoginStepBase.h"

namespace Quarn::Login {

/// Reports the server as online. There is no server query: the step waits one frame (1 ms of
/// game time, not cancellable) between its two status texts.
class LoginStepCheckServerStatus : public LoginStepBase {
public:
    using LoginStepBase::LoginStepBase;

    /// Performs the step (see the class comment).
    Engine::Task<bool> Execute(Engine::CancellationToken token) override;
    /// The failure dialog's text.
    std::string GetErrorMsg() override;
};

}  // namespace Quarn::Login
