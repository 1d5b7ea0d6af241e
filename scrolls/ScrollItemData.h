// ScrollItemData: a scroll catalogue entry seen through the item display interface.
#pragma once

#include "framework/config/IItemData.h"
#include "framework/config/RunItemLooks.h"
#include "scrolls/ScrollData.h"

namespace Quarn::Item {

/// Shows a scroll catalogue entry in item views: the localized scroll name (coloured by its
/// kind), its description, its icon and the rarity of its kind. It reads the entry it is
/// bound to at each call, so it must be rebound to a live entry before use (the item table
/// does so at every lookup).
class ScrollItemData : public Common::IItemData {
public:
    /// Shows entry (which outlives every later call until the next Bind).
    void Bind(const Game::ScrollData* entry) { entry_ = entry; }

    /// "Unnamed Scroll" for an entry without a name, else the localized "Scroll_{Name}_Name";
    /// with withColor wrapped in the text colour of the scroll's kind.
    std::string GetLocalizationName(bool withColor) const override;
    /// The localized "Scroll_{Name}_Desc".
    std::string GetDescription() const override;
    /// The entry's Icon.
    std::string GetIcon() const override;
    /// Rare, Epic, Legendary, Curse, Arrow and Sword kinds give that rarity; every other
    /// kind (and an entry without an asset) gives Normal.
    Common::ItemRarity GetItemRarity() const override;
    /// The rarity of a scroll kind, as GetItemRarity maps it.
    static Common::ItemRarity RarityOf(Game::ScrollType type);

    /// A view bound to entry, one per entry for the life of the app (rebound at each call, so
    /// that an entry at the address of a dropped one is shown as itself). Main thread.
    static const ScrollItemData& Of(const Game::ScrollData& entry);
    /// What an item view shows of entry beside its display data: its kind's frame, and whether
    /// it counts in levels (a weapon level chain).
    static ScrollLook LookOf(const Game::ScrollData& entry);

private:
    const Game::ScrollData* entry_ = nullptr;
};

}  // namespace Quarn::Item
