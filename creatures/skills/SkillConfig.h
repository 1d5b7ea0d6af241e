// SkillConfig: the authored numbers, cooldown rules and process of one skill.
#pragma once

#include <glm/gtc/quaternion.hpp>
#include <memory>
#include <string>
#include <vector>

#include "creatures/skills/SkillTypes.h"
#include "engine/assets/ObjectTemplate.h"

namespace Quarn::Creature {
class Creature;
}  // namespace Quarn::Creature

namespace Quarn::Skill {

class BaseSkill;
class BaseSkillProcess;

/// A configuration asset shared by every creature that has this skill. It is held as a
/// const object once authored: the runtime state of a skill lives in its BaseSkill, so no
/// creature can change what the others read. The process asset it names is shared as well.
class SkillConfig : public std::enable_shared_from_this<SkillConfig> {
public:
    SkillConfig() = default;
    virtual ~SkillConfig() = default;

    bool IsAutoCast = true;
    std::string skillName;
    /// Names an integer sheet attribute; a non-empty value makes this a summon skill.
    std::string summonCountName;
    float baseAtk = 0.0f;
    float atkMultiplier = 1.0f;
    float atkRange = 1.0f;
    float flySpeed = 1.0f;
    float lifestealMultiplier = 0.0f;
    Engine::ObjectTemplate castObj;
    /// The rotation each cast object is made with (its model's own turn); a projectile turns
    /// it further toward where it flies.
    glm::quat castObjRotation{1.0f, 0.0f, 0.0f, 0.0f};
    SkillType skillType = SkillType::NormalAttack;
    AimType aimType = AimType::Straight;
    std::vector<CoolDownData> CoolDownList;
    std::shared_ptr<BaseSkillProcess> skillProcess;
    std::string anitmatorCondition;
    float animatorDelayTime = 0.0f;
    bool InitialDisable = false;
    std::string icon;
    float animPlayOtherCoolDown = 0.0f;

    /// A runtime skill of this configuration for the creature, bound to the process. The
    /// configuration must be owned by a shared_ptr (the skill keeps it alive).
    virtual std::unique_ptr<BaseSkill> Create(Creature::Creature& creature) const;
    /// Binds the process (when set) to the skill.
    void Init(BaseSkill& baseSkill, Creature::Creature& creature) const;
    /// Seconds of the first Time entry, 0 without one.
    float coolDown() const;
    /// Authoring aid: adds seconds to the first Time entry of this asset's own list.
    void AddSkillCD(float addSecond);
    /// The names a summon count may take: every sheet attribute, then one empty text.
    static std::vector<std::string> myVectorValues();
};

}  // namespace Quarn::Skill
