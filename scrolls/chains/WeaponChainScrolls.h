// WeaponChainScrolls: the scroll classes that stand beside the weapon chains.
#pragma once

#include <memory>
#include <string>

#include "scrolls/BaseGameScroll.h"

namespace Quarn::Game {

/// A weapon heal or weapon bonus scroll of that class name, or null for any other name. The
/// chain levels themselves are made by MakeLevelStepScroll and MakeUpgradeSkillBooster.
std::shared_ptr<BaseGameScroll> MakeWeaponChainScroll(const std::string& className,
                                                      const std::string& assetName);

}  // namespace Quarn::Game
