// ScrollItemData: a scroll catalogue entry seen through the item display interface.
#include "scrolls/ScrollItemData.h"

#include <map>

#include "framework/config/ItemColor.h"
#include "framework/text/QuarnLocalization.h"
#include "scrolls/BaseLevelScroll.h"
#include "scrolls/core/ScrollDescription.h"

namespace Quarn::Item {

using Localization::QuarnLocalization;

// Looks the name up under a key built from the entry, so "Fire" reads "Scroll_Fire_Name". The
// fallback for a missing entry or empty name is fixed text, neither localized nor coloured.
std::string ScrollItemData::GetLocalizationName(bool withColor) const {
    if (entry_ == nullptr || entry_->Name.empty()) {
        return "Unnamed Scroll";
    }
    std::string name = QuarnLocalization::Get("Scroll_" + entry_->Name + "_Name");
    if (!withColor) {
        return name;
    }
    Game::ScrollType type = entry_->Config ? entry_->Config->ScrollType : Game::ScrollType::Normal;
    return "<color=#" + ItemColor::ToHex(ItemColor::ScrollTextColor(type)) + ">" + name +
           "</color>";
}

// The save is fetched on every call, so a view that is kept around describes the scroll by the
// current book.
std::string ScrollItemData::GetDescription() const {
    if (entry_ == nullptr) {
        return {};
    }
    return Game::ScrollDescription::GetDescriptionByLevel(*entry_, Game::CurrentScrollBookSave());
}

std::string ScrollItemData::GetIcon() const {
    return entry_ != nullptr ? entry_->Icon : std::string();
}

Common::ItemRarity ScrollItemData::GetItemRarity() const {
    if (entry_ == nullptr || !entry_->Config) {
        return Common::ItemRarity::Normal;
    }
    return RarityOf(entry_->Config->ScrollType);
}

// A kind without its own case shows as Normal, so a new ScrollType needs a case here to get its
// own rarity.
Common::ItemRarity ScrollItemData::RarityOf(Game::ScrollType type) {
    using Common::ItemRarity;
    using Game::ScrollType;
    switch (type) {
        case ScrollType::Rare:
            return ItemRarity::Rare;
        case ScrollType::Epic:
            return ItemRarity::Epic;
        case ScrollType::Legendary:
            return ItemRarity::Legendary;
        case ScrollType::Curse:
            return ItemRarity::Curse;
        case ScrollType::Arrow:
            return ItemRarity::Arrow;
        case ScrollType::Sword:
            return ItemRarity::Sword;
        default:
            return ItemRarity::Normal;
    }
}

// Keeps one view per entry address. Map nodes do not move, so a returned reference stays valid
// while other views are added, but the view is usable only while its entry lives.
const ScrollItemData& ScrollItemData::Of(const Game::ScrollData& entry) {
    static std::map<const Game::ScrollData*, ScrollItemData> views;
    ScrollItemData& view = views[&entry];
    view.Bind(&entry);
    return view;
}

ScrollLook ScrollItemData::LookOf(const Game::ScrollData& entry) {
    ScrollLook look;
    look.frame = Game::ToString(entry.GetScrollType());
    // Decided by the asset's class, not its kind; an entry without an asset gives false.
    look.levelChain = dynamic_cast<const Game::BaseLevelScroll*>(entry.Config.get()) != nullptr;
    return look;
}

}  // namespace Quarn::Item
