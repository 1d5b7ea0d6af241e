// DamageScrollFamilies: the damage, crit, timed, stacking and strike scroll classes by name.
#pragma once

#include <memory>
#include <string>

namespace Quarn::Game {

class BaseGameScroll;

/// A scroll of one of the damage families (formula hooks, crit hooks, timed buffs, stacking
/// bonuses and heals, strikes) of that class name, or null for any other name.
std::shared_ptr<BaseGameScroll> MakeDamageFamilyScroll(const std::string& className,
                                                       const std::string& assetName);

}  // namespace Quarn::Game
