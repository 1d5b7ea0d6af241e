// ScrollContainer: the scroll catalogue with its lookups by name, asset and kind.
#pragma once

#include <map>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "scrolls/ScrollData.h"

namespace Quarn::Game {

/// The scroll catalogue asset: `AllEvents` in authored order, and three indexes rebuilt by
/// `InitDict` (by name, by asset, by kind). The indexes point into `AllEvents`, so rebuild them
/// after changing the list.
class ScrollContainer {
public:
    /// The entries in authored order.
    std::vector<ScrollData> AllEvents;

    /// Clears and rebuilds the indexes: by name (a later entry with the same name replaces an
    /// earlier one), by asset, and by kind (lists in catalogue order).
    void InitDict();
    /// Whether the catalogue holds a scroll of exactly this name (case-sensitive).
    bool IsScroll(std::string_view name) const;
    /// The entry of this name, or null.
    const ScrollData* GetByName(std::string_view name) const;
    /// The entry of this asset, or null.
    const ScrollData* GetByConfig(const BaseGameScroll* config) const;
    /// The entries of a kind in catalogue order (empty when none).
    const std::vector<const ScrollData*>& GetByType(ScrollType type) const;

private:
    std::map<std::string, const ScrollData*, std::less<>> byName_;
    std::unordered_map<const BaseGameScroll*, const ScrollData*> byConfig_;
    std::map<ScrollType, std::vector<const ScrollData*>> byType_;
};

}  // namespace Quarn::Game
