// ScrollBookScreens: the lobby's scroll book page: preset tabs, slot bar and the book list.
#pragma once

namespace Engine {
class Scene;
class SceneObject;
}  // namespace Engine

namespace Quarn::Content {

/// The lobby page number of the scroll book.
inline constexpr int kScrollBookPage = 5;

/// Builds the scroll book page under pages (it becomes the next page) and the book's badge
/// rules in the scene; gives the page.
Engine::SceneObject& AddScrollBookPage(Engine::Scene& scene, Engine::SceneObject& pages);

}  // namespace Quarn::Content
