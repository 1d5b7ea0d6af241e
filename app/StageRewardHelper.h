// StageRewardHelper: the amounts a finished story chapter pays, resource by resource.
#pragma once

#include <cstdint>

#include "framework/values/Decimal.h"
#include "framework/vocab/GameMode.h"

namespace Engine {
class Random;
}  // namespace Engine

namespace Quarn::Main {

class GameModeSetting;

/// Each function gives a mode's amount of one resource at a level. A later chapter pays what
/// the earlier chapter pays when completed (computed afresh at that chapter's full length,
/// with its own draws, before this chapter's own share) plus its own share. The challenge
/// modes pay nothing here. Draws are uniform floats in [0, 1]; a chance p pays when the draw
/// is below p; random integers exclude their upper bound.
///
/// The mode lengths come from the mode table of the app's configuration, the draws from the
/// run's random source; the overloads taking a `Source` use the given ones. A story mode
/// missing from the mode table counts as length 0, with a console error.
class StageRewardHelper {
public:
    /// The mode table and random source the amounts are computed with.
    struct Source {
        const GameModeSetting* modes = nullptr;
        Engine::Random* random = nullptr;
    };
    /// The app's mode table and the run's random source.
    static Source AppSource();

    static Framework::Decimal GetVictoryGold(GameMode mode, int level);
    static int GetDropTicket(GameMode mode, int level);
    static int GetDropDust(GameMode mode, int level);
    static int GetDropLeaf(GameMode mode, int level = 0);
    static int GetDropPetFood(GameMode mode, int level = 0);
    static int GetDropPetGachaCoin(GameMode mode, int level = 0);
    static int GetDropFlagStone(GameMode mode, int level);

    static Framework::Decimal GetVictoryGold(const Source& source, GameMode mode, int level);
    static int GetDropTicket(const Source& source, GameMode mode, int level);
    static int GetDropDust(const Source& source, GameMode mode, int level);
    static int GetDropLeaf(const Source& source, GameMode mode);
    static int GetDropPetFood(const Source& source, GameMode mode);
    static int GetDropPetGachaCoin(const Source& source, GameMode mode);
    static int GetDropFlagStone(const Source& source, GameMode mode, int level);
};

}  // namespace Quarn::Main
