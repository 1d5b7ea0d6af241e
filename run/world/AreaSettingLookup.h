// AreaSettingLookup: finds the event and base-area rows a node may use.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "framework/tables/BaseAreaConfigs.h"
#include "framework/tables/GameEventConfigs.h"
#include "framework/vocab/GameMode.h"
#include "run/BaseAreaType.h"
#include "run/world/EventType.h"

namespace Quarn::Main {
class PlayState;
}  // namespace Quarn::Main

namespace Quarn::Game {

using EventSettingIndex = std::map<std::string, std::vector<GameEventSetting>, std::less<>>;
using BaseAreaSettingIndex = std::map<std::string, std::vector<BaseAreaSetting>, std::less<>>;

/// The two indexes the selection reads. Both are owned by the tables (which outlive a run);
/// a missing one reads as empty.
struct AreaSettingTables {
    const EventSettingIndex* events = nullptr;
    const BaseAreaSettingIndex* baseAreas = nullptr;

    /// The indexes of app, or empty ones when the run scene runs without the app root.
    static AreaSettingTables Of(const Main::PlayState* app);
    /// The event index, or an empty one.
    const EventSettingIndex& Events() const;
    /// The base-area index, or an empty one.
    const BaseAreaSettingIndex& BaseAreas() const;
};

/// The event rows of a type in a mode: the mode becomes its loop mode, and the first index key
/// (in index order) contained in "{type}_{loop mode}" gives the list, so an exact key matches
/// and so does a leading or inner part of it. None, logged when log is set, when no key fits.
const std::vector<GameEventSetting>* FindCompatibleEvents(const EventSettingIndex& index,
                                                          EventType type, Main::GameMode mode,
                                                          bool log = true);

/// The base-area rows of a kind in a mode, under "{loop mode}_{kind}"; none, logged when log is
/// set, without that key.
const std::vector<BaseAreaSetting>* FindBaseAreaSettings(const BaseAreaSettingIndex& index,
                                                         BaseAreaType type, Main::GameMode mode,
                                                         bool log = true);

}  // namespace Quarn::Game
