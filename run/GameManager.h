// GameManager: the root of one run, alive while the run scene is loaded.
#pragma once

#include <glm/vec3.hpp>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "creatures/enemy/EnemyType.h"
#include "engine/async/Task.h"
#include "engine/core/Ref.h"
#include "framework/events/EventArgs.h"
#include "framework/events/SubscriptionList.h"
#include "framework/singletons/InSceneSingleton.h"
#include "framework/vocab/GameMode.h"
#include "run/PlayData.h"
#include "run/PlayerData.h"
#include "run/RunEvents.h"
#include "run/RunForward.h"
#include "run/buffs/BuffCategoryConfig.h"

namespace Engine {
class Localization;
class Preferences;
class SceneObject;
class TemplateRegistry;
}  // namespace Engine
namespace Quarn::Common {
class GameSave;
class GameSaveManager;
class QuarnItem;
}  // namespace Quarn::Common
namespace Quarn::Save {
class FileSavedData;
}  // namespace Quarn::Save
namespace Quarn::Main {
class PlayState;
}  // namespace Quarn::Main
namespace Quarn::Creature::Hero {
class HeroConfig;
}  // namespace Quarn::Creature::Hero
namespace Quarn::Map {
class TerrainManager;
}  // namespace Quarn::Map

namespace Quarn::Creature::Enemy {
class MonsterSpawnManager;
class PlayerMoveManager;
}  // namespace Quarn::Creature::Enemy

namespace Quarn::Game {

using Creature::Enemy::MonsterSpawnManager;
using Creature::Enemy::PlayerMoveManager;
using Map::TerrainManager;
class AreaPathRecorder;
class FeedbackManager;
class GameFormula;
class ItemManager;
class PetManager;
class RunPanels;
class ScrollManager;
class WorldGenerator;

/// The run scene's root manager. It holds the run's managers, makes the run's record and the
/// hero's sheet at each start-up, runs the start-up in its fixed order, ends the run once on
/// "Victory" or "GameOver", pays the rewards once, restarts in place, pauses and resumes, goes
/// back to the lobby, and is the run's events (RunEvents) that creatures, scrolls and the run
/// interface subscribe to. A per-scene singleton: it exists only while "PrototypeScene" is loaded.
/// The run's own parts (its managers, creatures, skills, weapons, scrolls, items) are handed the
/// run manager that owns them when they are made (a `gameManager` reference, or an Init
/// parameter) and never look it up; only the app and the screens, which follow whatever run is
/// being played, ask Instance() (or IsExist()). Each run owns its number formulas and their
/// hook lists (Formula()).
///
/// A start-up that fails (a missing manager, a failing step) is logged and hides the loading
/// icon, so the player is never left on a frozen scene, but sends no "GameStart". A restart is
/// a new run: besides what it resets, it redeploys the pets and equips the challenge's start
/// scrolls again after the restart event (in which the scroll manager grants the book's preset
/// once), and it undoes the timed buffs before the sheet is reset. Main thread only.
class GameManager : public Framework::InSceneSingleton<GameManager>, public RunEvents {
public:
    using RewardList = std::vector<std::shared_ptr<Common::QuarnItem>>;

    // --- authored by the run scene --------------------------------------------------------
    /// The hero's configuration; its body template is instantiated under the hero node.
    std::shared_ptr<const Creature::Hero::HeroConfig> m_heroConfig;
    /// The flag-buff and enemy-buff tables by weapon family.
    std::shared_ptr<const BuffCategoryConfig> m_buffCategoryConfig;
    Engine::Ref<WorldGenerator> m_WorldGenerator;
    Engine::Ref<AreaPathRecorder> m_AreaPathRecorder;
    Engine::Ref<TerrainManager> m_TerrainManager;
    Engine::Ref<MonsterSpawnManager> m_MonsterSpawnManager;
    Engine::Ref<ItemManager> m_ItemManager;
    /// The run scene's panel controller (the run interface's).
    Engine::Ref<RunPanels> m_UIManager;
    Engine::Ref<FlagGroupCreator> m_FlagManager;
    Engine::Ref<FeedbackManager> m_FeedBackManager;
    /// The hero's steering and stops, on the hero node.
    Engine::Ref<PlayerMoveManager> m_PlayerMoveManager;
    Engine::Ref<ScrollManager> m_ScrollManager;
    Engine::Ref<PetManager> m_PetManager;
    /// Parent of the hero object (the movement code moves it), of skills' cast objects and of
    /// enemies.
    Engine::Ref<Engine::SceneObject> m_HeroNode;
    Engine::Ref<Engine::SceneObject> m_CastObjNode;
    Engine::Ref<Engine::SceneObject> m_EnemyRoot;
    /// Where the hero node is put back at a restart.
    glm::vec3 heroSpawnPos{0.0f, 0.0f, -2.0f};
    /// Where the hero's body template is found (none: the run has no hero, with an error).
    Engine::TemplateRegistry* templates = nullptr;

    /// False until the start-up has raised OnGameStart; never reset.
    bool isInited = false;
    /// The sight radius of GetInsightEnemy.
    static constexpr float SightRange = 13.0f;

    // --- accessors --------------------------------------------------------------------------
    /// The mode of the run being played; set once by the start-up, kept across restarts.
    Main::GameMode CurMode() const { return _curMode; }
    /// The running game's hero sheet.
    PlayerData& m_PlayerData() { return *playerData_; }
    /// The hero sheet of the run being played, or null outside a run (for the screens and the
    /// app; the run's own parts read the sheet of the run they were handed).
    static PlayerData* RunningSheet() {
        GameManager* run = Instance();
        return run != nullptr ? &run->m_PlayerData() : nullptr;
    }
    /// The run's world record (hero, live enemies, passed areas, beaten bosses).
    PlayData& GameData() { return *m_gameData; }
    /// This run's number formulas and their hook lists (no other run shares them).
    GameFormula& Formula() const { return *formula_; }
    ItemManager* GetItemManager() const { return m_ItemManager.Get(); }
    PlayerMoveManager* MoveManager() const { return m_PlayerMoveManager.Get(); }
    /// The talents of the app's resources, in their list's order (none when the run scene
    /// started without the app).
    static const std::vector<std::shared_ptr<const TalentConfig>>& TalentConfigs();
    ScrollManager* gameEventManager() const { return m_ScrollManager.Get(); }
    PetManager* GetPetManager() const { return m_PetManager.Get(); }
    WorldGenerator* GetWorldGenerator() const { return m_WorldGenerator.Get(); }
    AreaPathRecorder* GetAreaPathRecorder() const { return m_AreaPathRecorder.Get(); }
    TerrainManager* GetTerrainManager() const { return m_TerrainManager.Get(); }
    Engine::SceneObject* GetHeros() const { return m_HeroNode.Get(); }
    Engine::SceneObject* GetCastObjNode() const { return m_CastObjNode.Get(); }
    Engine::SceneObject* GetEnemyRoot() const { return m_EnemyRoot.Get(); }
    /// The weapon families whose buffs this run can offer.
    const std::vector<BuffType>& BuffTypes() const { return m_BuffTypes; }
    /// The save the run was started from.
    Common::GameSave* SaveData() const { return m_saveData; }
    /// The app root the run scene's builder handed in (none without one): the run's parts read
    /// the app's tables, its start pack and the run chosen for resuming through it rather than
    /// through the play-state locator.
    Main::PlayState* App() const { return app_; }
    /// The record of the app root's save keeper, as the start-up found the keeper (none
    /// without one, or once it has gone; a run on a record of its own has none).
    const Common::GameSave* AppSave() const;
    /// Whether "Victory" or "GameOver" has ended the run being played (until a restart).
    bool IsGameFinished() const { return m_gameFinished; }

    // --- queries (GameManagerQueries.cpp) -----------------------------------------------------
    int GetCurrentLevel() const;
    int GetStartLevel() const;
    /// The difficulty factor of the level being played.
    float GetCurrentDifficulty() const;
    /// The gold of one enemy's gold drop.
    float GetMonsterGold(Quarn::Enemy::EnemyType type) const;
    /// A flag buff's value after the player's flag level of that ability and the current level.
    float GetFlagMulti(const std::string& abilityName, float flagBase) const;
    /// The live enemies within sight of the hero, computed once per frame into one reused list
    /// (the argument is not used); callers must neither keep nor change it.
    const std::vector<BaseEnemy*>& GetInsightEnemy(float dist);
    /// The nearest live enemy ahead of the hero (strictly greater z), or null.
    BaseEnemy* GetClosestEnemy() const;
    /// True for every mode but the challenges (Sub1 to Sub4, Main).
    static bool IsMainChapter(Main::GameMode mode);

    // --- rewards (GameManagerRewards.cpp) -----------------------------------------------------
    /// The end-of-run rewards, granted into the save with the reason "GameOver_<mode>". Paid
    /// once per run: a second call in the same run gives the same list and grants nothing.
    RewardList GetGameOverRewards(bool isVictory);
    RewardList GetSubChallengeReward(bool isVictory, const std::string& reason);
    RewardList GetMainChellengeReward(bool isVictory, const std::string& reason);

    // --- life cycle -------------------------------------------------------------------------
    /// Raises OnPauseGame, then stops game time.
    void PauseGame();
    /// Puts game time back to the speed the player chose (not necessarily 1).
    void ResumeGame();
    /// Rebuilds the run in place: pets, scrolls, enemies, flag groups, areas, the sheet, the
    /// world and the hero start over; the mode stays.
    void GameRestart();
    /// Leaves the run: raises OnBackToLobby, sends "ShowLoadingIcon" and "OnLeaveInGame",
    /// begins loading "Lobby" over every scene (priority 100, "HideLoadingIcon" once loaded)
    /// and sends "EnterLobby" at once, before the lobby has loaded.
    void GoLobby();

    // --- what the spawners make (GameManagerEnemies.cpp) ------------------------------------
    void OnGenerateNewEnemy(BaseEnemy* enemy);
    void OnGenerateFlag(FlagGroupManager* flag);
    /// Each enemy's own death: the kill drops (first version: the first-boss marker only).
    void Enemy_OnEnemyDeath(BaseEnemy* enemy);

    // --- handlers of the run's life cycle ---------------------------------------------------
    void SavePassRecord(Event::EventArgs& args);
    void OnGameFinish(Event::EventArgs& args);
    void CheckGameEnd(BaseEnemy* boss);
    void Talent_OnGameStart();
    void CloseLoadingIcon();

    /// The weapon families of a sheet: General, Arrow, then Sword, Dog and Dragon when the
    /// sheet has any of them.
    static std::vector<BuffType> InitBuffType(const PlayerData& data);

    /// The app's preferences store (the chosen frame rate), localization (awaited before the
    /// start-up) and app root (the start pack's mode, the save keeper's record and the run
    /// chosen for resuming) come from the run scene's builder; without them the run plays at
    /// the default rate, waits for no texts and starts a Normal run on a record of its own.
    /// The difficulty lists, the challenge table and the rewards are read from that app root
    /// too (App()); without one a level's difficulty is its number, and a story chapter or a
    /// daily challenge earns nothing.
    explicit GameManager(Engine::Preferences* preferences = nullptr,
                         Engine::Localization* localization = nullptr,
                         Main::PlayState* app = nullptr);
    ~GameManager() override;

    void OnCreate() override;
    void OnStart() override;
    void OnDestroy() override;

private:
    Engine::Task<void> StartInit();
    Engine::Task<void> Init(std::shared_ptr<const Creature::Hero::HeroConfig> heroConfig,
                            Common::GameSave* saveData,
                            std::shared_ptr<Save::FileSavedData> lastRecord);
    Engine::Task<void> InitHeros(std::shared_ptr<const Creature::Hero::HeroConfig> heroConfig);
    void OnReset();
    void ReleaseAllMonster();
    void ReleaseAllFlag();
    void ResetAreaRecord();
    void WireSpawners();
    void UnwireSpawners();
    void FinishStartUp(bool failed);
    // The challenge table of the app root handed in (none without one).
    const PlayerData::ChallengeTable* AppChallengeTable() const;

    Main::GameMode _curMode = Main::GameMode::Normal;
    Engine::Preferences* preferences_ = nullptr;
    Engine::Localization* localization_ = nullptr;
    Main::PlayState* app_ = nullptr;
    // The app root's save keeper, as the start-up found it (none without one).
    Engine::Ref<Common::GameSaveManager> appKeeper_;
    std::unique_ptr<PlayerData> playerData_ = std::make_unique<PlayerData>();
    std::unique_ptr<PlayData> m_gameData = std::make_unique<PlayData>(*this);
    std::unique_ptr<GameFormula> formula_;
    std::vector<BuffType> m_BuffTypes;
    Common::GameSave* m_saveData = nullptr;
    // The save of a run scene opened without the app root.
    std::unique_ptr<Common::GameSave> ownSave_;
    std::shared_ptr<Save::FileSavedData> m_lastRecord;
    int _lastSightFrame = -1;
    std::vector<BaseEnemy*> _cache;
    bool m_gameFinished = false;
    std::optional<RewardList> m_paidRewards;
    Engine::Task<void> startUp_;

    // The bus handlers it hears, removed with it.
    Event::SubscriptionList subscriptions_;
};

}  // namespace Quarn::Game
