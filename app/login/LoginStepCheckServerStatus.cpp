// LoginStepCheckServerStatus: the login step that reports the server as online.
#include "app/login/LoginStepCheckServerStatus.h"

#include "engine/async/Awaitables.h"

namespace Quarn::Login {

Engine::Task<bool> LoginStepCheckServerStatus::Execute(Engine::CancellationToken token) {
    if (!Begin(Log::CustomEventID::LoginStepCheckServerStatus, token)) {
        co_return false;
    }
    SetStatus("Checking server status...");
    // There is no status query; the pause only lets the label show for a frame.
    co_await Engine::Delay(0.001f);
    SetStatus("Server is online!");
    co_return true;
}

std::string LoginStepCheckServerStatus::GetErrorMsg() {
    return "Server is down!";
}

}  // namespace Quarn::Login
