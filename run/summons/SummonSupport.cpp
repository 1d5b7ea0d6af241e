// SummonSupport: the run's hero, sheet and nodes as the summons read them.
#include "run/summons/SummonSupport.h"

#include "creatures/hero/BaseHero.h"
#include "creatures/skills/BaseSkill.h"
#include "run/GameManager.h"
#include "run/formula/GameFormula.h"

namespace Quarn::Game {

BaseHero* SummonHero() {
    GameManager* run = GameManager::IsExist() ? GameManager::Instance() : nullptr;
    return run != nullptr ? run->GameData().Hero() : nullptr;
}

float SummonFullCoolDown(const Skill::BaseSkill* skill) {
    if (skill == nullptr) {
        return 0.0f;
    }
    const PlayerData* sheet = GameManager::RunningSheet();
    const float multiplier = sheet != nullptr ? sheet->Pet_CoolDownMultiplier.Value() : 1.0f;
    return skill->fullCDTime * multiplier;
}

float SummonReach(const Skill::BaseSkill* skill) {
    return skill != nullptr ? GameFormula::GetPetDistance(*skill) : 0.0f;
}

Engine::SceneObject* SummonCastNode() {
    GameManager* run = GameManager::IsExist() ? GameManager::Instance() : nullptr;
    return run != nullptr ? run->GetCastObjNode() : nullptr;
}

}  // namespace Quarn::Game
