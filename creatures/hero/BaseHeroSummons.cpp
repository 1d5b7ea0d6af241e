// BaseHero: the summoned weapons, one per unit of each summon skill as the hero sheet counts them.
#include <algorithm>
#include <functional>
#include <glm/vec3.hpp>

#include "creatures/hero/BaseHero.h"
#include "creatures/hero/PlayerMoveManager.h"
#include "creatures/skills/BaseSkill.h"
#include "engine/core/SceneObject.h"
#include "run/GameManager.h"
#include "run/weapons/Summons.h"

namespace Quarn::Creature::Hero {

// The flag keeps a second call from adding the same handlers again. Without a run it stays false,
// so a later call can still hook the counts.
void BaseHero::HookSummonCounts() {
    Game::GameManager* run = Run();
    if (run == nullptr || summonCountsHooked_) {
        return;
    }
    Game::PlayerData& sheet = run->m_PlayerData();
    sheet.Skill_UnitCount.OnValueUpdated.Add(this, &BaseHero::InitSummonSkill);
    sheet.Skill_BigSwordUnitCount.OnValueUpdated.Add(this, &BaseHero::InitSummonBigSword);
    sheet.Pet_DogCount.OnValueUpdated.Add(this, &BaseHero::InitSummonDog);
    sheet.Pet_DragonCount.OnValueUpdated.Add(this, &BaseHero::InitSummonDragon);
    summonCountsHooked_ = true;
}

void BaseHero::InitSummon() {
    for (std::size_t i = 0; i < skills_.size(); ++i) {
        if (skills_[i]->isSummonType) {
            CastSummon(skills_[i].get());
        }
    }
}

// Casts each summon skill whose summonCountName equals the key; when several share a key, each one
// is brought to the full count.
void BaseHero::InitSummon(const std::string& summonKey) {
    for (std::size_t i = 0; i < skills_.size(); ++i) {
        if (skills_[i]->isSummonType && skills_[i]->summonCountName() == summonKey) {
            CastSummon(skills_[i].get());
        }
    }
}

// The number passed in is ignored, because CastSummon reads the sheet again. The key here must
// equal the skill's summonCountName, or the change reaches no skill.
void BaseHero::InitSummonSkill(std::int32_t) {
    InitSummon("Skill_UnitCount");
}

void BaseHero::InitSummonBigSword(std::int32_t) {
    InitSummon("Skill_BigSwordUnitCount");
}

void BaseHero::InitSummonDog(std::int32_t) {
    InitSummon("Pet_DogCount");
}

void BaseHero::InitSummonDragon(std::int32_t) {
    InitSummon("Pet_DragonCount");
}

// Works on the difference between the sheet and summonCount, so repeated calls with an unchanged
// sheet do nothing. With 3 units out, a sheet value of 5 makes two more, and a value of 1 gives d
// = -2 and releases two.
void BaseHero::CastSummon(Skill::BaseSkill* skill) {
    Game::GameManager* run = Run();
    if (skill == nullptr || run == nullptr) {
        return;
    }
    const int target = run->m_PlayerData().GetIntValue(skill->summonCountName());
    const int d = target - skill->summonCount;
    if (d < 0) {
        ReleaseSummons(skill, -d);
        return;
    }
    for (int i = 0; i < d; ++i) {
        Engine::SceneObject* copy = skill->castObj().IsValid()
                                        ? skill->castObj().Instantiate(GetWorld(), CastObjNode())
                                        : nullptr;
        // Counted before the copy is checked, so summonCount follows the units asked for and may
        // exceed the entries in summonsList.
        ++skill->summonCount;
        Game::Summons* summon = copy != nullptr ? copy->GetComponent<Game::Summons>() : nullptr;
        if (summon == nullptr) {
            continue;
        }
        if (auto* mover = Mover()) {
            mover->onMove.Add(summon, &Game::Summons::OnMasterMove);
        }
        // The callback may be called after the hero is gone, so it holds a reference it can test
        // instead of a bare this; without a hero it answers the origin.
        const Engine::Ref<BaseHero> self(this);
        summon->gameManager = gameManager;
        summon->Setup(skill, attackTarget(), [self] {
            BaseHero* hero = self.Get();
            return hero != nullptr ? hero->GetHeroPosition() : glm::vec3(0.0f);
        });
        onAttackTargetChange.Add(summon, &Game::Summons::OnAttackTargetChange);
        summonsList.emplace_back(summon);
    }
}

void BaseHero::UnhookSummon(Game::Summons& summon) {
    onAttackTargetChange.Remove(&summon, &Game::Summons::OnAttackTargetChange);
    if (auto* mover = Mover()) {
        mover->onMove.Remove(&summon, &Game::Summons::OnMasterMove);
    }
}

// Takes this skill's summons out of the list at once, but each stays subscribed to the hero's
// events until the callback given to MarkRelease runs.
void BaseHero::ReleaseSummons(Skill::BaseSkill* skill, int releaseCount) {
    if (skill == nullptr || releaseCount <= 0) {
        return;
    }
    std::vector<std::size_t> picked;
    // Summons that are not out go first, and within each pass the newest go first. With four
    // matching entries whose IsOut is false, true, false, true and three to release, the passes
    // pick 2, 0 and then 3.
    for (const bool out : {false, true}) {
        for (std::size_t i = summonsList.size();
             i-- > 0 && picked.size() < static_cast<std::size_t>(releaseCount);) {
            Game::Summons* summon = summonsList[i].Get();
            if (summon != nullptr && summon->ID() == skill->GetSkillName() &&
                summon->IsOut() == out) {
                picked.push_back(i);
            }
        }
    }
    // Erasing from the highest index down keeps the remaining picked indexes valid.
    std::sort(picked.begin(), picked.end(), std::greater<>());
    for (const std::size_t index : picked) {
        const Engine::Ref<Game::Summons> entry = summonsList[index];
        summonsList.erase(summonsList.begin() + static_cast<std::ptrdiff_t>(index));
        const Engine::Ref<BaseHero> self(this);
        if (Game::Summons* summon = entry.Get()) {
            summon->MarkRelease([self, entry] {
                BaseHero* hero = self.Get();
                Game::Summons* released = entry.Get();
                if (hero != nullptr && released != nullptr) {
                    hero->UnhookSummon(*released);
                }
            });
        }
    }
    // Falls by the full request even if fewer entries were found, so the count meets the sheet
    // value CastSummon compared it with.
    skill->summonCount -= releaseCount;
}

// Clears all summons immediately, without MarkRelease. Zeroing each skill's count makes the next
// InitSummon build the sheet's full number again.
void BaseHero::ReleaseSummons() {
    for (const Engine::Ref<Game::Summons>& entry : summonsList) {
        if (Game::Summons* summon = entry.Get()) {
            UnhookSummon(*summon);
            summon->GetSceneObject().Destroy();
        }
    }
    summonsList.clear();
    for (const auto& skill : skills_) {
        skill->summonCount = 0;
    }
}

}  // namespace Quarn::Creature::Hero
