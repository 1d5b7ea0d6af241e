// UIPlayGame: the play button with the chosen chapter.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "framework/vocab/GameMode.h"

namespace Engine {
class Image;
class Text;
}  // namespace Engine
namespace Quarn::Main {
class PlayState;
}

namespace Quarn::Lobby {

/// Keeps the chosen story chapter, shows its picture, title and best distance, and starts a
/// new run of it from level 1 for 5 stamina; without the stamina it asks for the stamina
/// offers ("NoStamina") and nothing else changes. The stamina is spent before the run's scene
/// starts loading.
class UIPlayGame : public Engine::Component {
public:
    static constexpr int kStaminaCost = 5;

    Main::GameMode curGameMode = Main::GameMode::Normal;
    Engine::Ref<Engine::Text> gameModeTitle;
    Engine::Ref<Engine::Text> gameModeProgress;
    Engine::Ref<Engine::Image> gameModeBG;
    /// The app root that starts the run, set by the scene (none: nothing starts or is spent,
    /// with a console error).
    Main::PlayState* app = nullptr;

    void SetCurGameMode(Main::GameMode mode);
    void Play();
    void OnClickOfflineIncome();
    void OnClickFastPlay();
    void OnClickChapterQuest();
    void OnClickGameModeBtn();
    void UpdateGameModeIcon();

    void OnStart() override;
};

}  // namespace Quarn::Lobby
