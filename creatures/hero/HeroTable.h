// HeroTable: the hero configurations kept beside the run's own, by kind.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "creatures/hero/HeroConfig.h"

namespace Quarn::Creature::Hero {

/// The kinds of hero configuration the table holds. The values are stable: configurations
/// name them as integers.
enum class HeroType : std::int32_t { DebugHero = 0 };

/// One configuration of the table and its kind.
struct HeroSetting {
    HeroType Type = HeroType::DebugHero;
    std::shared_ptr<const HeroConfig> Config;
};

/// A configuration asset: hero configurations by kind. The run plays the hero it holds itself
/// (GameManager::m_heroConfig); the table keeps the others, such as the developers' hero that
/// carries every weapon.
class HeroTable {
public:
    std::vector<HeroSetting> heroConfigs;

    /// The first configuration of the kind, or null.
    std::shared_ptr<const HeroConfig> GetConfig(HeroType type) const {
        for (const HeroSetting& setting : heroConfigs) {
            if (setting.Type == type) {
                return setting.Config;
            }
        }
        return nullptr;
    }
};

}  // namespace Quarn::Creature::Hero
