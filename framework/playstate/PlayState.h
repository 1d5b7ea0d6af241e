// PlayState: what the features read of the app root: the chosen mode, the run's start pack,
// the unfinished run chosen for resuming, the game-data tables and the rewards of a run.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Event.h"
#include "framework/playstate/AppServices.h"
#include "framework/playstate/GameInitPack.h"
#include "framework/values/Decimal.h"
#include "framework/vocab/GameMode.h"

namespace Quarn::Game {
struct GameEventSetting;
struct BaseAreaSetting;
struct ScrollChanceData;
struct ChallengeData;
struct GachaLevelData;
struct AngelItemData;
struct DevilItemData;
struct MerchantItemData;
struct ChapterQuestData;
class GoldUpgradeLevelConfig;
}  // namespace Quarn::Game
namespace Quarn::QuarnQuest {
struct Quest;
struct QuestReward;
}  // namespace Quarn::QuarnQuest
namespace Quarn::Save {
class FileSavedData;
}  // namespace Quarn::Save
namespace Quarn::Common {
class GameSaveManager;
class QuarnItem;
}  // namespace Quarn::Common

namespace Quarn::Main {

/// The app root's state as the shell, the run and the screens see it. The app root
/// (MainManager) is the one implementation; it binds the accessors below when its code is part
/// of the program, so a feature reaches the root's state without knowing the root. Without a
/// bound root, IsExist is false and Instance is null.
class PlayState {
public:
    /// How the app root is found: whether one is live, and the live one (created when the root
    /// creates itself on first use).
    struct Access {
        bool (*isExist)() = nullptr;
        PlayState* (*instance)() = nullptr;
    };
    /// Called once by the app root's code at start-up.
    static void Bind(Access access);
    /// Whether a live app root is registered; creates nothing.
    static bool IsExist();
    /// The live app root's state (as the root's own Instance gives it), or null without a root.
    static PlayState* Instance();

    // --- authored by the start scene ------------------------------------------------------
    /// The platform services of this app run.
    AppServices services;

    // --- state ----------------------------------------------------------------------------
    /// Raised with the mode when a run is started, before its scene has loaded.
    Engine::Event<GameMode> OnEnterGame;
    /// The story mode currently chosen in the lobby.
    GameMode CurMode = GameMode::Normal;
    /// The chapter the lobby's chapter quest panel shows; its chapter badges judge this one.
    GameMode CurChapterQuestMode = GameMode::Normal;

    /// The keeper whose record is the player's save every subsystem reads and changes.
    virtual Common::GameSaveManager* GameSaveManager() const = 0;
    /// The unfinished run chosen in the lobby for resuming, or none.
    const std::shared_ptr<Save::FileSavedData>& SelectSavedData() const {
        return m_SelectSavedData;
    }
    /// Sets (or, with none, clears) the unfinished run chosen for resuming.
    void SetFileSavedData(std::shared_ptr<Save::FileSavedData> data) {
        m_SelectSavedData = std::move(data);
    }
    /// Gives the chosen unfinished run in data; whether one is set.
    bool TryGetSavedFile(std::shared_ptr<Save::FileSavedData>& data) const {
        data = m_SelectSavedData;
        return data != nullptr;
    }
    /// The pack of the run being started or played; none before the first PlayGame.
    const std::optional<GameInitPack>& GameStartPack() const { return m_gameStartPack; }

    // --- table getters: members of the authored tables, never copied; an empty one without
    // a table ------------------------------------------------------------------------------
    /// The event rows by EventType + "_" + mode text.
    virtual const std::map<std::string, std::vector<Game::GameEventSetting>, std::less<>>&
    GameEventsSettings() const = 0;
    /// The base-area rows by "{mode}_{kind}".
    virtual const std::map<std::string, std::vector<Game::BaseAreaSetting>, std::less<>>&
    BaseAreaSettings() const = 0;
    /// The difficulty factors of each mode (level n at position n - 1).
    virtual const std::map<GameMode, std::vector<float>>& AreaDifficulty() const = 0;
    /// The scroll-chance rows, by level.
    virtual const std::vector<Game::ScrollChanceData>& ScrollChanceData() const = 0;
    /// The experience each in-run level needs.
    virtual const std::vector<std::int32_t>& IngameLevelRequireExp() const = 0;
    /// The quests by id.
    virtual const std::map<std::string, QuarnQuest::Quest, std::less<>>& QuestList() const = 0;
    /// The quest rewards by quest id.
    virtual const std::map<std::string, QuarnQuest::QuestReward, std::less<>>& QuestRewardList()
        const = 0;
    /// The challenge levels of "Sub1".."Sub4".
    virtual const std::map<std::string, std::vector<Game::ChallengeData>, std::less<>>&
    SubChallengeSetting() const = 0;
    /// The pet-draw levels (row i is level i + 1).
    virtual const std::vector<Game::GachaLevelData>& GachaLevelData() const = 0;
    /// The angel's roulette prizes.
    virtual const std::vector<Game::AngelItemData>& AngelRouletteData() const = 0;
    /// The devil's trades.
    virtual const std::vector<Game::DevilItemData>& DevilData() const = 0;
    /// The merchant's goods.
    virtual const std::vector<Game::MerchantItemData>& MerchantData() const = 0;
    /// The rows of the chapter quest table.
    virtual const std::vector<Game::ChapterQuestData>& ChapterQuestDatas() const = 0;
    /// The mastery grid table.
    virtual const Game::GoldUpgradeLevelConfig& GoldUpgradeLevelConfig() const = 0;
    /// The remote configuration file's address (on the configuration host of the online
    /// settings), with a cache-busting "?t=" of the current UTC Unix seconds; computed anew at
    /// each read.
    virtual std::string ServerConfigUrl() const = 0;

    // --- operations -----------------------------------------------------------------------
    /// Starts a run: stores the pack, logs the progression start, sends "ShowLoadingIcon" and
    /// "OnLeaveLobby", begins loading "PrototypeScene" (replacing every scene, priority 100;
    /// "HideLoadingIcon" when loaded) and raises OnEnterGame at once.
    virtual void PlayGame(GameMode mode, int startLevel) = 0;

    // --- rewards of a finished run (granted by the caller, never here) -------------------
    using RewardList = std::vector<std::shared_ptr<Common::QuarnItem>>;
    /// A story chapter's rewards at its last level reached, times ratio (1 for a run, the
    /// chosen multiplier for fast play): gold (and the lifetime and monthly cards' halves of it),
    /// epic tickets, scroll dust, flag leaves, flag stones, pet food and pet-draw coins, each
    /// rounded half to even and listed only when it is due. Empty for the challenge modes.
    virtual RewardList GetGameOverRewards(GameMode mode, int lastLevel,
                                          Framework::Decimal ratio) const = 0;
    /// The rewards of one tower level.
    static RewardList GetMainChallengeReward(int level);
    /// The rewards of one difficulty of a daily challenge, from the challenge table; empty,
    /// with a console error, when the table has no such row.
    virtual RewardList GetDailyChallengeReward(GameMode mode, int level) const = 0;

    /// The chapter number of a story mode (Normal 1, Hard 2, Hell 3, Cn n); -1 with a console
    /// error for a challenge mode.
    static int ModeToChapterIdx(GameMode mode);

protected:
    PlayState() = default;
    virtual ~PlayState() = default;
    PlayState(const PlayState&) = delete;
    PlayState& operator=(const PlayState&) = delete;

    /// Appends one reward of a currency, its amount rounded half to even.
    static void AddReward(RewardList& list, const char* name, Framework::Decimal amount);

    std::shared_ptr<Save::FileSavedData> m_SelectSavedData;
    std::optional<GameInitPack> m_gameStartPack;
};

}  // namespace Quarn::Main
