/*
 * Walks a sorted list of z positions and requests one companion each time the hero's z passes the
 * entry at curCheckIdx. The check runs on every update, while a direct call to CreateBro leaves
 * the index alone. The run's restart event rewinds the index, so the listener added at start is
 * taken off again at destruction.
 */
#include "enemy_skills/spawners/BrotherSpawnManager.h"

#include <algorithm>

#include "creatures/enemy/MonsterSpawnManager.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "run/GameManager.h"

namespace Quarn::Game {

void BrotherSpawnManager::OnStart() {
    if (GameManager* run = gameManager.Get()) {
        run->OnGameRestart.Add(this, &BrotherSpawnManager::OnReset);
        listening_ = true;
    }
}

void BrotherSpawnManager::OnDestroy() {
    // listening_ is set only once the listener was added, and the run may be gone by now, so both
    // are tested before Remove.
    if (GameManager* run = gameManager.Get(); listening_ && run != nullptr) {
        run->OnGameRestart.Remove(this, &BrotherSpawnManager::OnReset);
    }
    listening_ = false;
}

void BrotherSpawnManager::OnUpdate() {
    CheckSpawnBrother();
}

float BrotherSpawnManager::heroPos() const {
    const GameManager* run = gameManager.Get();
    if (run == nullptr) {
        return 0.0f;
    }
    const Engine::SceneObject* hero = run->GetHeros();
    return hero != nullptr ? hero->GetTransform().Position().z : 0.0f;
}

void BrotherSpawnManager::CheckSpawnBrother() {
    if (broSpawnPos == nullptr || curCheckIdx < 0 ||
        static_cast<std::size_t>(curCheckIdx) >= broSpawnPos->size()) {
        return;
    }
    // The index moves before the request, so an entry is used up even if CreateBro makes nothing.
    // With entries 10 and 20 and the hero at 25, this frame takes 10 and the next takes 20.
    if ((*broSpawnPos)[static_cast<std::size_t>(curCheckIdx)] < heroPos()) {
        ++curCheckIdx;
        CreateBro();
    }
}

void BrotherSpawnManager::CreateBro() {
    if (broConfig == nullptr) {
        Engine::Log::Error("BrotherSpawnManager: no companion configuration; none is made");
        return;
    }
    if (!MonsterSpawnManager::IsExist()) {
        Engine::Log::Error(
            "BrotherSpawnManager: no enemy spawner in the run; no companion is made");
        return;
    }
    Engine::SceneObject* root = enemyRoot.Get();
    if (GameManager* run = gameManager.Get(); root == nullptr && run != nullptr) {
        root = run->GetEnemyRoot();
    }
    // The callback can run after this manager is gone, so it captures a Ref and tests it before
    // touching broList.
    const Engine::Ref<BrotherSpawnManager> self(this);
    MonsterSpawnManager::Instance()
        ->CreateMonster(broConfig, root, glm::vec3(0.0f, broSpawnHeight, 0.0f), kAreaID,
                        Quarn::Enemy::EnemyType::Invincible, 1.0f, 1.0f,
                        [self](BaseEnemy* bro) {
                            if (self.Get() != nullptr && bro != nullptr) {
                                self->broList.emplace_back(&bro->GetSceneObject());
                            }
                        })
        .Detach();
}

void BrotherSpawnManager::SaveBrotherSpawnPos(std::shared_ptr<std::vector<float>> spawnPos) {
    if (spawnPos == nullptr) {
        return;
    }
    // Only the current entry is ever compared, so in an unsorted list a large position would hold
    // back the smaller ones behind it.
    std::sort(spawnPos->begin(), spawnPos->end());
    broSpawnPos = std::move(spawnPos);
}

void BrotherSpawnManager::OnReset() {
    curCheckIdx = 0;
    broList.clear();
}

}  // namespace Quarn::Game
