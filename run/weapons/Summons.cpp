/*
 * Keeps a summoned weapon's target and its lag behind the hero. Hero movement collects in m_diff,
 * and each frame runs the kind's own step, then the following, then the floating, so a change of
 * isOut in UpdateSummon already decides whether this frame follows.
 */
#include "run/weapons/Summons.h"

#include "creatures/Creature.h"
#include "creatures/skills/BaseSkill.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "run/GameManager.h"

namespace Quarn::Game {

void Summons::Setup(Skill::BaseSkill* skill, Creature::Creature* target,
                    std::function<glm::vec3()> getHeroPosition) {
    id = skill != nullptr ? skill->GetSkillName() : std::string();
    GetHeroPosition = std::move(getHeroPosition);
    m_skill = skill;
    ResetPosition();
    // Comes last because it calls the kind's target hooks, which can then rely on the skill, the
    // position callback and the cleared gap.
    OnAttackTargetChange(target);
}

void Summons::ResetPosition() {
    m_diff = glm::vec3(0.0f);
}

void Summons::OnAttackTargetChange(Creature::Creature* creature) {
    // Stored before the hooks run, so Target() already gives the new one inside them.
    m_Target = creature;
    if (creature == nullptr) {
        OnTargetMissing();
    } else {
        OnNewTargetFound();
    }
}

void Summons::OnMasterMove(glm::vec3 delta) {
    if (!isOut) {
        m_diff += delta;
    }
}

void Summons::OnUpdate() {
    UpdateSummon();
    FollowMaster();
    RandomFloat();
}

void Summons::FollowMaster() {
    if (isOut) {
        return;
    }
    // A 0.02 second frame closes a fifth of the gap: 1 becomes 0.8, then 0.64. The same step is
    // taken off m_diff, so distance moved and distance pending still add up.
    const glm::vec3 step = m_diff * GetWorld().GetTime().deltaTime * 10.0f;
    Engine::Transform& t = GetTransform();
    t.SetPosition(t.Position() + step);
    m_diff -= step;
}

glm::vec3 Summons::HeroPosition() const {
    return GetHeroPosition ? GetHeroPosition() : glm::vec3(0.0f);
}

BaseHero* Summons::RunHero() const {
    GameManager* run = Run();
    return run != nullptr ? run->GameData().Hero() : nullptr;
}

PlayerData* Summons::Sheet() const {
    GameManager* run = Run();
    return run != nullptr ? &run->m_PlayerData() : nullptr;
}

}  // namespace Quarn::Game
