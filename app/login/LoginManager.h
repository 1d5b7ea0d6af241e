// LoginManager: runs the login steps in order and then moves the app on to the lobby.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/async/Cancellation.h"
#include "engine/async/Task.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace Engine {
class Browser;
class Button;
class ContentCatalogs;
class SceneObject;
class Text;
}  // namespace Engine
namespace Quarn::Main {
class PlayState;
}

namespace Quarn::Login {

class LoginStepBase;
class LoginStepChooseLoginMethod;
struct LoginContext;

/// The component of the "Login" scene (one per scene, not a singleton). When it starts it
/// builds the nine login steps (configuration, version, server time, server status, login
/// method, configuration assets, save and ban check, advertisements, content catalogs) and
/// runs them in order, showing progress in its status label. A step that fails, by yielding
/// false or by raising an error, stops the run and shows the network-error dialog with that
/// step's text and a retry button, which reruns the whole list from the first step. After the
/// last step it sends "ShowLoadingIcon", begins loading "Lobby", sends "EnterLobby" at once
/// (only global managers hear it) and "HideLoadingIcon" once the lobby has loaded.
///
/// Destroying the manager (its scene being replaced) cancels the running step: the run ends
/// with no dialog and no lobby. Running steps share ownership of the steps and their context,
/// so nothing they touch dies under them. Main thread only.
class LoginManager : public Engine::Component {
public:
    LoginManager();
    ~LoginManager() override;

    // --- authored by the login scene --------------------------------------------------------
    /// The status label of the login screen.
    Engine::Ref<Engine::Text> statusText;
    /// The buttons of the login-button group, and the group (hidden at start and on retry).
    Engine::Ref<Engine::Button> googleLoginButton;
    Engine::Ref<Engine::Button> appleLoginButton;
    Engine::Ref<Engine::Button> guestLoginButton;
    Engine::Ref<Engine::Button> debugOfflineButton;
    Engine::Ref<Engine::SceneObject> loginBtns;
    /// Opens the store page and the ban dialog's web page (null: links are not opened).
    Engine::Browser* browser = nullptr;
    /// The content catalogs the last step updates (null: the step has nothing to update).
    Engine::ContentCatalogs* catalogs = nullptr;
    /// The app root the steps run under, handed to them in their context (null: the data step
    /// cannot start the daily services).
    Main::PlayState* app = nullptr;
    /// Called with the step list once it is built, before the first run (tools and tests may
    /// wrap or replace steps here).
    std::function<void(std::vector<std::shared_ptr<LoginStepBase>>&)> onStepsBuilt;

    // --- operations -------------------------------------------------------------------------
    /// Runs the list from its first step with a fresh cancellation source; returns at once.
    void StartLoginProcess();
    /// Runs one step; on failure shows the retry dialog (unless the app quits, the manager is
    /// gone or there is no dialog service). Whether the step succeeded.
    Engine::Task<bool> TryExecuteLoginStep(std::shared_ptr<LoginStepBase> step,
                                           Engine::CancellationToken token);
    /// Hides the login-button group.
    void Reset();

    /// The step list (empty before the manager started and after it was destroyed).
    const std::vector<std::shared_ptr<LoginStepBase>>& Steps() const { return m_loginSteps; }
    /// The login-method step of the list.
    LoginStepChooseLoginMethod* StepChooseLoginMethod() const { return stepChooseLoginMethod; }
    /// Whether a run of the list is under way.
    bool IsRunning() const { return m_running; }

    /// Logs "EnterLogin", hides the button group, builds the steps and starts the first run.
    void OnStart() override;
    /// Drops the steps and cancels the running one: no dialog, no lobby.
    void OnDestroy() override;
    /// Marks the app as quitting, so a step failing during shutdown shows no dialog.
    void OnApplicationQuit() override;

private:
    void BuildSteps();
    static Engine::Task<void> RunSteps(Engine::Ref<LoginManager> self,
                                       std::vector<std::shared_ptr<LoginStepBase>> steps,
                                       Engine::CancellationToken token);
    static Engine::Task<bool> ExecuteStep(Engine::Ref<LoginManager> self,
                                          std::shared_ptr<LoginStepBase> step,
                                          Engine::CancellationToken token);
    void ShowRetryDialog(const std::string& errorMsg);
    void EnterLobby();

    std::shared_ptr<LoginContext> m_context;
    std::vector<std::shared_ptr<LoginStepBase>> m_loginSteps;
    LoginStepChooseLoginMethod* stepChooseLoginMethod = nullptr;
    // Keeps the login-method step alive even when onStepsBuilt replaced it in the list.
    std::shared_ptr<LoginStepChooseLoginMethod> m_chooseMethodOwner;
    std::unique_ptr<Engine::CancellationSource> cancellationTokenSource;
    bool isApplicationQuit = false;
    bool m_running = false;
};

}  // namespace Quarn::Login
