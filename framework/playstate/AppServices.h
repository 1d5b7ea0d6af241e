// AppServices: the platform services the app's managers are given by the start scene.
#pragma once

namespace Engine {
class Browser;
class ContentCatalogs;
class DataAssetStore;
class Input;
class Localization;
class Preferences;
class TemplateRegistry;
}  // namespace Engine

namespace Quarn::Main {

/// The platform services one app run owns (GameApp creates them, they outlive every scene),
/// handed to the managers of the start scene as authored references, so that no manager reaches
/// for a global. Each may be null in a test that does not need it; a manager then skips the
/// work that needs it.
struct AppServices {
    Engine::Preferences* preferences = nullptr;
    Engine::Localization* localization = nullptr;
    /// The object templates (panels, dialogs, buttons) by key.
    Engine::TemplateRegistry* templates = nullptr;
    /// The data assets under the data folder.
    Engine::DataAssetStore* assets = nullptr;
    /// Opens web links.
    Engine::Browser* browser = nullptr;
    /// The content catalogs the login updates.
    Engine::ContentCatalogs* catalogs = nullptr;
    /// The player's pointer and keys (none without a display).
    Engine::Input* input = nullptr;
};

}  // namespace Quarn::Main
