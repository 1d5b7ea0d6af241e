// LoginSession: what the login remembers for the whole app run, across its scenes and retries.
#pragma once

#include <set>

#include "framework/singletons/GlobalSingleton.h"

namespace Quarn::Login {

/// App-run state of the login: which daily services (the daily-challenge manager, the quest
/// manager and the clock's new-day loop) were started. The login scene and its manager are
/// rebuilt on every return to "Login", and the data step reruns on every retry; the quest
/// manager's start subscribes its handlers again on each call, so each service is started once
/// per app run and the record of it lives with the app's global managers.
class LoginSession : public Framework::GlobalSingleton<LoginSession> {
public:
    enum class DailyService { DailyChallenge, Quest, NewDayCheck };

    /// Whether the service has been started in this app run.
    bool IsStarted(DailyService service) const { return m_started.contains(service); }
    /// Records the service as started; true when it was not yet (the caller starts it then).
    bool BeginDailyService(DailyService service) { return m_started.insert(service).second; }

private:
    std::set<DailyService> m_started;
};

}  // namespace Quarn::Login
