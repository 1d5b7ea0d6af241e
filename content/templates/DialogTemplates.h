// DialogTemplates: the templates of dialogs, toasts, the tooltip and item views.
#pragma once

#include <string>

namespace Engine {
class SceneObject;
class TemplateRegistry;
class World;
}  // namespace Engine

namespace Quarn::Content {

/// Sorting order of the pop-up canvas: above every scene canvas.
inline constexpr int kDialogCanvasSortingOrder = 1000;

/// Registers "UIDialog" (title, text, four buy-button slots, a checkbox row, an item row, a
/// close button and a background that calls OnClickBG), "Toast", "UITooltip" (box, arrows and
/// an item row) and "UIItem". Drawn placeholders stand in for missing art.
void RegisterDialogTemplates(Engine::TemplateRegistry& templates);

/// Builds an item view on root (frame, icon, amount, label, name, not-owned mark); a pressable
/// one opens the description of what it shows when pressed. The "UIItem" template's is.
void BuildItemView(Engine::SceneObject& root, bool pressable = true);

/// Makes the full-screen overlay canvas the pop-ups are parented under, as a root object of
/// the world's active scene (kept across loads), sorted above the scenes' canvases.
Engine::SceneObject& BuildDialogCanvas(Engine::World& world, std::string name = "DialogCanvas");
/// The same canvas under parent: a screen-filling root canvas under a plain object (the
/// manager's), or a canvas covering a UI parent that still sorts on its own.
Engine::SceneObject& BuildDialogCanvas(Engine::SceneObject& parent,
                                       std::string name = "DialogCanvas");

}  // namespace Quarn::Content
