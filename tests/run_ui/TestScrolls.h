// A weapon level chain for the choice panels to offer, made in the test.
#pragma once

#include <memory>
#include <string>

#include "scrolls/BaseLevelScroll.h"
#include "scrolls/ScrollData.h"

namespace Quarn::Testing {

inline std::shared_ptr<Game::ScrollData> MakeWeaponScroll(const std::string& name,
                                                          Game::ScrollType type, int level = 0,
                                                          int maxLevel = 5) {
    auto scroll = std::make_shared<Game::ScrollData>();
    scroll->Name = name;
    auto chain = std::make_shared<Game::BaseLevelScroll>(name);
    chain->ScrollType = type;
    chain->curLevel = level;
    chain->maxLevel = maxLevel;
    scroll->Config = chain;
    return scroll;
}

}  // namespace Quarn::Testing
