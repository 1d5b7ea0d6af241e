// LobbyScene: the content of the "Lobby" scene.
#pragma once

namespace Engine {
class Scene;
}
namespace Quarn::Main {
struct AppServices;
class PlayState;
}  // namespace Quarn::Main

namespace Quarn::Content {

/// Fills the lobby scene: a full-screen overlay canvas laid out for a 1080x1920 portrait
/// window with the top bar, five pages (store, settings, battle, enhancement, challenges), the
/// page bar, the panel hub with its panel templates, the system unlocker and the lobby's
/// rules. The battle page holds the play button and the chapter; the enhancement page the gold
/// enhancement with its result panel. The templates and the panels' services are the app's.
/// app (the app root; none without one) starts the runs of the play button and the resume
/// offer, gives the challenge table and the rewards the panels show, keeps the chapter quest
/// panel's chapter, and its save keeper is the one the settings panel's debug delete clears.
void BuildLobbyScene(Engine::Scene& scene, const Main::AppServices& services, Main::PlayState* app);

}  // namespace Quarn::Content
