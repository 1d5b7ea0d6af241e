// ItemSpriteConfig: item keys to icons and rarities, with the display data of any item key.
#include "framework/config/ItemSpriteConfig.h"

#include "framework/config/ItemColor.h"
#include "framework/config/ResourcesManager.h"
#include "framework/config/RunItemLooks.h"
#include "framework/tables/RowReader.h"
#include "framework/text/QuarnLocalization.h"

namespace Quarn::Item {

using Localization::QuarnLocalization;

namespace {

// Loads the item display table and answers lookups by key. Load reads the rows and the unknown
// entry through the same ReadSetting, so both have the same members. Each lookup tries the table's
// own entries, then the scroll catalogue, then the unknown entry; the overloads without a
// catalogue pass in the one LoadedScrolls finds. What a scroll shows comes from the functions in
// RunItemLooks, not from this table.
void ReadSetting(Game::RowReader& row, ItemSpriteConfig::ItemSetting& setting) {
    row.Read("itemID", setting.itemID)
        .Read("itemImg", setting.itemImg)
        .ReadEnum("itemRarity", setting.itemRarity, &Common::ParseItemRarity);
}

const Game::ScrollContainer* LoadedScrolls() {
    // Tested before Instance() so that a lookup made while there is no manager simply goes on
    // without scrolls.
    if (!Res::ResourcesManager::IsExist()) {
        return nullptr;
    }
    return Res::ResourcesManager::Instance()->ScrollContainer();
}

}  // namespace

std::string ItemSpriteConfig::ItemSetting::GetLocalizationName(bool withColor) const {
    std::string name = QuarnLocalization::Get(itemID);
    if (!withColor) {
        return name;
    }
    // With a rarity colour of (1, 0.5, 0, 1) the tag opens as "<color=#FF7F00FF>".
    return "<color=#" + GetRarityColorHex() + ">" + name + "</color>";
}

std::string ItemSpriteConfig::ItemSetting::GetDescription() const {
    return QuarnLocalization::Get(itemID + "_Desc");
}

std::string ItemSpriteConfig::ItemSetting::GetRarityColorHex() const {
    return ItemColor::RarityColorHex(itemRarity);
}

ItemSpriteConfig ItemSpriteConfig::Load(const nlohmann::ordered_json& document,
                                        Game::TableSource& source) {
    ItemSpriteConfig table;
    Game::RowReader root(document, "", source);
    root.ReadRows("items",
                  [&table](Game::RowReader& row) {
                      ItemSetting setting;
                      ReadSetting(row, setting);
                      table.items.push_back(std::move(setting));
                  })
        .ReadObject("unknownItemSetting",
                    [&table](Game::RowReader& row) { ReadSetting(row, table.unknownItemSetting); });
    return table;
}

// The first entry with the key wins, so a later duplicate is never shown. The pointer leads into
// items and is valid only until that vector changes or the table is destroyed.
const ItemSpriteConfig::ItemSetting* ItemSpriteConfig::FindEntry(std::string_view key) const {
    for (const ItemSetting& setting : items) {
        if (setting.itemID == key) {
            return &setting;
        }
    }
    return nullptr;
}

const std::string& ItemSpriteConfig::GetItemSprite(std::string_view key) const {
    return GetItemSprite(key, LoadedScrolls());
}

const Common::IItemData& ItemSpriteConfig::GetItemSetting(std::string_view key) const {
    return GetItemSetting(key, LoadedScrolls());
}

const std::string& ItemSpriteConfig::GetItemSprite(std::string_view key,
                                                   const Game::ScrollContainer* scrolls) const {
    // An item entry hides a scroll of the same name. GetItemSetting and GetScrollShown must keep
    // this order, or the icon, the texts and the reported scroll would disagree for one key.
    if (const ItemSetting* setting = FindEntry(key)) {
        return setting->itemImg;
    }
    if (const Game::ScrollData* scroll = RunItemLooks::FindScroll(scrolls, key)) {
        return RunItemLooks::Provided().scrollIcon(*scroll);
    }
    return unknownItemSetting.itemImg;
}

const Common::IItemData& ItemSpriteConfig::GetItemSetting(
    std::string_view key, const Game::ScrollContainer* scrolls) const {
    if (const ItemSetting* setting = FindEntry(key)) {
        return *setting;
    }
    if (const Game::ScrollData* scroll = RunItemLooks::FindScroll(scrolls, key)) {
        return RunItemLooks::Provided().scrollItem(*scroll);
    }
    // Returned by reference like the entries above, so the caller must not keep it longer than the
    // table.
    return unknownItemSetting;
}

const Game::ScrollData* ItemSpriteConfig::GetScrollShown(
    std::string_view key, const Game::ScrollContainer* scrolls) const {
    // Null means either that an item entry took the key or that no scroll has it.
    return FindEntry(key) == nullptr ? RunItemLooks::FindScroll(scrolls, key) : nullptr;
}

}  // namespace Quarn::Item
