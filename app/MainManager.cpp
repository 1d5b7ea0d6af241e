// MainManager: start-up order, mode changes and the road into a run.
#include "app/MainManager.h"

#include <charconv>
#include <chrono>

#include "app/PlayerCultureHelper.h"
#include "app/analytics/LogManager.h"
#include "app/online/OnlineSettings.h"
#include "economy/ChapterQuestConfigs.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/services/Localization.h"
#include "engine/services/Preferences.h"
#include "framework/events/Dispatcher.h"
#include "framework/events/EventArgText.h"
#include "framework/keeper/GameSaveManager.h"
#include "framework/save/GameSave.h"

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

}  // namespace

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
    Event::Dispatcher::Instance()->RegisterEvent("ChangeMode", this, &MainManager::OnChangeMode);
}

void MainManager::OnDestroy() {
    if (Event::Dispatcher::IsExist()) {
        Event::Dispatcher::Instance()->UnregisterEvent("ChangeMode", this,
                                                       &MainManager::OnChangeMode);
    }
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
    Event::Dispatcher::Instance()->Dispatch("UpdateRedDot",
                                            Event::EventArgs{std::string("Battle.ChapterQuest")});
}

void MainManager::PlayGame(GameMode mode, int startLevel) {
    m_gameStartPack.emplace(mode, startLevel);
    const std::string level = std::to_string(startLevel);
    Log::LogManager::Instance()->LogProgressionEvent(Log::ProgressionStatus::Start, ToString(mode),
                                                     level);

    Event::Dispatcher* bus = Event::Dispatcher::Instance();
    bus->Dispatch("ShowLoadingIcon");
    bus->Dispatch("OnLeaveLobby");

    Engine::SceneLoadOperation run = GetWorld().GetSceneManager().LoadSceneAsync(
        "PrototypeScene", Engine::LoadMode::Single, kSceneLoadPriority);
    run.OnCompleted([](bool) { Event::Dispatcher::Instance()->Dispatch("HideLoadingIcon"); });

    OnEnterGame.Invoke(mode);
}

int MainManager::ModeToChapterIdx(GameMode mode) {
    switch (mode) {
        case GameMode::Normal:
            return 1;
        case GameMode::Hard:
            return 2;
        case GameMode::Hell:
            return 3;
        case GameMode::Sub1:
        case GameMode::Sub2:
        case GameMode::Sub3:
        case GameMode::Sub4:
        case GameMode::Main:
            Engine::Log::Error("Not Valid Mode");
            return -1;
        default:
            break;
    }
    // The number in the name: "C12" gives 12 (a value without a name is its own number).
    std::string digits;
    for (char c : ToString(mode)) {
        if (c != 'C') {
            digits += c;
        }
    }
    int chapter = 0;
    std::from_chars(digits.data(), digits.data() + digits.size(), chapter);
    return chapter;
}

}  // namespace Quarn::Main
