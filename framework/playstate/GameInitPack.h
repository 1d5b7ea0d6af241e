// GameInitPack: the mode and start level of the run being started.
#pragma once

#include "framework/vocab/GameMode.h"

namespace Quarn::Main {

/// What the lobby hands to the run it starts: the mode, and the start level (1 for a story
/// run, -1 to resume the selected unfinished run from its record, the chosen difficulty for a
/// challenge). Immutable once built; the app root replaces the whole pack at each start.
class GameInitPack {
public:
    /// A pack for the given mode and start level.
    GameInitPack(GameMode mode, int startLevel) : m_mode(mode), m_startLevel(startLevel) {}

    /// The mode of the run.
    GameMode Mode() const { return m_mode; }
    /// The start level of the run (-1: resume the selected record).
    int StartLevel() const { return m_startLevel; }

private:
    GameMode m_mode;
    int m_startLevel;
};

}  // namespace Quarn::Main
