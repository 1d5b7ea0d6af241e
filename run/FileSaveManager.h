// FileSaveManager: the in-run record of an unfinished run.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/async/Task.h"
#include "engine/core/Ref.h"
#include "framework/events/EventArgs.h"
#include "framework/events/SubscriptionList.h"
#include "framework/save/FileSavedData.h"
#include "framework/singletons/InSceneSingleton.h"
#include "run/RunForward.h"

namespace Quarn::Common {
class GameSave;
}  // namespace Quarn::Common

namespace Quarn::Game {

class AreaNode;
class WorldGenerator;

/// Keeps the save's in-run record up to date while a story run is played, applies it when the
/// run is resumed and removes it when the run ends. Every picked-up buff is counted so that a
/// resume can give it back; half a second of game time after each new area node (not the first
/// of a run, not the node a resume starts on, never in the tower) a fresh snapshot is taken and
/// the save's `IngameRecord` points at it; the save keeper stores it as it stores the save.
///
/// A record comes from the player's save, which travels in backups and transfers: each restore
/// step skips (with a console error) what it cannot apply, so a damaged record never stops the
/// run's start-up. A per-scene singleton; main thread only.
class FileSaveManager : public Framework::InSceneSingleton<FileSaveManager> {
public:
    static constexpr std::string_view flagBuffSplitSign = Save::flagBuffSplitSign;
    /// The source under which a resume announces the buffs it gives back.
    static constexpr std::string_view kLoadSource = "LoadFile";
    /// Game seconds between a node's building and its snapshot.
    static constexpr float kSaveDelay = 0.5f;

    /// The map builder whose node events it follows; the run manager's when unset.
    Engine::Ref<WorldGenerator> worldGenerator;
    /// Ability keys whose counted buffs a resume neither applies nor counts again.
    std::vector<std::string> excludeFlagBuffList;
    /// The run whose record it writes and reads back, handed in by the run scene.
    Engine::Ref<GameManager> gameManager;

    /// Handler of the world's OnEndCreateAreaNode: starts the write without awaiting it.
    void TrySaveFile(AreaNode* node, bool isInit);
    /// The write: nothing for a first node or in the tower; else, after kSaveDelay of game
    /// time, the snapshot, placed in the save.
    Engine::Task<void> TrySaveFileTask(std::string nodeId, bool isInit);
    /// The same write for the node being played, at once.
    void DebugSaveFile();
    /// Restores the run from the save's record (the argument is not read: the save's record is
    /// the one the run was started with).
    virtual void TryLoadFile(const std::shared_ptr<Save::FileSavedData>& lastRecord);
    /// Clears the save's record and the app root's selected one ("GameOver", "Victory", and
    /// the end panel's restart and home actions).
    void DeleteLastRecord(Event::EventArgs& args);
    /// Counts one picked-up buff (every source counts).
    void SaveBuffRecord(const std::string& source, const std::string& key, float value);

    // Capture steps, one record member each.
    std::vector<Save::ScrollSavedData> GetSavedScrollList() const;
    std::vector<Save::PlayerDataSavedData> GetPlayerSavedData() const;
    std::vector<Save::ActiveSkillSavedData> GetActiveSkillData() const;
    std::vector<Save::TempBuffSavedData> GetTempBuffData() const;
    /// The current cooldown of each of the hero's flying swords, big ones included.
    Save::PlayerWeaponSavedData GetWeaponData() const;
    Save::AreaNodeLayers GetMapData() const;

    // Restore steps, one record member each.
    void TryLoadFlagBuff(const Save::FlagCounts& counts);
    void TryLoadScroll(const std::vector<Save::ScrollSavedData>& scrolls);
    void TryLoadPlayer(const std::vector<Save::PlayerDataSavedData>& attributes);
    void TryLoadActiveSkill(const std::vector<Save::ActiveSkillSavedData>& skills);
    void TryLoadTempBuffData(const std::vector<Save::TempBuffSavedData>& buffs);
    /// Sword i of the hero gets cooldown i, for each i below both counts; when the hero has not
    /// cast its swords yet, that happens as soon as it has.
    void TryLoadWeaponData(const Save::PlayerWeaponSavedData& weapons);
    void TryLoadPassedAreaRecord(const std::vector<std::string>& nodeIds);

    /// This run's buff counts.
    const Save::FlagCounts& FlagRecord() const { return flagRecord; }
    /// The run's one record object (filled by every completed write).
    const std::shared_ptr<Save::FileSavedData>& SavedData() const { return saveData; }

    void OnCreate() override;
    void OnStart() override;
    void OnDestroy() override;

private:
    void FillRecord(const std::string& nodeId);
    void OnRunRestart();
    WorldGenerator* Generator() const;
    GameManager* Run() const { return gameManager.Get(); }
    Common::GameSave* RunSave() const;
    BaseHero* RunHero() const;

    Save::FlagCounts flagRecord;
    std::shared_ptr<Save::FileSavedData> saveData;
    // Writes begun before a restart belong to the run that was left.
    unsigned runGeneration_ = 0;
    bool wired_ = false;

    // The bus handlers it hears, removed with it.
    Event::SubscriptionList subscriptions_;
};

}  // namespace Quarn::Game
