// IItemData: the display data of anything an item view shows.
#pragma once

#include <string>

#include "framework/config/ItemRarity.h"

namespace Quarn::Common {

/// What an item view needs of the thing it shows, whatever it is: item entries of the item
/// table, scroll catalogue entries and pet rows. Texts are already localized.
class IItemData {
public:
    virtual ~IItemData() = default;

    /// The display name; with withColor wrapped in a rich-text colour tag of its rarity.
    virtual std::string GetLocalizationName(bool withColor) const = 0;
    /// The description.
    virtual std::string GetDescription() const = 0;
    /// The icon's sprite key.
    virtual std::string GetIcon() const = 0;
    /// The rarity (which also picks the frame).
    virtual ItemRarity GetItemRarity() const = 0;
};

}  // namespace Quarn::Common
