// LobbyPanelTemplates: the templates of the panels the lobby's hub loads.
#pragma once

namespace Engine {
class TemplateRegistry;
}

namespace Quarn::Content {

/// Registers "UIChooseModePanel", "UnlockPanel", "LangPanel", "ReportPanel" and
/// "TransferPanel" (each replaced when registered again).
void RegisterLobbyPanelTemplates(Engine::TemplateRegistry& templates);

}  // namespace Quarn::Content
