// PlayData: the run's live world references and its passed-area and beaten-boss records.
#include "run/PlayData.h"

#include <algorithm>

#include "run/GameManager.h"

namespace Quarn::Game {

namespace {

template <class T>
void RemoveFirst(std::vector<T*>& list, T* item) {
    if (auto found = std::find(list.begin(), list.end(), item); found != list.end()) {
        list.erase(found);
    }
}

}  // namespace

PlayData::PlayData(GameManager& gameManager)
    : gameManager_(&gameManager),
      m_PassAreaIDList(std::make_shared<std::vector<std::string>>()),
      m_BeatBossIDList(std::make_shared<std::vector<std::string>>()) {
    // The beaten-boss record is filled by whoever knows a boss's area id (the enemy base);
    // the run manager's boss-death event only carries the enemy.
    gameManager_->OnLeaveCurrentArea.Add(this, &PlayData::SavePassAreaID);
}

PlayData::~PlayData() {
    gameManager_->OnLeaveCurrentArea.Remove(this, &PlayData::SavePassAreaID);
}

void PlayData::RemoveEnemy(BaseEnemy* enemy) {
    RemoveFirst(m_Enemy, enemy);
}

void PlayData::RemoveFlag(FlagGroupManager* flag) {
    RemoveFirst(m_Flag, flag);
}

void PlayData::ClearPassAreaRecord() {
    m_PassAreaIDList = std::make_shared<std::vector<std::string>>();
}

void PlayData::ClearBeatBossRecord() {
    m_BeatBossIDList = std::make_shared<std::vector<std::string>>();
}

void PlayData::SavePassAreaID(const std::string& areaID) {
    m_PassAreaIDList->push_back(areaID);
}

void PlayData::SaveBeatBossIdx(const std::string& bossAreaID) {
    m_BeatBossIDList->push_back(bossAreaID);
}

}  // namespace Quarn::Game
