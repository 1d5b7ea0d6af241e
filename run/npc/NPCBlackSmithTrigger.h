// NPCBlackSmithTrigger: the blacksmith, who offers weapon scrolls.
#pragma once

#include <functional>

#include "framework/events/BusEvents.h"
#include "run/npc/NPCTrigger.h"
#include "scrolls/ScrollEvents.h"

namespace Quarn::Game {

/// Meeting the blacksmith draws accquireAmount scrolls of the weapon type and sends
/// "MeetBlackSmith" with the offer and the type list [Weapon], whatever the draw gave: an empty
/// offer is sent as it is, and the run interface opens no trade for it. The blacksmith retires
/// all the same.
class NPCBlackSmithTrigger : public NPCTrigger {
public:
    /// Draws amount scrolls of the given types: the scroll manager's GetScrolls.
    using ScrollDraw = std::function<Bus::ScrollList(int amount, const Bus::ScrollTypeList& types)>;

    /// How many weapon scrolls are offered.
    int accquireAmount = 2;
    /// Where the offer comes from (the run scene hands in its scroll manager's draw); unset, the
    /// blacksmith has nothing to offer.
    ScrollDraw GetScrolls;

protected:
    void Announce() override;
};

}  // namespace Quarn::Game
