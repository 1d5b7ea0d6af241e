// DamageOrigin: where a change of a creature's health came from.
#pragma once

namespace Quarn::Game {

/// The source of a health change. It picks the damage-statistics bucket, the floating-number
/// style of enemies and what the hero's hurt listeners react to. The values are stable: they
/// are stored as integers.
enum class DamageOrigin : int {
    Scroll_Other = 0,
    Scroll_Light = 1,
    Scroll_HolyArrow = 2,
    Scroll_GiantKiller = 3,
    Scroll_Hurt = 4,
    Scroll_FatalArrow = 5,
    EnemyCollision = 6,
    EnemyAttack = 7,
    Hero = 8,
    Dog = 9,
    Dragon = 10,
    StageItem = 11,
    Arrow = 12,
    Sword = 13,
    Axe = 14,
    Skill_Thunder = 15,
    Skill_ShadowSword = 16,
    Scroll_Heal = 17,
    Scroll_SwordBowSync = 18,
    Scroll_BowSwordSync = 19,
    Scroll_SwordStrike = 20,
    Scroll_HurtRebound = 21,
    Scroll_HealRebound = 22,
    ThunderSword = 23,
    ThunderArrow = 24,
    Pet = 25,
};

}  // namespace Quarn::Game
