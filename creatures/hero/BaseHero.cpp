#include "creatures/hero/BaseHero.h"

#include <algorithm>
#include <cmath>
#include <glm/geometric.hpp>
#include <glm/gtc/quaternion.hpp>

#include "creatures/enemy/BaseEnemy.h"
#include "creatures/enemy/boss/EnemyAttack.h"
#include "creatures/enemy/controllers/BossWallController.h"
#include "creatures/enemy/controllers/BrotherMonsterController.h"
#include "creatures/hero/PlayerMoveManager.h"
#include "creatures/skills/BaseSkill.h"
#include "creatures/skills/upgrade/PassiveSkillContainer.h"
#include "creatures/skills/upgrade/PassiveSkillName.h"
#include "engine/assets/NamedObjectPool.h"
#include "engine/async/Awaitables.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider.h"
#include "engine/render/anim/Animator.h"
#include "framework/events/BusEvents.h"
#include "framework/events/EventArgText.h"
#include "framework/vocab/GameMode.h"
#include "run/GameManager.h"
#include "run/formula/GameFormula.h"
#include "run/weapons/Projectile.h"
#include "run/weapons/Summons.h"

namespace Quarn::Creature::Hero {

namespace {

bool IsChallengeMode(Main::GameMode mode) {
    const int value = static_cast<int>(mode);
    return value >= 40 && value <= 44;
}

// The enemy a collider belongs to: on its own object or an ancestor of it.
BaseEnemy* EnemyOf(Engine::Collider& collider) {
    Engine::SceneObject& object = collider.GetSceneObject();
    // A boss's attack volume hangs under the boss but is not its body.
    if (object.GetComponent<::Quarn::Creature::Enemy::EnemyAttack>() != nullptr) {
        return nullptr;
    }
    if (auto* enemy = object.GetComponent<BaseEnemy>()) {
        return enemy;
    }
    return object.GetComponentInParent<BaseEnemy>();
}

}  // namespace

BaseHero::BaseHero() = default;
BaseHero::~BaseHero() = default;

float BaseHero::NormalAtkCoolDownMulti() const {
    Game::GameManager* run = Run();
    return run != nullptr ? run->m_PlayerData().NormalAtk_CoolDownMultiplier.Value() : 1.0f;
}

float BaseHero::SwordCoolDownMulti() const {
    Game::GameManager* run = Run();
    return run != nullptr ? run->m_PlayerData().Skill_CoolDownMultiplier.Value() : 1.0f;
}

float BaseHero::ActiveSkillCoolDownMulti() const {
    Game::GameManager* run = Run();
    return run != nullptr ? run->m_PlayerData().ActiveSkill_CoolDownMultiplier.Value() : 1.0f;
}

void BaseHero::Init(std::shared_ptr<const CreatureConfig> creatureConfig, float hardCoef,
                    float atkCoef) {
    nextShootBigArrow = false;
    Creature::Init(std::move(creatureConfig), hardCoef, atkCoef);
    deathHandled_ = false;
    if (Game::GameManager* run = Run()) {
        auto& health = run->m_PlayerData().Health;
        health.OnValueUpdated.Remove(this, &BaseHero::UpdateHealth);
        health.OnValueUpdated.Add(this, &BaseHero::UpdateHealth);
        SetCurrentHealth(health.Value());
    }
    OnLifeSteal.Clear();
    OnLifeSteal.Add(this, &BaseHero::StealLife);
    ReleaseSummons();
    activeSkills.clear();
    startFindTarget = false;
    if (Game::GameManager* run = Run()) {
        Game::PlayerData& sheet = run->m_PlayerData();
        sheet.PassiveSkill_BigSword.OnValueUpdated.Remove(this, &BaseHero::AddSkillBigSword);
        sheet.PassiveSkill_BigSword.OnValueUpdated.Add(this, &BaseHero::AddSkillBigSword);
        sheet.PassiveSkill_BigArrow.OnValueUpdated.Remove(this, &BaseHero::AddSkillBigArrow);
        sheet.PassiveSkill_BigArrow.OnValueUpdated.Add(this, &BaseHero::AddSkillBigArrow);
        sheet.PassiveSkill_ThunderSword.OnValueUpdated.Remove(this,
                                                              &BaseHero::AddSkillThunderSword);
        sheet.PassiveSkill_ThunderSword.OnValueUpdated.Add(this, &BaseHero::AddSkillThunderSword);
        sheet.PassiveSkill_ThunderArrow.OnValueUpdated.Remove(this,
                                                              &BaseHero::AddSkillThunderArrow);
        sheet.PassiveSkill_ThunderArrow.OnValueUpdated.Add(this, &BaseHero::AddSkillThunderArrow);
        sheet.PassiveSkill_MultiArrow.OnValueUpdated.Remove(this, &BaseHero::AddSkillMultiArrow);
        sheet.PassiveSkill_MultiArrow.OnValueUpdated.Add(this, &BaseHero::AddSkillMultiArrow);
        sheet.PassiveSkill_MultiSword.OnValueUpdated.Remove(this, &BaseHero::AddSkillMultiSword);
        sheet.PassiveSkill_MultiSword.OnValueUpdated.Add(this, &BaseHero::AddSkillMultiSword);
    }
    if (Game::GameManager* run = Run()) {
        run->OnBigBossMeet.Remove(this, &BaseHero::PauseWalkAnim);
        run->OnBigBossMeet.Add(this, &BaseHero::PauseWalkAnim);
        run->OnBigBossDeath.Remove(this, &BaseHero::ResumeWalkAnim);
        run->OnBigBossDeath.Add(this, &BaseHero::ResumeWalkAnim);
    }
    BeginTargetingLater().Detach();
}

Engine::Task<void> BaseHero::BeginTargetingLater() {
    // Real time: a paused game still lets the hero pick its first target.
    co_await Engine::Delay(1.0f, Engine::TimeMode::Unscaled);
    InitSummon();
    HookSummonCounts();
    startFindTarget = true;
}

Engine::Animator* BaseHero::HeroAnimator() {
    if (!animator_) {
        animator_ = GetSceneObject().GetComponentInChildren<Engine::Animator>();
    }
    return animator_.Get();
}

void BaseHero::PauseWalkAnim(BaseEnemy* /*boss*/) {
    if (Engine::Animator* animator = HeroAnimator()) {
        animator->SetBool("Walk", false);
    }
}

void BaseHero::ResumeWalkAnim(BaseEnemy* /*boss*/) {
    if (Engine::Animator* animator = HeroAnimator()) {
        animator->SetBool("Walk", true);
    }
}

void BaseHero::OnStart() {
    // The tower hero stands and fights; every other mode starts on the run.
    if (Engine::Animator* animator = HeroAnimator()) {
        const Game::GameManager* run = Run();
        animator->SetBool("Walk", run == nullptr || run->CurMode() != Main::GameMode::Main);
    }
    if (subscriptions_.Empty()) {
        subscriptions_.Add(
            Bus::Subscribe<Bus::UseActiveSkill>(this, &BaseHero::OnClickActiveSkill));
    }
}

void BaseHero::OnUpdate() {
    // The enemies' aim leads only a running hero.
    if (const auto* mover = Mover()) {
        isMoving = !mover->IsPlayerStop();
    }
    Creature::OnUpdate();
    CheckActiveSkillCast();
}

void BaseHero::UnhookSheet() {
    if (Game::GameManager* run = Run()) {
        Game::PlayerData& sheet = run->m_PlayerData();
        sheet.Health.OnValueUpdated.Remove(this, &BaseHero::UpdateHealth);
        sheet.Skill_UnitCount.OnValueUpdated.Remove(this, &BaseHero::InitSummonSkill);
        sheet.Skill_BigSwordUnitCount.OnValueUpdated.Remove(this, &BaseHero::InitSummonBigSword);
        sheet.Pet_DogCount.OnValueUpdated.Remove(this, &BaseHero::InitSummonDog);
        sheet.Pet_DragonCount.OnValueUpdated.Remove(this, &BaseHero::InitSummonDragon);
        sheet.PassiveSkill_BigSword.OnValueUpdated.Remove(this, &BaseHero::AddSkillBigSword);
        sheet.PassiveSkill_BigArrow.OnValueUpdated.Remove(this, &BaseHero::AddSkillBigArrow);
        sheet.PassiveSkill_ThunderSword.OnValueUpdated.Remove(this,
                                                              &BaseHero::AddSkillThunderSword);
        sheet.PassiveSkill_ThunderArrow.OnValueUpdated.Remove(this,
                                                              &BaseHero::AddSkillThunderArrow);
        sheet.PassiveSkill_MultiArrow.OnValueUpdated.Remove(this, &BaseHero::AddSkillMultiArrow);
        sheet.PassiveSkill_MultiSword.OnValueUpdated.Remove(this, &BaseHero::AddSkillMultiSword);
    }
    summonCountsHooked_ = false;
}

void BaseHero::OnDestroy() {
    UnhookSheet();
    if (Game::GameManager* run = Run()) {
        run->OnBigBossMeet.Remove(this, &BaseHero::PauseWalkAnim);
        run->OnBigBossDeath.Remove(this, &BaseHero::ResumeWalkAnim);
    }
    subscriptions_.Clear();
    ReleaseSummons();
}

void BaseHero::OnTriggerEnter(Engine::Collider& other) {
    BaseEnemy* enemy = EnemyOf(other);
    if (enemy == nullptr || enemy->IsDead()) {
        return;
    }
    const auto enemyHealth = enemy->CurrentHealth();
    // Outside a run the hero has no health to lose; the enemy still takes the blow.
    Game::GameManager* run = Run();
    const std::int64_t hurt = run != nullptr ? run->Formula().GetMonsterDmgToPlayer(
                                                   enemy, static_cast<float>(enemyHealth))
                                             : 0;
    OnHealthValueChange.Invoke(nullptr, DamageOrigin::EnemyCollision, -hurt, false, false);
    enemy->OnHealthValueChange.Invoke(nullptr, DamageOrigin::Hero, -enemyHealth, false, false);
}

// --- casting -----------------------------------------------------------------------------

Engine::Task<void> BaseHero::CastSkill(Skill::BaseSkill* skill) {
    skill->CastSkill(*this);
    if (!skill->anitmatorCondition().empty()) {
        lastAnimatorTrigger = skill->anitmatorCondition();
        if (Engine::Animator* animator = HeroAnimator()) {
            animator->SetTrigger(lastAnimatorTrigger);
        }
    }
    SetSkillCD(skill);
    OnCastSkill(skill->config().skillName);
    if (!skill->castObj().IsValid()) {
        co_return;
    }
    // The configuration is shared and outlives this wait; the skill is checked again after it.
    const std::shared_ptr<const Skill::SkillConfig> config = skill->configPtr();
    if (config->animatorDelayTime > 0.0f) {
        // Owned by the hero: a destroyed hero ends the wait and shoots nothing.
        co_await Engine::Delay(config->animatorDelayTime);
    }
    if (Run() == nullptr) {
        co_return;
    }
    ShootVolley(OwnsSkill(skill) ? skill : nullptr, *config);
}

bool BaseHero::OwnsSkill(const Skill::BaseSkill* skill) const {
    auto holds = [skill](const std::unique_ptr<Skill::BaseSkill>& s) { return s.get() == skill; };
    return std::any_of(skills_.begin(), skills_.end(), holds) ||
           std::any_of(activeSkills.begin(), activeSkills.end(), holds);
}

void BaseHero::ShootVolley(Skill::BaseSkill* skill, const Skill::SkillConfig& config) {
    Game::GameFormula& formula = Run()->Formula();
    const int count = formula.GetArrowCount();
    const float mid = static_cast<float>((count - 1) / 2);
    const int bigIndex = GetBigArrowIdx(count);
    const glm::vec3 heroPos = GetHeroPosition();
    if (!castObjPool_) {
        castObjPool_ = std::make_shared<Engine::NamedObjectPool>(GetWorld(), "HeroCastObjPool");
    }
    Creature* target = attackTarget();
    for (int i = 0; i < count; ++i) {
        const bool big = i == bigIndex && bigArrowPrefab.IsValid();
        const Engine::ObjectTemplate& shot = big ? bigArrowPrefab : config.castObj;
        Engine::SceneObject* arrow =
            castObjPool_->Spawn(shot, heroPos + glm::vec3(0.0f, projectileOffsetY, 0.0f),
                                config.castObjRotation, Game::CastObjNode());
        if (arrow == nullptr) {
            continue;
        }
        auto* projectile = arrow->GetComponent<Game::Projectile>();
        if (projectile == nullptr) {
            continue;
        }
        const std::weak_ptr<Engine::NamedObjectPool> pool = castObjPool_;
        const Engine::Ref<Engine::SceneObject> object(arrow);
        projectile->SetDestroyAction([pool, object] {
            Engine::SceneObject* live = object.Get();
            if (live == nullptr) {
                return;
            }
            if (auto owner = pool.lock(); owner && owner->IsSpawned(live)) {
                owner->Despawn(live);
            } else if (!owner) {
                live->Destroy();
            }
        });
        const float speed = std::min(formula.GetArrowFlySpeed(config.flySpeed) * 0.4f, 24.0f) +
                            formula.GetPlayerSpeedForward();
        glm::vec3 dir(-(static_cast<float>(i) - mid) * kArrowSpread, 0.0f, 1.0f);
        // An aimed volley without a target flies straight ahead.
        if (config.aimType == Skill::AimType::AttackTarget && target != nullptr) {
            dir = target->GetTransform().Position() - heroPos;
        }
        projectile->gameManager = gameManager;
        projectile->Setup(skill, speed, formula.GetArrowRange(config.atkRange),
                          formula.GetPierceCount(), dir);
    }
    OnArrowShoot.Invoke();
}

std::size_t BaseHero::CastObjectsOut() const {
    return castObjPool_ ? castObjPool_->CountSpawned() : 0;
}

int BaseHero::GetBigArrowIdx(int totalArrowCnt) const {
    if (!nextShootBigArrow) {
        return -1;
    }
    return static_cast<int>((static_cast<float>(totalArrowCnt) - 0.5f) * 0.5f);
}

void BaseHero::SetCastSkillCD(Skill::BaseSkill* skill) {
    Game::GameManager* run = Run();
    if (run == nullptr) {
        skill->SetFullCD(1.0f);
        return;
    }
    Game::PlayerData& sheet = run->m_PlayerData();
    switch (skill->skillType()) {
        case Skill::SkillType::ActiveSkill:
            skill->SetFullCD(sheet.ActiveSkill_CoolDownMultiplier);
            break;
        case Skill::SkillType::SkillAttack:
            skill->SetFullCD(sheet.Skill_CoolDownMultiplier);
            break;
        default:
            skill->SetFullCD(sheet.NormalAtk_CoolDownMultiplier);
            break;
    }
}

// --- upgrade skills ----------------------------------------------------------------------

Skill::BaseSkill* BaseHero::AddActiveSkill(
    const std::shared_ptr<const Skill::SkillConfig>& config) {
    if (!config) {
        return nullptr;
    }
    activeSkills.push_back(config->Create(*this));
    return activeSkills.back().get();
}

void BaseHero::CheckActiveSkillCast() {
    for (std::size_t i = 0; i < activeSkills.size(); ++i) {
        Skill::BaseSkill* skill = activeSkills[i].get();
        if (skill->config().IsAutoCast && skill->IsAvailable()) {
            CastSkill(skill).Detach();
            SetOtherActiveSkillCD(skill);
            OnUseActiveSkill.Invoke(skill);
        }
    }
}

void BaseHero::OnClickActiveSkill(Event::EventArgs& args) {
    if (args.empty()) {
        return;
    }
    const std::optional<std::string> name = Event::EventArgText(args[0]);
    Skill::BaseSkill* skill = nullptr;
    if (name && TryGetSkill(*name, skill) && skill->IsAvailable()) {
        CastSkill(skill).Detach();
        SetOtherActiveSkillCD(skill);
        OnUseActiveSkill.Invoke(skill);
    }
}

void BaseHero::SetOtherActiveSkillCD(Skill::BaseSkill* castSkill) {
    for (const auto& skill : activeSkills) {
        if (skill.get() == castSkill) {
            continue;
        }
        const float t =
            std::max(castSkill->animPlayCoolDown(),
                     std::max(otherSkillCD * ActiveSkillCoolDownMulti(), skill->GetCurCDTime()));
        skill->SetCDTime(t, -1.0f);
        OnSetSkillCDTime.Invoke(skill.get(), t);
    }
}

bool BaseHero::TryGetSkill(const std::string& name, Skill::BaseSkill*& skill) const {
    skill = GetActiveSkill(name);
    return skill != nullptr;
}

Skill::BaseSkill* BaseHero::GetActiveSkill(const std::string& skillName) const {
    for (const auto& skill : activeSkills) {
        if (skill->GetSkillName() == skillName) {
            return skill.get();
        }
    }
    return nullptr;
}

Skill::BaseSkill* BaseHero::GetSkill(Skill::SkillType type) const {
    for (const auto& skill : skills_) {
        if (skill->skillType() == type) {
            return skill.get();
        }
    }
    return nullptr;
}

glm::vec3 BaseHero::GetHeroPosition() const {
    return GetTransform().Position();
}

void BaseHero::UnlockActiveSkill(std::int32_t value, const char* name) {
    std::shared_ptr<const Skill::SkillConfig> config;
    if (value > 0 && activeSkillContainer &&
        activeSkillContainer->TryGetSkillConfig(name, config)) {
        AddActiveSkill(config);
    }
}

void BaseHero::AddSkillMultiArrow(std::int32_t value) {
    UnlockActiveSkill(value, Skill::PassiveSkillName::MultiArrow);
}

void BaseHero::AddSkillBigArrow(std::int32_t value) {
    UnlockActiveSkill(value, Skill::PassiveSkillName::BigArrow);
}

void BaseHero::AddSkillThunderArrow(std::int32_t value) {
    UnlockActiveSkill(value, Skill::PassiveSkillName::ThunderArrow);
}

void BaseHero::AddSkillMultiSword(std::int32_t value) {
    UnlockActiveSkill(value, Skill::PassiveSkillName::MultiSword);
}

void BaseHero::AddSkillBigSword(std::int32_t value) {
    UnlockActiveSkill(value, Skill::PassiveSkillName::BigFlySword);
}

void BaseHero::AddSkillThunderSword(std::int32_t value) {
    UnlockActiveSkill(value, Skill::PassiveSkillName::ThunderSword);
}

// --- summons -----------------------------------------------------------------------------

::Quarn::Creature::Enemy::PlayerMoveManager* BaseHero::Mover() const {
    if (const Game::GameManager* run = gameManager.Get()) {
        if (::Quarn::Creature::Enemy::PlayerMoveManager* mover = run->MoveManager()) {
            return mover;
        }
    }
    return GetSceneObject().GetComponentInParent<::Quarn::Creature::Enemy::PlayerMoveManager>();
}

void BaseHero::HookSummonCounts() {
    Game::GameManager* run = Run();
    if (run == nullptr || summonCountsHooked_) {
        return;
    }
    Game::PlayerData& sheet = run->m_PlayerData();
    sheet.Skill_UnitCount.OnValueUpdated.Add(this, &BaseHero::InitSummonSkill);
    sheet.Skill_BigSwordUnitCount.OnValueUpdated.Add(this, &BaseHero::InitSummonBigSword);
    sheet.Pet_DogCount.OnValueUpdated.Add(this, &BaseHero::InitSummonDog);
    sheet.Pet_DragonCount.OnValueUpdated.Add(this, &BaseHero::InitSummonDragon);
    summonCountsHooked_ = true;
}

void BaseHero::InitSummon() {
    for (std::size_t i = 0; i < skills_.size(); ++i) {
        if (skills_[i]->isSummonType) {
            CastSummon(skills_[i].get());
        }
    }
}

void BaseHero::InitSummon(const std::string& summonKey) {
    for (std::size_t i = 0; i < skills_.size(); ++i) {
        if (skills_[i]->isSummonType && skills_[i]->summonCountName() == summonKey) {
            CastSummon(skills_[i].get());
        }
    }
}

void BaseHero::InitSummonSkill(std::int32_t) {
    InitSummon("Skill_UnitCount");
}

void BaseHero::InitSummonBigSword(std::int32_t) {
    InitSummon("Skill_BigSwordUnitCount");
}

void BaseHero::InitSummonDog(std::int32_t) {
    InitSummon("Pet_DogCount");
}

void BaseHero::InitSummonDragon(std::int32_t) {
    InitSummon("Pet_DragonCount");
}

void BaseHero::CastSummon(Skill::BaseSkill* skill) {
    Game::GameManager* run = Run();
    if (skill == nullptr || run == nullptr) {
        return;
    }
    const int target = run->m_PlayerData().GetIntValue(skill->summonCountName());
    const int d = target - skill->summonCount;
    if (d < 0) {
        ReleaseSummons(skill, -d);
        return;
    }
    for (int i = 0; i < d; ++i) {
        Engine::SceneObject* copy = skill->castObj().IsValid()
                                        ? skill->castObj().Instantiate(GetWorld(), CastObjNode())
                                        : nullptr;
        ++skill->summonCount;
        Game::Summons* summon = copy != nullptr ? copy->GetComponent<Game::Summons>() : nullptr;
        if (summon == nullptr) {
            continue;
        }
        if (auto* mover = Mover()) {
            mover->onMove.Add(summon, &Game::Summons::OnMasterMove);
        }
        const Engine::Ref<BaseHero> self(this);
        summon->gameManager = gameManager;
        summon->Setup(skill, attackTarget(), [self] {
            BaseHero* hero = self.Get();
            return hero != nullptr ? hero->GetHeroPosition() : glm::vec3(0.0f);
        });
        onAttackTargetChange.Add(summon, &Game::Summons::OnAttackTargetChange);
        summonsList.emplace_back(summon);
    }
}

void BaseHero::UnhookSummon(Game::Summons& summon) {
    onAttackTargetChange.Remove(&summon, &Game::Summons::OnAttackTargetChange);
    if (auto* mover = Mover()) {
        mover->onMove.Remove(&summon, &Game::Summons::OnMasterMove);
    }
}

void BaseHero::ReleaseSummons(Skill::BaseSkill* skill, int releaseCount) {
    if (skill == nullptr || releaseCount <= 0) {
        return;
    }
    std::vector<std::size_t> picked;
    for (const bool out : {false, true}) {
        for (std::size_t i = summonsList.size();
             i-- > 0 && picked.size() < static_cast<std::size_t>(releaseCount);) {
            Game::Summons* summon = summonsList[i].Get();
            if (summon != nullptr && summon->ID() == skill->GetSkillName() &&
                summon->IsOut() == out) {
                picked.push_back(i);
            }
        }
    }
    std::sort(picked.begin(), picked.end(), std::greater<>());
    for (const std::size_t index : picked) {
        const Engine::Ref<Game::Summons> entry = summonsList[index];
        summonsList.erase(summonsList.begin() + static_cast<std::ptrdiff_t>(index));
        const Engine::Ref<BaseHero> self(this);
        if (Game::Summons* summon = entry.Get()) {
            summon->MarkRelease([self, entry] {
                BaseHero* hero = self.Get();
                Game::Summons* released = entry.Get();
                if (hero != nullptr && released != nullptr) {
                    hero->UnhookSummon(*released);
                }
            });
        }
    }
    skill->summonCount -= releaseCount;
}

void BaseHero::ReleaseSummons() {
    for (const Engine::Ref<Game::Summons>& entry : summonsList) {
        if (Game::Summons* summon = entry.Get()) {
            UnhookSummon(*summon);
            summon->GetSceneObject().Destroy();
        }
    }
    summonsList.clear();
    for (const auto& skill : skills_) {
        skill->summonCount = 0;
    }
}

// --- targeting ---------------------------------------------------------------------------

void BaseHero::UpdateAttackTarget() {
    if (!startFindTarget) {
        return;
    }
    const float heroZ = GetTransform().Position().z;
    // A target back in its pool (sent away as too far, or by a restart) is inactive: it is
    // dropped, or the hero would keep aiming at its empty place.
    if (Creature* current = attackTarget(); current != nullptr && current->CurrentHealth() > 0 &&
                                            current->IsActiveAndEnabled() &&
                                            current->GetTransform().Position().z >= heroZ) {
        if (auto* enemy = dynamic_cast<BaseEnemy*>(current)) {
            WatchTarget(*enemy);
        }
        return;
    }
    Game::GameManager* run = Run();
    if (run == nullptr || run->GameData().Enemy().empty()) {
        return;
    }
    BaseEnemy* found = GetNearestEnemy();
    // A boss wall and a boss still waiting for its meeting are not shot at (nor chased by the
    // summons, which follow this target).
    if (found != nullptr &&
        (!found->isReady || dynamic_cast<const Enemy::BossWallController*>(found) != nullptr)) {
        found = nullptr;
    }
    if (found != nullptr) {
        WatchTarget(*found);
    }
    ChangeAttackTarget(found);
}

void BaseHero::WatchTarget(BaseEnemy& target) {
    BaseEnemy* old = watchedTarget_.Get();
    if (old != nullptr && old != &target) {
        old->OnEnemyDeath.Remove(this, &BaseHero::OnTargetDead);
    }
    // The spawner empties a pooled enemy's death event when it hands the object out for a new
    // life, so the same object found again may no longer tell of its death: look every time.
    if (!target.OnEnemyDeath.Contains(this, &BaseHero::OnTargetDead)) {
        target.OnEnemyDeath.Add(this, &BaseHero::OnTargetDead);
    }
    watchedTarget_ = &target;
}

BaseEnemy* BaseHero::GetNearestEnemy() const {
    const glm::vec3 heroPos = GetTransform().Position();
    BaseEnemy* best = nullptr;
    float bestDistance = 0.0f;
    for (const Engine::Ref<BaseEnemy>& entry : Run()->GameData().Enemy()) {
        BaseEnemy* enemy = entry.Get();
        // The rival companion runs beside the hero; it is no one's target.
        if (enemy == nullptr || enemy->CurrentHealth() <= 0 ||
            dynamic_cast<const Enemy::BrotherMonsterController*>(enemy) != nullptr) {
            continue;
        }
        const glm::vec3 offset = enemy->GetTransform().Position() - heroPos;
        if (offset.z < 0.0f) {
            continue;
        }
        const float distance = glm::dot(offset, offset);
        if (best == nullptr || distance < bestDistance) {
            best = enemy;
            bestDistance = distance;
        }
    }
    return best;
}

void BaseHero::OnTargetDead(BaseEnemy* enemy) {
    if (enemy != nullptr) {
        enemy->OnEnemyDeath.Remove(this, &BaseHero::OnTargetDead);
    }
    if (watchedTarget_.Get() == enemy) {
        watchedTarget_ = nullptr;
    }
    attackTarget_ = nullptr;
    UpdateAttackTarget();
    // A dead enemy goes back to its pool whole: when none takes its place the summons are told,
    // or a sword still aimed at it would wait on its empty place for ever.
    if (attackTarget_.Get() == nullptr) {
        onAttackTargetChange.Invoke(nullptr);
    }
}

// --- health ------------------------------------------------------------------------------

void BaseHero::HealthValueChange(IWeapon*, DamageOrigin origin, std::int64_t change, bool isCrit,
                                 bool isHyperCrit) {
    Game::GameManager* run = Run();
    if (run == nullptr) {
        return;
    }
    auto& health = run->m_PlayerData().Health;
    if (change > 0) {
        const float healed = run->m_PlayerData().HealRate * static_cast<float>(change);
        health.SetValue(health.Value() +
                        static_cast<std::int64_t>(std::nearbyint(static_cast<double>(healed))));
        return;
    }
    health.SetValue(health.Value() + change);
    if (change < 0) {
        run->OnPlayerGetHurt.Invoke(origin, static_cast<float>(change), isCrit, isHyperCrit);
    }
}

void BaseHero::HealthPercentageChange(IWeapon* weapon, DamageOrigin origin, float percent) {
    Game::GameManager* run = Run();
    if (run == nullptr) {
        return;
    }
    HealthValueChange(weapon, origin, PercentChange(run->m_PlayerData().Health.Value(), percent),
                      false, false);
}

void BaseHero::UpdateHealth(std::int64_t newNum) {
    SetCurrentHealth(newNum);
    OnHealthUIUpdate.Invoke(CurrentHealth());
    if (CurrentHealth() > 0) {
        deathHandled_ = false;
        return;
    }
    // One death path per death: several hits landing on a dead hero (one frame of arrows and
    // bodies) do not open the revive or end the run again; a revive re-arms it.
    if (!deathHandled_) {
        deathHandled_ = true;
        OnDeath();
    }
}

void BaseHero::StealLife(std::int64_t value) {
    Game::GameManager* run = Run();
    if (run == nullptr || IsChallengeMode(run->CurMode())) {
        return;
    }
    auto& health = run->m_PlayerData().Health;
    health.SetValue(health.Value() + value);
}

void BaseHero::OnDeath() {
    Game::GameManager* run = Run();
    if (run == nullptr) {
        return;
    }
    if (IsChallengeMode(run->CurMode())) {
        Bus::Send<Bus::GameOver>(false);
        return;
    }
    if (run->m_PlayerData().ReviveTimes <= 0) {
        Bus::Send<Bus::YouAreDead>();
    } else {
        Bus::Send<Bus::ReviveByAbility>();
        Bus::Send<Bus::OpenRevivePanel>();
    }
}

void BaseHero::Reset() {
    ReleaseSummons();
    attackTarget_ = nullptr;
    for (const auto& skill : activeSkills) {
        skill->Reset();
    }
    InitSummon();
}

}  // namespace Quarn::Creature::Hero
