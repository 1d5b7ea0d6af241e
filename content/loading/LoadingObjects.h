// LoadingObjects: the start scene's loading icon, global panel and operator-message objects.
#pragma once

namespace Engine {
class Scene;
class SceneObject;
class TemplateRegistry;
}  // namespace Engine

namespace Quarn::Content {

/// Sorting order of the loading icon's canvas: above the pop-ups.
inline constexpr int kLoadingCanvasSortingOrder = 2000;
/// Sorting order of the global panels' canvas: above the scenes, below the pop-ups.
inline constexpr int kPanelCanvasSortingOrder = 500;

/// Makes the root object "LoadingManager" with its manager and the hidden loading icon
/// overlay (a full-screen shade that blocks input, a ring of chasing dots and the time-out
/// button under it) on a canvas of its own.
Engine::SceneObject& BuildLoadingManager(Engine::Scene& scene);

/// Makes the root object "PanelManager" with its manager, its panel canvas as the panel root
/// and the scroll detail panel's template key; templates is the registry panels come from.
Engine::SceneObject& BuildPanelManager(Engine::Scene& scene, Engine::TemplateRegistry* templates);

/// Makes the root object "DiscordNotifier" that relays operator messages for the app's life.
Engine::SceneObject& BuildDiscordNotifier(Engine::Scene& scene);

}  // namespace Quarn::Content
