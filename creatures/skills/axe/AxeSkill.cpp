/*
 * Limits axe throws by a count kept on the run's player sheet. conditionPass needs at least one
 * axe in hand, CastSkill takes one away and CatchAxe returns one. The constructor subscribes to
 * changes of the maximum, which shift the count in hand, and the destructor unsubscribes.
 */
#include "creatures/skills/axe/AxeSkill.h"

#include <algorithm>

#include "creatures/Creature.h"
#include "run/GameManager.h"

namespace Quarn::Skill {

Game::PlayerData* AxeSkill::Sheet() const {
    // Fetched anew on each call, so a sheet replaced by a restart is picked up at once.
    Game::GameManager* run = Run();
    return run != nullptr ? &run->m_PlayerData() : nullptr;
}

AxeSkill::AxeSkill(std::shared_ptr<const SkillConfig> config, Game::GameManager* run)
    : BaseSkill(std::move(config), run) {
    if (Game::PlayerData* sheet = Sheet()) {
        sheet->Axe_MaxUnitCount.OnValueDiff.Add(this, &AxeSkill::OnAxeUnitCountChange);
        subscribedSheet_ = sheet;
    }
}

AxeSkill::~AxeSkill() {
    // Only the sheet it subscribed to: a restart's fresh sheet never heard of this skill.
    if (Game::PlayerData* sheet = Sheet(); sheet != nullptr && sheet == subscribedSheet_) {
        sheet->Axe_MaxUnitCount.OnValueDiff.Remove(this, &AxeSkill::OnAxeUnitCountChange);
    }
}

int AxeSkill::remainAxeCount() const {
    Game::PlayerData* sheet = Sheet();
    return sheet != nullptr ? sheet->Axe_CurUnitCount.Value() : 0;
}

int AxeSkill::maxAxeCount() const {
    Game::PlayerData* sheet = Sheet();
    return sheet != nullptr ? sheet->Axe_MaxUnitCount.Value() : 0;
}

bool AxeSkill::conditionPass() const {
    return remainAxeCount() > 0;
}

void AxeSkill::CastSkill(Creature::Creature& creature) {
    if (Game::PlayerData* sheet = Sheet()) {
        // Spent before the base cast, so whatever that cast runs already sees the lower count. The
        // count is not checked here; that is the job of conditionPass.
        sheet->Axe_CurUnitCount.SetValue(sheet->Axe_CurUnitCount.Value() - 1);
    }
    BaseSkill::CastSkill(creature);
}

void AxeSkill::OnAttackTargetChange(Creature::Creature* /*creature*/) {
    // A snapshot: a handler may end an axe, which may add or drop listeners.
    const auto handlers = onAttackTargetChange;
    for (const auto& handler : handlers) {
        if (handler) {
            handler();
        }
    }
}

void AxeSkill::OnAxeUnitCountChange(std::int32_t value) {
    if (Game::PlayerData* sheet = Sheet()) {
        // value is the change of the maximum, not the new maximum: from 3 to 5 it is 2, and 1 axe
        // in hand becomes 3. From 3 to 1 with none in hand gives -2.
        sheet->Axe_CurUnitCount.SetValue(sheet->Axe_CurUnitCount.Value() + value);
    }
}

void AxeSkill::CatchAxe() {
    if (Game::PlayerData* sheet = Sheet()) {
        // From -2, three catches are needed before conditionPass holds again: -1, 0, 1. With 3 of
        // 3 in hand the count stays 3.
        sheet->Axe_CurUnitCount.SetValue(std::min(remainAxeCount() + 1, maxAxeCount()));
    }
}

std::unique_ptr<BaseSkill> AxeSkillConfig::Create(Creature::Creature& creature) const {
    auto skill = std::make_unique<AxeSkill>(shared_from_this(), creature.gameManager.Get());
    Init(*skill, creature);
    return skill;
}

}  // namespace Quarn::Skill
