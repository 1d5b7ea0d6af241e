// GameManager: the run's start pack and the road back to the lobby.
#include "run/GameManager.h"

#include "app/MainManager.h"
#include "engine/core/World.h"
#include "framework/events/BusEvents.h"
#include "framework/events/Dispatcher.h"
#include "framework/save/QuarnItem.h"

namespace Quarn::Game {

namespace {
constexpr int kSceneLoadPriority = 100;
}

void GameManager::OnCreate() {
    InSceneSingleton<GameManager>::OnCreate();
    // Only an existing app root has a pack; asking Instance would create an empty one.
    if (Main::MainManager::IsExist()) {
        if (const auto& pack = Main::MainManager::Instance()->GameStartPack()) {
            _curMode = pack->Mode();
        }
    }
    playerData_ = std::make_unique<PlayerData>();
    m_gameData = std::make_unique<PlayData>(*this);
}

void GameManager::RaisePlayerGetBuff(const std::string& source, const std::string& key,
                                     float value) {
    OnPlayerGetBuff.Invoke(source, key, value);
}

void GameManager::GoLobby() {
    OnBackToLobby.Invoke();
    Event::Dispatcher* bus = Event::Dispatcher::Instance();
    Bus::SendOn<Bus::ShowLoadingIcon>(*bus);
    Bus::SendOn<Bus::OnLeaveInGame>(*bus);
    Engine::SceneLoadOperation lobby = GetWorld().GetSceneManager().LoadSceneAsync(
        "Lobby", Engine::LoadMode::Single, kSceneLoadPriority);
    // The load may end while the world shuts down, when the bus is already gone.
    lobby.OnCompleted([](bool) {
        if (Event::Dispatcher::IsExist()) {
            Bus::Send<Bus::HideLoadingIcon>();
        }
    });
    Bus::SendOn<Bus::EnterLobby>(*bus);
}

// First version: only what the run interface calls so far.
void GameManager::PauseGame() {
    OnPauseGame.Invoke();
    GetWorld().GetTime().timeScale = 0.0f;
}

void GameManager::ResumeGame() {
    GetWorld().GetTime().timeScale = 1.0f;
}

std::vector<std::shared_ptr<Common::QuarnItem>> GameManager::GetGameOverRewards(
    bool /*isVictory*/) {
    return {};
}

void GameManager::GameRestart() {
    OnGameRestart.Invoke();
    OnGameStart.Invoke();
}

}  // namespace Quarn::Game
