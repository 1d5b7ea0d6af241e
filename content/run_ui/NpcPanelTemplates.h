// NpcPanelTemplates: the characters' panels and the reward panels, opened by the run panel
// controller.
#pragma once

namespace Engine {
class TemplateRegistry;
}  // namespace Engine
namespace Quarn::Main {
class PlayState;
}  // namespace Quarn::Main

namespace Quarn::Content {

/// Registers "UIAngelPanel", "UINPCDevilPanel", "UIMerchantPanel", "UIBlackSmithPanel",
/// "UIGetEventPanel" and "UIGetItemPanel" (the keys the run panel controller loads them by).
/// The characters' panels read their tables from the app root app when they open (none without
/// one). Drawn placeholders stand in for art.
void RegisterNPCPanelTemplates(Engine::TemplateRegistry& templates, const Main::PlayState* app);

}  // namespace Quarn::Content
