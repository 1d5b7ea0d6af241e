// LobbyScene: the content of the "Lobby" scene.
#pragma once

namespace Engine {
class Scene;
}
namespace Quarn::Main {
struct AppServices;
}
namespace Quarn::Common {
class GameSaveManager;
}  // namespace Quarn::Common

namespace Quarn::Content {

/// Fills the lobby scene: a full-screen overlay canvas laid out for a 1080x1920 portrait
/// window with the top bar, five pages (store, settings, battle, enhancement, challenges), the
/// page bar, the panel hub with its panel templates, the system unlocker and the lobby's
/// rules. The battle page holds the play button and the chapter; the enhancement page the gold
/// enhancement with its result panel. The templates and the panels' services are the app's;
/// the settings panel's debug delete clears keeper (the app root's save keeper; none without).
void BuildLobbyScene(Engine::Scene& scene, const Main::AppServices& services,
                     Common::GameSaveManager* keeper);

}  // namespace Quarn::Content
