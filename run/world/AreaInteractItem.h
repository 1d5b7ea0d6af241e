// AreaInteractItem: the authored content of a base (path) area.
#pragma once

#include <string>
#include <vector>

#include "run/world/StageEnemyData.h"
#include "run/world/StageFlagData.h"

namespace Quarn::Game {

/// Objects of one template placed along a path, at z positions within the area.
struct AreaZoneData {
    std::vector<float> createPosList;
    std::string objectTemplate;  // key of the object template placed
};

/// An item lying on a path: its z within the area and the drop-item template's name.
struct DropItemData {
    float createPos = 0.0f;
    std::string itemName;
};

/// A base-area content asset, named by the base-area rows' AreaConfigName: the path's length,
/// its enemies, flag gates, zone objects and drops.
struct AreaInteractItem {
    std::string name;
    float totalLength = 50.0f;
    StageEnemyData enemyList;
    StageFlagData flagList;
    std::vector<AreaZoneData> areaZoneItems;
    std::vector<DropItemData> dropItems;
};

}  // namespace Quarn::Game
