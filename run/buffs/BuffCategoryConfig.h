// BuffCategoryConfig: the flag-buff and enemy-buff tables of each weapon family.
#pragma once

#include <vector>

namespace Quarn::Game {

/// The weapon families whose buffs a run can offer.
enum class BuffType { Arrow = 0, Sword = 1, Axe = 2, General = 3, Dog = 4, Dragon = 5 };

class BuffConfig;

// First version: only what the run manager calls so far.
class BuffCategoryConfig {
public:
    virtual ~BuffCategoryConfig() = default;
    /// The flag-buff configurations of those families.
    virtual std::vector<const BuffConfig*> GetFlagBuff(
        const std::vector<BuffType>& /*types*/) const {
        return {};
    }
    /// The enemy-buff configurations of those families.
    virtual std::vector<const BuffConfig*> GetEnemyBuff(
        const std::vector<BuffType>& /*types*/) const {
        return {};
    }
};

}  // namespace Quarn::Game
