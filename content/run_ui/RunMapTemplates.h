// RunMapTemplates: the run's map and weapon codex, and the run screen's buttons that open them.
#pragma once

namespace Engine {
class SceneObject;
class TemplateRegistry;
}  // namespace Engine
namespace Quarn::UI {
class AreaNodeTypeIconSelector;
class UIManager;
}  // namespace Quarn::UI

namespace Quarn::Content {

/// The picture of each area event type on the map.
const UI::AreaNodeTypeIconSelector& AreaNodeIcons();

/// Registers "UIMapPanel" and "UIWeaponPanel" (the keys the run panel controller loads by).
void RegisterMapAndCodexTemplates(Engine::TemplateRegistry& templates);

/// Places the map and codex buttons at the top right of the run's canvas: the map sends
/// "OpenMapPanel", the codex asks the panel controller to open it.
void BuildMapAndCodexButtons(Engine::SceneObject& canvas, UI::UIManager& manager);

}  // namespace Quarn::Content
