// LobbyPanelTemplates: the templates of the panels the lobby's hub loads.
#pragma once

namespace Engine {
class TemplateRegistry;
}
namespace Quarn::Main {
struct AppServices;
}

namespace Quarn::Content {

/// Registers "UIChooseModePanel", "UnlockPanel", "LangPanel", "ReportPanel", "TransferPanel"
/// and "LevelUpPanel" (each replaced when registered again); the panels that keep something in
/// the app's preferences store are given the store of services, the language panel also its
/// localization (whose locales it lists and switches).
void RegisterLobbyPanelTemplates(Engine::TemplateRegistry& templates,
                                 const Main::AppServices& services);

}  // namespace Quarn::Content
