// ScrollType: the kinds of scrolls; the value names key the frame sprites.
#pragma once

#include <string>

namespace Quarn::Game {

/// The kind of a scroll (a 32-bit enumeration). Values 0 to 4 are the kinds book slots accept
/// and whose surplus copies turn into stones; 0 to 3 are the rarities of event offers.
enum class ScrollType {
    Normal = 0,
    Rare = 1,
    Epic = 2,
    Legendary = 3,
    Curse = 4,
    Equipment = 5,
    Arrow = 6,
    Sword = 7,
    CommonUse = 8,
    SubArrow = 9,
    SubSword = 10,
    Weapon_PenetrateArrow = 11,
    Weapon_MultiArrow = 12,
    Weapon_ThunderArrow = 13,
    Weapon_ChargeSword = 14,
    Weapon_SoulHarvesterSword = 15,
    Weapon_RiftSword = 16,
    Weapon = 17,
    PetBatlle = 18,  // the authored name, kept as a data key
    Mystic = 19,
    Immortal = 20,
};

/// The value's name ("Legendary"), the key of its frame sprite; an unnamed value gives its
/// number.
std::string ToString(ScrollType type);

}  // namespace Quarn::Game
