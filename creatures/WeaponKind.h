// WeaponKind: which of the hero's attack families a weapon belongs to.
#pragma once

#include <cstdint>

namespace Quarn::Game {

/// What the damage formula reads of a weapon to pick its base damage, crit factor and
/// multipliers. Each weapon class answers its own kind; one the formulas do not know is Other
/// and deals no formula damage.
enum class WeaponKind : std::uint8_t {
    Other,
    Arrow,
    BigArrow,
    Sword,
    BigSword,
    ThunderArrow,
    ThunderSword,
};

/// The normal attack's family: arrows, big arrows and thunder arrows.
constexpr bool IsArrowFamily(WeaponKind kind) {
    return kind == WeaponKind::Arrow || kind == WeaponKind::BigArrow ||
           kind == WeaponKind::ThunderArrow;
}

/// The skill attack's family: flying swords, big swords and thunder swords.
constexpr bool IsSwordFamily(WeaponKind kind) {
    return kind == WeaponKind::Sword || kind == WeaponKind::BigSword ||
           kind == WeaponKind::ThunderSword;
}

}  // namespace Quarn::Game
