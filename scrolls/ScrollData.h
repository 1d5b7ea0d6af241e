// ScrollData: one entry of the scroll catalogue.
#pragma once

#include <memory>
#include <string>

#include "scrolls/BaseGameScroll.h"

namespace Quarn::Game {

/// One catalogue entry: the scroll's key (`Name`, compared exactly with item keys and save
/// keys), its picture and its asset.
struct ScrollData {
    std::string Icon;                        // key of the scroll's picture
    std::string Name;                        // the scroll's key
    std::shared_ptr<BaseGameScroll> Config;  // the scroll asset
    std::string localizationKeyName;         // cached text key of the name
    std::string localizationKeyDesc;         // cached text key of the description

    /// The asset's kind (Normal without an asset).
    ScrollType GetScrollType() const { return Config ? Config->ScrollType : ScrollType::Normal; }
};

}  // namespace Quarn::Game
