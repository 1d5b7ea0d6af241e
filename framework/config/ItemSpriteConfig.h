// ItemSpriteConfig: item keys to icons and rarities, with the display data of any item key.
#pragma once

#include <nlohmann/json_fwd.hpp>
#include <string>
#include <string_view>
#include <vector>

#include "framework/config/IItemData.h"
#include "framework/tables/TableSource.h"

namespace Quarn::Game {
class ScrollContainer;
struct ScrollData;
}  // namespace Quarn::Game

namespace Quarn::Item {

/// An item display table: entries keyed by item name (currencies and other item keys) with
/// their icon sprite and rarity, and the entry that answers a key nothing knows. The same type
/// serves as the frame table, whose keys are rarity and scroll-kind names and whose images are
/// the frame sprites. A key that is no entry is looked up among the scroll catalogue's names
/// before it falls back to the unknown entry (the run tells what its scrolls show:
/// RunItemLooks); so a lookup never fails and logs nothing. The lookups are linear (the tables
/// are small) and allocate nothing once a scroll has been shown.
/// Read-only after loading; main thread only.
class ItemSpriteConfig {
public:
    /// One entry: the item key, its icon sprite key and its rarity.
    class ItemSetting : public Common::IItemData {
    public:
        std::string itemID;
        std::string itemImg;
        Common::ItemRarity itemRarity = Common::ItemRarity::Normal;

        /// The localized itemID (the key itself without a text); with withColor wrapped as
        /// "<color=#RRGGBBAA>" ... "</color>" in the rarity's colour.
        std::string GetLocalizationName(bool withColor) const override;
        /// The localized itemID + "_Desc".
        std::string GetDescription() const override;
        /// itemImg.
        std::string GetIcon() const override { return itemImg; }
        /// itemRarity.
        Common::ItemRarity GetItemRarity() const override { return itemRarity; }
        /// The rarity's colour as eight upper-case hexadecimal digits.
        std::string GetRarityColorHex() const;
    };

    std::vector<ItemSetting> items;
    ItemSetting unknownItemSetting;

    ItemSpriteConfig() = default;
    ItemSpriteConfig(ItemSpriteConfig&&) = default;
    ItemSpriteConfig& operator=(ItemSpriteConfig&&) = default;

    /// Reads the table from its file's document, noting what it skips.
    static ItemSpriteConfig Load(const nlohmann::ordered_json& document, Game::TableSource& source);

    /// The icon of key: the first entry's, else the scroll's of that name in the configuration
    /// assets' catalogue, else the unknown entry's.
    const std::string& GetItemSprite(std::string_view key) const;
    /// The display data of key, by the same three steps; never null.
    const Common::IItemData& GetItemSetting(std::string_view key) const;
    /// GetItemSprite against the given catalogue (none: no scrolls).
    const std::string& GetItemSprite(std::string_view key,
                                     const Game::ScrollContainer* scrolls) const;
    /// GetItemSetting against the given catalogue (none: no scrolls).
    const Common::IItemData& GetItemSetting(std::string_view key,
                                            const Game::ScrollContainer* scrolls) const;
    /// The scroll shown for key against the given catalogue: the first entry of that name
    /// when no item entry has the key, else null.
    const Game::ScrollData* GetScrollShown(std::string_view key,
                                           const Game::ScrollContainer* scrolls) const;

private:
    const ItemSetting* FindEntry(std::string_view key) const;
};

}  // namespace Quarn::Item
