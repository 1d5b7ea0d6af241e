// WeaponChainScrolls: the scroll classes that stand beside the weapon chains.
#include "scrolls/chains/WeaponChainScrolls.h"

#include "scrolls/chains/WeaponAttributeBonus.h"
#include "scrolls/chains/WeaponEventBonus.h"
#include "scrolls/chains/WeaponHealScroll.h"

namespace Quarn::Game {

// Finds the scroll for a class name by asking the heal, attribute and event makers in turn. The
// first non-null result wins, and an unknown name ends with the null of the last maker.
std::shared_ptr<BaseGameScroll> MakeWeaponChainScroll(const std::string& className,
                                                      const std::string& assetName) {
    if (auto heal = MakeWeaponHealScroll(className, assetName)) {
        return heal;
    }
    if (auto bonus = MakeWeaponAttributeBonus(className, assetName)) {
        return bonus;
    }
    return MakeWeaponEventBonus(className, assetName);
}

}  // namespace Quarn::Game
