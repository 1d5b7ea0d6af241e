// ScrollType: the kinds of scrolls; the value names key the frame sprites.
#include "framework/vocab/ScrollType.h"

#include <array>

namespace Quarn::Game {

// Turns a scroll kind into its authored name by using the enumerator's number as an index into the
// table, so ScrollType::Weapon, which is 17, gives entry 17, "Weapon".
std::string ToString(ScrollType type) {
    // The order must follow the enumeration exactly, since position is the only link between the
    // two: a name inserted in the middle shifts the names of the kinds after it. A new kind needs
    // its entry and a larger array size; a size raised without a string leaves a null pointer that
    // cannot become a std::string.
    static constexpr std::array<const char*, 21> kNames = {"Normal",
                                                           "Rare",
                                                           "Epic",
                                                           "Legendary",
                                                           "Curse",
                                                           "Equipment",
                                                           "Arrow",
                                                           "Sword",
                                                           "CommonUse",
                                                           "SubArrow",
                                                           "SubSword",
                                                           "Weapon_PenetrateArrow",
                                                           "Weapon_MultiArrow",
                                                           "Weapon_ThunderArrow",
                                                           "Weapon_ChargeSword",
                                                           "Weapon_SoulHarvesterSword",
                                                           "Weapon_RiftSword",
                                                           "Weapon",
                                                           "PetBatlle",
                                                           "Mystic",
                                                           "Immortal"};
    auto index = static_cast<int>(type);
    // A cast can put numbers outside the named ones into the enumeration, so both ends are checked
    // before indexing: 21 gives "21" and -1 gives "-1".
    if (index < 0 || index >= static_cast<int>(kNames.size())) {
        return std::to_string(index);
    }
    return kNames[static_cast<std::size_t>(index)];
}

}  // namespace Quarn::Game
