// PlayData: what is in the run's world now and what the hero has already passed.
#pragma once

#include <memory>
#include <string>
#include <vector>

namespace Quarn::Game {

class BaseEnemy;
class BaseHero;
class FlagGroupManager;
class GameManager;

/// The run's record of the hero, the live enemies and flag-gate groups (in the order the pools
/// handed them out), the ids of the area nodes left behind and the area ids of the big bosses
/// already beaten. Made by the run manager at each start-up and dropped with the run scene; it
/// is never written to a save (on resume the passed areas come back through the path recorder).
///
/// It holds references only: enemies and flag groups belong to their pools, which take them
/// out of the record before they reuse them, so the pointers here are always live. The lists
/// exist from construction on. Main thread only.
class PlayData {
public:
    /// Empty lists, then records every area the manager reports as left. The manager outlives
    /// the record (it owns it).
    explicit PlayData(GameManager& gameManager);
    ~PlayData();
    PlayData(const PlayData&) = delete;
    PlayData& operator=(const PlayData&) = delete;

    /// The hero of the run, or null until it has been spawned.
    BaseHero* Hero() const { return m_Hero; }
    const std::vector<BaseEnemy*>& Enemy() const { return m_Enemy; }
    const std::vector<FlagGroupManager*>& Flag() const { return m_Flag; }
    /// Ids of the area nodes the hero has left, oldest first. A shared list, because
    /// ClearPassAreaRecord gives the record a new one while holders keep the old contents.
    const std::shared_ptr<std::vector<std::string>>& PassAreaID() const { return m_PassAreaIDList; }
    /// Area ids of the big bosses that died, oldest first (one per death, repeats kept).
    const std::shared_ptr<std::vector<std::string>>& BeatBossRecord() const {
        return m_BeatBossIDList;
    }

    void SetHero(BaseHero* hero) { m_Hero = hero; }
    void AddEnemy(BaseEnemy* enemy) { m_Enemy.push_back(enemy); }
    /// Removes the first occurrence; nothing when absent.
    void RemoveEnemy(BaseEnemy* enemy);
    void AddFlag(FlagGroupManager* flag) { m_Flag.push_back(flag); }
    /// Removes the first occurrence; nothing when absent.
    void RemoveFlag(FlagGroupManager* flag);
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

private:
    GameManager* gameManager_;
    BaseHero* m_Hero = nullptr;
    std::vector<BaseEnemy*> m_Enemy;
    std::vector<FlagGroupManager*> m_Flag;
    std::shared_ptr<std::vector<std::string>> m_PassAreaIDList;
    std::shared_ptr<std::vector<std::string>> m_BeatBossIDList;
};

}  // namespace Quarn::Game
