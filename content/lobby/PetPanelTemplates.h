// PetPanelTemplates: the pet screen, its slot panels, the pet detail and the draw information.
#pragma once

namespace Engine {
class SceneObject;
class TemplateRegistry;
}  // namespace Engine

namespace Quarn::Content {

/// Registers "UIEnhancePet", "PetDetailPanel", "PetDeployPanel", "PetSelectDeployPanel",
/// "GachaInfoPanel" and "DrawCardPanel".
void RegisterPetPanelTemplates(Engine::TemplateRegistry& templates);

/// The battle page's button that opens the pet screen ("PetButton"), in the page's grid.
void AddPetButton(Engine::SceneObject& battleGrid);
/// The store page's scroll chests ("ScrollChests"), one cell per chest of the catalogue file.
void AddScrollChests(Engine::SceneObject& page);

}  // namespace Quarn::Content
