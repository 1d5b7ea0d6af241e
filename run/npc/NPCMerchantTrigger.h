// NPCMerchantTrigger: the merchant: its panel sells goods for the run's gold.
#pragma once

#include "run/npc/NPCTrigger.h"

namespace Quarn::Game {

/// Meeting merchant sends "MeetMerchant" with the character's level.
class NPCMerchantTrigger : public NPCLevelTrigger {
protected:
    void Announce() override;
};

}  // namespace Quarn::Game
