// ActiveSkillBonusScroll: flat scrolls that change one of the hero's upgrade skills.
#include "scrolls/upgrade/ActiveSkillBonusScroll.h"

#include "creatures/skills/BaseSkill.h"
#include "creatures/skills/upgrade/ActiveSkillProcess.h"
#include "framework/tables/RowReader.h"
#include "scrolls/upgrade/UpgradeSkillLookup.h"

namespace Quarn::Game {

namespace {

void AddMaxCD(const std::string& skillName, float seconds) {
    if (Skill::BaseSkill* skill = GainedUpgradeSkill(skillName)) {
        skill->AddMaxCD(seconds);
    }
}

void AddExtendTime(const std::string& skillName, float seconds) {
    if (auto process = UpgradeSkillProcess(skillName)) {
        process->AddExtendTime(seconds);
    }
}

}  // namespace

void ActiveSkillCDBonusScroll::OnTrigger() {
    AddMaxCD(activeSkillName, addCDSecond);
}

void ActiveSkillCDBonusScroll::Remove(int activeTimes) {
    AddMaxCD(activeSkillName, -addCDSecond * static_cast<float>(activeTimes));
}

void ActiveSkillCDBonusScroll::ReadOwnFields(RowReader& row) {
    row.Read("activeSkillName", activeSkillName).Read("addCDSecond", addCDSecond);
}

void ActiveSkillExistBonusScroll::OnTrigger() {
    AddExtendTime(skillProcess, extendTime);
}

void ActiveSkillExistBonusScroll::Remove(int activeTimes) {
    AddExtendTime(skillProcess, -extendTime * static_cast<float>(activeTimes));
}

void ActiveSkillExistBonusScroll::ReadOwnFields(RowReader& row) {
    row.Read("skillProcess", skillProcess).Read("extendTime", extendTime);
}

std::shared_ptr<BaseGameScroll> MakeActiveSkillBonusScroll(const std::string& className,
                                                           const std::string& assetName) {
    if (className == "ActiveSkillCDBonusScroll") {
        return std::make_shared<ActiveSkillCDBonusScroll>(assetName);
    }
    if (className == "ActiveSkillExistBonusScroll") {
        return std::make_shared<ActiveSkillExistBonusScroll>(assetName);
    }
    return nullptr;
}

}  // namespace Quarn::Game
