// SummonSupport: the run's hero and sheet as the summons read them.
#include "run/summons/SummonSupport.h"

#include "creatures/hero/BaseHero.h"
#include "creatures/skills/BaseSkill.h"
#include "run/GameManager.h"
#include "run/formula/GameFormula.h"

namespace Quarn::Game {

BaseHero* SummonHero(GameManager* run) {
    return run != nullptr ? run->GameData().Hero() : nullptr;
}

// A skill with fullCDTime 10 and a multiplier of 0.8 gives 8; without a run the fallback of 1
// leaves the skill's own 10.
float SummonFullCoolDown(GameManager* run, const Skill::BaseSkill* skill) {
    if (skill == nullptr) {
        return 0.0f;
    }
    const PlayerData* sheet = run != nullptr ? &run->m_PlayerData() : nullptr;
    const float multiplier = sheet != nullptr ? sheet->Pet_CoolDownMultiplier.Value() : 1.0f;
    return skill->fullCDTime * multiplier;
}

// Both pointers are tested before the call, because the formula takes the skill by reference and a
// null one must not be dereferenced.
float SummonReach(GameManager* run, const Skill::BaseSkill* skill) {
    return skill != nullptr && run != nullptr ? run->Formula().GetPetDistance(*skill) : 0.0f;
}

}  // namespace Quarn::Game
