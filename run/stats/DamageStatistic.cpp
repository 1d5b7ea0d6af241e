// DamageStatistic: the damage dealt to enemies in the run, totalled by where it came from.
#include "run/stats/DamageStatistic.h"

#include "run/GameManager.h"

namespace Quarn::Utility {

void DamageStatistic::CauseDamage(Game::DamageOrigin origin, float dmg) {
    (*m_damageDict)[origin] += dmg;
}

void DamageStatistic::ClearDamageDict() {
    m_damageDict = std::make_shared<DamageMap>();
}

void DamageStatistic::OnStart() {
    isOpen = false;
    if (Game::GameManager* run = gameManager.Get()) {
        run->OnGameStart.Add(this, &DamageStatistic::ClearDamageDict);
        listening_ = true;
    }
}

void DamageStatistic::OnDestroy() {
    Game::GameManager* run = gameManager.Get();
    if (listening_ && run != nullptr) {
        run->OnGameStart.Remove(this, &DamageStatistic::ClearDamageDict);
    }
    listening_ = false;
}

}  // namespace Quarn::Utility
