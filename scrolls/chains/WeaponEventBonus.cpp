// WeaponEventBonus: weapon bonus scrolls that act on hero events or on an upgrade skill.
#include "scrolls/chains/WeaponEventBonus.h"

#include <array>
#include <string_view>
#include <utility>

#include "creatures/enemy/BaseEnemy.h"
#include "creatures/skills/upgrade/ActiveSkillProcess.h"
#include "framework/tables/RowReader.h"
#include "run/GameManager.h"
#include "run/PlayerData.h"
#include "run/formula/GameFormula.h"
#include "run/status/AbnormalStatusData.h"
#include "run/weapons/FlySword.h"
#include "scrolls/upgrade/UpgradeSkillLookup.h"

namespace Quarn::Game {

namespace {

using Kind = WeaponEventBonus::Kind;

// Ties weapon bonuses to hero events, the damage formula or an upgrade skill's process; the kind
// found by class name in this table picks the branch taken later. OnTrigger hooks the handlers a
// kind needs, and the two skill kinds then act between the start and end of their target skill.
// Formula registrations are not held by hooks_, so they are counted apart together with their run,
// and dropped on reset and destruction.
constexpr std::array<std::pair<std::string_view, Kind>, 5> kClasses = {{
    {"BigArrowSkillBonus", Kind::BigArrowSkill},
    {"BigSwordKillBonus", Kind::BigSwordKill},
    {"PassiveSkillBonus", Kind::PassiveSkill},
    {"MultiArrowHitBonus", Kind::MultiArrowHit},
    {"ThunderSwordSkillBonus", Kind::ThunderSwordSkill},
}};

// Arrow layers last for the rest of the run.
constexpr float kLayerSeconds = 99999.0f;

}  // namespace

WeaponEventBonus::WeaponEventBonus(std::string assetName, Kind kind)
    : BaseGameScroll(std::move(assetName)), kind_(kind) {}

WeaponEventBonus::~WeaponEventBonus() {
    // The run's formula would otherwise call into a freed asset.
    DropBossHooks();
}

void WeaponEventBonus::OnTrigger() {
    BaseHero* hero = RunHeroOrNull(gameManager.Get());
    PlayerData* sheet = RunSheet();
    if (hero == nullptr || sheet == nullptr) {
        return;
    }
    switch (kind_) {
        case Kind::BigArrowSkill:
        case Kind::ThunderSwordSkill:
            hooks_.Hook(*hero, hero->OnStartActiveSkill, this, &WeaponEventBonus::OnSkillStart);
            hooks_.Hook(*hero, hero->OnEndActiveSkill, this, &WeaponEventBonus::OnSkillEnd);
            break;
        case Kind::BigSwordKill:
            hooks_.Hook(*hero, hero->OnBigSwordKillEnemy, this, &WeaponEventBonus::OnBigSwordKill);
            break;
        case Kind::PassiveSkill:
            // The process keeps what was added until it is reset, also across a removal.
            if (!extraBuffAdded_ && !extendBuffKey.empty()) {
                // The flag is set only once a process was found, so a grant made while the skill
                // is missing leaves a later grant free to try again.
                if (auto process = UpgradeSkillProcess(gameManager.Get(), targetSkill)) {
                    process->AddExtendBuff(extendBuffKey, extendBuffValue);
                    extraBuffAdded_ = true;
                }
            }
            break;
        case Kind::MultiArrowHit:
            // The coefficient is set, not added, so repeated grants do not raise it.
            sheet->NormalAtk_MultiArrowLayerCoef.SetValue(layerMulti);
            hooks_.Hook(*hero, hero->OnArrowHitEnemy, this, &WeaponEventBonus::OnArrowHit);
            break;
    }
}

void WeaponEventBonus::Remove(int /*activeTimes*/) {
    if (kind_ == Kind::ThunderSwordSkill) {
        hooks_.Clear();
    }
}

void WeaponEventBonus::ResetValue() {
    hooks_.Clear();
    DropBossHooks();
    // The process is reset together with the flag. Clearing the flag alone would let the next
    // grant add the buff on top of the one still held.
    if (kind_ == Kind::PassiveSkill) {
        if (auto process = UpgradeSkillProcess(gameManager.Get(), targetSkill)) {
            process->ResetProcess();
        }
    }
    extraBuffAdded_ = false;
}

void WeaponEventBonus::ReadOwnFields(RowReader& row) {
    // Each kind reads just the fields it uses; the others keep their defaults from the header.
    switch (kind_) {
        case Kind::BigArrowSkill:
            row.Read("targetSkill", targetSkill).Read("toBossDmgExtraMulti", toBossDmgExtraMulti);
            break;
        case Kind::BigSwordKill:
            row.Read("multiBigSwordCD", multiBigSwordCD);
            break;
        case Kind::PassiveSkill:
            row.Read("targetSkill", targetSkill)
                .Read("extendBuffKey", extendBuffKey)
                .Read("extendBuffValue", extendBuffValue);
            break;
        case Kind::MultiArrowHit:
            row.Read("layerMulti", layerMulti).Read("maxLayer", maxLayer);
            break;
        case Kind::ThunderSwordSkill:
            row.Read("targetSkill", targetSkill);
            break;
    }
}

float WeaponEventBonus::BossBigArrowMulti(BaseEnemy* enemy, BaseHero* /*hero*/, IWeapon* weapon) {
    // A missing weapon or enemy gives 0, and both are tested before they are called.
    const bool bigArrow = weapon != nullptr && weapon->Kind() == WeaponKind::BigArrow;
    return enemy != nullptr && enemy->IsBoss() && bigArrow ? toBossDmgExtraMulti : 0.0f;
}

bool WeaponEventBonus::IsTarget(const Skill::BaseSkillProcess* process) const {
    if (process == nullptr || targetSkill.empty()) {
        return false;
    }
    // Compares identity, not names: the event's process must be the very object the hero's
    // container holds for targetSkill. A failed lookup gives null, which cannot match because
    // process was checked above.
    const auto target = UpgradeSkillProcess(gameManager.Get(), targetSkill);
    return static_cast<const Skill::BaseSkillProcess*>(target.get()) == process;
}

void WeaponEventBonus::DropBossHooks() {
    // Each registration needs its own Unregister, so a count of 2 means two calls. If the run is
    // already gone there is no formula to call, and only the count and the reference are cleared.
    if (GameManager* run = bossHookRun_.Get()) {
        for (; bossHooks_ > 0; --bossHooks_) {
            run->Formula().DmgMultiplyActions.Unregister(this,
                                                         &WeaponEventBonus::BossBigArrowMulti);
        }
    }
    bossHooks_ = 0;
    bossHookRun_ = nullptr;
}

void WeaponEventBonus::OnSkillStart(Skill::BaseSkillProcess* process) {
    GameManager* run = gameManager.Get();
    if (run == nullptr || !IsTarget(process)) {
        return;
    }
    if (kind_ == Kind::ThunderSwordSkill) {
        // ThunderSwordLv1::Strike reads this value as each strike lands, so a leap that lands
        // after the skill's end loses the critical flags even if its first strike kept them.
        run->m_PlayerData().Skill_ThunderSwordCritBonus.SetValue(1);
        return;
    }
    // Registrations left in another run are dropped first, so bossHooks_ counts those of a single
    // run.
    if (bossHookRun_.Get() != run) {
        DropBossHooks();
        bossHookRun_ = run;
    }
    // Starts may overlap: two starts register the hook twice, and one end takes one away, leaving
    // 1 in force.
    run->Formula().DmgMultiplyActions.Register(this, &WeaponEventBonus::BossBigArrowMulti);
    ++bossHooks_;
}

void WeaponEventBonus::OnSkillEnd(Skill::BaseSkillProcess* process) {
    GameManager* run = gameManager.Get();
    if (run == nullptr || !IsTarget(process)) {
        return;
    }
    if (kind_ == Kind::ThunderSwordSkill) {
        run->m_PlayerData().Skill_ThunderSwordCritBonus.SetValue(0);
        return;
    }
    // An end without a counted start in this same run must not touch the formula or push the count
    // below zero.
    if (bossHooks_ > 0 && bossHookRun_.Get() == run) {
        run->Formula().DmgMultiplyActions.Unregister(this, &WeaponEventBonus::BossBigArrowMulti);
        --bossHooks_;
    }
}

void WeaponEventBonus::OnBigSwordKill(BaseEnemy* /*enemy*/, FlySword* sword) {
    if (sword != nullptr) {
        // With multiBigSwordCD at 0.1, a cooldown of 8 seconds becomes 0.8.
        sword->SetCurCDTime(multiBigSwordCD * sword->CurCoolDown());
    }
}

void WeaponEventBonus::OnArrowHit(BaseEnemy* enemy, std::int64_t /*dmg*/, bool /*crit*/,
                                  bool /*hyper*/) {
    if (enemy == nullptr) {
        return;
    }
    // The new total is worked out first and passed on as the status value, not as an increment: 4
    // layers become 5. With maxLayer at 500, an enemy at 499 reaches 500, and the next hit gives
    // 501 and is dropped, leaving the status as it was.
    const auto layers =
        static_cast<std::int32_t>(enemy->GetStatusValue(EnemyCondition::Multi_Arrow)) + 1;
    if (layers > maxLayer) {
        return;
    }
    enemy->AddCastedStatus(
        AbnormalStatusData(EnemyCondition::Multi_Arrow, static_cast<float>(layers), kLayerSeconds));
}

std::shared_ptr<BaseGameScroll> MakeWeaponEventBonus(const std::string& className,
                                                     const std::string& assetName) {
    for (const auto& [name, kind] : kClasses) {
        if (name == className) {
            return std::make_shared<WeaponEventBonus>(assetName, kind);
        }
    }
    return nullptr;
}

}  // namespace Quarn::Game
