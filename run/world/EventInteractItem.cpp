// EventInteractItem: the boss, character and event enemies of an event area.
#include "run/world/EventInteractItem.h"

namespace Quarn::Game {

// Turns the authored fields of an event area into spawn records for its boss, character and event
// enemies. Each getter delegates the choice to its own selector or creator and yields nothing when
// that part is unset or finds no match, so an area may have any mix of the three.
std::optional<EnemyData> EventInteractItem::GetBoss(std::int32_t contentID,
                                                    std::int32_t level) const {
    if (bossSelector == nullptr) {
        return std::nullopt;
    }
    std::shared_ptr<Creature::Enemy::EnemyConfig> config = bossSelector->GetBoss(contentID, level);
    if (config == nullptr) {
        return std::nullopt;
    }
    // The edit goes through the shared pointer into the configuration itself, and must come before
    // config is moved into the record. An empty dropItemID leaves the drop as it is.
    if (dropItemID == "None") {
        config->DropItem.clear();
    } else if (!dropItemID.empty()) {
        config->DropItem = dropItemID;
    }
    EnemyData record;
    record.PosX = createPos.x;
    record.PosZ = createPos.z;
    record.enemyType = enemyType;
    record.Config = std::move(config);
    return record;
}

std::optional<NPCData> EventInteractItem::GetNPC(std::int32_t contentID) const {
    if (npcSelector == nullptr) {
        return std::nullopt;
    }
    auto config = npcSelector->GetNPC(contentID);
    if (config == nullptr) {
        return std::nullopt;
    }
    return NPCData{npcCreatePos.x, npcCreatePos.z, std::move(config)};
}

std::vector<EnemyData> EventInteractItem::GetEventEnemyData(const GameEventSetting* onlineData,
                                                            float eventLength,
                                                            Engine::Random& random) const {
    if (onlineData == nullptr || eventDataCreator == nullptr) {
        return {};
    }
    // A creator that returns no value is read as an empty list.
    return eventDataCreator->CreateEnemyData(eventLength, *onlineData, random)
        .value_or(std::vector<EnemyData>{});
}

}  // namespace Quarn::Game
