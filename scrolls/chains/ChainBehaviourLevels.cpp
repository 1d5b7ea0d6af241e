// ChainBehaviourLevels: the chain levels that listen to the hero besides changing attributes.
#include "scrolls/chains/ChainBehaviourLevels.h"

#include <utility>

#include "creatures/skills/upgrade/ActiveSkillProcess.h"
#include "framework/tables/RowReader.h"
#include "run/GameManager.h"
#include "run/PlayerData.h"
#include "scrolls/chains/ChainResume.h"
#include "scrolls/chains/ThunderArrowLv1.h"
#include "scrolls/chains/ThunderSwordLv1.h"
#include "scrolls/upgrade/UpgradeSkillLookup.h"

namespace Quarn::Game {

BigArrowLv1::BigArrowLv1(std::string assetName, std::vector<LevelStep> ownSteps)
    : LevelStepScroll(std::move(assetName), "BigArrowLv1", std::move(ownSteps)) {}

void BigArrowLv1::OnTrigger() {
    LevelStepScroll::OnTrigger();
    if (BaseHero* hero = RunHeroOrNull(gameManager.Get())) {
        hooks_.Hook(*hero, hero->OnArrowShoot, this, &BigArrowLv1::OnArrowShoot);
    }
}

void BigArrowLv1::OnArrowShoot() {
    PlayerData* sheet = RunSheet();
    BaseHero* hero = hooks_.Hero();
    if (sheet == nullptr || hero == nullptr) {
        return;
    }
    const std::int32_t need = sheet->NormalAtk_BigArrowNeedShoot.Value();
    if (need <= 0) {
        return;  // the counter stands still and the hero keeps its last mark
    }
    ++curShootCount;
    if (curShootCount >= need) {
        curShootCount = 0;
        hero->TriggerBigArrow(true);
    } else {
        hero->TriggerBigArrow(false);
    }
}

void BigArrowLv1::ResetValue() {
    hooks_.Clear();
    curShootCount = 0;
}

ScrollExtraData BigArrowLv1::GetSaveData() {
    return {curShootCount};
}

void BigArrowLv1::LoadRecover(int /*activeTimes*/, const ScrollExtraData& args) {
    Trigger();
    ReadResumeCount(args, curShootCount);
}

void UpgradeSkillWindowLevel::OnTrigger() {
    LevelStepScroll::OnTrigger();
    if (BaseHero* hero = RunHeroOrNull(gameManager.Get())) {
        hooks_.Hook(*hero, hero->OnStartActiveSkill, this, &UpgradeSkillWindowLevel::OnSkillStart);
        hooks_.Hook(*hero, hero->OnEndActiveSkill, this, &UpgradeSkillWindowLevel::OnSkillEnd);
    }
}

void UpgradeSkillWindowLevel::ResetValue() {
    hooks_.Clear();
}

void UpgradeSkillWindowLevel::ReadOwnFields(RowReader& row) {
    LevelStepScroll::ReadOwnFields(row);
    row.Read("targetSkill", targetSkill);
}

bool UpgradeSkillWindowLevel::IsTarget(const Skill::BaseSkillProcess* process) const {
    if (process == nullptr || targetSkill.empty()) {
        return false;
    }
    const auto target = UpgradeSkillProcess(gameManager.Get(), targetSkill);
    return static_cast<const Skill::BaseSkillProcess*>(target.get()) == process;
}

void UpgradeSkillWindowLevel::OnSkillStart(Skill::BaseSkillProcess* process) {
    PlayerData* sheet = RunSheet();
    if (sheet != nullptr && IsTarget(process)) {
        OnWindowStart(*sheet);
    }
}

void UpgradeSkillWindowLevel::OnSkillEnd(Skill::BaseSkillProcess* process) {
    PlayerData* sheet = RunSheet();
    if (sheet != nullptr && IsTarget(process)) {
        OnWindowEnd(*sheet);
    }
}

MultiSwordLv4::MultiSwordLv4(std::string assetName, std::vector<LevelStep> ownSteps)
    : UpgradeSkillWindowLevel(std::move(assetName), "MultiSwordLv4", std::move(ownSteps)) {
    targetSkill = "MultiSword";
}

void MultiSwordLv4::ResetValue() {
    UpgradeSkillWindowLevel::ResetValue();
    lastTimeAddSword = 0;
}

void MultiSwordLv4::OnWindowStart(PlayerData& sheet) {
    auto& count = sheet.Skill_UnitCount;
    // A second start before the end takes the open doubling back first: doubled once, not
    // twice.
    if (lastTimeAddSword != 0) {
        count.SetValue(count.Value() - lastTimeAddSword);
        lastTimeAddSword = 0;
    }
    lastTimeAddSword = count.Value();
    count.SetValue(count.Value() + lastTimeAddSword);
}

void MultiSwordLv4::OnWindowEnd(PlayerData& sheet) {
    auto& count = sheet.Skill_UnitCount;
    count.SetValue(count.Value() - lastTimeAddSword);
    lastTimeAddSword = 0;
}

ThunderArrowLv4::ThunderArrowLv4(std::string assetName, std::vector<LevelStep> ownSteps)
    : UpgradeSkillWindowLevel(std::move(assetName), "ThunderArrowLv4", std::move(ownSteps)) {
    targetSkill = "ThunderArrow";
}

void ThunderArrowLv4::ReadOwnFields(RowReader& row) {
    UpgradeSkillWindowLevel::ReadOwnFields(row);
    row.Read("reduceCD", reduceCD)
        .Read("originalCD", originalCD)
        .Read("originalCastRate", originalCastRate)
        .Read("activeCastRate", activeCastRate);
}

// The switch runs the opposite way to what its field names suggest: the start of the cast's
// buffs restores level 1's chance and interval, and their end raises the chance and shortens
// the interval. The raised thunder therefore holds between casts, while the skill cools down,
// and the cast itself keeps level 1's pace. The balance is tuned around this order, so it stays as
// it is.
void ThunderArrowLv4::OnWindowStart(PlayerData& sheet) {
    sheet.NormalAtk_ThunderArrowThunderRate.SetValue(originalCastRate);
    sheet.NormalAtk_ThunderAtkCD.SetValue(originalCD);
}

void ThunderArrowLv4::OnWindowEnd(PlayerData& sheet) {
    sheet.NormalAtk_ThunderArrowThunderRate.SetValue(activeCastRate);
    sheet.NormalAtk_ThunderAtkCD.SetValue(reduceCD);
}

std::shared_ptr<BaseGameScroll> MakeChainBehaviourLevel(const std::string& className,
                                                        const std::string& assetName,
                                                        const std::vector<LevelStep>& ownSteps) {
    if (className == "BigArrowLv1") {
        return std::make_shared<BigArrowLv1>(assetName, ownSteps);
    }
    if (className == "MultiSwordLv4") {
        return std::make_shared<MultiSwordLv4>(assetName, ownSteps);
    }
    if (className == "ThunderArrowLv4") {
        return std::make_shared<ThunderArrowLv4>(assetName, ownSteps);
    }
    if (className == "ThunderArrowLv1") {
        return std::make_shared<ThunderArrowLv1>(assetName, ownSteps);
    }
    if (className == "ThunderSwordLv1") {
        return std::make_shared<ThunderSwordLv1>(assetName, ownSteps);
    }
    return nullptr;
}

}  // namespace Quarn::Game
