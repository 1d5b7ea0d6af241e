// NPCPanelTemplates: the characters' panels and the controller that opens them.
#pragma once

namespace Engine {
class Scene;
class TemplateRegistry;
}  // namespace Engine

namespace Quarn::UI {
class UINPCPanelController;
}

namespace Quarn::Content {

/// Registers "UIAngelPanel", "UINPCDevilPanel", "UIMerchantPanel" and "UIBlackSmithPanel"
/// (the keys the character panel controller loads by). Drawn placeholders stand in for art.
void RegisterNPCPanelTemplates(Engine::TemplateRegistry& templates);

/// Builds the character panels' layer: a screen canvas with the run panels' sorting order and
/// the controller loading from templates (the panel templates are registered there when they
/// are not yet).
UI::UINPCPanelController& BuildNPCPanels(Engine::Scene& scene, Engine::TemplateRegistry& templates);

}  // namespace Quarn::Content
