// GameManager: the root of one run, alive while the run scene is loaded.
#pragma once

#include <memory>
#include <string>

#include "creatures/DamageOrigin.h"
#include "creatures/enemy/EnemyType.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "framework/singletons/InSceneSingleton.h"
#include "framework/vocab/GameMode.h"
#include "run/PlayData.h"
#include "run/PlayerData.h"
#include "run/RunForward.h"

namespace Quarn::Game {

class ItemManager;

/// The run scene's root manager. It exposes the run events that creatures, scrolls and the run
/// interface subscribe to, knows the mode being played, and leaves the run for the lobby. A
/// per-scene singleton: it exists only while "PrototypeScene" is loaded, so callers ask
/// IsExist() (or check Instance() for null) before touching it.
///
/// This first version carries what the app shell needs of a run: the mode from the app root's
/// start pack, the hero sheet, the world record, the enemy-death, boss, area-leaving,
/// buff-pickup and back-to-lobby events, and GoLobby.
class GameManager : public Framework::InSceneSingleton<GameManager> {
public:
    // The run's events: creatures, weapons, pets, scrolls and the run interface subscribe to
    // them. A raise with no subscriber does nothing.

    /// A rock-trap zone was entered by the hero at (x, z).
    Engine::Event<float, float> OnEnterRockTrap;
    /// An enemy was left too far behind the hero.
    Engine::Event<BaseEnemy*> OnEnemyTooFar;
    /// The hero entered a boss area's stopping zone (null when that boss is dead).
    Engine::Event<BaseEnemy*> OnBigBossMeet;
    /// A big boss (an ancient or level boss) died.
    Engine::Event<BaseEnemy*> OnBigBossDeath;
    /// A small boss (a normal or elite boss) died.
    Engine::Event<BaseEnemy*> OnSmallBossDeath;
    /// Every enemy death, right after the enemy's own death event.
    Engine::Event<BaseEnemy*> OnEnemyDeath;
    /// Every enemy the spawn manager creates, once it is initialised.
    Engine::Event<BaseEnemy*> OnGenerateEnemy;
    /// The id of the area node the hero has just left for the next one.
    Engine::Event<const std::string&> OnLeaveCurrentArea;
    /// A picked-up buff (source, ability key, value); relayed to the buff listeners.
    Engine::Event<const std::string&, const std::string&, float> OnPlayerGetBuffItem;
    /// A timed buff (source, key, value); relayed to the buff listeners.
    Engine::Event<const std::string&, const std::string&, float> OnPlayerGetTempBuff;
    /// A tower boss was created.
    Engine::Event<BaseEnemy*> OnMeetChallengeTowerBoss;
    /// The tower has no next level.
    Engine::Event<> OnChallengeTowerFullyPass;
    /// Raised by PauseGame before the time scale drops to 0.
    Engine::Event<> OnPauseGame;
    /// The run managers are set up; the hero does not exist yet.
    Engine::Event<> OnGameInit;
    /// Raised by GameRestart before OnGameStart.
    Engine::Event<> OnGameRestart;
    /// The end of the start-up, and every restart.
    Engine::Event<> OnGameStart;
    /// The hero's health dropped (origin, negative change, critical, hyper-critical).
    Engine::Event<DamageOrigin, float, bool, bool> OnPlayerGetHurt;
    /// Raised by GoLobby before the lobby is loaded.
    Engine::Event<> OnBackToLobby;
    /// A run ended (mode name, level reached).
    Engine::Event<const std::string&, int> OnGameFinishEvent;

    // First version of the queries and the kill-drop wiring: only what the drops call so far.
    Engine::Ref<ItemManager> m_ItemManager;
    ItemManager* GetItemManager() const { return m_ItemManager.Get(); }
    int GetCurrentLevel() const;
    float GetCurrentDifficulty() const;
    float GetMonsterGold(Quarn::Enemy::EnemyType type) const;
    float GetFlagMulti(const std::string& abilityName, float flagBase) const;
    void OnGenerateNewEnemy(BaseEnemy* enemy);
    void Enemy_OnEnemyDeath(BaseEnemy* enemy);

    /// The mode of the run being played.
    Main::GameMode CurMode() const { return _curMode; }
    /// The running game's hero sheet.
    PlayerData& m_PlayerData() { return *playerData_; }
    /// The run's world record (hero, live enemies, passed areas, beaten bosses).
    PlayData& GameData() { return *m_gameData; }

    /// Adds a handler of the run's buff pickups (source, ability key, value).
    template <class T>
    void AddPlayerGetBuffListener(T* target, void (T::*handler)(const std::string&,
                                                                const std::string&, float)) {
        OnPlayerGetBuff.Add(target, handler);
    }
    /// Removes such a handler; one that was never added changes nothing.
    template <class T>
    void RemovePlayerGetBuffListener(T* target, void (T::*handler)(const std::string&,
                                                                   const std::string&, float)) {
        OnPlayerGetBuff.Remove(target, handler);
    }
    /// Raises the buff-pickup event: source is the buff origin ("SelectPanel", "BuffItem",
    /// "FlagBuffItem", "LoadFile", "BuffTrigger"), key the ability key.
    void RaisePlayerGetBuff(const std::string& source, const std::string& key, float value);

    /// Leaves the run: raises OnBackToLobby, sends "ShowLoadingIcon" and "OnLeaveInGame",
    /// begins loading "Lobby" over every scene (priority 100, "HideLoadingIcon" once loaded)
    /// and sends "EnterLobby" at once, before the lobby has loaded.
    void GoLobby();

    /// The base hook, then takes the mode from the app root's start pack and makes a fresh
    /// hero sheet and world record.
    void OnCreate() override;

private:
    Engine::Event<const std::string&, const std::string&, float> OnPlayerGetBuff;
    Main::GameMode _curMode = Main::GameMode::Normal;
    std::unique_ptr<PlayerData> playerData_ = std::make_unique<PlayerData>();
    std::unique_ptr<PlayData> m_gameData = std::make_unique<PlayData>(*this);
};

}  // namespace Quarn::Game
