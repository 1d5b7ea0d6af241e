// LobbyScene: the content of the "Lobby" scene.
#pragma once

namespace Engine {
class Scene;
}

namespace Quarn::Content {

/// Fills the lobby scene with its screen: a full-screen overlay canvas laid out for a 1080x1920
/// portrait window with a background, the title, the player's name and the currencies of the
/// loaded save (read when the scene is built; none without a save).
void BuildLobbyScene(Engine::Scene& scene);

}  // namespace Quarn::Content
