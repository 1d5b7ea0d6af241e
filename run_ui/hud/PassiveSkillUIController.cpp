// PassiveSkillUIController: one button per upgrade skill unlocked in the run.
#include "run_ui/hud/PassiveSkillUIController.h"

#include <vector>

#include "creatures/hero/BaseHero.h"
#include "creatures/skills/BaseSkill.h"
#include "creatures/skills/SkillConfig.h"
#include "creatures/skills/upgrade/PassiveSkillContainer.h"
#include "engine/core/SceneObject.h"
#include "run/GameManager.h"
#include "run_ui/ActiveSkillBtn.h"

namespace Quarn::UI {

namespace {

// The first entry of a kind in a skill's cooldown list, or null.
const Skill::CoolDownData* FirstOf(const Skill::SkillConfig& config, Skill::SkillCDType type) {
    // List order decides when a kind appears twice: with Time 8 followed by Time 5, the 8 entry is
    // returned. The pointer refers into the configuration's own list, so it must not outlive that
    // configuration.
    for (const Skill::CoolDownData& entry : config.CoolDownList) {
        if (entry.coolDownType == type) {
            return &entry;
        }
    }
    return nullptr;
}

}  // namespace

// Adds or removes the same set of handlers on whatever hero_ and sheet_ hold at the time, so both
// must be set before adding and still hold the same objects when removing. A null one is skipped
// with all its events.
void PassiveSkillUIController::Subscribe(bool add) {
    using Self = PassiveSkillUIController;
    // One list of events serves both directions, so a handler wired below is also unwired without
    // a second list to keep in step.
    auto wire = [this, add](auto& event, auto method) {
        if (add) {
            event.Add(this, method);
        } else {
            event.Remove(this, method);
        }
    };
    if (Creature::Hero::BaseHero* hero = hero_.Get()) {
        wire(hero->OnUseActiveSkill, &Self::OnCastActiveSkill);
        wire(hero->OnSetSkillCDTime, &Self::OnSetActiveSkillCD);
        wire(hero->OnSetSkillEnemyCount, &Self::OnSetActiveSkillKillEnemy);
        wire(hero->OnUpdateSkillEnemyCount, &Self::OnUpdateActiveSkillKillEnemy);
        wire(hero->OnSkillEnemyCountReady, &Self::OnActiveSkillKillEnemyReady);
    }
    if (Game::PlayerData* sheet = sheet_) {
        wire(sheet->PassiveSkill_BigSword.OnValueUpdated, &Self::UpdateBigSword);
        wire(sheet->PassiveSkill_BigArrow.OnValueUpdated, &Self::UpdateBigArrow);
        wire(sheet->PassiveSkill_ThunderSword.OnValueUpdated, &Self::UpdateThunderSword);
        wire(sheet->PassiveSkill_ThunderArrow.OnValueUpdated, &Self::UpdateThunderArrow);
        wire(sheet->PassiveSkill_MultiArrow.OnValueUpdated, &Self::UpdateMultiArrow);
        wire(sheet->PassiveSkill_MultiSword.OnValueUpdated, &Self::UpdateMultiSword);
    }
}

void PassiveSkillUIController::HearCooldownTicks(bool hear) {
    // Every time counter of the run (the enemies' too) reports each frame through these two;
    // without a button there is nothing for them to change, so they are heard only while one
    // is shown.
    Creature::Hero::BaseHero* hero = hero_.Get();
    // A repeated call with the same value changes nothing, so the two handlers are added once
    // however many buttons appear. Asking to hear without a hero leaves the flag false, so a later
    // call can still subscribe.
    if (hear == hearsTicks_ || (hear && hero == nullptr)) {
        return;
    }
    // If the hero is already gone there is nothing to remove from, but the flag below still falls
    // to false; otherwise the next hero's ticks would be taken as already heard.
    if (hero != nullptr) {
        using Self = PassiveSkillUIController;
        if (hear) {
            hero->OnUpdateSkillCDTime.Add(this, &Self::OnUpdateActiveSkillCD);
            hero->OnSkillCDTimeReady.Add(this, &Self::OnActiveSkillCDTimeReady);
        } else {
            hero->OnUpdateSkillCDTime.Remove(this, &Self::OnUpdateActiveSkillCD);
            hero->OnSkillCDTimeReady.Remove(this, &Self::OnActiveSkillCDTimeReady);
        }
    }
    hearsTicks_ = hear;
}

void PassiveSkillUIController::Init(Game::GameManager& run) {
    // Must come before hero_ is replaced, because the removal goes to the hero the ticks were
    // added on. The other subscriptions are not dropped here, so a second Init relies on OnReset
    // having run in between.
    HearCooldownTicks(false);
    hero_ = run.GameData().Hero();
    sheet_ = &run.m_PlayerData();
    Subscribe(true);
    InitButtons();
}

void PassiveSkillUIController::OnReset() {
    // Both removals read hero_ and sheet_, so the pointers are cleared only afterwards. The
    // buttons themselves stay until the next InitButtons.
    Subscribe(false);
    HearCooldownTicks(false);
    hero_ = nullptr;
    sheet_ = nullptr;
}

void PassiveSkillUIController::OnDestroy() {
    // The run's sheet may already be gone with its run; the hero's events are held by a handle.
    if (Game::GameManager::IsExist()) {
        OnReset();
    }
}

void PassiveSkillUIController::InitButtons() {
    skillBtnsDict.clear();
    configs_.clear();
    // Keeps the rule that ticks are heard only while a button is registered, also when this method
    // is called on its own or returns early for want of a root.
    HearCooldownTicks(false);
    Engine::SceneObject* root = btnRoot.Get();
    if (root == nullptr) {
        return;
    }
    // The children are gathered first, so that none is switched off or destroyed while the index
    // loop is still walking them. Inactive children are not gathered and stay under the root.
    std::vector<Engine::SceneObject*> doomed;
    for (std::size_t i = 0; i < root->ChildCount(); ++i) {
        Engine::SceneObject* child = root->GetChild(i);
        if (child != nullptr && child->ActiveSelf()) {
            doomed.push_back(child);
        }
    }
    for (Engine::SceneObject* child : doomed) {
        // Off at once, so the layout of this frame no longer counts it.
        child->SetActive(false);
        child->Destroy();
    }
}

void PassiveSkillUIController::AddSkillBtn(
    const std::shared_ptr<const Skill::SkillConfig>& config) {
    Engine::SceneObject* root = btnRoot.Get();
    if (config == nullptr || root == nullptr || !skillBtnTemplate.IsValid()) {
        return;
    }
    Engine::SceneObject* object = skillBtnTemplate.Instantiate(root->GetWorld(), root);
    ActiveSkillBtn* button = object != nullptr ? object->GetComponent<ActiveSkillBtn>() : nullptr;
    if (button == nullptr) {
        // A copy without the button component could never be updated, so it is destroyed rather
        // than left under the root, and nothing is registered.
        if (object != nullptr) {
            object->Destroy();
        }
        return;
    }
    Engine::SceneObject& made = *object;
    // A skill may have a time condition, a kill condition, both or neither. With a single Time
    // entry of 8, InitBtn receives true and false for the flags and 8 and 0 for the amounts.
    const Skill::CoolDownData* time = FirstOf(*config, Skill::SkillCDType::Time);
    const Skill::CoolDownData* kills = FirstOf(*config, Skill::SkillCDType::KillEnemy);
    button->InitBtn(config->icon, config->skillName, time != nullptr, kills != nullptr,
                    time != nullptr ? time->coolDownCount : 0.0f,
                    kills != nullptr ? kills->coolDownCount : 0.0f, config->IsAutoCast);
    made.SetActive(true);
    // The key is the configuration's address, not its name: events find this button only if the
    // skill's config() refers to this same object.
    skillBtnsDict[config.get()] = button;
    configs_[config.get()] = config;
    HearCooldownTicks(true);
}

ActiveSkillBtn* PassiveSkillUIController::ButtonOf(const Skill::SkillConfig* config) const {
    // Null covers two cases: a configuration with no entry, and an entry whose handle no longer
    // refers to a button.
    const auto found = skillBtnsDict.find(config);
    return found != skillBtnsDict.end() ? found->second.Get() : nullptr;
}

ActiveSkillBtn* PassiveSkillUIController::Find(const Skill::BaseSkill* skill) const {
    return skill != nullptr ? ButtonOf(&skill->config()) : nullptr;
}

void PassiveSkillUIController::AddByName(std::int32_t value, const char* skillName) {
    std::shared_ptr<const Skill::SkillConfig> config;
    // A value of 0 or less adds nothing, and it does not take away a button already made. A name
    // the container does not know is passed over.
    if (value > 0 && passiveSkillConfigs != nullptr &&
        passiveSkillConfigs->TryGetSkillConfig(skillName, config)) {
        AddSkillBtn(config);
    }
}

void PassiveSkillUIController::UpdateBigSword(std::int32_t value) {
    // The lookup name differs from the attribute's name here, unlike in the five methods below.
    AddByName(value, "BigFlySword");
}
void PassiveSkillUIController::UpdateBigArrow(std::int32_t value) {
    AddByName(value, "BigArrow");
}
void PassiveSkillUIController::UpdateThunderSword(std::int32_t value) {
    AddByName(value, "ThunderSword");
}
void PassiveSkillUIController::UpdateThunderArrow(std::int32_t value) {
    AddByName(value, "ThunderArrow");
}
void PassiveSkillUIController::UpdateMultiArrow(std::int32_t value) {
    AddByName(value, "MultiArrow");
}
void PassiveSkillUIController::UpdateMultiSword(std::int32_t value) {
    AddByName(value, "MultiSword");
}

void PassiveSkillUIController::OnCastActiveSkill(Skill::BaseSkill* skill) {
    if (ActiveSkillBtn* button = Find(skill)) {
        button->isCDReady = false;
        // The cooldown the cast has just restarted, with the hero's cooldown multiplier: the
        // configured length alone would leave a shortened cooldown's mask part-open from the
        // cast on, and show the configured seconds until the first tick.
        button->curCD = skill->GetFullCDTime();
        // Current and full length start equal, so a cooldown shortened from 10 to 8 seconds begins
        // at 8 of 8, not 8 of 10.
        button->fullCD = button->curCD;
        button->UpdateUIAvailable();
    }
}

// Subscribed from Init on, whether or not a button exists. A length reported before the button is
// made is dropped, and the button keeps the configured one given to InitBtn.
void PassiveSkillUIController::OnSetActiveSkillCD(Skill::BaseSkill* skill, float seconds) {
    if (ActiveSkillBtn* button = Find(skill)) {
        button->SetCDTime(seconds);
    }
}

void PassiveSkillUIController::OnUpdateActiveSkillCD(Skill::BaseSkill* skill, float remaining) {
    if (ActiveSkillBtn* button = Find(skill)) {
        button->UpdateCurCoolDown(remaining);
    }
}

void PassiveSkillUIController::OnActiveSkillCDTimeReady(Skill::BaseSkill* skill) {
    if (ActiveSkillBtn* button = Find(skill)) {
        button->SetSkillCDTimeReady();
    }
}

void PassiveSkillUIController::OnSetActiveSkillKillEnemy(Skill::BaseSkill* skill, float target) {
    if (ActiveSkillBtn* button = Find(skill)) {
        button->SetEnemyCount(target);
    }
}

void PassiveSkillUIController::OnUpdateActiveSkillKillEnemy(Skill::BaseSkill* skill, int kills) {
    if (ActiveSkillBtn* button = Find(skill)) {
        button->UpdateCurKillEnemy(kills);
    }
}

// Reported separately from the time condition, since one skill can carry both.
void PassiveSkillUIController::OnActiveSkillKillEnemyReady(Skill::BaseSkill* skill) {
    if (ActiveSkillBtn* button = Find(skill)) {
        button->SetSkillKillEnemyReady();
    }
}

}  // namespace Quarn::UI
