// ActiveSkillBonusScroll: flat scrolls that change one of the hero's upgrade skills.
#include "scrolls/upgrade/ActiveSkillBonusScroll.h"

#include "creatures/skills/BaseSkill.h"
#include "creatures/skills/upgrade/ActiveSkillProcess.h"
#include "framework/tables/RowReader.h"
#include "scrolls/upgrade/UpgradeSkillLookup.h"

namespace Quarn::Game {

namespace {

// Both scrolls here work by signed seconds: a grant adds the configured amount, and a removal
// sends the negated amount times the number of grants through the same helper. The helpers look
// the target up by name on each call, so no pointer is kept between grant and removal, and a
// failed lookup changes nothing. One helper goes to a skill the hero has gained, the other to the
// process asset behind a skill.
void AddMaxCD(GameManager* run, const std::string& skillName, float seconds) {
    if (Skill::BaseSkill* skill = GainedUpgradeSkill(run, skillName)) {
        skill->AddMaxCD(seconds);
    }
}

void AddExtendTime(GameManager* run, const std::string& skillName, float seconds) {
    if (auto process = UpgradeSkillProcess(run, skillName)) {
        process->AddExtendTime(seconds);
    }
}

}  // namespace

void ActiveSkillCDBonusScroll::OnTrigger() {
    AddMaxCD(gameManager.Get(), activeSkillName, addCDSecond);
}

void ActiveSkillCDBonusScroll::Remove(int activeTimes) {
    // Takes back activeTimes grants in one call. With addCDSecond at -2 and activeTimes at 3, the
    // argument is 2 * 3 = +6 seconds, which cancels three grants of -2.
    AddMaxCD(gameManager.Get(), activeSkillName, -addCDSecond * static_cast<float>(activeTimes));
}

void ActiveSkillCDBonusScroll::ReadOwnFields(RowReader& row) {
    row.Read("activeSkillName", activeSkillName).Read("addCDSecond", addCDSecond);
}

void ActiveSkillExistBonusScroll::OnTrigger() {
    AddExtendTime(gameManager.Get(), skillProcess, extendTime);
}

void ActiveSkillExistBonusScroll::Remove(int activeTimes) {
    AddExtendTime(gameManager.Get(), skillProcess, -extendTime * static_cast<float>(activeTimes));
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
