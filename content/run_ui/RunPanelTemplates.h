// RunPanelTemplates: the run panels and the floating number, built in code.
#pragma once

namespace Engine {
class ObjectTemplate;
class TemplateRegistry;
}  // namespace Engine

namespace Quarn::Content {

/// Registers "UISelectEventPanel", "UISelectWeaponPanel", "UIGameOverPanel",
/// "UIYouAreDeadPanel" and "UIRevivePanel" (the keys the run panel controller loads by).
/// Drawn placeholders stand in for missing art.
void RegisterRunPanelTemplates(Engine::TemplateRegistry& templates);

/// The floating number: a label carrying a HealthChangeUI.
Engine::ObjectTemplate FloatingNumberTemplate(bool hyperCrit);

}  // namespace Quarn::Content
