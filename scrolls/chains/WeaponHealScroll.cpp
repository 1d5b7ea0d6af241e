// WeaponHealScroll: scrolls that heal the hero through the hits of one upgraded weapon.
#include "scrolls/chains/WeaponHealScroll.h"

#include <array>
#include <cmath>
#include <limits>
#include <string_view>

#include "framework/tables/RowReader.h"
#include "run/GameManager.h"
#include "run/PlayerData.h"
#include "run/formula/GameFormula.h"
#include "scrolls/chains/ChainResume.h"
#include "scrolls/upgrade/UpgradeSkillLookup.h"

namespace Quarn::Game {

namespace {

using Kind = WeaponHealScroll::Kind;

// Turns one hit event of the hero into a capped heal. MakeWeaponHealScroll picks the kind from the
// class name, and OnTrigger uses that kind to hook a single handler. A handler computes a raw
// amount and a cap from the run's current numbers, then passes both to Heal, which rounds, limits
// and sends the result to the hero's OnLifeSteal event. Nothing flows before OnTrigger has hooked
// the hero or after Remove or ResetValue has cleared the hooks. The one piece of state carried
// between hits is curCnt, which only the MultiArrow handler advances.
constexpr std::array<std::pair<std::string_view, Kind>, 6> kClasses = {{
    {"BigArrowHeal", Kind::BigArrow},
    {"BigSwordHeal", Kind::BigSword},
    {"MultiSwordHeal", Kind::MultiSword},
    {"ThunderArrowHeal", Kind::ThunderArrow},
    {"ThunderSwordHeal", Kind::ThunderSword},
    {"MultiArrowHeal", Kind::MultiArrow},
}};

}  // namespace

WeaponHealScroll::WeaponHealScroll(std::string assetName, Kind kind)
    : BaseGameScroll(std::move(assetName)), kind_(kind) {}

// Without a hero nothing is hooked, and the scroll stays silent until it is triggered again.
void WeaponHealScroll::OnTrigger() {
    BaseHero* hero = RunHeroOrNull(gameManager.Get());
    if (hero == nullptr) {
        return;
    }
    switch (kind_) {
        case Kind::BigArrow:
            hooks_.Hook(*hero, hero->OnBigArrowCrit, this, &WeaponHealScroll::OnBigArrowCrit);
            break;
        case Kind::BigSword:
            hooks_.Hook(*hero, hero->OnBigSwordCrit, this, &WeaponHealScroll::OnBigSwordCrit);
            break;
        case Kind::MultiSword:
            hooks_.Hook(*hero, hero->OnSwordHitEnemy, this, &WeaponHealScroll::OnSwordHit);
            break;
        case Kind::ThunderArrow:
            hooks_.Hook(*hero, hero->OnArrowThunderHitEnemy, this,
                        &WeaponHealScroll::OnArrowThunderHit);
            break;
        case Kind::ThunderSword:
            hooks_.Hook(*hero, hero->OnSwordThunderHitEnemy, this,
                        &WeaponHealScroll::OnSwordThunderHit);
            break;
        case Kind::MultiArrow:
            hooks_.Hook(*hero, hero->OnArrowHitEnemy, this, &WeaponHealScroll::OnArrowHit);
            break;
    }
}

// Only the hook goes; curCnt survives here and is zeroed by ResetValue.
void WeaponHealScroll::Remove(int /*activeTimes*/) {
    hooks_.Clear();
}

void WeaponHealScroll::ResetValue() {
    hooks_.Clear();
    curCnt = 0;
}

// The other kinds carry nothing from hit to hit, so their save data is empty.
ScrollExtraData WeaponHealScroll::GetSaveData() {
    if (kind_ != Kind::MultiArrow) {
        return {};
    }
    return {curCnt};
}

// The count is restored before Trigger, and OnTrigger leaves curCnt alone, so a resume at 60 of
// 100 hits needs 40 more for the next heal.
void WeaponHealScroll::LoadRecover(int activeTimes, const ScrollExtraData& args) {
    if (kind_ != Kind::MultiArrow) {
        BaseGameScroll::LoadRecover(activeTimes, args);
        return;
    }
    // Owned but without effect when the count is missing: the error says so.
    if (!ReadResumeCount(args, curCnt)) {
        return;
    }
    Trigger();
}

// kind_ is fixed in the constructor, so it can decide here which columns are read; the threshold
// is asked for only where a handler uses it.
void WeaponHealScroll::ReadOwnFields(RowReader& row) {
    row.Read("healRate", healRate);
    if (kind_ == Kind::MultiArrow) {
        row.Read("triggerHealThreshold", triggerHealThreshold);
    }
}

// Rounding comes before the limit. A raw 12.5 with cap 10.9 rounds to 12 and is limited to 10,
// while a raw 2.5 gives 2. The cap has no floor at zero, so a negative cap makes the result
// negative.
std::int64_t WeaponHealScroll::HealAmount(float raw, float cap) {
    const std::int64_t heal = GameFormula::Round(raw);
    if (std::isnan(cap)) {
        return std::min<std::int64_t>(heal, 0);  // a cap that is no number lets nothing through
    }
    // Converting a float outside the range of int64 is undefined, so the cap is clamped first. The
    // bound lies a little under the int64 maximum of about 9.22e18, and an infinite cap ends up
    // there too.
    constexpr float kLargest = 9.0e18f;
    const auto limit = static_cast<std::int64_t>(std::clamp(std::trunc(cap), -kLargest, kLargest));
    return std::min(heal, limit);
}

// The factor 1 leaves a product unchanged when there is no run.
float WeaponHealScroll::Difficulty() const {
    const GameManager* run = gameManager.Get();
    return run != nullptr ? run->GetCurrentDifficulty() : 1.0f;
}

// The hero comes from the hooks, so a heal reaches the hero whose event was hooked. With no
// listener on OnLifeSteal the amount is not even computed.
void WeaponHealScroll::Heal(float raw, float cap) {
    BaseHero* hero = hooks_.Hero();
    if (hero == nullptr || hero->OnLifeSteal.Empty()) {
        return;
    }
    // A zero or negative amount is passed on as it is.
    hero->OnLifeSteal.Invoke(HealAmount(raw, cap));
}

// The damage of the crit is ignored: the amount grows with difficulty, and the cap is a tenth of
// the arrow damage product. Both crit handlers ask for the base damage with true, the other
// handlers with false.
void WeaponHealScroll::OnBigArrowCrit(BaseEnemy* /*enemy*/, float /*dmg*/) {
    GameManager* run = gameManager.Get();
    if (run == nullptr) {
        return;
    }
    const PlayerData& sheet = run->m_PlayerData();
    const float raw = sheet.HealRate.Value() * Difficulty() * healRate;
    const float cap = run->Formula().GetArrowBaseDamage(true) *
                      sheet.NormalAtk_DmgMultiplier.Value() *
                      sheet.NormalAtk_FinalAtkMultiplier.Value() * 0.1f;
    Heal(raw, cap);
}

void WeaponHealScroll::OnBigSwordCrit(BaseEnemy* /*enemy*/, float /*dmg*/) {
    GameManager* run = gameManager.Get();
    if (run == nullptr) {
        return;
    }
    const PlayerData& sheet = run->m_PlayerData();
    GameFormula& formula = run->Formula();
    const float raw = sheet.HealRate.Value() * healRate * Difficulty();
    const float cap = formula.GetSwordBaseDamage(true) * formula.GetSwordDmgMulti() *
                      sheet.Skill_FinalAtkMultiplier.Value() * 0.15f;
    Heal(raw, cap);
}

// A plain sword hit uses the same raw amount as a sword crit but a cap factor of 0.05 instead of
// 0.15.
void WeaponHealScroll::OnSwordHit(BaseEnemy* /*enemy*/, FlySword* /*sword*/, std::int64_t /*dmg*/,
                                  bool /*crit*/, bool /*hyper*/) {
    GameManager* run = gameManager.Get();
    if (run == nullptr) {
        return;
    }
    const PlayerData& sheet = run->m_PlayerData();
    GameFormula& formula = run->Formula();
    const float raw = sheet.HealRate.Value() * healRate * Difficulty();
    const float cap = formula.GetSwordBaseDamage(false) * formula.GetSwordDmgMulti() *
                      sheet.Skill_FinalAtkMultiplier.Value() * 0.05f;
    Heal(raw, cap);
}

// The thunder handlers scale with the damage dealt instead of the difficulty. The sign of dmg is
// dropped, so -200 and 200 heal alike: with HealRate 1 and healRate 0.1 the raw amount is 20.
void WeaponHealScroll::OnArrowThunderHit(BaseEnemy* /*enemy*/, float dmg) {
    GameManager* run = gameManager.Get();
    if (run == nullptr) {
        return;
    }
    const PlayerData& sheet = run->m_PlayerData();
    GameFormula& formula = run->Formula();
    const float raw = sheet.HealRate.Value() * std::fabs(dmg) * healRate;
    const float cap = formula.GetArrowBaseDamage(false) * formula.GetArrowDmgMulti() *
                      sheet.NormalAtk_FinalAtkMultiplier.Value() * 0.1f;
    Heal(raw, cap);
}

void WeaponHealScroll::OnSwordThunderHit(BaseEnemy* /*enemy*/, float dmg, bool spread) {
    GameManager* run = gameManager.Get();
    if (run == nullptr || spread) {
        return;  // a leap heals nothing: only the first strike of a sequence does
    }
    const PlayerData& sheet = run->m_PlayerData();
    GameFormula& formula = run->Formula();
    const float raw = sheet.HealRate.Value() * std::fabs(dmg) * healRate;
    const float cap = formula.GetSwordBaseDamage(false) * formula.GetSwordDmgMulti() *
                      sheet.Skill_FinalAtkMultiplier.Value() * 0.2f;
    Heal(raw, cap);
}

// Counts arrow hits and heals on the one that reaches the threshold. With 100, hits 1 to 99 only
// count and the hundredth heals; a threshold of 1 or less heals on every hit.
void WeaponHealScroll::OnArrowHit(BaseEnemy* /*enemy*/, std::int64_t /*dmg*/, bool /*crit*/,
                                  bool /*hyper*/) {
    GameManager* run = gameManager.Get();
    if (run == nullptr) {
        return;
    }
    ++curCnt;
    if (curCnt < triggerHealThreshold) {
        return;
    }
    // The count restarts before the heal is attempted, so the hits are spent even if Heal finds no
    // listener.
    curCnt = 0;
    const PlayerData& sheet = run->m_PlayerData();
    GameFormula& formula = run->Formula();
    const std::int32_t arrows = sheet.NormalAtk_UnitCount.Value();
    // More arrows per attack fill the count faster, so the share shrinks from three arrows on: 2
    // arrows give 1, 4 give 0.5 and 5 give 0.4. The first branch also keeps a count of zero out of
    // the division.
    const float share = arrows < 3 ? 1.0f : 2.0f / static_cast<float>(arrows);
    const float raw = sheet.HealRate.Value() * Difficulty() * share;
    const float cap = formula.GetArrowBaseDamage(false) * formula.GetArrowDmgMulti() *
                      sheet.NormalAtk_FinalAtkMultiplier.Value() * 5.0f;
    Heal(raw, cap);
}

// The name must match an entry exactly, including upper and lower case.
std::shared_ptr<BaseGameScroll> MakeWeaponHealScroll(const std::string& className,
                                                     const std::string& assetName) {
    for (const auto& [name, kind] : kClasses) {
        if (name == className) {
            return std::make_shared<WeaponHealScroll>(assetName, kind);
        }
    }
    return nullptr;
}

}  // namespace Quarn::Game
