// LoginStepChooseLoginMethod: the login step that settles how the player logs in.
#include "app/login/LoginStepChooseLoginMethod.h"

namespace Quarn::Login {

Engine::Task<bool> LoginStepChooseLoginMethod::Execute(Engine::CancellationToken token) {
    if (!Begin(Log::CustomEventID::LoginStepChooseLoginMethod, token)) {
        co_return false;
    }
    m_method = LoginMethod::Device;
    co_return true;
}

std::string LoginStepChooseLoginMethod::GetErrorMsg() {
    return "Login method selection failed due to unknown error.";
}

}  // namespace Quarn::Login
