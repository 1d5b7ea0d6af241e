// LoginStepInitResources: the login step that loads the configuration assets.
#pragma once

#include <string>

#include "app/login/LoginStepBase.h"

namespace Quarn::Login {

/// Loads the configuration assets (ResourcesManager::LoadAllAsync, which loads only what it does
/// not hold yet). An error raised by a load reaches the manager, which shows the retry dialog.
class LoginStepInitResources : public LoginStepBase {
public:
    using LoginStepBase::LoginStepBase;

    /// Performs the step (see the class comment).
    Engine::Task<bool> Execute(Engine::CancellationToken token) override;
    /// The failure dialog's text.
    std::string GetErrorMsg() override;
};

}  // namespace Quarn::Login
