// StrikeScrolls: damage of the scrolls' own, dealt on top of the hero's weapon hits.
#include "scrolls/strike/StrikeScrolls.h"

#include <algorithm>
#include <array>
#include <glm/gtc/quaternion.hpp>
#include <string_view>
#include <utility>

#include "creatures/enemy/BaseEnemy.h"
#include "creatures/hero/BaseHero.h"
#include "engine/core/Ref.h"
#include "framework/tables/RowReader.h"
#include "framework/tables/TableSource.h"
#include "run/GameManager.h"
#include "run/PlayerData.h"
#include "run/formula/GameFormula.h"
#include "run/pools/EffectPoolManager.h"
#include "scrolls/bonus/DamageHookScrolls.h"
#include "scrolls/bonus/ScrollClassTable.h"
#include "scrolls/upgrade/UpgradeSkillLookup.h"

namespace Quarn::Game {

namespace {

// The table MakeStrikeScroll looks names up in, so a strike scroll missing here cannot be made by
// name. The array size is written out by hand: a further entry without raising it does not
// compile, and raising it without an entry leaves one with an empty name and no maker.
constexpr std::array<std::pair<std::string_view, ScrollMaker>, 5> kClasses = {{
    {"BowSwordSyncScroll", &MakeScrollOf<BowSwordSyncScroll>},
    {"SwordBowSyncScroll", &MakeScrollOf<SwordBowSyncScroll>},
    {"FatalArrowScroll", &MakeScrollOf<FatalArrowScroll>},
    {"HolyArrowScroll", &MakeScrollOf<HolyArrowScroll>},
    {"SwordStrikeScroll", &MakeScrollOf<SwordStrikeScroll>},
}};

/// The arrow base damage of a normal arrow with either weapon's multipliers, read now.
float ArrowBaseWith(GameManager& run, bool swordMultipliers) {
    // Both cases start from the same arrow base; the flag changes only the two multipliers. With a
    // base of 100, a damage multiplier of 1.5 and a final multiplier of 1.2 the result is 180.
    GameFormula& formula = run.Formula();
    const PlayerData& sheet = run.m_PlayerData();
    const float base = formula.GetArrowBaseDamage(false);
    if (swordMultipliers) {
        return base * formula.GetSwordDmgMulti() * sheet.Skill_FinalAtkMultiplier;
    }
    return base * formula.GetArrowDmgMulti() * sheet.NormalAtk_FinalAtkMultiplier;
}

// Purely visual: with no valid template or no effect pool it returns quietly, and the damage is
// not affected.
void ShowStrikeEffectBriefly(const Engine::ObjectTemplate& effect, const glm::vec3& at,
                             Engine::SceneObject* parent) {
    if (!effect.IsValid() || !Effect::EffectPoolManager::IsExist()) {
        return;
    }
    Effect::EffectPoolManager* pool = Effect::EffectPoolManager::Instance();
    const glm::vec3 raised = at + glm::vec3(0.0f, 0.01f, 0.0f);
    if (Engine::SceneObject* shown =
            pool->Spawn(effect, raised, glm::quat(1.0f, 0.0f, 0.0f, 0.0f), parent)) {
        // The despawn is asked for right at the spawn, with the delay passed along, so no scroll
        // has to keep the shown object or remember to take it back.
        pool->Despawn(shown, SwordStrikeScroll::kEffectSeconds);
    }
}

}  // namespace

void DeliverStrike(BaseEnemy& enemy, DamageOrigin origin, std::int64_t amount) {
    // Callers pass a positive amount and the channel takes a health change, hence the minus sign
    // below. Strikes that were truncated to 0 end here.
    if (amount < 1 || enemy.OnHealthValueChange.Empty()) {
        return;
    }
    enemy.OnHealthValueChange.Invoke(nullptr, origin, -amount, false, false);
}

// --- BowSwordSyncScroll ---

void BowSwordSyncScroll::OnTrigger() {
    if (BaseHero* hero = RunHeroOrNull(gameManager.Get())) {
        hooks_.Hook(*hero, hero->OnArrowCrit, this, &BowSwordSyncScroll::GiveSwordDmg);
    }
}

// One call unhooks the scroll whatever the count, so removal is not done grant by grant.
void BowSwordSyncScroll::Remove(int /*activeTimes*/) {
    hooks_.Clear();
}

void BowSwordSyncScroll::ResetValue() {
    hooks_.Clear();
}

// The crit's own damage is ignored: the strike is worked out from the sheet as it stands at this
// moment, then truncated toward zero. A rate of 0.25 on 90 gives 22.5, so 22 is dealt.
void BowSwordSyncScroll::GiveSwordDmg(BaseEnemy* enemy, float /*dmg*/) {
    GameManager* run = gameManager.Get();
    if (enemy == nullptr || run == nullptr) {
        return;
    }
    // The bow-to-sword strike is counted under its twin's name, as the statistics know it.
    DeliverStrike(*enemy, DamageOrigin::Scroll_SwordBowSync,
                  static_cast<std::int64_t>(swordDmgRate() * ArrowBaseWith(*run, true)));
}

// --- SwordBowSyncScroll ---

void SwordBowSyncScroll::OnTrigger() {
    if (BaseHero* hero = RunHeroOrNull(gameManager.Get())) {
        hooks_.Hook(*hero, hero->OnSwordCrit, this, &SwordBowSyncScroll::GiveArrowDmg);
    }
}

void SwordBowSyncScroll::Remove(int /*activeTimes*/) {
    hooks_.Clear();
}

void SwordBowSyncScroll::ResetValue() {
    hooks_.Clear();
}

void SwordBowSyncScroll::GiveArrowDmg(BaseEnemy* enemy, float /*dmg*/) {
    GameManager* run = gameManager.Get();
    if (enemy == nullptr || run == nullptr) {
        return;
    }
    // The origin is crossed here as well. Changing it in only one of the two sync scrolls would
    // count both under the same name.
    DeliverStrike(*enemy, DamageOrigin::Scroll_BowSwordSync,
                  static_cast<std::int64_t>(arrowDmgRate() * ArrowBaseWith(*run, false)));
}

// --- FatalArrowScroll ---

void FatalArrowScroll::OnTrigger() {
    if (BaseHero* hero = RunHeroOrNull(gameManager.Get())) {
        hooks_.Hook(*hero, hero->OnArrowHitEnemy, this, &FatalArrowScroll::FatalArrow);
    }
}

void FatalArrowScroll::Remove(int /*activeTimes*/) {
    hooks_.Clear();
}

void FatalArrowScroll::ResetValue() {
    hooks_.Clear();
}

void FatalArrowScroll::ReadOwnFields(RowReader& row) {
    std::vector<std::int32_t> types;
    row.Read("fatalEnemyTypes", types);
    // An empty list keeps the types already held; a list with entries replaces them, even if each
    // entry is then dropped as out of range.
    if (types.empty()) {
        return;
    }
    fatalEnemyTypes.clear();
    for (std::int32_t type : types) {
        if (type < static_cast<int>(Quarn::Enemy::EnemyType::NormalEnemy) ||
            type > static_cast<int>(Quarn::Enemy::EnemyType::Invincible)) {
            row.Source().Warn(
                row.Path(), "fatalEnemyTypes: no enemy type " + std::to_string(type) + "; dropped");
            continue;
        }
        fatalEnemyTypes.push_back(static_cast<Quarn::Enemy::EnemyType>(type));
    }
}

// With no listed types nothing matches, so the scroll stays idle until fatalEnemyTypes is filled.
void FatalArrowScroll::FatalArrow(BaseEnemy* enemy, std::int64_t, bool, bool) {
    if (enemy == nullptr || std::find(fatalEnemyTypes.begin(), fatalEnemyTypes.end(),
                                      enemy->EnemyType()) == fatalEnemyTypes.end()) {
        return;
    }
    const std::int64_t health = enemy->CurrentHealth();
    // An enemy the arrow itself brought to zero needs no finishing, and without a positive maximum
    // a health fraction has no meaning.
    if (health <= 0 || enemy->MaxHealth() <= 0) {
        return;
    }
    // The comparison is strict, so a fraction equal to the value is spared. With a value of 0.1,
    // an enemy at 0.09 is struck for exactly the health it has left.
    if (fatalRemainHpPercent() > EnemyHealthFraction(enemy)) {
        DeliverStrike(*enemy, DamageOrigin::Scroll_FatalArrow, health);
    }
}

// --- HolyArrowScroll ---

void HolyArrowScroll::OnTrigger() {
    // A new grant starts the hit counts from zero for each enemy.
    curCountDict.clear();
    GameManager* run = gameManager.Get();
    if (BaseHero* hero = RunHeroOrNull(run)) {
        hooks_.Hook(*hero, hero->OnArrowHitEnemy, this, &HolyArrowScroll::OnArrowHitEnemy);
    }
    if (run != nullptr) {
        // Enemies come from pools: a body that dies or comes back starts with no hits counted.
        hooks_.Hook(*run, run->OnEnemyDeath, this, &HolyArrowScroll::ForgetEnemy);
        hooks_.Hook(*run, run->OnGenerateEnemy, this, &HolyArrowScroll::ForgetEnemy);
    }
}

// The address serves only as a key here, and erasing an enemy that was never hit does nothing.
void HolyArrowScroll::ForgetEnemy(BaseEnemy* enemy) {
    curCountDict.erase(enemy);
}

void HolyArrowScroll::Remove(int /*activeTimes*/) {
    curCountDict.clear();
    hooks_.Clear();
}

void HolyArrowScroll::ResetValue() {
    // Counts of one run's enemies mean nothing in the next.
    curCountDict.clear();
    hooks_.Clear();
}

void HolyArrowScroll::ReadOwnFields(RowReader& row) {
    row.Read("triggerNeedTimes", triggerNeedTimes);
    // With 0 or less the count check would pass on each hit, and each arrow would strike.
    if (triggerNeedTimes < 1) {
        row.Source().Warn(row.Path(), "triggerNeedTimes must be at least 1; 5 used");
        triggerNeedTimes = 5;
    }
}

void HolyArrowScroll::OnArrowHitEnemy(BaseEnemy* enemy, std::int64_t, bool, bool) {
    GameManager* run = gameManager.Get();
    if (enemy == nullptr || run == nullptr) {
        return;
    }
    // The first hit on an enemy creates its entry at 0. With triggerNeedTimes at 5, hits 1 to 4
    // only count and the 5th strikes.
    int& count = curCountDict[enemy];
    ++count;
    if (count < triggerNeedTimes) {
        return;
    }
    // Reset before the strike, because a strike that kills can lead to ForgetEnemy erasing this
    // entry, after which the reference must not be touched. A hit that already killed the enemy
    // uses up the count without a strike.
    count = 0;
    if (enemy->CurrentHealth() < 1) {
        return;
    }
    // Both sides are rounded before the smaller is taken. A value of 0.1 on 5000 health gives 500;
    // an arrow worth 40 caps that at 400.
    const std::int64_t a =
        GameFormula::Round(hpDmgPercent() * static_cast<float>(run->m_PlayerData().Health.Value()));
    const std::int64_t b = GameFormula::Round(ArrowBaseWith(*run, false) * 10.0f);
    DeliverStrike(*enemy, DamageOrigin::Scroll_HolyArrow, std::min(a, b));
}

// --- SwordStrikeScroll ---

void SwordStrikeScroll::OnTrigger() {
    if (BaseHero* hero = RunHeroOrNull(gameManager.Get())) {
        hooks_.Hook(*hero, hero->OnStartActiveSkill, this, &SwordStrikeScroll::CastSwordStrike);
    }
}

void SwordStrikeScroll::Remove(int /*activeTimes*/) {
    hooks_.Clear();
}

void SwordStrikeScroll::ResetValue() {
    hooks_.Clear();
}

void SwordStrikeScroll::ReadOwnFields(RowReader& row) {
    row.Read("dmgMultiCeiling", dmgMultiCeiling).Read("dist", dist);
}

void SwordStrikeScroll::CastSwordStrike(Skill::BaseSkillProcess* /*skillProcess*/) {
    GameManager* run = gameManager.Get();
    BaseHero* hero = RunHeroOrNull(run);
    if (run == nullptr || hero == nullptr) {
        return;
    }
    // A strike can kill: the shared sight list is copied before any enemy is hit.
    std::vector<Engine::Ref<BaseEnemy>> targets;
    for (BaseEnemy* enemy : run->GetInsightEnemy(dist)) {
        targets.emplace_back(enemy);
    }
    // Worked out once before the loop, so each target takes the full amount rather than a share. A
    // value of 0.2 on 3000 health gives 600; a base of 50 with a ceiling of 10 limits it to 500.
    const float a = hpPercentDmg() * static_cast<float>(hero->CurrentHealth());
    const float cap = ArrowBaseWith(*run, true) * dmgMultiCeiling;
    const auto amount = static_cast<std::int64_t>(std::min(a, cap));
    for (const Engine::Ref<BaseEnemy>& target : targets) {
        // The reference is resolved again for each target, since an earlier strike may have
        // removed this one.
        BaseEnemy* enemy = target.Get();
        if (enemy == nullptr) {
            continue;
        }
        DeliverStrike(*enemy, DamageOrigin::Scroll_SwordStrike, amount);
        ShowStrikeEffectBriefly(swordStrikeFX, enemy->GetTransform().Position(),
                                run->GetCastObjNode());
    }
}

std::shared_ptr<BaseGameScroll> MakeStrikeScroll(const std::string& className,
                                                 const std::string& assetName) {
    return MakeFromTable(kClasses, className, assetName);
}

}  // namespace Quarn::Game
