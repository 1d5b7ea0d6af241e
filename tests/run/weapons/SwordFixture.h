// A run with the hero and its flying swords, built from the game's own sword template.
#pragma once

#include "content/run/weapons/WeaponContent.h"
#include "engine/physics/Collider.h"
#include "run/weapons/FlySword.h"
#include "tests/creatures/WeaponFixture.h"

namespace Quarn::WeaponTest {

class SwordFixture : public CreatureTest::WeaponFixture {
protected:
    static constexpr int kTargetingFrames = 62;  // the hero starts after 1 s of real time

    void SetUp() override {
        WeaponFixture::SetUp();
        Game::PlayerData& sheet = run->m_PlayerData();
        sheet.CritRate.SetValue(-1.0f);
        sheet.Skill_UnitCount.SetValue(1);
    }

    /// A sword skill of that reach (range 6 reaches 3 from the hero) and cooldown.
    static std::shared_ptr<Skill::SkillConfig> SwordSkill(float coolDown, float range = 6.0f) {
        auto sword = CreatureTest::MakeSkill("FlySword", {{Skill::SkillCDType::Time, coolDown}});
        sword->skillType = Skill::SkillType::SkillAttack;
        sword->summonCountName = "Skill_UnitCount";
        sword->atkRange = range;
        sword->castObj = Content::FlySwordTemplate();
        return sword;
    }

    /// The hero with one sword skill, past its start delay (its swords are out).
    Game::BaseHero& ArmedHero(float coolDown) {
        Game::BaseHero& hero = SpawnHero({SwordSkill(coolDown)});
        Frames(kTargetingFrames);
        return hero;
    }

    static Game::FlySword* Sword(const Game::BaseHero& hero, std::size_t index = 0) {
        const auto& list = hero.SummonsList();
        return index < list.size() ? dynamic_cast<Game::FlySword*>(list[index].Get()) : nullptr;
    }

    static bool StrikeOn(Game::FlySword& sword) {
        auto* col = sword.GetComponent<Engine::Collider>();
        return col != nullptr && col->Enabled();
    }
};

}  // namespace Quarn::WeaponTest
