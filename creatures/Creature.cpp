#include "creatures/Creature.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <utility>

#include "creatures/skills/BaseSkill.h"
#include "creatures/skills/CastTaskOwner.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "run/GameManager.h"
#include "run/formula/GameFormula.h"
#include "run/weapons/Projectile.h"

namespace Quarn::Creature {

Creature::Creature() = default;
Creature::~Creature() = default;

Engine::SceneObject* CastObjNode() {
    return nullptr;
}

void Creature::Init(std::shared_ptr<const CreatureConfig> creatureConfig, float, float) {
    baseConfig_ = std::move(creatureConfig);
    ++lifeNumber_;
    // Casts outlive their caster's death, not its next life: a pooled creature taken out again
    // stops what its last life left running, so no old cast acts on the new one.
    castTasks_.reset();
    const CreatureConfig& config = *baseConfig_;
    SetID(config.ID);
    // A reused creature keeps no listener of an earlier life on its health events.
    OnHealthValueChange.Clear();
    OnHealthValueChange.Add(this, &Creature::HealthValueChange);
    OnHealthPercentageChange.Clear();
    OnHealthPercentageChange.Add(this, &Creature::HealthPercentageChange);
    SetCurrentHealth(config.MaxHealth);
    SetAttack(static_cast<float>(config.Attack));
    SetDefense(config.Defense);
    ReleaseSkills();
    retiredSkills_.clear();
    for (const auto& skillConfig : config.Skills) {
        if (skillConfig) {
            skills_.push_back(skillConfig->Create(*this));
        }
    }
    for (const auto& skill : skills_) {
        // A range is read once per life: the configuration is shared and never changes.
        if (skill->atkRange() > skillReach_) {
            skillReach_ = skill->atkRange();
        }
        Skill::BaseSkill* target = skill.get();
        skillTargetTokens_.push_back(onAttackTargetChange.Add(
            [target](Creature* newTarget) { target->OnAttackTargetChange(newTarget); }));
    }
    // What a cast of the last life made after that life's death is still on the list (the
    // death took the rest): it goes now, so that nothing a life made outlasts the next one.
    RecycleCastObj();
    Exp = config.Exp;
}

void Creature::ReleaseSkills() {
    for (Engine::EventToken token : skillTargetTokens_) {
        onAttackTargetChange.Remove(token);
    }
    skillTargetTokens_.clear();
    for (auto& skill : skills_) {
        skill->skillCDManager.Detach();
        retiredSkills_.push_back(std::move(skill));
    }
    skills_.clear();
    skillReach_ = -std::numeric_limits<float>::infinity();
}

void Creature::OnUpdate() {
    UpdateAttackTarget();
    CheckSkillCast();
}

void Creature::CheckSkillCast() {
    // By index: a cast may not add skills, but it may start work that reads the list.
    for (std::size_t i = 0; i < skills_.size(); ++i) {
        Skill::BaseSkill* skill = skills_[i].get();
        if (skill->isSummonType) {
            continue;
        }
        if (skill->IsAvailable()) {
            CastSkill(skill).Detach();
        }
    }
}

Engine::Task<void> Creature::CastSkill(Skill::BaseSkill* skill) {
    skill->CastSkill(*this);
    if (skill->castObj().IsValid()) {
        Engine::SceneObject* copy = skill->castObj().Instantiate(GetWorld(), CastObjNode());
        if (copy != nullptr) {
            copy->GetTransform().SetPosition(GetTransform().Position());
            if (auto* projectile = copy->GetComponent<Game::Projectile>()) {
                Game::GameManager* run = Run();
                const float forward =
                    run != nullptr ? run->Formula().GetPlayerSpeedForward() : 0.0f;
                projectile->gameManager = gameManager;
                projectile->Setup(skill, Attack() * skill->atkMultiplier(),
                                  forward + skill->flySpeed(), skill->atkRange(), 0, 0.0f, false,
                                  false);
            }
        }
    }
    SetSkillCD(skill);
    OnCastSkill(skill->config().skillName);
    co_return;
}

void Creature::SetSkillCD(Skill::BaseSkill* castSkill) {
    const float pause =
        std::max(castSkill->animPlayCoolDown(), otherSkillCD * NormalAtkCoolDownMulti());
    for (const auto& skill : skills_) {
        if (skill.get() == castSkill) {
            continue;
        }
        skill->SetCDTime(std::max(pause, skill->GetCurCDTime()), -1.0f);
    }
    SetCastSkillCD(castSkill);
}

void Creature::SetCastSkillCD(Skill::BaseSkill* skill) {
    skill->SetFullCD(NormalAtkCoolDownMulti());
}

void Creature::RecordCastObj(Engine::SceneObject* castObj) {
    std::erase_if(castObjs_, [](const Engine::Ref<Engine::SceneObject>& entry) {
        return !entry || entry->IsDestroyed();
    });
    if (castObj != nullptr) {
        castObjs_.emplace_back(castObj);
    }
}

Skill::CastTaskOwner& Creature::CastTasks() {
    if (!castTasks_) {
        castTasks_ = std::make_unique<Skill::CastTaskOwner>(GetSceneObject());
    }
    return *castTasks_;
}

void Creature::RecycleCastObj() {
    for (const auto& entry : castObjs_) {
        if (Engine::SceneObject* object = entry.Get()) {
            object->Destroy();
        }
    }
    castObjs_.clear();
}

void Creature::CheckAlive() {
    if (CurrentHealth() <= 0) {
        OnDeath();
    }
}

std::int64_t Creature::PercentChange(std::int64_t health, float percent) {
    return static_cast<std::int64_t>(
        std::nearbyint(static_cast<double>(static_cast<float>(health) * percent)));
}

void Creature::ChangeAttackTarget(Creature* target) {
    if (target == attackTarget_.Get()) {
        return;
    }
    attackTarget_ = target;
    onAttackTargetChange.Invoke(target);
}

}  // namespace Quarn::Creature
