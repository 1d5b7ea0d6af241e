// A run for the damage scrolls: the game's own hero shooting its arrows and swords at enemies
// of a chosen kind (the weapon-chain run), with a hero sheet whose numbers make every hit easy
// to work out by hand: an arrow or a sword hit deals 100 before any scroll, a crit 125.
#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <glm/vec3.hpp>
#include <string>

#include "creatures/IWeapon.h"
#include "creatures/enemy/BaseEnemy.h"
#include "creatures/enemy/EnemyType.h"
#include "tests/scrolls/chains/ChainRunFixture.h"

namespace Quarn::Game::DamageTest {

using Quarn::Enemy::EnemyType;

/// A weapon that is only its kind, for the rules that ask the kind of the weapon.
struct KindOnlyWeapon : IWeapon {
    explicit KindOnlyWeapon(WeaponKind k) : kind(k) {}
    void OnHitEnemy(BaseEnemy*, std::int64_t, bool, bool) override {}
    void OnKillEnemy(BaseEnemy*) override {}
    float GetHealMulti() override { return 0.0f; }
    WeaponKind Kind() const override { return kind; }
    WeaponKind kind;
};

class DamageScrollFixture : public ChainTest::ChainRunFixture {
protected:
    static constexpr std::int64_t kHit = 100;

    void SetUp() override {
        ChainRunFixture::SetUp();
        PlayerData& p = Sheet();
        p.NormalAtk_ExtraDmg.SetValue(100.0f);
        p.NormalAtk_NormalArrowAtkCoef.SetValue(1.0f);
        p.NormalAtk_SpeedToDmgMultiplier.SetValue(0.0f);
        p.NormalAtk_DmgMultiplier.SetValue(1.0f);
        p.NormalAtk_FinalAtkMultiplier.SetValue(1.0f);
        p.NormalAtk_SecondAtkRate.SetValue(0.0f);
        p.NormalAtk_ExtraCritRate.SetValue(0.0f);
        p.NormalAtk_ExtraCritDmgMulti.SetValue(0.0f);
        p.NormalAtk_HyperCritRate.SetValue(0.0f);
        p.Skill_ExtraDmg.SetValue(100.0f);
        p.Skill_NormalSwordAtkCoef.SetValue(1.0f);
        p.Skill_SpeedToDmgMultiplier.SetValue(0.0f);
        p.Skill_DmgMultiplier.SetValue(1.0f);
        p.Skill_FinalAtkMultiplier.SetValue(1.0f);
        p.Skill_SecondAtkRate.SetValue(0.0f);
        p.Skill_ExtraCritRate.SetValue(0.0f);
        p.Skill_ExtraCritDmgMulti.SetValue(0.0f);
        p.Skill_HyperCritRate.SetValue(0.0f);
        p.CritDmgMulti.SetValue(0.25f);
        NoCrits();
    }

    void NoCrits() { Sheet().CritRate.SetValue(-1.5f); }
    void AllCrits() { Sheet().CritRate.SetValue(1.5f); }

    /// An enemy of that kind from the run's spawner ahead (6 units: in arrow range), at fraction
    /// of its health; a big boss is met first, as it takes no hit before its meeting.
    BaseEnemy& SpawnKind(EnemyType type, float fraction = 1.0f, std::int64_t maxHealth = 1000000000,
                         float ahead = 6.0f) {
        BaseEnemy& enemy =
            SpawnEnemy({0.0f, 0.0f, ahead}, static_cast<std::int32_t>(maxHealth), type);
        if (Quarn::Enemy::IsBigBossType(type)) {
            MeetBoss(enemy.AreaID);
        }
        enemy.SetCurrentHealth(std::llround(static_cast<double>(maxHealth) * fraction));
        return enemy;
    }

    /// Plays until the enemy takes its next hit of that origin; the hit's damage (0 when none
    /// came within frames).
    std::int64_t NextHit(BaseEnemy& enemy, DamageOrigin origin = DamageOrigin::Arrow,
                         int frames = 900) {
        const std::size_t before = HitsOf(origin, &enemy).size();
        if (!driver.RunUntil([&] { return HitsOf(origin, &enemy).size() > before; }, frames)) {
            return 0;
        }
        return -HitsOf(origin, &enemy)[before].change;
    }

    /// The catalogue's asset of that name with its current value set (as a book level would).
    template <class T = BaseGameScroll>
    T& WithValue(const std::string& name, float value) {
        T& scroll = Scroll<T>(name);
        scroll.keyValueBase = value;
        scroll.keyValueIncrease = 0.0f;
        scroll.currentLevelValue.reset();
        return scroll;
    }
};

}  // namespace Quarn::Game::DamageTest
