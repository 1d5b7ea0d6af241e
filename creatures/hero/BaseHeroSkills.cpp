// BaseHero: casting its skills, the normal attack's volleys and the upgrade skills unlocked from
// the hero sheet.
#include <algorithm>
#include <glm/vec3.hpp>

#include "creatures/hero/BaseHero.h"
#include "creatures/skills/BaseSkill.h"
#include "creatures/skills/upgrade/PassiveSkillContainer.h"
#include "creatures/skills/upgrade/PassiveSkillName.h"
#include "engine/assets/NamedObjectPool.h"
#include "engine/async/Awaitables.h"
#include "engine/core/SceneObject.h"
#include "engine/render/anim/Animator.h"
#include "framework/events/EventArgText.h"
#include "run/GameManager.h"
#include "run/formula/GameFormula.h"
#include "run/weapons/Projectile.h"

namespace Quarn::Creature::Hero {

// Turns a cast into a cooldown and, for a skill with a cast object, a volley of pooled arrows. The
// cooldown is set before the animation delay and the arrows fly after it, so the code holds the
// configuration and checks run and skill again once the wait is over. Upgrade skills join
// activeSkills when their sheet attribute rises. They are cast automatically or by a click, and
// both ways then hold back the other upgrades and raise OnUseActiveSkill.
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
    // The run may have ended during the wait, and ShootVolley uses it without a check of its own.
    if (Run() == nullptr) {
        co_return;
    }
    // If the skill was dropped during the wait, the volley still flies from the held
    // configuration, with a null skill.
    ShootVolley(OwnsSkill(skill) ? skill : nullptr, *config);
}

// Compares addresses without following the pointer, so it can be asked about a skill that has
// since been destroyed.
bool BaseHero::OwnsSkill(const Skill::BaseSkill* skill) const {
    auto holds = [skill](const std::unique_ptr<Skill::BaseSkill>& s) { return s.get() == skill; };
    return std::any_of(skills_.begin(), skills_.end(), holds) ||
           std::any_of(activeSkills.begin(), activeSkills.end(), holds);
}

void BaseHero::ShootVolley(Skill::BaseSkill* skill, const Skill::SkillConfig& config) {
    Game::GameFormula& formula = Run()->Formula();
    const int count = formula.GetArrowCount();
    // Integer division picks the middle arrow, the lower one of an even count: 1 for both 3 and 4
    // arrows.
    const float mid = static_cast<float>((count - 1) / 2);
    const int bigIndex = GetBigArrowIdx(count);
    const glm::vec3 heroPos = GetHeroPosition();
    if (!castObjPool_) {
        castObjPool_ = std::make_shared<Engine::NamedObjectPool>(GetWorld(), "HeroCastObjPool");
    }
    Creature* target = attackTarget();
    for (int i = 0; i < count; ++i) {
        // Without a valid big-arrow template the chosen slot shoots the ordinary arrow.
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
        // The callback holds the pool weakly, so arrows in flight do not keep it alive. An arrow
        // that is still spawned goes back to the pool, one already returned is left alone, and one
        // whose pool is gone is destroyed.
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
        // The cap applies before the hero's forward speed is added. With a forward speed of 5, a
        // formula speed of 30 gives 12 + 5 = 17, and 70 gives 28, cut to 24, so 29.
        const float speed = std::min(formula.GetArrowFlySpeed(config.flySpeed) * 0.4f, 24.0f) +
                            formula.GetPlayerSpeedForward();
        // Three arrows get x values of 0.015, 0 and -0.015; four get one more at -0.03, so an even
        // volley leans to the negative side.
        glm::vec3 dir(-(static_cast<float>(i) - mid) * kArrowSpread, 0.0f, 1.0f);
        // An aimed volley without a target flies straight ahead.
        if (config.aimType == Skill::AimType::AttackTarget && target != nullptr) {
            // Replaces the spread, so all arrows of an aimed volley share one direction.
            dir = target->GetTransform().Position() - heroPos;
        }
        projectile->gameManager = gameManager;
        projectile->Setup(skill, speed, formula.GetArrowRange(config.atkRange),
                          formula.GetPierceCount(), dir);
    }
    // Raised once for the volley, not per arrow.
    OnArrowShoot.Invoke();
}

std::size_t BaseHero::CastObjectsOut() const {
    return castObjPool_ ? castObjPool_->CountSpawned() : 0;
}

int BaseHero::GetBigArrowIdx(int totalArrowCnt) const {
    if (!nextShootBigArrow) {
        return -1;
    }
    // Gives the same middle slot as the volley's spread: 3 arrows give 1.25 and 4 give 1.75, both
    // cut to 1, and 5 give 2.25, cut to 2.
    return static_cast<int>((static_cast<float>(totalArrowCnt) - 0.5f) * 0.5f);
}

// The skill's type picks the sheet multiplier, and types without a case of their own count as
// normal attacks. Outside a run the factor is 1.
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
    // The vector holds owning pointers, so the returned skill stays where it is when later
    // upgrades make the vector grow. It is valid until Init clears the list.
    activeSkills.push_back(config->Create(*this));
    return activeSkills.back().get();
}

void BaseHero::CheckActiveSkillCast() {
    // Walks by index because a cast or a listener may append an upgrade, which would invalidate
    // iterators.
    for (std::size_t i = 0; i < activeSkills.size(); ++i) {
        Skill::BaseSkill* skill = activeSkills[i].get();
        if (skill->config().IsAutoCast && skill->IsAvailable()) {
            CastSkill(skill).Detach();
            // Later skills in this same loop are held back before their turn comes.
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
    // An unknown name, an argument that gives no text or a skill that is not ready ends the click
    // without effect. IsAutoCast is not asked here.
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
        // The wait is only ever raised, never cut. With a cast pause of 0.5, otherSkillCD 1 and
        // multiplier 0.8, a skill with 0.2 left goes to 0.8, while one with 3 left stays at 3.
        const float t =
            std::max(castSkill->animPlayCoolDown(),
                     std::max(otherSkillCD * ActiveSkillCoolDownMulti(), skill->GetCurCDTime()));
        skill->SetCDTime(t, -1.0f);
        OnSetSkillCDTime.Invoke(skill.get(), t);
    }
}

bool BaseHero::TryGetSkill(const std::string& name, Skill::BaseSkill*& skill) const {
    // On a miss the caller's pointer is overwritten with null.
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
    // Searches the hero's basic skills, not the upgrades in activeSkills, and returns the first of
    // the type.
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
    // A value of 0 or less, no container or an unknown name unlocks nothing.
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
    // The container knows this upgrade as BigFlySword, not by the handler's name.
    UnlockActiveSkill(value, Skill::PassiveSkillName::BigFlySword);
}

void BaseHero::AddSkillThunderSword(std::int32_t value) {
    UnlockActiveSkill(value, Skill::PassiveSkillName::ThunderSword);
}

}  // namespace Quarn::Creature::Hero
