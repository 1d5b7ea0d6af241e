// RunEvents: the events one run raises, which its creatures, scrolls and screens hear.
#pragma once

#include <string>

#include "creatures/DamageOrigin.h"
#include "engine/core/Event.h"
#include "run/RunForward.h"

namespace Quarn::Game {

/// The run's events, apart from the run's life cycle that raises most of them: the run manager
/// is one (callers reach them through it), and a raise with no subscriber does nothing. The
/// buff pickups and timed buffs are relayed to one buff event that the buff display and the
/// sounds hear through the listener pair.
class RunEvents {
public:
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
    /// "FlagBuffItem", "LoadFile", "BuffTrigger"), key the ability key. It relays every
    /// picked-up and timed buff to the buff display and the sounds.
    void RaisePlayerGetBuff(const std::string& source, const std::string& key, float value) {
        OnPlayerGetBuff.Invoke(source, key, value);
    }

protected:
    RunEvents() = default;
    ~RunEvents() = default;

private:
    Engine::Event<const std::string&, const std::string&, float> OnPlayerGetBuff;
};

}  // namespace Quarn::Game
