// RunPanelTemplates: the run panels and the floating number, built in code.
#pragma once

#include <optional>

#include "engine/assets/ObjectTemplate.h"

namespace Engine {
class SceneObject;
class TemplateRegistry;
}  // namespace Engine
namespace Quarn::UI {
class UIGameOverPanel;
}

namespace Quarn::Content {

/// Registers "UISelectEventPanel", "UISelectWeaponPanel", "UIGameOverPanel",
/// "UIYouAreDeadPanel" and "UIRevivePanel" (the keys the run panel controller loads by).
/// Drawn placeholders stand in for missing art.
void RegisterRunPanelTemplates(Engine::TemplateRegistry& templates);

/// Builds the end-of-run panel's tree around a panel component already on root (the
/// registered template adds a UIGameOverPanel); reward cards come from itemView.
void BuildGameOverPanel(Engine::SceneObject& root, UI::UIGameOverPanel& panel,
                        std::optional<Engine::ObjectTemplate> itemView);

/// The floating number: a label carrying a HealthChangeUI.
Engine::ObjectTemplate FloatingNumberTemplate(bool hyperCrit);

}  // namespace Quarn::Content
