/*
 * Turns a skill's authored settings into a runtime skill and reads or adjusts its time cooldown.
 * Create hands the new skill a shared handle to this configuration, then Init lets the process,
 * when there is one, set it up for the creature.
 */
#include "creatures/skills/SkillConfig.h"

#include "creatures/Creature.h"
#include "creatures/skills/BaseSkill.h"
#include "creatures/skills/BaseSkillProcess.h"
#include "run/PlayerData.h"

namespace Quarn::Skill {

std::unique_ptr<BaseSkill> SkillConfig::Create(Creature::Creature& creature) const {
    auto skill = std::make_unique<BaseSkill>(shared_from_this(), creature.gameManager.Get());
    Init(*skill, creature);
    return skill;
}

void SkillConfig::Init(BaseSkill& baseSkill, Creature::Creature& creature) const {
    if (skillProcess) {
        skillProcess->Init(*this, baseSkill, creature);
    }
}

float SkillConfig::coolDown() const {
    // For the entries KillEnemy 5, Time 3, Time 8 the result is 3; later Time entries are not
    // read.
    for (const CoolDownData& data : CoolDownList) {
        if (data.coolDownType == SkillCDType::Time) {
            return data.coolDownCount;
        }
    }
    return 0.0f;
}

void SkillConfig::AddSkillCD(float addSecond) {
    for (CoolDownData& data : CoolDownList) {
        if (data.coolDownType == SkillCDType::Time) {
            data.coolDownCount += addSecond;
            return;
        }
    }
}

std::vector<std::string> SkillConfig::myVectorValues() {
    return Game::PlayerData::GetAllAttribute();
}

}  // namespace Quarn::Skill
