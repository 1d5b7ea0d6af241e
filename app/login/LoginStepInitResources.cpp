// LoginStepInitResources: the login step that loads the configuration assets.
#include "app/login/LoginStepInitResources.h"

#include "framework/config/ResourcesManager.h"

namespace Quarn::Login {

Engine::Task<bool> LoginStepInitResources::Execute(Engine::CancellationToken token) {
    if (!Begin(Log::CustomEventID::LoginStepInitResources, token)) {
        co_return false;
    }
    SetStatus("Init Resources...");
    // Nothing is read back from the load: once the await returns the step yields true, so after
    // Begin only an exception leaving this line keeps it from succeeding.
    co_await Res::ResourcesManager::Instance()->LoadAllAsync();
    co_return true;
}

std::string LoginStepInitResources::GetErrorMsg() {
    return "Resources Load Error!";
}

}  // namespace Quarn::Login
