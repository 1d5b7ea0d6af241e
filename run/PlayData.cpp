// PlayData: the run's live world references and its passed-area and beaten-boss records.
#include "run/PlayData.h"

#include <algorithm>
#include <vector>

#include "creatures/enemy/BaseEnemy.h"
#include "run/GameManager.h"

namespace Quarn::Game {

namespace {

// Drops the handles of destroyed objects in place, so the list stays the same object and the
// live entries keep their order.
template <class T>
void DropDead(std::vector<Engine::Ref<T>>& list) {
    std::erase_if(list, [](const Engine::Ref<T>& entry) { return !entry; });
}

template <class T>
void RemoveFirst(std::vector<Engine::Ref<T>>& list, const T* item) {
    DropDead(list);
    if (item == nullptr) {
        return;
    }
    const auto found = std::find_if(list.begin(), list.end(), [item](const Engine::Ref<T>& entry) {
        return entry.Get() == item;
    });
    if (found != list.end()) {
        list.erase(found);
    }
}

}  // namespace

PlayData::PlayData(GameManager& gameManager)
    : gameManager_(&gameManager),
      m_PassAreaIDList(std::make_shared<std::vector<std::string>>()),
      m_BeatBossIDList(std::make_shared<std::vector<std::string>>()) {
    // First to hear a big boss fall, so the camera, the mover and the companion that read the
    // record after it already find the boss there.
    gameManager_->OnBigBossDeath.Add(this, &PlayData::SaveBeatBoss);
    gameManager_->OnLeaveCurrentArea.Add(this, &PlayData::SavePassAreaID);
}

PlayData::~PlayData() {
    gameManager_->OnBigBossDeath.Remove(this, &PlayData::SaveBeatBoss);
    gameManager_->OnLeaveCurrentArea.Remove(this, &PlayData::SavePassAreaID);
}

const std::vector<Engine::Ref<BaseEnemy>>& PlayData::Enemy() const {
    DropDead(m_Enemy);
    return m_Enemy;
}

const std::vector<Engine::Ref<FlagGroupManager>>& PlayData::Flag() const {
    DropDead(m_Flag);
    return m_Flag;
}

void PlayData::RemoveEnemy(const BaseEnemy* enemy) {
    RemoveFirst(m_Enemy, enemy);
}

void PlayData::RemoveFlag(const FlagGroupManager* flag) {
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

void PlayData::SaveBeatBoss(BaseEnemy* boss) {
    if (boss != nullptr) {
        SaveBeatBossIdx(boss->AreaID);
    }
}

}  // namespace Quarn::Game
