// GameManager: the run's creation, start-up order, end, restart and the road to the lobby.
#include "run/GameManager.h"

#include <exception>

#include "creatures/enemy/MonsterSpawnManager.h"
#include "creatures/hero/BaseHero.h"
#include "creatures/hero/HeroConfig.h"
#include "engine/assets/TemplateRegistry.h"
#include "engine/async/Cancellation.h"
#include "engine/async/Tweens.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/services/Localization.h"
#include "engine/services/Preferences.h"
#include "framework/analytics/LogManager.h"
#include "framework/config/ResourcesManager.h"
#include "framework/events/BusEvents.h"
#include "framework/events/Dispatcher.h"
#include "framework/keeper/GameSaveManager.h"
#include "framework/playstate/PlayState.h"
#include "framework/save/FileSavedData.h"
#include "framework/save/GameSave.h"
#include "run/FileSaveManager.h"
#include "run/ItemManager.h"
#include "run/RunPanels.h"
#include "run/buffs/TempBuffManager.h"
#include "run/feedback/FeedbackManager.h"
#include "run/flags/FlagGroupCreator.h"
#include "run/formula/GameFormula.h"
#include "run/pets/PetManager.h"
#include "run/speed/SpeedUpBtnController.h"
#include "run/world/AreaPathRecorder.h"
#include "run/world/AreaTreeRecord.h"
#include "run/world/TerrainManager.h"
#include "run/world/WorldGenerator.h"
#include "scrolls/ScrollManager.h"

namespace Quarn::Game {

namespace {
constexpr int kSceneLoadPriority = 100;
constexpr int kDefaultFrameRate = 60;
constexpr float kVictoryDelay = 1.2f;

// Raises each live member's restart event over a copy, since its pool takes it out of the list.
template <class T>
void RaiseRestartOnEach(std::vector<Engine::Ref<T>> members) {
    for (const auto& member : members) {
        if (T* live = member.Get()) {
            if constexpr (requires { live->OnGameRestart.Invoke(); }) {
                live->OnGameRestart.Invoke();
            } else {
                live->OnGameRestart.Invoke(live);
            }
        }
    }
}
}  // namespace

// --- creation and destruction --------------------------------------------------------------

GameManager::GameManager(Engine::Preferences* preferences, Engine::Localization* localization,
                         Main::PlayState* app)
    : preferences_(preferences),
      localization_(localization),
      app_(app),
      formula_(std::make_unique<GameFormula>(*this)) {}
GameManager::~GameManager() = default;

void GameManager::OnCreate() {
    InSceneSingleton<GameManager>::OnCreate();
    const int frameRate = preferences_ != nullptr ? preferences_->GetInt("FPS", kDefaultFrameRate)
                                                  : kDefaultFrameRate;
    if (app_ != nullptr) {
        // The start-up takes the mode again; reading it here lets the run's managers that are
        // made with the scene ask for it before the first frame.
        if (const auto& pack = app_->GameStartPack()) {
            _curMode = pack->Mode();
        }
    }
    GetWorld().SetTargetFrameRate(frameRate);

    OnPlayerGetBuffItem.Add(this, &GameManager::RaisePlayerGetBuff);
    OnPlayerGetTempBuff.Add(this, &GameManager::RaisePlayerGetBuff);
    OnBigBossDeath.Add(this, &GameManager::CheckGameEnd);

    subscriptions_.Add(Bus::Subscribe<Bus::Victory>(this, &GameManager::SavePassRecord));
    subscriptions_.Add(Bus::Subscribe<Bus::Victory>(this, &GameManager::OnGameFinish));
    subscriptions_.Add(Bus::Subscribe<Bus::GameOver>(this, &GameManager::OnGameFinish));

    Log::LogManager::Instance()->LogCustomEvent(Log::CustomEventID::EnterInGame);
    formula_->Init();
}

void GameManager::OnStart() {
    OnGameStart.Add(this, &GameManager::Talent_OnGameStart);
    OnGameStart.Add(this, &GameManager::CloseLoadingIcon);
    startUp_ = StartInit();
}

void GameManager::OnDestroy() {
    GetWorld().GetTime().timeScale = 1.0f;
    UnwireSpawners();
    subscriptions_.Clear();
}

void GameManager::WireSpawners() {
    if (MonsterSpawnManager* spawner = m_MonsterSpawnManager.Get()) {
        spawner->OnGenerateEnemy.Add(this, &GameManager::OnGenerateNewEnemy);
    }
    if (FlagGroupCreator* flags = m_FlagManager.Get()) {
        flags->OnFlagCreate.Add(this, &GameManager::OnGenerateFlag);
    }
}

void GameManager::UnwireSpawners() {
    if (MonsterSpawnManager* spawner = m_MonsterSpawnManager.Get()) {
        spawner->OnGenerateEnemy.Remove(this, &GameManager::OnGenerateNewEnemy);
    }
    if (FlagGroupCreator* flags = m_FlagManager.Get()) {
        flags->OnFlagCreate.Remove(this, &GameManager::OnGenerateFlag);
    }
}

// --- start-up ------------------------------------------------------------------------------

Engine::Task<void> GameManager::StartInit() {
    bool failed = false;
    try {
        std::shared_ptr<Save::FileSavedData> record;
        Main::PlayState* app = app_;
        Common::GameSave* save = nullptr;
        appKeeper_ = app != nullptr ? app->GameSaveManager() : nullptr;
        if (Common::GameSaveManager* keeper = appKeeper_.Get()) {
            save = keeper->SaveData();
        }
        if (app != nullptr && save == nullptr) {
            // A keeper without a record (the login never ran): play on a new record rather
            // than leave the scene frozen; nothing of it is kept.
            Engine::Log::Error("GameManager: the app root holds no save; the run uses a new one");
        }
        if (save == nullptr) {
            ownSave_ = std::make_unique<Common::GameSave>();
            save = ownSave_.get();
        }
        if (app != nullptr && app->GameStartPack()) {
            _curMode = app->GameStartPack()->Mode();
        }
        if (app != nullptr && app->TryGetSavedFile(record)) {
            m_lastRecord = record;
        }
        co_await Init(m_heroConfig, save, m_lastRecord);
    } catch (const Engine::OperationCancelled&) {
        throw;  // the scene is going away: nothing is left to start
    } catch (const std::exception& error) {
        Engine::Log::Error("GameManager: the run's start-up failed: {}", error.what());
        failed = true;
    }
    FinishStartUp(failed);
}

const PlayerData::ChallengeTable* GameManager::AppChallengeTable() const {
    return app_ != nullptr ? &app_->SubChallengeSetting() : nullptr;
}

const Common::GameSave* GameManager::AppSave() const {
    const Common::GameSaveManager* keeper = appKeeper_.Get();
    return keeper != nullptr ? keeper->SaveData() : nullptr;
}

void GameManager::FinishStartUp(bool failed) {
    if (failed) {
        // The player is never left on a frozen loading screen: the run goes on with what was
        // set up, and the lobby stays reachable through the end panel. A start-up that did not
        // finish is not announced as started.
        if (!isInited) {
            isInited = true;
            Bus::Send<Bus::HideLoadingIcon>();
        }
        return;
    }
    Bus::Send<Bus::GameStart>();
    Log::LogManager::Instance()->LogCustomEvent(Log::CustomEventID::InGameInitFinished);
}

Engine::Task<void> GameManager::Init(std::shared_ptr<const Creature::Hero::HeroConfig> heroConfig,
                                     Common::GameSave* saveData,
                                     std::shared_ptr<Save::FileSavedData> lastRecord) {
    // 1.
    if (localization_ != nullptr) {
        co_await localization_->WhenReady();
    }
    // 2. and 3.
    m_saveData = saveData;
    WireSpawners();
    // 4. and 5.
    m_gameData = std::make_unique<PlayData>(*this);
    playerData_ = std::make_unique<PlayerData>(*saveData);
    // 6. and 7.
    m_BuffTypes = InitBuffType(*playerData_);
    if (ItemManager* items = m_ItemManager.Get()) {
        const BuffCategoryConfig fallback;
        const BuffCategoryConfig& buffs = m_buffCategoryConfig ? *m_buffCategoryConfig : fallback;
        items->Setup(buffs.GetFlagBuff(m_BuffTypes), buffs.GetEnemyBuff(m_BuffTypes));
    }
    // 8.
    WorldGenerator* generator = m_WorldGenerator.Get();
    if (generator != nullptr) {
        if (AreaPathRecorder* recorder = m_AreaPathRecorder.Get()) {
            recorder->Init(*generator);
        }
        if (TerrainManager* terrain = m_TerrainManager.Get()) {
            terrain->Init(generator);
        }
    }
    // 9. and 10.
    if (FeedbackManager* feedback = m_FeedBackManager.Get()) {
        feedback->Init(*this);
    }
    if (ScrollManager* scrolls = m_ScrollManager.Get()) {
        scrolls->Init();
    }
    OnGameInit.Invoke();
    // 11. and 12.
    co_await InitHeros(heroConfig);
    if (PetManager* pets = m_PetManager.Get()) {
        pets->Init(*this, m_gameData->Hero());
    }
    if (RunPanels* ui = m_UIManager.Get()) {
        ui->Init(*this);
    }
    // 13. and 14.
    if (generator == nullptr) {
        throw std::runtime_error("the run scene has no world generator");
    }
    if (lastRecord != nullptr) {
        const AreaTree storedTree =
            lastRecord->Map ? AreaTreeFromRecord(*lastRecord->Map) : AreaTree{};
        generator->Generate(lastRecord->Map ? &storedTree : nullptr,
                            lastRecord->AreaID.value_or(""), _curMode);
    } else {
        generator->Generate(nullptr, "", _curMode);
    }
    playerData_->InitChallengeBuff(_curMode, generator->curLevel, m_ScrollManager.Get(),
                                   AppChallengeTable());
    // 15. and 16.
    OnGameStart.Invoke();
    isInited = true;
    if (lastRecord != nullptr) {
        // The resumed attributes (health above all) are set once the pets' stats have landed,
        // so the order in which the pet models load cannot change them.
        if (PetManager* pets = m_PetManager.Get()) {
            auto spawned = pets->WhenSpawned();
            co_await spawned;
        }
        if (FileSaveManager* files = FileSaveManager::Instance()) {
            files->TryLoadFile(lastRecord);
        } else {
            Engine::Log::Error("GameManager: no in-run record keeper; the run is not restored");
        }
    } else {
        playerData_->InitScrollBook(AppSave(), m_ScrollManager.Get());
    }
}

Engine::Task<void> GameManager::InitHeros(
    std::shared_ptr<const Creature::Hero::HeroConfig> heroConfig) {
    if (heroConfig == nullptr || !heroConfig->AssetRefPrefab3D.IsValid()) {
        Engine::Log::Error(
            "GameManager: the hero configuration names no template; the run has "
            "no hero");
        co_return;
    }
    const std::string& key = heroConfig->AssetRefPrefab3D.Key();
    Engine::SceneObject* object = nullptr;
    // A template published under the configuration's key (installed content) wins over the
    // one the configuration was authored with.
    if (templates != nullptr && templates->Contains(key)) {
        Engine::InstanceHandle handle = templates->InstantiateAsync(key, m_HeroNode.Get());
        co_await handle.Completion();
        object = handle.Get();
    } else {
        std::string error;
        object = heroConfig->AssetRefPrefab3D.Instantiate(GetWorld(), m_HeroNode.Get(), &error);
        if (object == nullptr) {
            Engine::Log::Error("GameManager: the hero template '{}' failed to build: {}", key,
                               error);
        }
    }
    BaseHero* hero = object != nullptr ? object->GetComponent<BaseHero>() : nullptr;
    if (hero == nullptr) {
        Engine::Log::Error("GameManager: the hero template '{}' carries no hero", key);
        co_return;
    }
    m_gameData->SetHero(hero);
    hero->gameManager = this;
    hero->Init(heroConfig, 1.0f, 1.0f);
}

std::vector<BuffType> GameManager::InitBuffType(const PlayerData& data) {
    std::vector<BuffType> types = {BuffType::General, BuffType::Arrow};
    if (data.Skill_UnitCount > 0) {
        types.push_back(BuffType::Sword);
    }
    if (data.Pet_DogCount > 0) {
        types.push_back(BuffType::Dog);
    }
    if (data.Pet_DragonCount > 0) {
        types.push_back(BuffType::Dragon);
    }
    return types;
}

void GameManager::CloseLoadingIcon() {
    Bus::Send<Bus::HideLoadingIcon>();
}

void GameManager::Talent_OnGameStart() {
    if (playerData_->InGame_StartBuff < 1 || m_lastRecord != nullptr || !IsMainChapter(_curMode)) {
        return;
    }
    if (ItemManager* items = m_ItemManager.Get()) {
        items->CreateItem("TalentScrollChest", heroSpawnPos + glm::vec3(0.0f, 0.0f, 1.5f));
    }
}

// --- end of a run --------------------------------------------------------------------------

void GameManager::CheckGameEnd(BaseEnemy* /*boss*/) {
    const int mode = static_cast<int>(_curMode);
    if (_curMode == Main::GameMode::Main) {
        return;  // the tower ends through the world generator
    }
    if (mode < static_cast<int>(Main::GameMode::Sub1)) {
        const WorldGenerator* generator = m_WorldGenerator.Get();
        const AreaNode* node = generator != nullptr ? generator->curAreaNode : nullptr;
        if (node != nullptr && !node->NextNodeIDList.empty()) {
            return;
        }
    }
    // Real time: the victory comes while a panel pauses the game or slow motion runs.
    // Unless the run has ended by then (the end object, a defeat): one end a run.
    Engine::Tweens::DelayedCall(
        kVictoryDelay,
        [this] {
            if (!m_gameFinished) {
                Bus::Send<Bus::Victory>(true);
            }
        },
        Engine::TimeMode::Unscaled, &GetSceneObject());
}

void GameManager::SavePassRecord(Event::EventArgs& /*args*/) {
    if (m_gameFinished || !IsMainChapter(_curMode) || m_saveData == nullptr) {
        return;
    }
    const int next = static_cast<int>(_curMode) + 1;
    if (m_saveData->PassedMode.Value() < next) {
        m_saveData->PassedMode.SetValue(next);
    }
}

void GameManager::OnGameFinish(Event::EventArgs& args) {
    if (args.empty()) {
        return;
    }
    const bool* won = std::any_cast<bool>(&args[0]);
    if (won == nullptr) {
        return;
    }
    // A run ends once: a second "Victory" or "GameOver" would report and pay it again.
    if (m_gameFinished) {
        Engine::Log::Warning("GameManager: the run has already ended; a second end is ignored");
        return;
    }
    m_gameFinished = true;
    const int level = GetCurrentLevel() - 1 + (*won ? 1 : 0);
    OnGameFinishEvent.Invoke(Main::ToString(_curMode), level);
}

// --- pause, restart, lobby -----------------------------------------------------------------

void GameManager::PauseGame() {
    OnPauseGame.Invoke();
    GetWorld().GetTime().timeScale = 0.0f;
}

void GameManager::ResumeGame() {
    const SpeedUpBtnController* speed = SpeedUpBtnController::Instance();
    GetWorld().GetTime().timeScale = speed != nullptr ? speed->CurSpeedMulti() : 1.0f;
}

void GameManager::GameRestart() {
    if (PetManager* pets = m_PetManager.Get()) {
        pets->ReleaseAll();
    }
    // Timed buffs are undone while the sheet still holds what they changed; undone after the
    // reset they would divide or subtract from fresh values.
    if (TempBuffManager* buffs = TempBuffManager::Instance()) {
        buffs->RemoveAllBuff();
    }
    if (ScrollManager* scrolls = m_ScrollManager.Get()) {
        scrolls->Init();
    }
    ReleaseAllMonster();
    ReleaseAllFlag();
    ResetAreaRecord();
    OnReset();
    RunPanels* ui = m_UIManager.Get();
    if (ui != nullptr) {
        ui->Init(*this);
    }
    WorldGenerator* generator = m_WorldGenerator.Get();
    if (generator != nullptr) {
        // The restarted world is built for the run's own mode, as its rewards and saving are.
        generator->Generate(nullptr, "", _curMode);
    }
    if (Engine::SceneObject* heroNode = m_HeroNode.Get()) {
        heroNode->GetTransform().SetPosition(heroSpawnPos);
    }
    BaseHero* hero = m_gameData->Hero();
    if (hero != nullptr) {
        hero->Reset();
    }
    m_lastRecord.reset();
    m_gameFinished = false;
    m_paidRewards.reset();
    // The restart event resets every scroll asset (and the scroll manager grants the book's
    // preset again in it), so what a restarted run is given comes after it: given before, the
    // reset would clear the state of scrolls already applied.
    OnGameRestart.Invoke();
    // A restart is a new run: it gets back its deployed pets and the challenge's start scrolls,
    // which the scroll manager's reset has just taken away. The book is not equipped here a
    // second time: the scroll manager's own restart handler has granted it once already.
    if (PetManager* pets = m_PetManager.Get()) {
        pets->Init(*this, hero);
    }
    playerData_->InitChallengeBuff(_curMode, generator != nullptr ? generator->curLevel : 1,
                                   m_ScrollManager.Get(), AppChallengeTable());
    OnGameStart.Invoke();
}

void GameManager::OnReset() {
    if (m_saveData != nullptr) {
        playerData_->Init(*m_saveData);
    }
    if (WorldGenerator* generator = m_WorldGenerator.Get()) {
        generator->OnInit();
    }
    if (RunPanels* ui = m_UIManager.Get()) {
        ui->OnReset(*this);
    }
}

void GameManager::ReleaseAllMonster() {
    RaiseRestartOnEach(m_gameData->Enemy());
    m_gameData->ClearEnemy();
}

void GameManager::ReleaseAllFlag() {
    RaiseRestartOnEach(m_gameData->Flag());
    m_gameData->ClearFlag();
}

void GameManager::ResetAreaRecord() {
    m_gameData->ClearPassAreaRecord();
    m_gameData->ClearBeatBossRecord();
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

}  // namespace Quarn::Game
