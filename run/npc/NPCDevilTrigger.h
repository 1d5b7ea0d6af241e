// NPCDevilTrigger: the devil: its panel offers a deal.
#pragma once

#include "run/npc/NPCTrigger.h"

namespace Quarn::Game {

/// Meeting devil sends "MeetDevil" with the character's level.
class NPCDevilTrigger : public NPCLevelTrigger {
protected:
    void Announce() override;
};

}  // namespace Quarn::Game
