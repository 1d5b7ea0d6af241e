// UpgradeSkillBooster: the last level of each weapon chain, which speeds up its upgrade skill.
#include "scrolls/upgrade/UpgradeSkillBooster.h"

#include <array>
#include <cmath>
#include <optional>
#include <string_view>

#include "creatures/hero/BaseHero.h"
#include "creatures/skills/BaseSkill.h"
#include "creatures/skills/upgrade/ActiveSkillProcess.h"
#include "engine/core/Log.h"
#include "framework/tables/RowReader.h"
#include "run/GameManager.h"
#include "run/PlayerData.h"
#include "scrolls/core/ScrollSaveValue.h"
#include "scrolls/upgrade/UpgradeSkillLookup.h"

namespace Quarn::Game {

namespace {

// A single class serves six scrolls, and the chain picked from this table decides which hero event
// it joins. A trigger subscribes to the run's hero; later events arrive at the handlers, which cut
// the cooldown at once or first count hits up to a threshold. The two thunder chains also follow
// the start and end of their skill and change a value on the run's sheet in between. Subscriptions
// are counted so that a reset, a change of hero or the destructor can undo them all.
struct ChainInfo {
    std::string_view className;
    UpgradeSkillBooster::Chain chain;
    std::string_view skillName;
    float addCD;
};

// Each chain needs its own row: InfoOf falls back to the first row, so a chain left out would take
// the skill name and cut of BigArrow. The "MultiSwordLv7" row, for example, yields the MultiSword
// chain, the skill "MultiSword" and a cut of -0.1 seconds.
constexpr std::array<ChainInfo, 6> kChains = {{
    {"BigArrowLv7", UpgradeSkillBooster::Chain::BigArrow, "BigArrow", -0.05f},
    {"BigFlySwordLv7", UpgradeSkillBooster::Chain::BigFlySword, "BigFlySword", -0.1f},
    {"MultiArrowLv7", UpgradeSkillBooster::Chain::MultiArrow, "MultiArrow", -0.1f},
    {"MultiSwordLv7", UpgradeSkillBooster::Chain::MultiSword, "MultiSword", -0.1f},
    {"ThunderArrowLv7", UpgradeSkillBooster::Chain::ThunderArrow, "ThunderArrow", -0.1f},
    {"ThunderSwordLv7", UpgradeSkillBooster::Chain::ThunderSword, "ThunderSword", -1.0f},
}};

const ChainInfo& InfoOf(UpgradeSkillBooster::Chain chain) {
    for (const ChainInfo& info : kChains) {
        if (info.chain == chain) {
            return info;
        }
    }
    return kChains[0];
}

}  // namespace

// The initialisers read the parameter chain, not chain_, because addCD is declared before chain_
// and is therefore initialised while chain_ still has no value.
UpgradeSkillBooster::UpgradeSkillBooster(std::string assetName, Chain chain)
    : BaseGameScroll(std::move(assetName)),
      addCD(InfoOf(chain).addCD),
      chain_(chain),
      skillName_(InfoOf(chain).skillName) {}

UpgradeSkillBooster::~UpgradeSkillBooster() {
    // The hero's events would otherwise call into a freed asset.
    Unsubscribe();
}

bool UpgradeSkillBooster::AddsExtraBuff() const {
    return chain_ != Chain::ThunderArrow && chain_ != Chain::ThunderSword;
}

void UpgradeSkillBooster::OnTrigger() {
    BaseHero* hero = RunHeroOrNull(gameManager.Get());
    if (hero == nullptr) {
        return;
    }
    Subscribe(*hero);
    // The extra buff is skipped when no key is configured. It goes to the process named by
    // targetSkill, while the cooldown cut uses skillName_ from the table.
    if (AddsExtraBuff() && !extendBuffKey.empty()) {
        if (auto process = UpgradeSkillProcess(gameManager.Get(), targetSkill)) {
            process->AddExtendBuff(extendBuffKey, extendBuffValue);
        }
    }
}

void UpgradeSkillBooster::Subscribe(BaseHero& hero) {
    // Handlers on a previous hero are removed before the new one is stored, so subscriptions_
    // counts only subscriptions on the hero in hero_. On the same hero the count just grows with
    // each trigger.
    if (hero_.Get() != &hero) {
        Unsubscribe();
        hero_ = &hero;
    }
    switch (chain_) {
        case Chain::BigArrow:
            hero.OnBigArrowCrit.Add(this, &UpgradeSkillBooster::OnBigCrit);
            break;
        case Chain::BigFlySword:
            hero.OnBigSwordCrit.Add(this, &UpgradeSkillBooster::OnBigCrit);
            break;
        case Chain::MultiArrow:
            hero.OnArrowHitEnemy.Add(this, &UpgradeSkillBooster::OnArrowHit);
            break;
        case Chain::MultiSword:
            hero.OnSwordHitEnemy.Add(this, &UpgradeSkillBooster::OnSwordHit);
            break;
        case Chain::ThunderArrow:
            hero.OnArrowThunderHitEnemy.Add(this, &UpgradeSkillBooster::OnThunderArrowHit);
            break;
        case Chain::ThunderSword:
            hero.OnSwordThunderKillEnemy.Add(this, &UpgradeSkillBooster::OnThunderSwordKill);
            break;
    }
    // The thunder chains need the skill's start and end as well, since their sheet value depends
    // on whether the skill is running.
    if (!AddsExtraBuff()) {
        hero.OnStartActiveSkill.Add(this, &UpgradeSkillBooster::OnSkillStart);
        hero.OnEndActiveSkill.Add(this, &UpgradeSkillBooster::OnSkillEnd);
    }
    ++subscriptions_;
}

void UpgradeSkillBooster::Unsubscribe() {
    BaseHero* hero = hero_.Get();
    // Runs one round per counted subscription, as Subscribe may have run several times on this
    // hero. Each round names every event the class can join, so a new event in Subscribe needs its
    // removal here too. With no hero the loop is skipped and the fields below are still cleared.
    for (; hero != nullptr && subscriptions_ > 0; --subscriptions_) {
        hero->OnBigArrowCrit.Remove(this, &UpgradeSkillBooster::OnBigCrit);
        hero->OnBigSwordCrit.Remove(this, &UpgradeSkillBooster::OnBigCrit);
        hero->OnArrowHitEnemy.Remove(this, &UpgradeSkillBooster::OnArrowHit);
        hero->OnSwordHitEnemy.Remove(this, &UpgradeSkillBooster::OnSwordHit);
        hero->OnArrowThunderHitEnemy.Remove(this, &UpgradeSkillBooster::OnThunderArrowHit);
        hero->OnSwordThunderKillEnemy.Remove(this, &UpgradeSkillBooster::OnThunderSwordKill);
        hero->OnStartActiveSkill.Remove(this, &UpgradeSkillBooster::OnSkillStart);
        hero->OnEndActiveSkill.Remove(this, &UpgradeSkillBooster::OnSkillEnd);
    }
    subscriptions_ = 0;
    hero_ = nullptr;
}

void UpgradeSkillBooster::ResetValue() {
    Unsubscribe();
    curKillEnemyCnt = 0;
    currentAddValue = 0.0f;
    if (auto process = UpgradeSkillProcess(gameManager.Get(), targetSkill)) {
        process->ResetProcess();
    }
}

void UpgradeSkillBooster::CutCoolDown() {
    // The skill is looked up at each event, so one gained after this level was triggered is cut as
    // well, and until then the event has no effect.
    if (Skill::BaseSkill* skill = GainedUpgradeSkill(gameManager.Get(), skillName_)) {
        skill->AddCurCD(addCD);
    }
}

void UpgradeSkillBooster::CountHit() {
    ++curKillEnemyCnt;
    // With minusCDNeedCnt at 10, hits one to nine only raise the counter; the tenth sets it back
    // to 0 and cuts the cooldown once.
    if (curKillEnemyCnt >= minusCDNeedCnt) {
        curKillEnemyCnt = 0;
        CutCoolDown();
    }
}

bool UpgradeSkillBooster::IsTarget(const Skill::BaseSkillProcess* process) {
    const auto target = UpgradeSkillProcess(gameManager.Get(), targetSkill);
    // Compares identity, not names. The null check matters because a failed lookup gives a null
    // target, which would otherwise match a null process.
    return process != nullptr && target.get() == process;
}

void UpgradeSkillBooster::OnBigCrit(BaseEnemy* /*enemy*/, float /*dmg*/) {
    CutCoolDown();
}

void UpgradeSkillBooster::OnArrowHit(BaseEnemy* /*enemy*/, std::int64_t /*dmg*/, bool /*crit*/,
                                     bool /*hyper*/) {
    CountHit();
}

void UpgradeSkillBooster::OnSwordHit(BaseEnemy* /*enemy*/, FlySword* /*sword*/,
                                     std::int64_t /*dmg*/, bool /*crit*/, bool /*hyper*/) {
    CountHit();
}

void UpgradeSkillBooster::OnThunderArrowHit(BaseEnemy* /*enemy*/, float /*dmg*/) {
    CutCoolDown();
}

void UpgradeSkillBooster::OnThunderSwordKill(BaseEnemy* /*enemy*/) {
    CutCoolDown();
}

void UpgradeSkillBooster::OnSkillStart(Skill::BaseSkillProcess* process) {
    PlayerData* sheet = RunSheet();
    if (sheet == nullptr || !IsTarget(process)) {
        return;
    }
    if (chain_ == Chain::ThunderArrow) {
        // This value is set outright rather than added to, so repeated starts leave it at 0 until
        // OnSkillEnd writes extraDmg.
        sheet->NormalAtk_ThunderArrowMoreEnemyDmg.SetValue(0.0f);
        return;
    }
    // A second start before the end takes the open bonus back first: one bonus, never two.
    auto& coef = sheet->Skill_ThunderSwordThunderAtkCoef;
    if (currentAddValue != 0.0f) {
        coef.SetValue(coef.Value() - currentAddValue);
        currentAddValue = 0.0f;
    }
    // With a coefficient of 1.0 and bonusValue 0.5, a start gives 1.5. A second start goes back to
    // 1.0 and up to 1.5 again, and the end returns it to 1.0.
    coef.SetValue(coef.Value() + bonusValue);
    currentAddValue += bonusValue;
}

void UpgradeSkillBooster::OnSkillEnd(Skill::BaseSkillProcess* process) {
    PlayerData* sheet = RunSheet();
    if (sheet == nullptr || !IsTarget(process)) {
        return;
    }
    if (chain_ == Chain::ThunderArrow) {
        sheet->NormalAtk_ThunderArrowMoreEnemyDmg.SetValue(extraDmg);
        return;
    }
    auto& coef = sheet->Skill_ThunderSwordThunderAtkCoef;
    // Subtracts what was recorded as added, not bonusValue, so an end without an open start
    // subtracts 0 and a bonusValue changed in between does no harm.
    coef.SetValue(coef.Value() - currentAddValue);
    currentAddValue = 0.0f;
}

ScrollExtraData UpgradeSkillBooster::GetSaveData() {
    if (!CountsHits()) {
        return {};
    }
    // The counter is the only entry, and LoadRecover reads it back from index 0.
    return {curKillEnemyCnt};
}

void UpgradeSkillBooster::LoadRecover(int activeTimes, const ScrollExtraData& args) {
    if (!CountsHits()) {
        BaseGameScroll::LoadRecover(activeTimes, args);
        return;
    }
    // Triggered once whatever the count: the level is one step of its chain.
    Trigger();
    const std::optional<double> saved =
        args.empty() ? std::nullopt : ScrollSaveValue::ToDouble(args[0]);
    // Only whole numbers are accepted: 7.0 passes, while 7.5, NaN or a missing value is logged and
    // leaves the counter as it was. The trigger above has already happened by then, so a bad save
    // costs only the counted hits.
    if (!saved || *saved != std::trunc(*saved)) {
        Engine::Log::Error("argument error when recover scroll");
        return;
    }
    curKillEnemyCnt = ScrollSaveValue::ToInt(args[0], curKillEnemyCnt);
}

void UpgradeSkillBooster::ReadOwnFields(RowReader& row) {
    row.Read("addCD", addCD).Read("targetSkill", targetSkill);
    // The remaining keys are read only for the chains that use them; for other chains these fields
    // keep their defaults from the header.
    if (AddsExtraBuff()) {
        row.Read("extendBuffKey", extendBuffKey).Read("extendBuffValue", extendBuffValue);
    }
    if (CountsHits()) {
        row.Read("minusCDNeedCnt", minusCDNeedCnt);
    }
    if (chain_ == Chain::ThunderArrow) {
        row.Read("extraDmg", extraDmg);
    }
    if (chain_ == Chain::ThunderSword) {
        row.Read("bonusValue", bonusValue);
    }
}

std::shared_ptr<BaseGameScroll> MakeUpgradeSkillBooster(const std::string& className,
                                                        const std::string& assetName) {
    for (const ChainInfo& info : kChains) {
        if (info.className == className) {
            return std::make_shared<UpgradeSkillBooster>(assetName, info.chain);
        }
    }
    return nullptr;
}

}  // namespace Quarn::Game
