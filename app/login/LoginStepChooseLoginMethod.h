// LoginStepChooseLoginMethod: the login step that settles how the player logs in.
#pragma once

#include <string>

#include "app/login/LoginStepBase.h"

namespace Quarn::Login {

/// The ways a player can log in. Only the device login exists: the other buttons of the
/// login-button group are never shown.
enum class LoginMethod { None, Device };

/// Settles the login method. There is no choice and nothing is shown: the step records the
/// device login and yields true. The login-button group stays hidden.
class LoginStepChooseLoginMethod : public LoginStepBase {
public:
    using LoginStepBase::LoginStepBase;

    /// Records the device login.
    Engine::Task<bool> Execute(Engine::CancellationToken token) override;
    /// The failure dialog's text.
    std::string GetErrorMsg() override;
    /// The method the last run settled (None before the first run).
    LoginMethod Method() const { return m_method; }

private:
    LoginMethod m_method = LoginMethod::None;
};

}  // namespace Quarn::Login
