// LoginContext: the platform services and screen parts the login steps share.
#pragma once

#include "engine/core/Ref.h"

namespace Engine {
class Browser;
class ContentCatalogs;
class SceneObject;
class Text;
}  // namespace Engine
namespace Quarn::Main {
class PlayState;
}

namespace Quarn::Login {

/// What every login step is handed by the login manager that owns it: the status label it
/// writes its progress into and the services it may need. A service left null makes the steps
/// skip the work that needs it (with a console error) instead of failing on it. The manager
/// owns one context for the life of its steps.
struct LoginContext {
    /// The login screen's status label (a dead handle is simply not written).
    Engine::Ref<Engine::Text> statusText;
    /// The login-button group, kept hidden.
    Engine::Ref<Engine::SceneObject> loginBtns;
    /// Opens the store page and the ban dialog's web page.
    Engine::Browser* browser = nullptr;
    /// The content catalogs the content step updates.
    Engine::ContentCatalogs* catalogs = nullptr;
    /// The app root the login runs under: the data step sets its mode and starts the daily
    /// services on its tables (null: neither is done, with a console error).
    Main::PlayState* app = nullptr;

    /// Writes a progress text into the status label, when it is alive.
    void SetStatus(const char* text) const;
};

}  // namespace Quarn::Login
