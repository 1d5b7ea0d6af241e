// MainManager: start-up order, mode changes and the road into a run.
#include "app/MainManager.h"

#include <chrono>

#include "app/PlayerCultureHelper.h"
#include "economy/ChapterQuestConfigs.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/services/Application.h"
#include "engine/services/Localization.h"
#include "engine/services/Preferences.h"
#include "framework/analytics/LogManager.h"
#include "framework/events/BusEvents.h"
#include "framework/events/Dispatcher.h"
#include "framework/events/EventArgText.h"
#include "framework/keeper/GameSaveManager.h"
#include "framework/online/OnlineSettings.h"
#include "framework/playstate/GameModeHelper.h"
#include "framework/save/GameSave.h"
#include "framework/tables/GameDataTables.h"
#include "run/BaseAreaType.h"

namespace Quarn::Main {

namespace {

constexpr int kDefaultFrameRate = 60;
constexpr int kSceneLoadPriority = 100;

// The mode a "ChangeMode" argument names: a boxed mode as it is, anything else through its
// text; none when it names no mode.
std::optional<GameMode> ModeOfArgument(const std::any& argument) {
    if (const auto* mode = std::any_cast<GameMode>(&argument)) {
        return *mode;
    }
    const std::optional<std::string> text = Event::EventArgText(argument);
    return text ? ParseGameMode(*text) : std::nullopt;
}

// The table held, or one empty table of its type: a table that failed to load reads as empty.
// The features reach this root's state through the play-state service, bound as soon as the
// root's code is part of the program.
[[maybe_unused]] const bool kPlayStateBound =
    (PlayState::Bind({
         &MainManager::IsExist,
         []() -> PlayState* { return MainManager::Instance(); },
     }),
     true);

template <class T>
const T& OrEmpty(const std::shared_ptr<const T>& table) {
    static const T empty;
    return table ? *table : empty;
}

}  // namespace

void MainManager::UseTables(const Game::GameDataTables& tables) {
#define QUARN_TABLE_TAKE(type, field, file, member) member = tables.field;
    QUARN_GAME_DATA_TABLES(QUARN_TABLE_TAKE)
#undef QUARN_TABLE_TAKE
}

const std::vector<Game::GachaLevelData>& MainManager::GachaLevelData() const {
    return OrEmpty(m_GachaLevelConfigs).items;
}

const std::map<std::string, std::vector<Game::GameEventSetting>, std::less<>>&
MainManager::GameEventsSettings() const {
    return OrEmpty(m_GameEventConfigs).byEventAndMode;
}

const std::map<std::string, std::vector<Game::BaseAreaSetting>, std::less<>>&
MainManager::BaseAreaSettings() const {
    return OrEmpty(m_BaseAreaConfigs).byModeAndType;
}

const std::map<GameMode, std::vector<float>>& MainManager::AreaDifficulty() const {
    return OrEmpty(m_AreaDifficultyConfigs).byMode;
}

const std::vector<Game::AngelItemData>& MainManager::AngelRouletteData() const {
    return OrEmpty(m_AngelRouletteConfigs).items;
}

const std::vector<Game::DevilItemData>& MainManager::DevilData() const {
    return OrEmpty(m_DevilConfigs).items;
}

const std::vector<Game::MerchantItemData>& MainManager::MerchantData() const {
    return OrEmpty(m_MerchantItemConfigs).items;
}

const std::vector<Game::ScrollChanceData>& MainManager::ScrollChanceData() const {
    return OrEmpty(m_ScrollChanceConfig).rows;
}

const std::vector<std::int32_t>& MainManager::IngameLevelRequireExp() const {
    return OrEmpty(m_IngameExpConfig).requireExpList;
}

const std::map<std::string, QuarnQuest::Quest, std::less<>>& MainManager::QuestList() const {
    return OrEmpty(m_QuestConfig).QuestList();
}

const std::map<std::string, QuarnQuest::QuestReward, std::less<>>& MainManager::QuestRewardList()
    const {
    return OrEmpty(m_QuestRewardConfig).QuestRewardList();
}

const std::map<std::string, std::vector<Game::ChallengeData>, std::less<>>&
MainManager::SubChallengeSetting() const {
    return OrEmpty(m_SubChallengeConfigs).ByName();
}

const Game::GoldUpgradeLevelConfig& MainManager::GoldUpgradeLevelConfig() const {
    return OrEmpty(m_GoldUpgradeLevelConfig);
}

const std::vector<Game::BaseAreaSetting>* MainManager::GetBaseAreaSetting(
    Game::BaseAreaType areaType, GameMode mode) const {
    const std::string key =
        ToString(GameModeHelper::GetStoryModeLoopMode(mode)) + "_" + Game::ToString(areaType);
    const auto& settings = BaseAreaSettings();
    if (auto found = settings.find(key); found != settings.end()) {
        return &found->second;
    }
    Engine::Log::Error("GetBaseAreaSetting ({}) not found", key);
    return nullptr;
}

const std::vector<Game::ChapterQuestData>& MainManager::ChapterQuestDatas() const {
    static const std::vector<Game::ChapterQuestData> none;
    return m_ChapterQuestConfigs != nullptr ? m_ChapterQuestConfigs->items : none;
}

std::string MainManager::ServerConfigUrl() const {
    const auto now = std::chrono::system_clock::now().time_since_epoch();
    const auto seconds = std::chrono::duration_cast<std::chrono::seconds>(now).count();
    return Network::OnlineSettings::Current().configHost +
           "/server.config?t=" + std::to_string(seconds);
}

void MainManager::OnStart() {
    // 1. Numbers and dates are written and read alike on every device.
    PlayerCultureHelper::CaptureAndSwitchToInvariant();

    // 2. The locale the player chose wins over the service's own choice, once it is ready.
    if (services.localization != nullptr) {
        ApplySelectedLocaleWhenReady(services.localization, services.preferences).Detach();
    }

    // 3. Analytics.
    Log::LogManager::Instance()->Init();

    // 4. and 5. Screen and frame rate.
    keepScreenAwake_ = true;
    Engine::Application::KeepScreenAwake(true);
    const int frameRate = services.preferences != nullptr
                              ? services.preferences->GetInt("FPS", kDefaultFrameRate)
                              : kDefaultFrameRate;
    Engine::Log::Info("FPS: {}", frameRate);
    vSyncCount_ = 0;
    GetWorld().SetTargetFrameRate(frameRate);

    // 6. The login replaces the start scene.
    Engine::SceneLoadOperation login = GetWorld().GetSceneManager().LoadSceneAsync(
        "Login", Engine::LoadMode::Single, kSceneLoadPriority);
    login.OnCompleted([background = initBG](bool) {
        if (Engine::SceneObject* object = background.Get()) {
            object->SetActive(false);
        }
    });

    // 7. The lobby's chapter choice.
    subscriptions_.Add(Bus::Subscribe<Bus::ChangeMode>(this, &MainManager::OnChangeMode));
}

void MainManager::OnDestroy() {
    subscriptions_.Clear();
}

Engine::Task<void> MainManager::ApplySelectedLocaleWhenReady(Engine::Localization* localization,
                                                             Engine::Preferences* preferences) {
    co_await localization->WhenReady();
    if (preferences == nullptr) {
        co_return;
    }
    const std::string chosen = preferences->GetString("selected_locale");
    if (chosen.empty()) {
        co_return;
    }
    for (const auto& locale : localization->Locales()) {
        if (locale.code == chosen) {
            localization->SetSelectedLocale(chosen);
            co_return;
        }
    }
    // A locale the service does not offer is ignored: its own choice stays.
}

void MainManager::OnChangeMode(Event::EventArgs& args) {
    if (args.empty()) {
        return;
    }
    const GameMode mode = ModeOfArgument(args[0]).value_or(GameMode::Normal);
    CurMode = mode;
    // Before the login has read the save there is no record to remember the choice in.
    if (Common::GameSaveManager* keeper = m_gameDataManager.Get()) {
        if (Common::GameSave* save = keeper->SaveData()) {
            save->LastChooseDifficulty.SetValue(static_cast<std::int32_t>(mode));
        }
    }
    Bus::Send<Bus::UpdateRedDot>(std::string("Battle.ChapterQuest"));
}

void MainManager::PlayGame(GameMode mode, int startLevel) {
    m_gameStartPack.emplace(mode, startLevel);
    const std::string level = std::to_string(startLevel);
    Log::LogManager::Instance()->LogProgressionEvent(Log::ProgressionStatus::Start, ToString(mode),
                                                     level);

    Event::Dispatcher* bus = Event::Dispatcher::Instance();
    Bus::SendOn<Bus::ShowLoadingIcon>(*bus);
    Bus::SendOn<Bus::OnLeaveLobby>(*bus);

    Engine::SceneLoadOperation run = GetWorld().GetSceneManager().LoadSceneAsync(
        "PrototypeScene", Engine::LoadMode::Single, kSceneLoadPriority);
    // The load may end while the world shuts down, when the bus is already gone.
    run.OnCompleted([](bool) {
        if (Event::Dispatcher::IsExist()) {
            Bus::Send<Bus::HideLoadingIcon>();
        }
    });

    OnEnterGame.Invoke(mode);
}

}  // namespace Quarn::Main
