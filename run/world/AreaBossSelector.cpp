// AreaBossSelector: picking a boss or a character from an event area's lists.
#include "run/world/AreaBossSelector.h"

#include "engine/core/Log.h"

namespace Quarn::Game {

std::shared_ptr<Creature::Enemy::EnemyConfig> AreaBossSelector::GetBoss(std::int32_t contentID,
                                                                        std::int32_t level) const {
    // Has to come before the remainder below, which would divide by zero on an empty list.
    if (bossDataBase.empty()) {
        Engine::Log::Error("bossDataBase == null({}) || bossDataBase.Count({}) == 0", false, 0);
        return nullptr;
    }
    const auto count = static_cast<std::int64_t>(bossDataBase.size());
    // Widened before adding, so two large 32-bit values cannot overflow. With the shift on,
    // content 4 at level 3 gives 7, which picks index 2 in a list of 5.
    const std::int64_t id = useLevelToshift ? static_cast<std::int64_t>(contentID) + level
                                            : static_cast<std::int64_t>(contentID);
    const std::int64_t index = id % count;  // keeps the sign of id
    // In a list of 5, id -7 leaves -2 and is refused, while -5 leaves 0 and takes the first entry.
    if (index < 0) {
        Engine::Log::Error(
            "OutOfIndex!! GetBoss.. bossNumber: {}, selectIdx: {}, bossDataBase.Count: {}", id,
            index, count);
        return nullptr;
    }
    return bossDataBase[static_cast<std::size_t>(index)];
}

std::shared_ptr<const Creature::NPC::NPCConfig> AreaNPCSelector::GetNPC(
    std::int32_t contentID) const {
    // No wrapping here, unlike GetBoss: with 3 entries, 2 is the last valid id and 3 gives null
    // without a log.
    if (contentID < 0 || static_cast<std::size_t>(contentID) >= m_NPCConfig.size()) {
        return nullptr;
    }
    return m_NPCConfig[static_cast<std::size_t>(contentID)];
}

}  // namespace Quarn::Game
