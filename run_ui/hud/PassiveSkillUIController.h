// PassiveSkillUIController: one button per upgrade skill unlocked in the run.
#pragma once

#include <cstdint>
#include <map>
#include <memory>

#include "engine/assets/ObjectTemplate.h"
#include "engine/core/Ref.h"
#include "run_ui/BaseUIController.h"

namespace Engine {
class SceneObject;
}
namespace Quarn::Creature::Hero {
class BaseHero;
}
namespace Quarn::Skill {
class BaseSkill;
class PassiveSkillContainer;
class SkillConfig;
}  // namespace Quarn::Skill
namespace Quarn::Game {
class PlayerData;
}

namespace Quarn::UI {

class ActiveSkillBtn;

/// Adds a button when the hero's sheet unlocks an upgrade skill (its PassiveSkill_ attribute
/// rises above 0) and routes the hero's cooldown events to the button of their skill; events
/// of a skill without a button are ignored (the per-frame ones are not even heard while no button
/// shows). Init clears the previous run's buttons, and OnReset
/// removes every subscription, so a restart leaves each event reaching each button once.
class PassiveSkillUIController : public BaseUIController {
public:
    std::shared_ptr<const Skill::PassiveSkillContainer> passiveSkillConfigs;
    Engine::Ref<Engine::SceneObject> btnRoot;
    Engine::ObjectTemplate skillBtnTemplate;

    void Init(Game::GameManager& run) override;
    void OnReset() override;
    void InitButtons();
    void AddSkillBtn(const std::shared_ptr<const Skill::SkillConfig>& config);

    /// The button of a skill configuration, or null.
    ActiveSkillBtn* ButtonOf(const Skill::SkillConfig* config) const;
    std::size_t ButtonCount() const { return skillBtnsDict.size(); }

    void OnCastActiveSkill(Skill::BaseSkill* skill);
    void OnSetActiveSkillCD(Skill::BaseSkill* skill, float seconds);
    void OnUpdateActiveSkillCD(Skill::BaseSkill* skill, float remaining);
    void OnActiveSkillCDTimeReady(Skill::BaseSkill* skill);
    void OnSetActiveSkillKillEnemy(Skill::BaseSkill* skill, float target);
    void OnUpdateActiveSkillKillEnemy(Skill::BaseSkill* skill, int kills);
    void OnActiveSkillKillEnemyReady(Skill::BaseSkill* skill);

    void UpdateBigSword(std::int32_t value);
    void UpdateBigArrow(std::int32_t value);
    void UpdateThunderSword(std::int32_t value);
    void UpdateThunderArrow(std::int32_t value);
    void UpdateMultiArrow(std::int32_t value);
    void UpdateMultiSword(std::int32_t value);

    void OnDestroy() override;

private:
    void AddByName(std::int32_t value, const char* skillName);
    ActiveSkillBtn* Find(const Skill::BaseSkill* skill) const;
    void Subscribe(bool add);
    // The hero's per-frame cooldown reports, heard only while a button shows.
    void HearCooldownTicks(bool hear);

    std::map<const Skill::SkillConfig*, Engine::Ref<ActiveSkillBtn>> skillBtnsDict;
    // What Init subscribed to, so OnReset removes exactly that.
    Engine::Ref<Creature::Hero::BaseHero> hero_;
    Game::PlayerData* sheet_ = nullptr;
    bool hearsTicks_ = false;
    // Keeps each configuration alive while its button is keyed by it.
    std::map<const Skill::SkillConfig*, std::shared_ptr<const Skill::SkillConfig>> configs_;
};

}  // namespace Quarn::UI
