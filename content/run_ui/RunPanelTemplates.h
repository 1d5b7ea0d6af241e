// RunPanelTemplates: the run panels and the floating number, built in code.
#pragma once

#include <optional>

#include "engine/assets/ObjectTemplate.h"
#include "run/RunForward.h"

namespace Engine {
class Scene;
class SceneObject;
class TemplateRegistry;
}  // namespace Engine
namespace Quarn::Main {
class PlayState;
}  // namespace Quarn::Main
namespace Quarn::UI {
class DamageColorManager;
class LifeChangeUIController;
class UIGameOverPanel;
class UIManager;
class UISelectEventPanel;
}  // namespace Quarn::UI

namespace Quarn::Content {

/// Registers "UISelectEventPanel", "UISelectWeaponPanel", "UIGameOverPanel",
/// "UIYouAreDeadPanel", "UIRevivePanel" and the characters' panels (the keys the run panel
/// controller loads by).
/// Drawn placeholders stand in for missing art. The characters' panels read the tables of the
/// app root app (none without one).
void RegisterRunPanelTemplates(Engine::TemplateRegistry& templates, const Main::PlayState* app);

/// Sorting order of the run's panel canvas: above the run screen, below the pop-ups.
inline constexpr int kRunPanelCanvasSortingOrder = 500;

/// Builds the run scene's panel layer: a screen canvas holding the hero's life-steal numbers
/// (a display controller of the panel controller) and the panels' parent, and the run panel
/// controller loading from templates (the run panel templates are registered there when they
/// are not yet).
/// With heroNode, the gain texts float over the hero. The templates registered there are
/// handed the app root app.
UI::UIManager& BuildRunPanels(Engine::Scene& scene, Engine::TemplateRegistry& templates,
                              const Main::PlayState* app, Engine::SceneObject* heroNode = nullptr);

/// The colours of the damage sources while the damage statistics are on show, shared by the
/// floating numbers and the damage ranking.
const UI::DamageColorManager& RunDamageColors();

/// Builds the end-of-run panel's tree around a panel component already on root (the
/// registered template adds a UIGameOverPanel); reward cards come from itemView.
void BuildGameOverPanel(Engine::SceneObject& root, UI::UIGameOverPanel& panel,
                        std::optional<Engine::ObjectTemplate> itemView);

/// The card of one offered scroll (a SelectScrollItem), as the scroll choice shows it.
Engine::ObjectTemplate ScrollCardTemplate();

/// Builds a scroll choice's tree (the shaded frame, the cards' row and the confirm button with
/// its glow) around a choice panel already on root; its cards come from card. Leaves root
/// inactive.
void BuildChoicePanel(Engine::SceneObject& root, UI::UISelectEventPanel& panel,
                      Engine::ObjectTemplate card);

/// The floating number: a label carrying a HealthChangeUI and the self-return timer of the
/// run's number pool; in the world on a canvas of its own, or (onInterface) one that moves by
/// its anchored position on the run's canvas.
Engine::ObjectTemplate FloatingNumberTemplate(bool hyperCrit, bool onInterface = false);

/// Gives an enemy body its floating numbers: a controller on a child of root, the enemy's
/// numbers from then on. For the enemies' template builders.
UI::LifeChangeUIController& AddEnemyNumbers(Engine::SceneObject& root, Game::BaseEnemy& enemy);

}  // namespace Quarn::Content
