// NPCBlackSmithTrigger: the blacksmith's offer of weapon scrolls.
#include "run/npc/NPCBlackSmithTrigger.h"

#include "engine/core/Log.h"
#include "framework/vocab/ScrollType.h"
#include "run/GameManager.h"
#include "scrolls/ScrollManager.h"

namespace Quarn::Game {

// Passes the same type list to the draw and to the event, so both name the same types.
void NPCBlackSmithTrigger::Announce() {
    const Bus::ScrollTypeList types{ScrollType::Weapon};
    Bus::ScrollList offer;
    // Calling an empty std::function throws, so an unset draw is logged instead.
    if (GetScrolls) {
        offer = GetScrolls(accquireAmount, types);
    } else {
        Engine::Log::Error(
            "NPCBlackSmithTrigger: no scroll draw is set; the blacksmith has nothing to offer");
    }
    Bus::Send<Bus::MeetBlackSmith>(offer, types);
}

}  // namespace Quarn::Game
