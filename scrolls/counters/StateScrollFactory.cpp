// StateScrollFactory: makes the per-second, counting, hurt and pet battle scrolls by class name.
#include "scrolls/counters/StateScrollFactory.h"

#include "scrolls/charge/ChargeScrolls.h"
#include "scrolls/counters/CounterScrolls.h"
#include "scrolls/hurt/HurtScrolls.h"
#include "scrolls/petbattle/PetBattleScrolls.h"

namespace Quarn::Game {

// Asks each family's maker in turn and returns the first scroll made. A maker that does not know
// the name answers null, as MakeCounterScroll does, and the search moves on; null comes back when
// all four decline.
std::shared_ptr<BaseGameScroll> MakeStateScroll(const std::string& className,
                                                const std::string& assetName) {
    using Maker = std::shared_ptr<BaseGameScroll> (*)(const std::string&, const std::string&);
    for (Maker make :
         {&MakeChargeScroll, &MakeCounterScroll, &MakeHurtScroll, &MakePetBattleScroll}) {
        if (auto scroll = make(className, assetName)) {
            return scroll;
        }
    }
    return nullptr;
}

}  // namespace Quarn::Game
