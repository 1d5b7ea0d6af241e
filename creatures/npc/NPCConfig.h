// NPCConfig: the authored configuration of one non-player character.
#pragma once

namespace Quarn::Creature::NPC {

// First version: only what the area placement records use so far.
class NPCConfig {
public:
    virtual ~NPCConfig() = default;
};

}  // namespace Quarn::Creature::NPC
