// ScrollContainer: the scroll catalogue with its lookups, offers and book tables.
#pragma once

#include <map>
#include <nlohmann/json_fwd.hpp>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "framework/tables/TableSource.h"
#include "scrolls/ScrollData.h"
#include "scrolls/core/ScrollUnlockContainer.h"

namespace Engine {
class Random;
}  // namespace Engine

namespace Quarn::Game {

/// The scroll catalogue asset: `AllEvents` in authored order, three indexes rebuilt by
/// `InitDict` (by name, by asset, by kind), the unlock rules, and the scroll book's fixed
/// tables. The indexes point into `AllEvents`, so rebuild them after changing the list.
/// Offers draw from the random source they are given (the run's, or the lobby's).
class ScrollContainer {
public:
    ScrollContainer();

    /// Reads the catalogue from its file's document, with the same rules as every table (known
    /// members are read, the rest noted with the file name, nothing fails): "AllEvents",
    /// entries of "Name", "Icon" and the scroll asset "Config" (its kind, limits and value
    /// fields; "class" "BaseLevelScroll" marks a weapon level chain), and the unlock rules.
    /// The indexes are not built here (the loader's InitDict does that).
    static ScrollContainer Load(const nlohmann::ordered_json& document, TableSource& source);

    /// The entries in authored order.
    std::vector<ScrollData> AllEvents;
    /// The unlock rules.
    ScrollUnlockContainer unlockContainer;
    /// Book experience rows 1 to 11: row n has n entries, the copies from level i to i + 1.
    std::map<int, std::vector<int>> expTable;
    /// Stones per surplus copy of kinds 0 to 4.
    std::map<ScrollType, int> alterScrollStone;
    /// Dust per copy of kinds 0 to 4.
    std::map<ScrollType, int> scrollUpgradeDustParam;

    /// Clears and rebuilds the indexes: by name (a later entry with the same name replaces an
    /// earlier one), by asset, and by kind (lists in catalogue order).
    void InitDict();
    /// Whether the catalogue holds a scroll of exactly this name (case-sensitive).
    bool IsScroll(std::string_view name) const;
    /// The entry of this name, or null.
    const ScrollData* GetByName(std::string_view name) const;
    /// The first entry of this name in catalogue order, as the authored list reads (not the
    /// index, whose later duplicates win), or null. Needs no indexes.
    const ScrollData* FindFirst(std::string_view name) const;
    /// The entry of this asset, or null.
    const ScrollData* GetByConfig(const BaseGameScroll* config) const;
    /// The entries of a kind in catalogue order (empty when none).
    const std::vector<const ScrollData*>& GetByType(ScrollType type) const;

    /// The entry of this name, or null after the console error "no scroll <name>".
    const ScrollData* GetScroll(std::string_view name) const;
    /// The same as GetScroll(name).
    const ScrollData* Get(std::string_view eventName) const { return GetScroll(eventName); }
    /// The entry of this asset, or null after "no scroll <asset name>".
    const ScrollData* GetScroll(const BaseGameScroll* scroll) const;
    /// The Name of the asset's entry, or the empty text.
    std::string GetScrollName(const BaseGameScroll* scroll) const;
    /// The entries of the kinds given, concatenated in that order.
    std::vector<const ScrollData*> GetScrollsByType(const std::vector<ScrollType>& types) const;
    /// How many entries the kind has.
    int GetScrollCount(ScrollType type) const;
    /// Every entry whose kind is not listed, in catalogue order.
    std::vector<const ScrollData*> GetScrollsExcludeType(
        const std::vector<ScrollType>& types) const;
    /// One entry of the kind chosen uniformly, or null when the kind has none.
    const ScrollData* GetRandomScrollsByType(ScrollType type, Engine::Random& random) const;
    /// The number of entries.
    int Count() const { return static_cast<int>(AllEvents.size()); }
    /// Every entry, in catalogue order.
    const std::vector<ScrollData>& GetAllScroll() const { return AllEvents; }
    /// A new list of every entry of the kind, in catalogue order.
    std::vector<const ScrollData*> GetAllScrollsByType(ScrollType type) const;
    /// Sorts the entries by kind, then by Name, and rebuilds the indexes (an authoring aid).
    void SortByEnum();
    /// Logs every scroll that may be stacked in a run (an authoring aid).
    void PrintMaxGetAmountScrolls() const;

    /// An offer of up to acquireAmount scrolls of the kinds given: distinct picks among those
    /// unlocked and not owned (owned chains below their last level stay), topped up from those
    /// that can still be stacked when too few remain (counting the copies already offered), so
    /// a topped-up offer may name a stackable scroll twice and may stay short.
    /// The unlock rules read the given hero sheet (null: outside a run).
    std::vector<const ScrollData*> GetAvailableScrolls(int acquireAmount,
                                                       const std::vector<ScrollType>& types,
                                                       Engine::Random& random,
                                                       PlayerData* sheet) const;
    /// Up to chooseAmount distinct random picks, in draw order (a partial shuffle of samples).
    static std::vector<const ScrollData*> ChooseScroll(std::vector<const ScrollData*>& samples,
                                                       int chooseAmount, Engine::Random& random);

    /// The experience row of a scroll whose highest book level is maxLevel (empty outside 1-11).
    const std::vector<int>& GetLevelRequireExp(int maxLevel) const;
    /// Scroll dust for one upgrade needing requireExp copies, by item rarity (0 to 4, else 400).
    static int GetLevelRequireDust(int itemRarity, int requireExp);
    /// Stones per surplus copy of a kind; 1 after a console error for kinds without a price.
    int GetAlterStoneAmount(ScrollType type) const;
    /// The same for the named scroll's kind (1 for an unknown name).
    int GetAlterStoneAmount(std::string_view scrollName) const;
    /// Whether a further copy of the scroll would be surplus under that save's book.
    bool CheckIsExpMax(std::string_view scrollName, const Common::GameSave* save) const;

private:
    std::map<std::string, const ScrollData*, std::less<>> byName_;
    std::unordered_map<const BaseGameScroll*, const ScrollData*> byConfig_;
    std::map<ScrollType, std::vector<const ScrollData*>> byType_;
};

}  // namespace Quarn::Game
