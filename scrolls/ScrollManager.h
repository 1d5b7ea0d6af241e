// ScrollManager: the scrolls of the running run and the offers drawn from the catalogue.
#pragma once

#include <vector>

#include "framework/singletons/InSceneSingleton.h"
#include "scrolls/ScrollType.h"

namespace Quarn::Game {

struct ScrollData;

// First version: only what the level-up offer calls so far.
class ScrollManager : public Framework::InSceneSingleton<ScrollManager> {
public:
    /// An offer from the catalogue (empty without one).
    std::vector<const ScrollData*> GetScrolls(int /*amount*/,
                                              const std::vector<ScrollType>& /*types*/) {
        return {};
    }
};

}  // namespace Quarn::Game
