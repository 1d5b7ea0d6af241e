// PetBattleScrolls: the battle effects deployed pets bring into a run, each one a scroll.
#include "scrolls/petbattle/PetBattleScrolls.h"

#include <cmath>
#include <glm/geometric.hpp>
#include <utility>

#include "creatures/IWeapon.h"
#include "creatures/enemy/BaseEnemy.h"
#include "engine/assets/TemplateRegistry.h"
#include "engine/async/Awaitables.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "framework/save/GameSave.h"
#include "framework/tables/RowReader.h"
#include "run/GameManager.h"
#include "run/PlayerData.h"
#include "run/buffs/TempBuffManager.h"
#include "run/formula/GameFormula.h"
#include "run/pets/BasePet.h"
#include "run/pets/PetManager.h"
#include "run/pools/HeroCastObjPoolManager.h"
#include "run/weapons/PetProjectile.h"
#include "scrolls/ScrollManager.h"
#include "scrolls/counters/ScrollBuffs.h"

namespace Quarn::Game {

namespace {

// Runs what deployed pets do in a battle: shooting enemies, cursing bosses, giving a standing
// bonus and roaring for timed buffs. UpdateCurrentValue first ties a scroll to its pet's row and
// level. The attacking and roaring scrolls then count a cooldown down on the scroll manager's
// fixed step and, when it runs out, start a detached task that waits for its template and acts.
// The attacks share BasePetAttackScroll::Shoot, which takes a projectile from the pool and aims
// it. Since tasks span waits, they look up the run, the pet and the target again after waiting.
constexpr float kShotGapSeconds = 0.2f;
constexpr float kAfterAttackSeconds = 0.3f;
constexpr float kBossNotReadyRetry = 1.0f;
// Caps the shot's own speed only; Shoot adds the player's forward speed on top of it.
constexpr float kMaxShotSpeed = 24.0f;
constexpr float kShotReachExtra = 1.5f;
const glm::vec3 kShotOffset{0.0f, 0.5f, 0.2f};
const glm::vec3 kRoarScale{0.15f, 0.3f, 0.15f};

// The weapon a pet shot stands for in the damage formula; it only picks the formula's terms,
// so it hears nothing of the hits it makes.
class WeaponMarker final : public IWeapon {
public:
    explicit WeaponMarker(WeaponKind kind) : kind_(kind) {}
    void OnHitEnemy(BaseEnemy*, std::int64_t, bool, bool) override {}
    void OnKillEnemy(BaseEnemy*) override {}
    float GetHealMulti() override { return 0.0f; }
    WeaponKind Kind() const override { return kind_; }

private:
    WeaponKind kind_;
};

WeaponMarker& ArrowMarker() {
    // One marker serves all shots and lives until the program ends, so the pointer handed to a
    // projectile stays valid however long the shot flies.
    static WeaponMarker marker(WeaponKind::Arrow);
    return marker;
}

WeaponMarker& SwordMarker() {
    static WeaponMarker marker(WeaponKind::Sword);
    return marker;
}

ScrollManager* RunScrolls(GameManager* run) {
    return run != nullptr ? run->m_ScrollManager.Get() : nullptr;
}

// Makes a level direction of length 1: (3, 4, 4) becomes (0.6, 0, 0.8). A direction that is almost
// straight up or down has no usable heading and becomes +z.
glm::vec3 Flat(glm::vec3 dir) {
    dir.y = 0.0f;
    if (dir.x * dir.x + dir.z * dir.z < 1e-6f) {
        return {0.0f, 0.0f, 1.0f};
    }
    const float length = glm::length(dir);
    return length > 1e-5f ? dir / length : glm::vec3(0.0f);
}

// The detached work of a pet scroll runs owned by the run manager (its first parameter), so a
// run that ends stops it at its next wait.
Engine::Task<void> LoadShotOwned(GameManager* /*run*/, BasePetAttackScroll* scroll) {
    co_await scroll->EnsureProjectileLoaded();
}

Engine::Task<void> LoadRoarOwned(GameManager* /*run*/, PetRoarSkillScroll* scroll) {
    co_await scroll->EnsureEffectLoaded();
}

Engine::Task<void> RoarOwned(GameManager* /*run*/, PetRoarSkillScroll* scroll) {
    co_await scroll->Roar();
}

// Fires count shots one after another, then looks for the next enemy. Three shots take at least 3
// x 0.2 + 0.3 = 0.9 seconds, as the gap also follows the last one. A shot that could not be made
// ends the series, and the regular cooldown carries on.
Engine::Task<void> ShootHimOwned(GameManager* run, PetEnconterAttackScroll* scroll,
                                 Engine::Ref<BaseEnemy> target, int count, bool crit, bool hyper) {
    const Engine::Ref<GameManager> alive(run);
    for (int i = 0; i < count; ++i) {
        PetProjectile* shot = co_await scroll->Shoot(target, scroll->damageRatio(), crit, hyper);
        // The run may have ended while Shoot was waiting, so it is tested before the next delay.
        if (shot == nullptr || !alive) {
            co_return;
        }
        co_await Engine::Delay(kShotGapSeconds);
    }
    co_await Engine::Delay(kAfterAttackSeconds);
    // The scroll may have been given to another run during the delays; this task must not touch
    // that run's cooldown.
    if (!alive || scroll->gameManager.Get() != run) {
        co_return;
    }
    // Set before the check, because CheckEnemyDist may shorten it to the boss retry time. Checking
    // straight away lets a waiting enemy be shot without sitting out a full cooldown.
    scroll->m_cooldown = PetEnconterAttackScroll::maxCoolDown;
    scroll->CheckEnemyDist();
}

// Fires an ordinary shot and then turns it into a curse: its damage is a share of the boss's
// maximum health, so a ratio of 0.1 against 5000 gives 500. This has to come after Shoot, which
// clears trueDmg on every shot it hands out.
Engine::Task<void> CurseShotOwned(GameManager* run, PetCurseEnemyScroll* scroll,
                                  Engine::Ref<BaseEnemy> boss) {
    const Engine::Ref<GameManager> alive(run);
    PetProjectile* shot = co_await scroll->Shoot(boss, scroll->damageRatio(), false, false);
    // Looked up only after the wait, since the boss can be gone by the time the projectile is
    // loaded.
    BaseEnemy* target = boss.Get();
    if (shot == nullptr || !alive || target == nullptr) {
        co_return;
    }
    shot->SetupPetProjectileRealDmg(scroll->damageRatio() *
                                    static_cast<float>(target->MaxHealth()));
    shot->SetupPetProjectileOnlyTarget(target);
}

Engine::Task<void> IntervalShotOwned(GameManager* /*run*/, PetIntervalAttackScroll* scroll,
                                     Engine::Ref<BaseEnemy> target, bool crit, bool hyper) {
    co_await scroll->Shoot(target, scroll->damageRatio(), crit, hyper);
}

}  // namespace

// --- BasePetScroll ---

void BasePetScroll::UpdateCurrentValue() {
    const PetManager* pets = PetManager::Instance();
    const PetConfig* config = pets != nullptr ? pets->Config() : nullptr;
    const PetConfig::PetData* row = nullptr;
    if (config != nullptr) {
        for (const PetConfig::PetData& pet : config->PetDatas) {
            if (pet.battleEffect.get() == this) {
                row = &pet;
                break;
            }
        }
    }
    // A scroll that belongs to no pet row gets the base plus one increase, and petData and PetID
    // keep what they had.
    if (row == nullptr) {
        currentLevelValue = keyValueBase + keyValueIncrease;
        return;
    }
    petData = row;
    PetID = row->ID;
    GameManager* run = gameManager.Get();
    // Outside a run the level comes from the scroll book's save; a pet without an entry, or no
    // save at all, counts as level 0.
    const Common::GameSave* save = run != nullptr ? run->SaveData() : CurrentScrollBookSave();
    const int level = save != nullptr ? save->Pet_Level.GetValueOrDefault(PetID, 0) : 0;
    currentLevelValue = keyValueBase + keyValueIncrease * static_cast<float>(level / 10);
}

// Looks up by the PetID that UpdateCurrentValue stores. Callers must expect null, when there is no
// pet manager or it has no pet under that ID.
BasePet* BasePetScroll::DeployedPet() const {
    const PetManager* pets = PetManager::Instance();
    return pets != nullptr ? pets->GetPet(PetID) : nullptr;
}

// Loads a template once and keeps it in loaded. The key, handle and loaded arguments are
// references used again after the wait, so they must outlive the task; the callers here pass
// members of the scroll.
Engine::Task<bool> BasePetScroll::EnsureLoaded(const std::string& key,
                                               Engine::TemplateHandle& handle,
                                               std::optional<Engine::ObjectTemplate>& loaded,
                                               const char* what) {
    if (loaded && loaded->IsValid()) {
        co_return true;
    }
    // Only an untouched handle starts a load. A caller that comes while one is under way waits for
    // that same load.
    if (handle.Status() == Engine::AssetStatus::None) {
        GameManager* run = gameManager.Get();
        Engine::TemplateRegistry* registry = run != nullptr ? run->templates : nullptr;
        if (registry == nullptr || key.empty()) {
            Engine::Log::Error("[PetEnconterAttackScroll] Load {} failed: {}", what, key);
            co_return false;
        }
        handle = registry->LoadAsync(key);
    }
    // Copied: the asset's handle may be replaced while this waits.
    const Engine::TemplateHandle waiting = handle;
    co_await waiting.Completion();
    if (const Engine::ObjectTemplate* result = waiting.Get()) {
        loaded = *result;
        co_return true;
    }
    Engine::Log::Error("[PetEnconterAttackScroll] Load {} failed: {}", what, key);
    loaded.reset();
    co_return false;
}

// --- BasePetAttackScroll ---

void BasePetAttackScroll::OnTrigger() {
    // Starts loading at the grant so that the first shot need not wait; Shoot still waits for the
    // load itself if it comes too early.
    if (GameManager* run = gameManager.Get()) {
        LoadShotOwned(run, this).Detach();
    }
}

// There is nothing to take back here: the loaded template stays for a later grant, and derived
// scrolls clear their own hooks.
void BasePetAttackScroll::Remove(int /*activeTimes*/) {}

void BasePetAttackScroll::ReadOwnFields(RowReader& row) {
    std::int32_t type = 0;
    row.Read("baseDamageType", type)
        .Read("m_projectileTemplate", m_projectileTemplate)
        .Read("m_projectileSpeedMultiplier", m_projectileSpeedMultiplier);
    // Just the number 1 selects the sword; every other number, and the 0 that type starts with,
    // means arrows.
    baseDamageType = type == 1 ? DamageSourceType::Sword : DamageSourceType::Arrow;
}

Engine::Task<bool> BasePetAttackScroll::EnsureProjectileLoaded() {
    return EnsureLoaded(m_projectileTemplate, _projectileHandle, _projectileAsset, "projectile");
}

// Returns the launched shot, or null when the template, run, pool, object, starting point or
// projectile component is missing. The damage type picks which weapon's speed and range the shot
// borrows, so upgrades to that weapon carry over to the pet.
Engine::Task<PetProjectile*> BasePetAttackScroll::Shoot(Engine::Ref<BaseEnemy> target,
                                                        float damageRatio, bool forceCrit,
                                                        bool forceHyperCrit) {
    co_await EnsureProjectileLoaded();
    // Read after the wait and not before, because the scroll's run can change while the template
    // loads.
    GameManager* run = gameManager.Get();
    auto* pool = HeroCastObjPoolManager::Instance();
    if (!_projectileAsset || run == nullptr || pool == nullptr) {
        Engine::Log::Error("_projectileAsset ==null");
        co_return nullptr;
    }
    Engine::SceneObject* object = pool->GetCastObj(*_projectileAsset, run->GetCastObjNode());
    if (object == nullptr) {
        co_return nullptr;
    }
    BasePet* pet = DeployedPet();
    // Without a deployed pet the shot leaves from the hero.
    Engine::SceneObject* origin = pet != nullptr ? &pet->GetSceneObject() : run->GetHeros();
    if (origin == nullptr) {
        co_return nullptr;
    }
    const glm::vec3 from = origin->GetTransform().Position();
    glm::vec3 dir = origin->GetTransform().Forward();
    // If the target is gone by now, the shot is still fired, straight ahead along the origin's
    // forward direction.
    if (BaseEnemy* enemy = target.Get()) {
        const glm::vec3 to = enemy->GetTransform().Position() - from;
        const float length = glm::length(to);
        dir = length > 1e-5f ? to / length : glm::vec3(0.0f);
    }
    // Height differences are dropped, so the shot flies level whatever the target's height.
    dir = Flat(dir);
    object->GetTransform().SetPosition(from + kShotOffset);
    auto* shot = object->GetComponent<PetProjectile>();
    if (shot == nullptr) {
        co_return nullptr;
    }
    IWeapon* marker = nullptr;
    float speed = 1.0f;
    float reach = 1.0f;
    GameFormula& formula = run->Formula();
    if (baseDamageType == DamageSourceType::Sword) {
        marker = &SwordMarker();
        speed = formula.GetFlySwordSpeed();
        reach = formula.GetFlySwordDistance();
    } else {
        marker = &ArrowMarker();
        speed = formula.GetArrowFlySpeed();
        reach = formula.GetArrowRange();
    }
    shot->Reset();
    // A pooled shot may have carried a curse's fixed damage: every shot starts on the formula.
    shot->trueDmg.reset();
    shot->gameManager = run;
    // The cap applies before the player's speed is added, so that a running hero does not catch up
    // with the shots. A weapon speed of 100 with multiplier 1 gives 40, capped to 24; with the
    // player at 5 the shot flies at 29.
    shot->Setup(nullptr,
                std::min(speed * 0.4f * m_projectileSpeedMultiplier, kMaxShotSpeed) +
                    formula.GetPlayerSpeedForward(),
                reach + kShotReachExtra, 0, dir);
    shot->SetupPetProjectile(marker, damageRatio, forceCrit, forceHyperCrit);
    if (pet != nullptr) {
        pet->PlayShoot();
    }
    co_return shot;
}

// --- PetEnconterAttackScroll ---

void PetEnconterAttackScroll::OnTrigger() {
    BasePetAttackScroll::OnTrigger();
    // Zero makes the first fixed step look for an enemy at once.
    m_cooldown = 0.0f;
    GameManager* run = gameManager.Get();
    ScrollManager* scrolls = RunScrolls(run);
    if (run != nullptr && scrolls != nullptr) {
        hooks_.Hook(*run, run->OnGenerateEnemy, this, &PetEnconterAttackScroll::OnGenerateEnemy);
        hooks_.Hook(*scrolls, scrolls->FixedUpdateEvent, this,
                    &PetEnconterAttackScroll::FixedUpdateEvent);
    }
}

void PetEnconterAttackScroll::Remove(int activeTimes) {
    BasePetAttackScroll::Remove(activeTimes);
    hooks_.Clear();
    // Cleared so that a shooting series still under way finds no further target when it looks for
    // one.
    m_pendingEnemies.clear();
}

void PetEnconterAttackScroll::ResetValue() {
    // Enemies met in an earlier run are no targets of this one.
    m_pendingEnemies.clear();
    m_cooldown = 0.0f;
}

void PetEnconterAttackScroll::ReadOwnFields(RowReader& row) {
    BasePetAttackScroll::ReadOwnFields(row);
    row.Read("projectileCount", projectileCount)
        .Read("m_forceCrit", m_forceCrit)
        .Read("m_forceHyperCrit", m_forceHyperCrit);
}

void PetEnconterAttackScroll::OnGenerateEnemy(BaseEnemy* enemy) {
    // Each new enemy waits in the list until it is shot at or dropped by NearestPending, which
    // also weeds out empty references.
    m_pendingEnemies.emplace_back(enemy);
}

void PetEnconterAttackScroll::FixedUpdateEvent(float deltaTime) {
    m_cooldown -= deltaTime;
    if (m_cooldown <= 0.0f) {
        // Restarted before the check, as CheckEnemyDist may replace it with the shorter boss retry
        // time.
        m_cooldown = maxCoolDown;
        CheckEnemyDist();
    }
}

// Returns the nearest waiting enemy ahead of the hero and writes the gap to distance, which is
// left alone when the result is null. Only z counts, not the sideways offset: with the hero at 100
// and enemies at 95, 112 and 107, the first is dropped and the last returned with a gap of 7.
BaseEnemy* PetEnconterAttackScroll::NearestPending(bool bossesOnly, float& distance) {
    GameManager* run = gameManager.Get();
    Engine::SceneObject* heroNode = run != nullptr ? run->GetHeros() : nullptr;
    if (heroNode == nullptr) {
        return nullptr;
    }
    const float heroZ = heroNode->GetTransform().Position().z;
    // Removal is for good: an enemy that is dead, gone or already passed is not considered again.
    // It also has to come before the search below, which uses each entry without testing it.
    std::erase_if(m_pendingEnemies, [&](const Engine::Ref<BaseEnemy>& entry) {
        const BaseEnemy* enemy = entry.Get();
        return enemy == nullptr || enemy->CurrentHealth() <= 0 ||
               enemy->GetTransform().Position().z < heroZ || (bossesOnly && !enemy->IsBoss());
    });
    BaseEnemy* nearest = nullptr;
    for (const Engine::Ref<BaseEnemy>& entry : m_pendingEnemies) {
        const float gap = entry->GetTransform().Position().z - heroZ;
        if (nearest == nullptr || gap < distance) {
            nearest = entry.Get();
            distance = gap;
        }
    }
    return nearest;
}

// The longer of the two ranges decides, whichever weapon the pet's shot uses: with ranges 10 and
// 15 a gap of 12 is in reach. A gap exactly equal to the longer range is not.
bool PetEnconterAttackScroll::InReach(float distance) const {
    GameManager* run = gameManager.Get();
    if (run == nullptr) {
        return false;
    }
    return distance < run->Formula().GetFlySwordDistance() ||
           distance < run->Formula().GetArrowRange();
}

void PetEnconterAttackScroll::CheckEnemyDist() {
    float distance = 0.0f;
    BaseEnemy* target = NearestPending(false, distance);
    if (target == nullptr || !InReach(distance)) {
        return;
    }
    // A boss that is not ready stays in the list and is looked at again after one second instead
    // of a full cooldown. As the nearest entry, it holds back those behind it meanwhile.
    if (target->IsBoss() && !target->isReady) {
        m_cooldown = kBossNotReadyRetry;
        return;
    }
    // Taken off the list before the task starts, so that a check during the series does not open a
    // second one on the same enemy.
    std::erase_if(m_pendingEnemies,
                  [target](const Engine::Ref<BaseEnemy>& entry) { return entry.Get() == target; });
    ShootHimOwned(gameManager.Get(), this, target, projectileCount, m_forceCrit, m_forceHyperCrit)
        .Detach();
}

// --- PetCurseEnemyScroll ---

void PetCurseEnemyScroll::OnGenerateEnemy(BaseEnemy* enemy) {
    // Ordinary enemies never enter the list here, so the curse is kept for bosses.
    if (enemy != nullptr && enemy->IsBoss()) {
        m_pendingEnemies.emplace_back(enemy);
    }
}

void PetCurseEnemyScroll::CheckEnemyDist() {
    float distance = 0.0f;
    BaseEnemy* target = NearestPending(true, distance);
    // A boss that is not ready or too far away stays listed for a later check, and m_cooldown is
    // left as it is.
    if (target == nullptr || !target->isReady || !InReach(distance)) {
        return;
    }
    // With its entry gone, a boss is cursed once and not again at the next check.
    std::erase_if(m_pendingEnemies,
                  [target](const Engine::Ref<BaseEnemy>& entry) { return entry.Get() == target; });
    CurseShotOwned(gameManager.Get(), this, target).Detach();
}

// --- PetIntervalAttackScroll ---

void PetIntervalAttackScroll::OnTrigger() {
    // The base call starts the projectile load; the zero cooldown then lets the first fixed step
    // attack.
    BasePetAttackScroll::OnTrigger();
    m_cooldown = 0.0f;
    if (ScrollManager* scrolls = RunScrolls(gameManager.Get())) {
        hooks_.Hook(*scrolls, scrolls->FixedUpdateEvent, this,
                    &PetIntervalAttackScroll::FixedUpdateEvent);
    }
}

void PetIntervalAttackScroll::Remove(int activeTimes) {
    BasePetAttackScroll::Remove(activeTimes);
    hooks_.Clear();
}

void PetIntervalAttackScroll::ResetValue() {
    m_cooldown = 0.0f;
}

void PetIntervalAttackScroll::ReadOwnFields(RowReader& row) {
    BasePetAttackScroll::ReadOwnFields(row);
    row.Read("projectileCount", projectileCount)
        .Read("m_forceCrit", m_forceCrit)
        .Read("m_forceHyperCrit", m_forceHyperCrit);
}

void PetIntervalAttackScroll::FixedUpdateEvent(float deltaTime) {
    m_cooldown -= deltaTime;
    if (m_cooldown <= 0.0f) {
        // Set first, because the check below may overwrite it with the one-second retry.
        m_cooldown = maxCoolDown;
        CheckEnemyDist();
    }
}

// Asks the run for the closest enemy each time and keeps no list, so the same enemy can be shot at
// again and again while it stays closest. The distance is not tested here.
void PetIntervalAttackScroll::CheckEnemyDist() {
    GameManager* run = gameManager.Get();
    if (run == nullptr || run->GetHeros() == nullptr) {
        return;
    }
    BaseEnemy* target = run->GetClosestEnemy();
    if (target == nullptr) {
        return;
    }
    // Shooting waits for the boss to be ready, with a retry after one second.
    if (target->IsBoss() && !target->isReady) {
        m_cooldown = kBossNotReadyRetry;
        return;
    }
    IntervalShotOwned(run, this, target, m_forceCrit, m_forceHyperCrit).Detach();
}

// --- PetPassiveBuffScroll ---

void PetPassiveBuffScroll::OnTrigger() {
    GameManager* run = gameManager.Get();
    // A grant of the run that already has the bonus adds nothing twice.
    if (run == nullptr || buffKey.empty() || (applied_ && appliedRun_.Get() == run)) {
        return;
    }
    const float value = CurrentLevelValue();
    // Removal divides by the value, so a factor of 0 is refused before it reaches the sheet. For
    // an additive key 0 is harmless and goes through.
    if (PlayerData::IsMultiplicative(buffKey) && value == 0.0f) {
        Engine::Log::Error("PetPassiveBuffScroll: a factor of 0 on {} could never be undone",
                           buffKey);
        return;
    }
    // Despite its name this call changes the sheet: it applies the value to the key, and Remove
    // uses it again with the opposite value.
    run->m_PlayerData().GetBuffValue(buffKey, value);
    applied_ = true;
    // Kept because the level's value may differ by the time of removal, and the undo has to match
    // what was really applied.
    appliedValue_ = value;
    appliedRun_ = run;
}

void PetPassiveBuffScroll::Remove(int /*activeTimes*/) {
    GameManager* run = gameManager.Get();
    // A bonus given to another run is not on this run's sheet, so it is only forgotten.
    if (!applied_ || run == nullptr || appliedRun_.Get() != run) {
        applied_ = false;
        return;
    }
    // A factor is undone by its inverse; adding its negation would multiply by it.
    const float undo =
        PlayerData::IsMultiplicative(buffKey) ? 1.0f / appliedValue_ : -appliedValue_;
    run->m_PlayerData().GetBuffValue(buffKey, undo);
    applied_ = false;
}

void PetPassiveBuffScroll::ReadOwnFields(RowReader& row) {
    row.Read("buffKey", buffKey);
}

// --- PetRoarSkillScroll ---

void PetRoarSkillScroll::OnTrigger() {
    // The first roar waits InitCoolDown; later ones wait MaxCoolDown.
    currentCoolDown = InitCoolDown;
    GameManager* run = gameManager.Get();
    if (run != nullptr) {
        LoadRoarOwned(run, this).Detach();
    }
    if (ScrollManager* scrolls = RunScrolls(run)) {
        hooks_.Hook(*scrolls, scrolls->FixedUpdateEvent, this,
                    &PetRoarSkillScroll::FixedUpdateEvent);
    }
}

void PetRoarSkillScroll::Remove(int /*activeTimes*/) {
    // The roar buffs already given run out by themselves.
    currentCoolDown = 0.0f;
    hooks_.Clear();
}

ScrollExtraData PetRoarSkillScroll::GetSaveData() {
    return {currentCoolDown};
}

// The value is refreshed first because the buffs use it, and the saved cooldown is restored after
// OnTrigger, which would overwrite it.
void PetRoarSkillScroll::LoadRecover(int /*activeTimes*/, const ScrollExtraData& args) {
    UpdateCurrentValue();
    OnTrigger();
    std::optional<float> saved = ResumeFloat(args, 0);
    if (!saved) {
        return;
    }
    currentCoolDown = *saved;
    // The cooldown restarts at MaxCoolDown with each roar, so the time since the roar is
    // MaxCoolDown minus what is left. With a cooldown of 30 and a duration of 8, a saved 25 means
    // 5 seconds have passed and 3 of the buff remain; a saved 20 gives -2, and nothing is handed
    // back.
    const float remaining =
        currentCoolDown - static_cast<float>(MaxCoolDown) + static_cast<float>(duration);
    if (remaining > 0.0f) {
        GiveBuffs(remaining);
    }
}

void PetRoarSkillScroll::ReadOwnFields(RowReader& row) {
    row.Read("MaxCoolDown", MaxCoolDown)
        .Read("duration", duration)
        .Read("m_effectTemplate", m_effectTemplate)
        .Read("buffKey1", buffKey1)
        .Read("buffKey2", buffKey2);
}

void PetRoarSkillScroll::GiveBuffs(float seconds) {
    // The pet's ID is part of the source name, so the roars of different pets stay apart, while
    // both keys of one roar share a source.
    const std::string source = "Pet_" + PetID;
    const float value = CurrentLevelValue();
    for (const std::string* key : {&buffKey1, &buffKey2}) {
        if (!key->empty()) {
            AddScrollBuff(source, *key, value, seconds);
        }
    }
}

void PetRoarSkillScroll::FixedUpdateEvent(float deltaTime) {
    currentCoolDown -= deltaTime;
    if (currentCoolDown <= 0.0f) {
        // The next countdown starts when the roar is due, not when its task finishes, so a slow
        // effect load does not delay later roars.
        currentCoolDown = static_cast<float>(MaxCoolDown);
        if (GameManager* run = gameManager.Get()) {
            RoarOwned(run, this).Detach();
        }
    }
}

Engine::Task<bool> PetRoarSkillScroll::EnsureEffectLoaded() {
    return EnsureLoaded(m_effectTemplate, _effectHandle, _effectAsset, "effect");
}

// Gives the buffs and then shows the roar. The buffs come before the tests for the effect and the
// pet, so a failed load or a missing pet costs the animation but not the bonus.
Engine::Task<void> PetRoarSkillScroll::Roar() {
    const Engine::Ref<GameManager> run(gameManager.Get());
    if (!run) {
        co_return;
    }
    co_await EnsureEffectLoaded();
    // The run can end while the effect loads, and its buffs must not be given after that.
    if (!run) {
        co_return;
    }
    GiveBuffs(static_cast<float>(duration));
    if (!_effectAsset) {
        Engine::Log::Error("_effectAsset ==null");
    }
    BasePet* pet = DeployedPet();
    auto* pool = HeroCastObjPoolManager::Instance();
    if (pet == nullptr) {
        co_return;
    }
    pet->PlayRoar();
    GameManager* live = run.Get();
    if (_effectAsset && pool != nullptr && live != nullptr) {
        // The pool makes every object of a template under its first root: that is the run's
        // cast-object node, which outlives the pets a restart replaces.
        Engine::SceneObject& petObject = pet->GetSceneObject();
        if (Engine::SceneObject* effect = pool->GetCastObj(*_effectAsset, live->GetCastObjNode())) {
            // The position is copied once and the effect is not attached to the pet, so it stays
            // where the pet roared.
            effect->GetTransform().SetPosition(petObject.GetTransform().Position());
            effect->GetTransform().SetLocalScale(kRoarScale);
        }
    }
}

// Accepts exact class names only and gives null for others. The new scroll is not tied to a pet
// yet; that happens in UpdateCurrentValue.
std::shared_ptr<BaseGameScroll> MakePetBattleScroll(const std::string& className,
                                                    const std::string& assetName) {
    if (className == "PetEnconterAttackScroll") {
        return std::make_shared<PetEnconterAttackScroll>(assetName);
    }
    if (className == "PetCurseEnemyScroll") {
        return std::make_shared<PetCurseEnemyScroll>(assetName);
    }
    if (className == "PetIntervalAttackScroll") {
        return std::make_shared<PetIntervalAttackScroll>(assetName);
    }
    if (className == "PetPassiveBuffScroll") {
        return std::make_shared<PetPassiveBuffScroll>(assetName);
    }
    if (className == "PetRoarSkillScroll") {
        return std::make_shared<PetRoarSkillScroll>(assetName);
    }
    return nullptr;
}

}  // namespace Quarn::Game
