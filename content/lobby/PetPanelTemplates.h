// PetPanelTemplates: the pet screen, its slot panels, the pet detail and the draw information.
#pragma once

namespace Engine {
class SceneObject;
class TemplateRegistry;
}  // namespace Engine
namespace Quarn::Main {
struct AppServices;
class PlayState;
}  // namespace Quarn::Main

namespace Quarn::Content {

/// Registers "UIEnhancePet", "PetDetailPanel", "PetDeployPanel", "PetSelectDeployPanel",
/// "GachaInfoPanel" and "DrawCardPanel"; the detail panel watches the pointer of services, the
/// pet screen and the draw information read the pet-draw levels of the app root app (none
/// without one).
void RegisterPetPanelTemplates(Engine::TemplateRegistry& templates,
                               const Main::AppServices& services, const Main::PlayState* app);

/// The battle page's button that opens the pet screen ("PetButton"), in the page's grid.
void AddPetButton(Engine::SceneObject& battleGrid);
/// The store page's scroll chests ("ScrollChests"), one cell per chest of the catalogue file,
/// which is loaded from the data store of services.
void AddScrollChests(Engine::SceneObject& page, const Main::AppServices& services);

}  // namespace Quarn::Content
