#include "creatures/enemy/BaseEnemy.h"

#include <algorithm>
#include <cmath>

#include "creatures/enemy/EnemyConfig.h"
#include "creatures/enemy/ui/HealthUIController.h"
#include "creatures/hero/BaseHero.h"
#include "creatures/skills/BaseSkill.h"
#include "engine/async/Ease.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "run/GameManager.h"
#include "run/RunRandom.h"
#include "run/stats/DamageStatistic.h"
#include "run/status/AbnormalStatusManager.h"
#include "run/status/ConditionIconController.h"
#include "run/world/WorldGenerator.h"

namespace Quarn::Creature::Enemy {

namespace {

constexpr std::uint64_t kSkillChoiceSeed = 0xE1E5'C0DEu;

// Under the default rounding mode a tie goes to the even neighbour: 2.5 gives 2 and 3.5 gives 4.
std::int64_t RoundHalfEven(float value) {
    return static_cast<std::int64_t>(std::nearbyint(static_cast<double>(value)));
}

// The defence an enemy carries as a status, for as long as a run can last.
Game::AbnormalStatusData DefenseStatus(float defense, bool chooseBigger) {
    Game::AbnormalStatusData status(EnemyCondition::Defense_Value, defense, 9999.0f);
    status.chooseBigger = chooseBigger;
    return status;
}

}  // namespace

BaseEnemy::BaseEnemy() {
    // Holds only until Init, which replaces it with the configured wait, or with 1 for a plain
    // configuration.
    otherSkillCD = 0.5f;
}

// One generator serves all enemies, so a draw by one shifts what the next one gets. Repeating a
// run therefore also depends on enemies drawing in the same order.
Engine::Random& BaseEnemy::SkillChoiceRandom() {
    static Game::RunSeededRandom random(kSkillChoiceSeed);
    return random.Get();
}

void BaseEnemy::OnCreate() {
    // The hurt punch scales from this value and returns to it. A scale set on the enemy later is
    // overwritten by the next punch unless originScale changes too.
    originScale = GetTransform().LocalScale();
}

void BaseEnemy::OnDestroy() {
    // The run can outlive the enemy, so its meeting event must not keep a listener on a destroyed
    // object.
    StopWaitingForMeeting();
}

void BaseEnemy::SetCurrentHealth(std::int64_t health) {
    Creature::SetCurrentHealth(health);
    if (OnHealthUIUpdate.Count() > 0) {
        OnHealthUIUpdate.Invoke(CurrentHealth());
    }
}

const EnemyConfig* BaseEnemy::GetEnemyConfig() const {
    return dynamic_cast<const EnemyConfig*>(baseConfig_.get());
}

void BaseEnemy::Init(std::shared_ptr<const CreatureConfig> creatureConfig, float hp, float atk) {
    StopWaitingForMeeting();
    DropStrayChildren();
    Creature::Init(creatureConfig, hp, atk);
    // Read only after the base Init, which has to have stored the configuration; it is
    // dereferenced without a test, so a life needs a non-null one.
    const CreatureConfig& config = *baseConfig_;
    // A MaxHealth of 25 with hp 1.5 gives 37.5 and rounds to 38; with hp 0.5 it gives 12.5 and
    // rounds to 12.
    m_maxHealth = RoundHalfEven(static_cast<float>(config.MaxHealth) * hp);
    SetCurrentHealth(m_maxHealth);
    SetAttack(static_cast<float>(config.Attack) * atk);
    SetDefense(config.Defense);
    if (HealthUIController* label = hpUIController.Get()) {
        label->Init(this, m_maxHealth);
    }
    hpCoef = hp;
    atkCoef = atk;
    const EnemyConfig* enemyConfig = GetEnemyConfig();
    otherSkillCD = enemyConfig != nullptr ? enemyConfig->otherSkillCD : 1.0f;
    // The pointer does not own its skill, so one from an earlier life must not survive. The match
    // is by identity of the configuration asset, and it stays null when no skill of this enemy was
    // built from that asset.
    UltimateSkill = nullptr;
    if (enemyConfig != nullptr && enemyConfig->UltimateSkill != nullptr) {
        for (const auto& skill : Skills()) {
            if (skill->configPtr() == enemyConfig->UltimateSkill) {
                UltimateSkill = skill.get();
                break;
            }
        }
    }
    isDead_ = false;
    isReady = true;
    actionSpeedCoef = 1.0f;
    punchElapsed_ = -1.0f;
    // A pooled enemy starts its next life without the statuses of the last.
    if (Game::AbnormalStatusManager* statuses = castedStatusManager.Get()) {
        statuses->Init(Run());
    }
    // Has to come after the status set was initialised, or the new life would lose it. With zero
    // defence no status is added, and GetStatusValue reads 0 all the same.
    if (Defense() > 0.0f) {
        AddCastedStatus(DefenseStatus(Defense(), /*chooseBigger=*/true));
    }
}

void BaseEnemy::InitType(Quarn::Enemy::EnemyType type) {
    m_enemyType = type;
    if (HealthUIController* label = hpUIController.Get()) {
        label->SetEnemyIcon(static_cast<int>(type));
    }
    if (Quarn::Enemy::IsBigBossType(type)) {
        isReady = false;
        if (Game::GameManager* run = Run()) {
            run->OnBigBossMeet.Add(this, &BaseEnemy::CheckReady);
            waitingForMeeting_ = true;
        }
    }
}

// The listener stays registered after a successful check; Init, OnDeath or OnDestroy takes it off
// through StopWaitingForMeeting.
void BaseEnemy::CheckReady(BaseEnemy* boss) {
    if (boss == nullptr || !Game::WorldGenerator::IsExist()) {
        return;
    }
    const Game::AreaNode* current = Game::WorldGenerator::Instance()->curAreaNode;
    if (current != nullptr && boss->AreaID == current->ID) {
        isReady = true;
        // Makes these cooldowns count from the meeting, not from the time the boss stood waiting.
        ResetDisableSkill();
    }
}

void BaseEnemy::ResetDisableSkill() {
    for (const auto& skill : Skills()) {
        if (skill->IsInitialDisable()) {
            skill->SetFullCD(1.0f);
        }
    }
}

void BaseEnemy::DropStrayChildren() {
    Engine::SceneObject& self = GetSceneObject();
    if (!partsTaken_) {
        // The first life starts right after the template was built: what hangs here now is it.
        for (size_t k = 0; k < self.ChildCount(); ++k) {
            templateParts_.emplace_back(self.GetChild(k));
        }
        partsTaken_ = true;
        return;
    }
    // By position, not over a copy of the list: a destruction waits for the frame's end, so
    // the children stay as they are meanwhile.
    for (size_t k = 0; k < self.ChildCount(); ++k) {
        Engine::SceneObject* child = self.GetChild(k);
        // The status badges are the enemy's own, made when a status first needs one and kept
        // for reuse in every later life.
        const bool part = std::any_of(templateParts_.begin(), templateParts_.end(),
                                      [child](const auto& own) { return own.Get() == child; }) ||
                          child->GetComponent<Game::ConditionIconController>() != nullptr;
        if (!part) {
            child->Destroy();
        }
    }
}

void BaseEnemy::StopWaitingForMeeting() {
    // The flag makes repeated calls harmless. It is cleared below even when there is no run left
    // to unregister from.
    if (Game::GameManager* run = Run(); waitingForMeeting_ && run != nullptr) {
        run->OnBigBossMeet.Remove(this, &BaseEnemy::CheckReady);
    }
    waitingForMeeting_ = false;
}

Quarn::Enemy::EnemyType BaseEnemy::EnemyType() const {
    if (m_enemyType == Quarn::Enemy::EnemyType::Undefined) {
        // An enemy whose InitType has not run yet is only logged; the caller still receives
        // Undefined and has to cope with it.
        Engine::Log::Error("m_enemyType == EnemyType.Undefined");
    }
    return m_enemyType;
}

Engine::Transform& BaseEnemy::ProjectileShootOrigin() {
    if (Engine::SceneObject* origin = m_projectileShootOrigin.Get()) {
        return origin->GetTransform();
    }
    return GetTransform();
}

// --- per frame ---------------------------------------------------------------------------

void BaseEnemy::OnUpdate() {
    if (isReady && !isDead_) {
        sighting_.valid = false;
        UpdateAttackTarget();
        CheckSkillCast();
        CheckRecycle();
        sighting_.valid = false;
    }
    if (!(punchElapsed_ < 0.0f)) {  // the punch's own test, before the clock is looked up
        StepPunch(GetWorld().GetTime().deltaTime);
    }
}

void BaseEnemy::UpdateAttackTarget() {
    if (attackTarget_.Get() != nullptr || Run() == nullptr) {
        return;
    }
    // Stored without raising the target change: the enemy only ever aims at the hero.
    if (Game::BaseHero* hero = Run()->GameData().Hero()) {
        attackTarget_ = static_cast<Creature*>(hero);
    }
}

void BaseEnemy::CheckSkillCast() {
    if (Skill::BaseSkill* skill = GetRandomAvailableSkill()) {
        // A cast may move the enemy or its target at once.
        sighting_.valid = false;
        CastSkill(skill).Detach();
    }
}

Skill::BaseSkill* BaseEnemy::GetRandomAvailableSkill() {
    randomSkillStorage.clear();
    Creature* target = attackTarget_.Get();
    if (target == nullptr) {
        return nullptr;
    }
    const glm::vec3 targetPosition = target->GetSceneObject().GetTransform().Position();
    const glm::vec3 ownPosition = GetSceneObject().GetTransform().Position();
    sighting_ = Sighting{target, targetPosition.z, ownPosition.z, true};
    const glm::vec3 offset = targetPosition - ownPosition;
    const float distance =
        std::sqrt(offset.x * offset.x + offset.y * offset.y + offset.z * offset.z);
    // Most updates find the target beyond every range: then no cooldown needs asking.
    if (!(distance < SkillReach())) {
        return nullptr;
    }
    for (const auto& skill : Skills()) {
        if (skill->isSummonType) {
            continue;
        }
        if (distance < skill->atkRange() && skill->IsAvailable()) {
            randomSkillStorage.push_back(skill.get());
        }
    }
    if (randomSkillStorage.empty()) {
        return nullptr;
    }
    const int index = SkillChoiceRandom().Range(0, static_cast<int>(randomSkillStorage.size()));
    return randomSkillStorage[static_cast<std::size_t>(index)];
}

bool BaseEnemy::IsHeroExceedTooFar() const {
    const Creature* target = attackTarget_.Get();
    if (target == nullptr) {
        return false;
    }
    if (sighting_.valid && sighting_.target == target) {
        return sighting_.targetZ - sighting_.ownZ > RecycleDist;
    }
    return target->GetTransform().Position().z - GetTransform().Position().z > RecycleDist;
}

void BaseEnemy::CheckRecycle() {
    if (!IsActiveAndEnabled()) {
        return;
    }
    // The test of IsHeroExceedTooFar on the skill choice's reading, without the call: every
    // enemy makes it every frame.
    const bool tooFar = sighting_.valid && sighting_.target == attackTarget_.Get()
                            ? sighting_.targetZ - sighting_.ownZ > RecycleDist
                            : IsHeroExceedTooFar();
    if (!tooFar) {
        return;
    }
    OnHeroTooFar.Invoke(this);
    RecycleCastObj();
}

// --- health ------------------------------------------------------------------------------

void BaseEnemy::HealthValueChange(IWeapon* weapon, DamageOrigin origin, std::int64_t change,
                                  bool isCrit, bool isHyperCrit) {
    // Healing is refused here as well as damage, and the weapon gets no callback for a refused
    // change.
    if (!isReady || isDead_) {
        return;
    }
    SetCurrentHealth(CurrentHealth() + change);
    // Every change floats as a number, except a body collision's.
    if (origin != DamageOrigin::EnemyCollision && lifeChangeUIController_) {
        lifeChangeDisplay_->ShowLifeChange(origin, static_cast<float>(change), isCrit, isHyperCrit);
    }
    if (weapon != nullptr) {
        // The weapon is called before OnDeath, so it still meets an enemy with its skills that has
        // not yet raised its death events. Health is read again afterwards because the callback
        // may have changed it.
        weapon->OnHitEnemy(this, change, isCrit, isHyperCrit);
        if (CurrentHealth() <= 0) {
            weapon->OnKillEnemy(this);
        }
    }
    // A weapon callback may already have ended this life through a nested change; OnDeath then
    // returns at its isDead_ test.
    if (CurrentHealth() <= 0) {
        OnDeath();
    }
    // Runs after a death too, so the object must outlive OnDeath: neither a death listener nor the
    // destroy action may free it on the spot.
    GetHurt(static_cast<float>(change));
    if (change < 0) {
        if (Utility::DamageStatistic* statistic = Utility::DamageStatistic::Instance()) {
            // Counts the whole change, overkill included: a hit of -50 on an enemy with 30 health
            // adds 50.
            statistic->CauseDamage(origin, static_cast<float>(-change));
        }
    }
}

void BaseEnemy::HealthPercentageChange(IWeapon* weapon, DamageOrigin origin, float percent) {
    // The share is taken of the current health, not the maximum, and the result passes the same
    // gates as a flat change.
    HealthValueChange(weapon, origin, PercentChange(CurrentHealth(), percent), false, false);
}

void BaseEnemy::OnDeath() {
    if (isDead_) {
        return;
    }
    // Set before any event is raised, so a listener that strikes the enemy again cannot start a
    // second death.
    isDead_ = true;
    isReady = false;
    // The spawner empties the death event when it hands out the next life, so listeners of an
    // enemy made outside a pool (training dummies) stay for its later lives.
    OnEnemyDeath.Invoke(this);
    Game::GameManager* run = Run();
    if (run != nullptr) {
        // A pool's release took it out already; an enemy from no pool leaves the list here.
        run->GameData().RemoveEnemy(this);
        // Raised after the removal, so the run's listeners find the enemy already gone from the
        // list.
        run->OnEnemyDeath.Invoke(this);
    }
    RecycleCastObj();
    // Must precede ReleaseSkills, because it walks the skills that call gives up.
    EndSkillProcess();
    StopWaitingForMeeting();
    // The skills go with this life: their counters stop ticking for a creature in the pool.
    ReleaseSkills();
    UltimateSkill = nullptr;
    // Released by its pool during the death event: nothing more to do.
    if (!GetSceneObject().ActiveInHierarchy()) {
        return;
    }
    if (destroyAction_) {
        destroyAction_();
    } else {
        GetSceneObject().Destroy();
    }
}

void BaseEnemy::EndSkillProcess() {
    for (const auto& skill : Skills()) {
        skill->EndSkillProcess();
    }
}

// --- hurt punch --------------------------------------------------------------------------

void BaseEnemy::GetHurt(float decreaseValue) {
    if (decreaseValue >= 0.0f) {
        return;
    }
    const float scaleX = GetTransform().LocalScale().x;
    // Guards the division below.
    if (scaleX <= 0.0f) {
        return;
    }
    // At scale 1 with the default 0.05 this gives 1.05 and a punch starts. A hit while the enemy
    // is already swollen to 1.045 gives about 1.005, below the limit, so rapid hits do not keep
    // restarting the punch near its peak.
    const float k = (1.0f + hurtPunchScale) / scaleX;
    if (k < 1.01f) {
        return;
    }
    GetTransform().SetLocalScale(originScale);
    punchPeak_ = k;
    punchElapsed_ = 0.0f;
}

void BaseEnemy::StepPunch(float deltaTime) {
    // A negative time marks that no punch is running.
    if (punchElapsed_ < 0.0f) {
        return;
    }
    const float half = hurtPunchTime * 0.5f;
    punchElapsed_ += deltaTime;
    // Setting the exact original scale leaves no rounding remainder, and a frame longer than the
    // whole punch ends it in one step. The test on half also protects the divisions below.
    if (half <= 0.0f || punchElapsed_ >= hurtPunchTime) {
        GetTransform().SetLocalScale(originScale);
        punchElapsed_ = -1.0f;
        return;
    }
    if (punchElapsed_ < half) {
        // With the default times and a peak of 1.05, 0.025 seconds is half of the growing part;
        // OutQuad turns 0.5 into 0.75, so the scale is 1.0375 times the original.
        const float t = Engine::Easing::Evaluate(Engine::Ease::OutQuad, punchElapsed_ / half);
        GetTransform().SetLocalScale(originScale * (1.0f + (punchPeak_ - 1.0f) * t));
        return;
    }
    // The shrinking half starts from the authored peak, as the punch was designed.
    const float t = Engine::Easing::Evaluate(Engine::Ease::InBounce, (punchElapsed_ - half) / half);
    const glm::vec3 from = originScale * (1.0f + hurtPunchScale);
    GetTransform().SetLocalScale(from + (originScale - from) * t);
}

// --- statuses and drops ------------------------------------------------------------------

void BaseEnemy::AddCastedStatus(const Game::AbnormalStatusData& statusData) {
    if (Game::AbnormalStatusManager* statuses = castedStatusManager.Get()) {
        // The status set receives an object of its own, so the caller may pass a temporary, as
        // DefenseStatus does.
        auto added = std::make_shared<Game::AbnormalStatusData>(statusData);
        // The copy takes the default merge; the caller's merge rule goes with it.
        added->chooseBigger = statusData.chooseBigger;
        statuses->AddStatus(std::move(added));
    }
}

float BaseEnemy::GetStatusValue(EnemyCondition condition) const {
    const auto status = GetCastedStatus(condition);
    return status != nullptr ? status->value : 0.0f;
}

std::shared_ptr<Game::AbnormalStatusData> BaseEnemy::GetCastedStatus(
    EnemyCondition condition) const {
    const Game::AbnormalStatusManager* statuses = castedStatusManager.Get();
    return statuses != nullptr ? statuses->GetAllStatus(condition) : nullptr;
}

std::optional<int> BaseEnemy::GetStatusCount() const {
    const Game::AbnormalStatusManager* statuses = castedStatusManager.Get();
    if (statuses == nullptr) {
        return std::nullopt;
    }
    return statuses->GetStatusCount();
}

void BaseEnemy::SubDefPercent(float subPercent) {
    // Repeated calls compound: a defence of 20 lowered by 0.25 becomes 15, and then 11.25. The
    // status below must be built after this line to carry the new value.
    SetDefense((1.0f - subPercent) * Defense());
    AddCastedStatus(DefenseStatus(Defense(), /*chooseBigger=*/false));
}

bool BaseEnemy::TryGetEnemyDrop(std::string& item) const {
    const EnemyConfig* config = GetEnemyConfig();
    // The argument is overwritten in either case, so a false result leaves it empty. The drop is
    // read at call time because an event area may change it during the run.
    item = config != nullptr ? config->DropItem : std::string();
    return !item.empty();
}

}  // namespace Quarn::Creature::Enemy
