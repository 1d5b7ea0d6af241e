// LoginStepFetchServerTime: the login step that sets the trusted clock.
#pragma once

#include <string>

#include "app/login/LoginStepBase.h"

namespace Quarn::Login {

/// Sets the trusted clock: TimeManager::Init creates a new server clock and fetches the time;
/// the step's result is the fetch's.
class LoginStepFetchServerTime : public LoginStepBase {
public:
    using LoginStepBase::LoginStepBase;

    /// Performs the step (see the class comment).
    Engine::Task<bool> Execute(Engine::CancellationToken token) override;
    /// The failure dialog's text.
    std::string GetErrorMsg() override;
};

}  // namespace Quarn::Login
