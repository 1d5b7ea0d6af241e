// PlayData: what is in the run's world now and what the hero has already passed.
#pragma once

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Ref.h"
#include "run/RunForward.h"

namespace Quarn::Game {

/// The run's record of the hero, the live enemies and flag-gate groups (in the order the pools
/// handed them out), the ids of the area nodes left behind and the area ids of the big bosses
/// already beaten. Made by the run manager at each start-up and dropped with the run scene; it
/// is never written to a save (on resume the passed areas come back through the path recorder).
///
/// It holds weak handles only: the hero, the enemies and the flag groups belong to the scene
/// (enemies and flag groups to their pools, which take them out of the record before they
/// reuse them). An object destroyed without being taken out reads as null at the end of the
/// frame that destroys it: Hero() gives null, and the lists drop its handle the next time they
/// are read or searched, keeping the order of the others. The lists exist from construction
/// on and keep their identity for the life of the record. Main thread only.
class PlayData {
public:
    /// Empty lists, then records every area the manager reports as left. The manager outlives
    /// the record (it owns it).
    explicit PlayData(GameManager& gameManager);
    ~PlayData();
    PlayData(const PlayData&) = delete;
    PlayData& operator=(const PlayData&) = delete;

    /// The hero of the run, or null until it has been spawned and once it has been destroyed.
    BaseHero* Hero() const { return m_Hero.Get(); }
    /// The live enemies, in the order they were added (repeats kept); handles of destroyed
    /// ones are dropped first. Every handle in it is live when it is returned.
    const std::vector<Engine::Ref<BaseEnemy>>& Enemy() const;
    /// The live flag groups, in the order they were added, as Enemy() keeps them.
    const std::vector<Engine::Ref<FlagGroupManager>>& Flag() const;
    /// Ids of the area nodes the hero has left, oldest first. A shared list, because
    /// ClearPassAreaRecord gives the record a new one while holders keep the old contents.
    const std::shared_ptr<std::vector<std::string>>& PassAreaID() const { return m_PassAreaIDList; }
    /// Area ids of the big bosses that died, oldest first (one per death, repeats kept).
    const std::shared_ptr<std::vector<std::string>>& BeatBossRecord() const {
        return m_BeatBossIDList;
    }

    /// Records the hero (a raw pointer converts where the hero's class is known); null forgets it.
    void SetHero(Engine::Ref<BaseHero> hero) { m_Hero = std::move(hero); }
    /// Appends an enemy; an empty or dead handle is dropped at the next read.
    void AddEnemy(Engine::Ref<BaseEnemy> enemy) { m_Enemy.push_back(std::move(enemy)); }
    /// Removes the first occurrence of the live enemy; nothing when absent or null.
    void RemoveEnemy(const BaseEnemy* enemy);
    /// Appends a flag group; an empty or dead handle is dropped at the next read.
    void AddFlag(Engine::Ref<FlagGroupManager> flag) { m_Flag.push_back(std::move(flag)); }
    /// Removes the first occurrence of the live flag group; nothing when absent or null.
    void RemoveFlag(const FlagGroupManager* flag);
    /// Empty the lists in place.
    void ClearEnemy() { m_Enemy.clear(); }
    void ClearFlag() { m_Flag.clear(); }
    /// Replace the lists with new empty ones.
    void ClearPassAreaRecord();
    void ClearBeatBossRecord();
    /// Appends a left area node's id.
    void SavePassAreaID(const std::string& areaID);
    /// Appends the area id of a big boss that died.
    void SaveBeatBossIdx(const std::string& bossAreaID);
    /// The run's big-boss death: its area id joins the record.
    void SaveBeatBoss(BaseEnemy* boss);

private:
    GameManager* gameManager_;
    Engine::Ref<BaseHero> m_Hero;
    // Mutable because reading drops the handles of destroyed objects: what a reader sees does
    // not change, only dead entries go.
    mutable std::vector<Engine::Ref<BaseEnemy>> m_Enemy;
    mutable std::vector<Engine::Ref<FlagGroupManager>> m_Flag;
    std::shared_ptr<std::vector<std::string>> m_PassAreaIDList;
    std::shared_ptr<std::vector<std::string>> m_BeatBossIDList;
};

}  // namespace Quarn::Game
