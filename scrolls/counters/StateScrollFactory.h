// StateScrollFactory: makes the per-second, counting, hurt and pet battle scrolls by class name.
#pragma once

#include <memory>
#include <string>

#include "scrolls/BaseGameScroll.h"

namespace Quarn::Game {

/// A scroll of one of these families for that class name, or null for any other name.
std::shared_ptr<BaseGameScroll> MakeStateScroll(const std::string& className,
                                                const std::string& assetName);

}  // namespace Quarn::Game
