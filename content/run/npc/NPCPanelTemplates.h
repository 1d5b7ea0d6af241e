// NPCPanelTemplates: the characters' panels, opened by the run panel controller.
#pragma once

namespace Engine {
class TemplateRegistry;
}  // namespace Engine

namespace Quarn::Content {

/// Registers "UIAngelPanel", "UINPCDevilPanel", "UIMerchantPanel" and "UIBlackSmithPanel"
/// (the keys the run panel controller loads the characters' panels by). Drawn placeholders
/// stand in for art.
void RegisterNPCPanelTemplates(Engine::TemplateRegistry& templates);

}  // namespace Quarn::Content
