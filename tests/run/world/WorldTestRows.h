// WorldTestRows: event and base-area rows for the world tests' fixtures.
#pragma once

#include <string>

#include "framework/tables/BaseAreaConfigs.h"
#include "framework/tables/GameEventConfigs.h"

namespace Quarn::Game::WorldTest {

/// An event row of a type and mode text for levels minLevel..maxLevel.
inline GameEventSetting EventRow(std::string type, std::string mode, int minLevel, int maxLevel,
                                 float weight, std::string asset) {
    GameEventSetting row;
    row.EventType = std::move(type);
    row.GameMode = std::move(mode);
    row.MinLevel = minLevel;
    row.MaxLevel = maxLevel;
    row.Weight = weight;
    row.AreaConfigName = std::move(asset);
    return row;
}

/// A base-area row of a mode and kind for levels minLevel..maxLevel.
inline BaseAreaSetting BaseRow(Main::GameMode mode, std::string kind, int minLevel, int maxLevel,
                               float weight, std::string asset) {
    BaseAreaSetting row;
    row.Mode = mode;
    row.BaseAreaType = std::move(kind);
    row.MinLevel = minLevel;
    row.MaxLevel = maxLevel;
    row.Weight = weight;
    row.AreaConfigName = std::move(asset);
    return row;
}

}  // namespace Quarn::Game::WorldTest
