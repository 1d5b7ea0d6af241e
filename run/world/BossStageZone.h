// BossStageZone: the zone before a boss where the hero stops and meets it.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "creatures/CreatureConfig.h"
#include "engine/core/Component.h"

namespace Engine {
class Collider;
}  // namespace Engine

namespace Quarn::Game {

/// How far before a boss the hero stops, per boss configuration.
struct BossStageZoneSetting {
    static constexpr float defaultDist = 2.5f;

    struct ZoneData {
        std::shared_ptr<const Creature::CreatureConfig> bossConfig;
        float heroStopDist = 3.0f;
    };
    std::vector<ZoneData> stageZoneData;

    /// The stop distance of the first entry of that boss; defaultDist without one.
    float GetStopDist(const Creature::CreatureConfig* bossConfig) const;
};

/// On the zone's trigger volume: every touch of the hero announces the boss of the zone's area
/// (the first live small or big boss of that area) through the big-boss meeting of the hero's
/// run, or none when it is dead or not there yet.
class BossStageZone : public Engine::Component {
public:
    void OnTriggerEnter(Engine::Collider& other) override;

    /// The id of the node whose boss this zone belongs to.
    std::string areaIdx;
};

}  // namespace Quarn::Game
