// NPCAngelTrigger: the angel: its panel spins the roulette.
#pragma once

#include "run/npc/NPCTrigger.h"

namespace Quarn::Game {

/// Meeting angel sends "MeetAngel" with the character's level.
class NPCAngelTrigger : public NPCLevelTrigger {
protected:
    void Announce() override;
};

}  // namespace Quarn::Game
