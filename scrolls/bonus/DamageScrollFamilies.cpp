// DamageScrollFamilies: the damage, crit, timed, stacking and strike scroll classes by name.
#include "scrolls/bonus/DamageScrollFamilies.h"

#include "scrolls/bonus/DamageHookScrolls.h"
#include "scrolls/bonus/StackingScrolls.h"
#include "scrolls/crit/CritHookScrolls.h"
#include "scrolls/strike/StrikeScrolls.h"
#include "scrolls/timed/TimedBuffScrolls.h"

namespace Quarn::Game {

// Finds the maker of a damage-type scroll by offering the class name to each family's factory in
// turn and returning the first scroll made.
std::shared_ptr<BaseGameScroll> MakeDamageFamilyScroll(const std::string& className,
                                                       const std::string& assetName) {
    using Maker = std::shared_ptr<BaseGameScroll> (*)(const std::string&, const std::string&);
    // If two families ever shared a class name, the earlier one here would win.
    constexpr Maker kFamilies[] = {&MakeDamageHookScroll, &MakeCritHookScroll, &MakeTimedBuffScroll,
                                   &MakeStackingScroll, &MakeStrikeScroll};
    for (Maker make : kFamilies) {
        // Null means the name belongs to another family, so the search goes on.
        if (auto scroll = make(className, assetName)) {
            return scroll;
        }
    }
    return nullptr;
}

}  // namespace Quarn::Game
