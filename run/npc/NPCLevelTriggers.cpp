// The meetings of the characters whose panels read their level.
#include "framework/events/BusEvents.h"
#include "run/npc/NPCAngelTrigger.h"
#include "run/npc/NPCDevilTrigger.h"
#include "run/npc/NPCMerchantTrigger.h"

namespace Quarn::Game {

void NPCAngelTrigger::Announce() {
    Bus::Send<Bus::MeetAngel>(level);
}

void NPCDevilTrigger::Announce() {
    Bus::Send<Bus::MeetDevil>(level);
}

void NPCMerchantTrigger::Announce() {
    Bus::Send<Bus::MeetMerchant>(level);
}

}  // namespace Quarn::Game
