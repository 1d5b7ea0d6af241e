// WormUltSkillProcess: a straight shot whose cooldown shrinks cast after cast.
#include "enemy_skills/processes/WormUltSkillProcess.h"

#include "creatures/skills/BaseSkill.h"

namespace Quarn::Game {

// Binding resets the counters and remembers the skill's full cooldown, the value CutCooldown works
// back to when its cycle ends.
void WormUltSkillProcess::InitProcess(Creature::Creature& /*creature*/) {
    minusCDIndex = 0;
    fireTimes = 0;
    fullCD = skill != nullptr ? skill->GetFullCDTime() : 0.0f;
}

void WormUltSkillProcess::CutCooldown() {
    if (skill == nullptr) {
        return;
    }
    if (minusCDIndex < static_cast<int>(minusCDList.size())) {
        skill->fullCDTime -=
            minusCDList[static_cast<std::size_t>(minusCDIndex)] * skill->GetFullCDTime();
        ++minusCDIndex;
    }
    ++fireTimes;
    // The count goes up first, so with resetCDCount 30 it is the 31st cast of a cycle that
    // restores the cooldown.
    if (fireTimes > resetCDCount) {
        minusCDIndex = 0;
        fireTimes = 0;
        skill->fullCDTime += fullCD - skill->GetFullCDTime();
    }
}

}  // namespace Quarn::Game
