// LoginManager: runs the login steps in order and then moves the app on to the lobby.
#include "app/login/LoginManager.h"

#include <exception>
#include <functional>
#include <utility>

#include "app/login/LoginContext.h"
#include "app/login/LoginStepAddressable.h"
#include "app/login/LoginStepBase.h"
#include "app/login/LoginStepCheckServerStatus.h"
#include "app/login/LoginStepCheckVersion.h"
#include "app/login/LoginStepChooseLoginMethod.h"
#include "app/login/LoginStepDownloadConfig.h"
#include "app/login/LoginStepFetchServerTime.h"
#include "app/login/LoginStepInitAD.h"
#include "app/login/LoginStepInitResources.h"
#include "app/login/LoginStepLoadData.h"
#include "engine/core/Log.h"
#include "engine/core/SceneManager.h"
#include "engine/core/World.h"
#include "framework/analytics/LogManager.h"
#include "framework/dialogs/DialogManager.h"
#include "framework/dialogs/UIDialog.h"
#include "framework/events/BusEvents.h"
#include "framework/events/Dispatcher.h"
#include "framework/text/QuarnLocalization.h"

namespace Quarn::Login {
namespace {

constexpr const char* kLobbyScene = "Lobby";
constexpr int kSceneLoadPriority = 100;

// Runs when the retry button is clicked. The manager is looked up again after the panel closes
// instead of keeping the first pointer, so if it has gone by then the dialog still closes and no
// run starts.
void OnRetry(Engine::Ref<LoginManager> manager, Dialog::UIDialog* dialog) {
    if (LoginManager* self = manager.Get()) {
        self->Reset();
    }
    if (dialog != nullptr) {
        dialog->ClosePanel();
    }
    if (LoginManager* self = manager.Get()) {
        self->StartLoginProcess();
    }
}

// Whether a failed step must end the run without a dialog: the login was cancelled (its
// scene is going), its manager is gone, or the world is shutting down.
bool EndsQuietly(const Engine::Ref<LoginManager>& self, const Engine::CancellationToken& token) {
    // The null test must stay first: the shutdown test reads the world through the manager.
    LoginManager* manager = self.Get();
    return manager == nullptr || token.IsCancelled() ||
           manager->GetWorld().GetScheduler().IsShuttingDown();
}

}  // namespace

LoginManager::LoginManager() : m_context(std::make_shared<LoginContext>()) {}

LoginManager::~LoginManager() = default;

// The steps are built once, here; a retry calls StartLoginProcess again and reuses the same step
// objects, so whatever a step keeps in itself carries over to the next run.
void LoginManager::OnStart() {
    Log::LogManager::Instance()->LogCustomEvent(Log::CustomEventID::EnterLogin);
    Reset();
    BuildSteps();
    StartLoginProcess();
}

// Copies the scene's public fields into the shared context. This happens at start, not in the
// constructor, because the fields are filled in after construction; changing one later does not
// reach the steps. The order of the list below is the order they run in.
void LoginManager::BuildSteps() {
    m_context->statusText = statusText;
    m_context->loginBtns = loginBtns;
    m_context->browser = browser;
    m_context->catalogs = catalogs;
    m_context->app = app;
    std::shared_ptr<const LoginContext> context = m_context;

    auto chooseMethod = std::make_shared<LoginStepChooseLoginMethod>(context);
    stepChooseLoginMethod = chooseMethod.get();
    m_loginSteps = {
        std::make_shared<LoginStepDownloadConfig>(context),
        std::make_shared<LoginStepCheckVersion>(context),
        std::make_shared<LoginStepFetchServerTime>(context),
        std::make_shared<LoginStepCheckServerStatus>(context),
        chooseMethod,
        std::make_shared<LoginStepInitResources>(context),
        std::make_shared<LoginStepLoadData>(context),
        std::make_shared<LoginStepInitAD>(context),
        std::make_shared<LoginStepAddressable>(context),
    };
    m_chooseMethodOwner = std::move(chooseMethod);
    // The hook edits the list in place, and since the list isn't rebuilt, its changes hold for
    // retries too.
    if (onStepsBuilt) {
        onStepsBuilt(m_loginSteps);
    }
}

void LoginManager::StartLoginProcess() {
    if (m_running) {
        Engine::Log::Warning("The login is already running; a second run is not started");
        return;
    }
    if (m_loginSteps.empty()) {
        Engine::Log::Error("The login steps are not built; the login cannot run");
        return;
    }
    // A fresh source per run; the previous one is dropped, not cancelled (its run has ended).
    cancellationTokenSource = std::make_unique<Engine::CancellationSource>();
    // Set before the run is launched, so that a run that ends at once can still clear it without
    // being overwritten here.
    m_running = true;
    RunSteps(Engine::Ref<LoginManager>(this), m_loginSteps, cancellationTokenSource->Token())
        .Detach();
}

// Static, with the list taken by value: the coroutine reaches the manager only through the handle,
// and its own copy keeps the steps alive when OnDestroy empties m_loginSteps during an await.
Engine::Task<void> LoginManager::RunSteps(Engine::Ref<LoginManager> self,
                                          std::vector<std::shared_ptr<LoginStepBase>> steps,
                                          Engine::CancellationToken token) {
    for (std::shared_ptr<LoginStepBase>& step : steps) {
        if (EndsQuietly(self, token)) {
            co_return;
        }
        const bool ok = co_await ExecuteStep(self, step, token);
        if (!ok) {
            if (LoginManager* manager = self.Get()) {
                // StartLoginProcess refuses to start while this is set, so a failed run has to
                // clear it before the retry button can work.
                manager->m_running = false;
            }
            co_return;
        }
    }
    // The manager may have been destroyed while the last step was awaited, so it is looked up
    // afresh before the lobby is entered.
    LoginManager* manager = self.Get();
    if (manager == nullptr || token.IsCancelled()) {
        co_return;
    }
    manager->m_running = false;
    manager->EnterLobby();
}

// Runs the one step outside any list: m_running is left alone and no later step follows. The retry
// button it may show still restarts the whole list.
Engine::Task<bool> LoginManager::TryExecuteLoginStep(std::shared_ptr<LoginStepBase> step,
                                                     Engine::CancellationToken token) {
    return ExecuteStep(Engine::Ref<LoginManager>(this), std::move(step), token);
}

// Turns the outcome of a step into one bool. A raised error leaves ok false and falls through to
// the same path as a step that yields false, so both end in the retry dialog unless the login is
// ending quietly.
Engine::Task<bool> LoginManager::ExecuteStep(Engine::Ref<LoginManager> self,
                                             std::shared_ptr<LoginStepBase> step,
                                             Engine::CancellationToken token) {
    bool ok = false;
    try {
        ok = co_await step->Execute(token);
    } catch (const Engine::OperationCancelled&) {
        // The login's own cancellation ends the run quietly; any other cancellation inside a
        // step is a failure like the others.
        if (EndsQuietly(self, token)) {
            co_return false;
        }
        Engine::Log::Error("A login step was cancelled from outside the login");
    } catch (const std::exception& error) {
        Engine::Log::Error("A login step failed with an error: {}", error.what());
    } catch (...) {
        Engine::Log::Error("A login step failed with an unknown error");
    }
    if (ok) {
        co_return true;
    }
    // EndsQuietly comes first because it is true for a dead manager, so the flag is read only
    // through a live one. Nothing is awaited from here on, which is why the pointer taken below
    // needs no null test.
    if (EndsQuietly(self, token) || self->isApplicationQuit) {
        co_return false;
    }
    LoginManager* manager = self.Get();
    if (!Dialog::DialogManager::IsExist()) {
        Engine::Log::Error("The login stopped at a failed step; there is no dialog to retry it");
        co_return false;
    }
    manager->ShowRetryDialog(step->GetErrorMsg());
    // Returns without waiting for the player's answer: this run is over, and the retry button
    // starts a separate one.
    co_return false;
}

void LoginManager::ShowRetryDialog(const std::string& errorMsg) {
    using Localization::QuarnLocalization;
    std::vector<Dialog::DialogButtonSetting> buttons;
    // Binds a handle, not this, as the dialog may outlive the manager. The dialog itself is the
    // argument left open, supplied when the button is clicked.
    buttons.emplace_back(QuarnLocalization::Get("Common_Retry"),
                         std::bind_front(&OnRetry, Engine::Ref<LoginManager>(this)),
                         BuyButton::ButtonColor::Green);
    Dialog::DialogManager::Instance()
        ->Show(QuarnLocalization::Get("Common_NetworkError"), errorMsg, std::move(buttons))
        .Detach();
}

void LoginManager::EnterLobby() {
    m_context->SetStatus("Login Successful!");
    Event::Dispatcher* bus = Event::Dispatcher::Instance();
    Bus::SendOn<Bus::ShowLoadingIcon>(*bus);
    Engine::SceneLoadOperation lobby = GetWorld().GetSceneManager().LoadSceneAsync(
        kLobbyScene, Engine::LoadMode::Single, kSceneLoadPriority);
    // The callback captures nothing, since the Single load replaces the scene this manager belongs
    // to. It ignores the result, so the icon is hidden whichever value is reported, and it checks
    // that the dispatcher still exists when loading ends.
    lobby.OnCompleted([](bool) {
        if (Event::Dispatcher::IsExist()) {
            Bus::Send<Bus::HideLoadingIcon>();
        }
    });
    // At once, before the lobby has loaded: only the global managers hear it.
    Bus::SendOn<Bus::EnterLobby>(*bus);
}

void LoginManager::Reset() {
    if (Engine::SceneObject* group = loginBtns.Get()) {
        group->SetActive(false);
    }
}

// Cancel comes last, so that any code it resumes at once already finds the quitting flag set and
// the list empty. The running coroutine holds its own owners of the steps, so clearing the list
// frees none it is using.
void LoginManager::OnDestroy() {
    m_loginSteps.clear();
    stepChooseLoginMethod = nullptr;
    m_chooseMethodOwner.reset();
    isApplicationQuit = true;
    if (cancellationTokenSource) {
        cancellationTokenSource->Cancel();
    }
}

// Only sets the flag and cancels nothing: a running step carries on, and ExecuteStep reads the
// flag if that step fails.
void LoginManager::OnApplicationQuit() {
    isApplicationQuit = true;
}

}  // namespace Quarn::Login
