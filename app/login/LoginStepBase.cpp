// LoginStepBase: one awaitable step of the login sequence.
#include "app/login/LoginStepBase.h"

#include "app/login/LoginContext.h"
#include "framework/analytics/LogManager.h"

namespace Quarn::Login {

// Holds what the steps share: the context, replaced by an empty one when null is passed so that
// Context() can always dereference it, and Begin, which logs the event even for a cancelled login.
LoginStepBase::LoginStepBase(std::shared_ptr<const LoginContext> context)
    : m_context(context ? std::move(context) : std::make_shared<const LoginContext>()) {}

bool LoginStepBase::Begin(Log::CustomEventID eventId, const Engine::CancellationToken& token) {
    Log::LogManager::Instance()->LogCustomEvent(eventId);
    return !token.IsCancelled();
}

void LoginStepBase::SetStatus(const char* text) const {
    m_context->SetStatus(text);
}

}  // namespace Quarn::Login
