// LoginScene: the content of the "Login" scene.
#pragma once

namespace Engine {
class Scene;
}

namespace Quarn::Main {
struct AppServices;
class PlayState;
}  // namespace Quarn::Main

namespace Quarn::Login {
class LoginManager;
}

namespace Quarn::Content {

/// Fills the login scene: a full-screen overlay canvas laid out for a 1080x1920 portrait
/// window, a background, the status label near the bottom, the login-button group (four
/// buttons, hidden: the login always proceeds as a device login) and the LoginManager wired to
/// the label, the group and the services it uses (browser, content catalogs; null services
/// make the steps skip what needs them). Returns the manager, which starts the login when the
/// scene's first frame begins.
/// The manager runs its steps under app (the start scene's app root; null without one).
Login::LoginManager& BuildLoginScene(Engine::Scene& scene, const Main::AppServices& services,
                                     Main::PlayState* app);

}  // namespace Quarn::Content
