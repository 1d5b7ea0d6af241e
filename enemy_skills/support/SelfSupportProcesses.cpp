/*
 * Runs three casts that a creature makes on itself, each a coroutine entered through SkillStart.
 * Heal and roar turn to the hero, play their sound, place an effect and then work across several
 * waits. They reach the caster through a CastLife and ask it again after a wait, because the
 * creature may have died meanwhile. The shield does all its work at once and then waits a single
 * frame.
 */
#include "enemy_skills/support/SelfSupportProcesses.h"

#include <algorithm>
#include <cstdint>

#include "creatures/Creature.h"
#include "creatures/enemy/BaseEnemy.h"
#include "creatures/skills/SkillConfig.h"
#include "enemy_skills/common/CastLife.h"
#include "enemy_skills/processes/EnemyProcessSteps.h"
#include "engine/async/Awaitables.h"
#include "engine/async/Tweens.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "run/status/AbnormalStatusData.h"

namespace Quarn::Game {

namespace {

using EnemySteps::CastLife;
using EnemySteps::WaitInLife;

// An effect of the cast at the creature, under the node that holds it, recorded on it so that
// its death takes the effect away. Null without a template.
Engine::Ref<Engine::SceneObject> CastEffect(const Engine::ObjectTemplate& effect,
                                            Creature::Creature& creature) {
    if (!effect.IsValid()) {
        return {};
    }
    Engine::SceneObject* made =
        effect.Instantiate(creature.GetWorld(), Game::EnemySteps::CastParent(creature));
    if (made == nullptr) {
        return {};
    }
    made->GetTransform().SetPosition(creature.GetTransform().Position());
    creature.RecordCastObj(made);
    return Engine::Ref<Engine::SceneObject>(made);
}

// The effect may already have gone with its creature, so an empty Ref is accepted and ignored.
void DestroyEffect(const Engine::Ref<Engine::SceneObject>& effect) {
    if (Engine::SceneObject* made = effect.Get()) {
        made->Destroy();
    }
}

}  // namespace

// --- heal ----------------------------------------------------------------------------------

Engine::Task<void> HealSkillProcess::SkillStart(Creature::Creature* creature) {
    if (creature == nullptr) {
        co_return;
    }
    // Taken before the first await, while the pointer is known to be good. After the turn the raw
    // pointer may be stale, so the code below goes through life.Get().
    const CastLife life(*creature);
    co_await RotateToHero(creature);
    Creature::Creature* healer = life.Get();
    if (healer == nullptr) {
        co_return;
    }
    EnemySteps::PlayShotSound(shootSFX, 1.0f, 0.0f);
    const Engine::Ref<Engine::SceneObject> effect = CastEffect(castObj, *healer);
    if (dynamic_cast<BaseEnemy*>(healer) == nullptr) {
        Engine::Log::Error("'{}' heals itself but has no enemy health to heal",
                           healer->GetSceneObject().Name());
        co_return;
    }
    // The test keeps a healTimes of zero out of the division. One second over 5 ticks gives waits
    // of 0.2; each wait follows its heal, so the first tick lands at once and the effect stays one
    // interval past the last.
    const float tick = healTimes > 0 ? castObjDuration / static_cast<float>(healTimes) : 0.0f;
    for (int i = 0; i < healTimes; ++i) {
        auto* enemy = dynamic_cast<BaseEnemy*>(life.Get());
        if (enemy == nullptr) {
            co_return;
        }
        const float max = static_cast<float>(enemy->MaxHealth());
        const float missing = max - static_cast<float>(enemy->CurrentHealth());
        // Health is read afresh on each tick, so damage taken between ticks counts. With a maximum
        // of 205 and healPerc 0.1, a creature at 100 gains 20 (20.5 with the fraction dropped),
        // and one at 200 gains just the missing 5. The amount is sent positive, where damage goes
        // out negative.
        const auto amount = static_cast<std::int64_t>(std::min(healPerc * max, missing));
        if (!enemy->OnHealthValueChange.Empty()) {
            enemy->OnHealthValueChange.Invoke(nullptr, DamageOrigin::EnemyAttack, amount, false,
                                              false);
        }
        if (!co_await WaitInLife(life, tick)) {
            co_return;
        }
    }
    DestroyEffect(effect);
}

// --- shield --------------------------------------------------------------------------------

Engine::Task<void> ShieldSkillProcess::SkillStart(Creature::Creature* creature) {
    EnemySteps::PlayShotSound(shootSFX, 0.75f, 0.0f);
    if (creature != nullptr) {
        CreateShield(*creature);
    }
    // The shield is complete before this wait and the creature is not touched after it, so no
    // CastLife is needed here.
    co_await Engine::NextFrame();
}

void ShieldSkillProcess::CreateShield(Creature::Creature& creature) {
    if (config == nullptr || !config->castObj.IsValid()) {
        return;
    }
    // Parented to the creature's own object, whereas CastEffect uses the node that holds the
    // creature.
    Engine::SceneObject* shield =
        config->castObj.Instantiate(creature.GetWorld(), &creature.GetSceneObject());
    if (shield == nullptr) {
        return;
    }
    shield->GetTransform().SetPosition(creature.GetTransform().Position() +
                                       glm::vec3(0.0f, 0.1f, 0.0f));
    AbnormalStatusData status(EnemyCondition::Defense_Value, defenseValue, kShieldStatusSeconds);
    status.chooseBigger = true;
    creature.AddCastedStatus(status);
    // Adds to the current defence and is not taken back by this process: two casts at 10 raise it
    // by 20.
    creature.SetDefense(creature.Defense() + defenseValue);
    creature.RecordCastObj(shield);
}

// --- roar ----------------------------------------------------------------------------------

Engine::Task<void> RaorSkillProcess::SkillStart(Creature::Creature* creature) {
    if (creature == nullptr) {
        co_return;
    }
    const CastLife life(*creature);
    co_await RotateToHero(creature);
    Creature::Creature* roarer = life.Get();
    if (roarer == nullptr) {
        co_return;
    }
    EnemySteps::PlayShotSound(shootSFX, 1.0f, 0.0f);
    const Engine::Ref<Engine::SceneObject> effect = CastEffect(castObj, *roarer);
    // The bonus is fixed here and the same amount is subtracted at the end, so other attack
    // changes made during the roar survive. An attack of 20 with addMultiplier 1 becomes 40, then
    // 20 again.
    const float bonus = roarer->Attack() * addMultiplier;
    roarer->SetAttack(roarer->Attack() + bonus);
    if (sizeMultiplier != 1.0f) {
        Engine::Transform& body = roarer->GetTransform();
        // The target starts from the present scale and changes x alone. Nothing narrows the body
        // afterwards, so two roars at 1.5 take a width of 1 to 2.25.
        glm::vec3 wide = body.LocalScale();
        wide.x *= sizeMultiplier;
        Engine::Tweens::Scale(body, wide, kWidenSeconds);
        // This wait comes before the one for duration, so a widening roar keeps its bonus for
        // about 601 seconds at the default 600.
        if (!co_await WaitInLife(life, kWidenSeconds)) {
            co_return;
        }
    }
    // A roarer that died keeps its bonus: its next life starts from its configuration.
    if (!co_await WaitInLife(life, duration)) {
        co_return;
    }
    if (Creature::Creature* calmed = life.Get()) {
        calmed->SetAttack(calmed->Attack() - bonus);
    }
    DestroyEffect(effect);
}

}  // namespace Quarn::Game
