// LoginStepFetchServerTime: the login step that sets the trusted clock.
#include "app/login/LoginStepFetchServerTime.h"

#include "framework/clock/TimeManager.h"

namespace Quarn::Login {

Engine::Task<bool> LoginStepFetchServerTime::Execute(Engine::CancellationToken token) {
    if (!Begin(Log::CustomEventID::LoginStepFetchServerTime, token)) {
        co_return false;
    }
    SetStatus("Fetch Server Time...");
    co_return co_await Framework::TimeManager::Instance()->Init();
}

std::string LoginStepFetchServerTime::GetErrorMsg() {
    return "Failed to fetch Server Time!";
}

}  // namespace Quarn::Login
