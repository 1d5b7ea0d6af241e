// LoginStepBase: one awaitable step of the login sequence.
#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "framework/vocab/LogEnums.h"
#include "engine/async/Cancellation.h"
#include "engine/async/Task.h"

namespace Quarn::Login {

struct LoginContext;

/// The base of the nine login steps that LoginManager runs in order. A step performs its work
/// in Execute and yields true on success; on false (or an error raised from Execute) the
/// manager shows GetErrorMsg() in its retry dialog. Steps keep no state between runs of the
/// list: a retry calls Execute again on the same object, which repeats all its work.
///
/// Each step begins the same way (Begin): it logs its own custom analytics event, then yields
/// false at once when the login was already cancelled. A step's coroutine may outlive the
/// manager that started it (it ends on the cancellation that the manager's destruction fires),
/// so the manager shares ownership of its steps and its context with every running step.
class LoginStepBase {
public:
    explicit LoginStepBase(std::shared_ptr<const LoginContext> context);
    virtual ~LoginStepBase() = default;
    LoginStepBase(const LoginStepBase&) = delete;
    LoginStepBase& operator=(const LoginStepBase&) = delete;

    /// Performs the step; true = success. Ends early (false or OperationCancelled) when token is
    /// cancelled.
    virtual Engine::Task<bool> Execute(Engine::CancellationToken token) = 0;
    /// The text shown, unlocalized, in the failure dialog for this step.
    virtual std::string GetErrorMsg() = 0;

protected:
    /// Logs the step's analytics event; false when the token is already cancelled.
    static bool Begin(Log::CustomEventID eventId, const Engine::CancellationToken& token);
    /// Writes a progress text into the status label.
    void SetStatus(const char* text) const;
    /// The shared context (status label, services).
    const LoginContext& Context() const { return *m_context; }
    /// The shared context, for a coroutine that must keep it alive.
    const std::shared_ptr<const LoginContext>& SharedContext() const { return m_context; }

private:
    std::shared_ptr<const LoginContext> m_context;
};

}  // namespace Quarn::Login
