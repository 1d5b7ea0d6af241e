// LoginStepInitAD: the login step that starts the advertisement service.
#include "app/login/LoginStepInitAD.h"

#include "framework/ads/AdManager.h"

namespace Quarn::Login {

Engine::Task<bool> LoginStepInitAD::Execute(Engine::CancellationToken token) {
    if (!Begin(Log::CustomEventID::LoginStepInitAD, token)) {
        co_return false;
    }
    SetStatus("Init AD...");
    Main::AdManager::Instance()->InitAds().Detach();
    co_return true;
}

std::string LoginStepInitAD::GetErrorMsg() {
    return "Faild to load data";
}

}  // namespace Quarn::Login
