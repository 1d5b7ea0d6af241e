// LoginContext: the platform services and screen parts the login steps share.
#include "app/login/LoginContext.h"

#include "engine/core/Log.h"
#include "engine/ui/Text.h"

namespace Quarn::Login {

void LoginContext::SetStatus(const char* text) const {
    // Also on the console: headless runs have no screen to read the progress from.
    Engine::Log::Info("Login: {}", text);
    if (Engine::Text* label = statusText.Get()) {
        label->SetText(text);
    }
}

}  // namespace Quarn::Login
