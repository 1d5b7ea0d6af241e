// MainManager: the app root; starts the app and moves it between its scenes.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "app/StageRewardHelper.h"
#include "engine/async/Task.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "framework/events/EventArgs.h"
#include "framework/events/SubscriptionList.h"
#include "framework/playstate/PlayState.h"
#include "framework/singletons/GlobalSingleton.h"
#include "framework/tables/GameDataTableList.h"
#include "framework/values/Decimal.h"
#include "framework/vocab/GameMode.h"

// The rest of what it names is declared beside the play state it implements.
namespace Quarn::QuarnQuest {
class ChapterQuestConfigs;
}  // namespace Quarn::QuarnQuest
namespace Quarn::Game {
struct ChapterQuestData;
struct GameDataTables;
struct GachaLevelData;
struct AngelItemData;
struct DevilItemData;
struct MerchantItemData;
enum class BaseAreaType;
}  // namespace Quarn::Game

namespace Quarn::Main {

/// The root of the app, placed at the root of the start scene with its authored references and
/// kept across every scene load. Before its first frame it prepares the process (invariant
/// culture, the chosen locale, analytics, screen, frame rate), loads "Login" and listens for
/// "ChangeMode". It holds what every subsystem reaches through it: the current mode, the pack
/// that starts a run, and the game-data tables. PlayGame replaces the lobby with the run scene.
///
/// Scene flow: start scene -> "Login" -> "Lobby" -> "PrototypeScene" (PlayGame) -> "Lobby" ...;
/// every load replaces all loaded scenes.
class MainManager : public Framework::GlobalSingleton<MainManager>, public PlayState {
public:
    // The root is found as a singleton; the play state's accessors are for the features.
    using Framework::GlobalSingleton<MainManager>::Instance;
    using Framework::GlobalSingleton<MainManager>::IsExist;

    // --- authored by the start scene ------------------------------------------------------
    /// The keeper of the player's save, on this object.
    Engine::Ref<Common::GameSaveManager> m_gameDataManager;
    /// The game-data tables (none: read as an empty table). Shared, since the tables outlive
    /// any one holder and are never written after loading.
#define QUARN_TABLE_MEMBER(type, field, file, member) std::shared_ptr<const Game::type> member;
    QUARN_GAME_DATA_TABLES(QUARN_TABLE_MEMBER)
#undef QUARN_TABLE_MEMBER
    /// The chapter quest table.
    const QuarnQuest::ChapterQuestConfigs* m_ChapterQuestConfigs = nullptr;
    /// Takes every table of a loaded set (the chapter quest table is not part of it).
    void UseTables(const Game::GameDataTables& tables);
    /// The start-up background, hidden once "Login" has loaded.
    Engine::Ref<Engine::SceneObject> initBG;

    // --- state ----------------------------------------------------------------------------
    /// The keeper whose record is the player's save every subsystem reads and changes.
    Common::GameSaveManager* GameSaveManager() const override {
        return m_gameDataManager.Get();
    }
    // --- table getters: members of the authored tables, never copied; an empty one without
    // a table ------------------------------------------------------------------------------
    /// The pet-draw levels (row i is level i + 1).
    const std::vector<Game::GachaLevelData>& GachaLevelData() const override;
    /// The event rows by EventType + "_" + mode text.
    const std::map<std::string, std::vector<Game::GameEventSetting>, std::less<>>&
    GameEventsSettings() const override;
    /// The base-area rows by "{mode}_{kind}".
    const std::map<std::string, std::vector<Game::BaseAreaSetting>, std::less<>>& BaseAreaSettings()
        const override;
    /// The difficulty factors of each mode (level n at position n - 1).
    const std::map<GameMode, std::vector<float>>& AreaDifficulty() const override;
    /// The angel's roulette prizes.
    const std::vector<Game::AngelItemData>& AngelRouletteData() const override;
    /// The devil's trades.
    const std::vector<Game::DevilItemData>& DevilData() const override;
    /// The merchant's goods.
    const std::vector<Game::MerchantItemData>& MerchantData() const override;
    /// The scroll-chance rows, by level.
    const std::vector<Game::ScrollChanceData>& ScrollChanceData() const override;
    /// The experience each in-run level needs.
    const std::vector<std::int32_t>& IngameLevelRequireExp() const override;
    /// The quests by id.
    const std::map<std::string, QuarnQuest::Quest, std::less<>>& QuestList() const override;
    /// The quest rewards by quest id.
    const std::map<std::string, QuarnQuest::QuestReward, std::less<>>& QuestRewardList()
        const override;
    /// The challenge levels of "Sub1".."Sub4".
    const std::map<std::string, std::vector<Game::ChallengeData>, std::less<>>&
    SubChallengeSetting() const override;
    /// The rows of the chapter quest table (empty without a table).
    const std::vector<Game::ChapterQuestData>& ChapterQuestDatas() const override;
    /// The mastery grid table itself.
    const Game::GoldUpgradeLevelConfig& GoldUpgradeLevelConfig() const override;
    /// The base-area rows of a kind for a mode (through the mode whose areas it reuses); none,
    /// with the console error "GetBaseAreaSetting ({key}) not found", when there are none.
    const std::vector<Game::BaseAreaSetting>* GetBaseAreaSetting(Game::BaseAreaType areaType,
                                                                 GameMode mode) const;
    /// The remote configuration file's address (on the configuration host of the online
    /// settings), with a cache-busting "?t=" of the current UTC Unix seconds; computed anew at
    /// each read.
    std::string ServerConfigUrl() const override;
    /// Whether start-up asked the screen to stay awake (it asks the platform as it starts), and
    /// the vertical sync it asked for (0: off).
    bool KeepScreenAwake() const {
        return keepScreenAwake_;
    }
    int VSyncCount() const {
        return vSyncCount_;
    }

    // --- operations -----------------------------------------------------------------------
    /// Starts a run: stores the pack, logs the progression start, sends "ShowLoadingIcon" and
    /// "OnLeaveLobby", begins loading "PrototypeScene" (replacing every scene, priority 100;
    /// "HideLoadingIcon" when loaded) and raises OnEnterGame at once.
    void PlayGame(GameMode mode, int startLevel) override;
    // --- rewards of a finished run (granted by the caller, never here) -------------------
    /// A story chapter's rewards at its last level reached, times ratio (1 for a run, the
    /// chosen multiplier for fast play): gold (and the lifetime and monthly cards' halves of it),
    /// epic tickets, scroll dust, flag leaves, flag stones, pet food and pet-draw coins, each
    /// rounded half to even and listed only when it is due. Empty for the challenge modes.
    RewardList GetGameOverRewards(GameMode mode, int lastLevel,
                                  Framework::Decimal ratio) const override;
    /// The same with the given mode table and random source.
    RewardList GetGameOverRewards(const StageRewardHelper::Source& source, GameMode mode,
                                  int lastLevel, Framework::Decimal ratio) const;
    /// The rewards of one difficulty of a daily challenge, from the challenge table; empty,
    /// with a console error, when the table has no such row.
    RewardList GetDailyChallengeReward(GameMode mode, int level) const override;
    /// By challenge id: "Main" is the tower, "Sub1".."Sub4" the daily challenges (exact
    /// spelling); none, with a console error, for any other id.
    std::optional<RewardList> GetDailyChallengeReward(std::string_view challengeId,
                                                      int level) const;
    /// The daily challenge of the run being started or played; empty without a start pack.
    RewardList GetDailyChallengeReward(int level) const;

    /// Start-up, in order: culture, locale, analytics, screen, frame rate, "Login", "ChangeMode".
    void OnStart() override;
    /// Unregisters "ChangeMode" while the bus still exists.
    void OnDestroy() override;

private:
    void OnChangeMode(Event::EventArgs& args);
    static Engine::Task<void> ApplySelectedLocaleWhenReady(Engine::Localization* localization,
                                                           Engine::Preferences* preferences);

    bool keepScreenAwake_ = false;
    int vSyncCount_ = 1;

    // The bus handlers it hears, removed with it.
    Event::SubscriptionList subscriptions_;
};

}  // namespace Quarn::Main
