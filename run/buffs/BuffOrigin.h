// BuffOrigin: the names of the places a picked-up buff comes from.
#pragma once

namespace Quarn::Game {

/// The source argument of the run's buff-pickup events: the panels, items, flag gates, the
/// resume of a saved run and the map's buff triggers name themselves with these texts, and the
/// listeners (floating texts, scrolls) tell them apart by them.
struct BuffOrigin {
    static constexpr const char* SelectPanel = "SelectPanel";
    static constexpr const char* BuffItem = "BuffItem";
    static constexpr const char* FlagBuffItem = "FlagBuffItem";
    static constexpr const char* LoadFile = "LoadFile";
    static constexpr const char* BuffTrigger = "BuffTrigger";
};

}  // namespace Quarn::Game
