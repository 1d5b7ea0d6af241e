// ScrollContainer: the scroll catalogue with its lookups, offers and book tables.
#include "scrolls/ScrollContainer.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "framework/save/GameSave.h"
#include "framework/tables/RowReader.h"
#include "scrolls/BaseLevelScroll.h"
#include "scrolls/ScrollManager.h"
#include "scrolls/core/ScrollAssetReader.h"

namespace Quarn::Game {

namespace {

// An empty list matches nothing: GetAvailableScrolls then offers nothing, while
// GetScrollsExcludeType leaves no kind out.
bool Listed(const std::vector<ScrollType>& types, ScrollType type) {
    return std::find(types.begin(), types.end(), type) != types.end();
}

// Tells whether a level chain has reached its last level. A scroll that is not a chain, or a null,
// gives false.
bool IsCompleteChain(const BaseGameScroll* scroll) {
    const auto* chain = dynamic_cast<const BaseLevelScroll*>(scroll);
    return chain != nullptr && chain->curLevel == chain->maxLevel;
}

}  // namespace

ScrollContainer ScrollContainer::Load(const nlohmann::ordered_json& document, TableSource& source) {
    ScrollContainer container;
    RowReader root(document, "", source);
    root.ReadRows("AllEvents", [&container](RowReader& row) {
        ScrollData entry;
        row.Read("Name", entry.Name).Read("Icon", entry.Icon);
        row.ReadObject("Config", [&entry](RowReader& config) {
            entry.Config = ScrollAssetReader::Read(config);
        });
        // Later code may then rely on a loaded entry having an asset. An entry named "Fire" gets a
        // plain asset named "FireScroll".
        if (!entry.Config) {
            row.Source().Warn(row.Path(), "scroll without a Config; read as a plain Normal scroll");
            entry.Config = std::make_shared<BaseGameScroll>(entry.Name + "Scroll");
        }
        container.AllEvents.push_back(std::move(entry));
    });
    ScrollAssetReader::ReadUnlockRules(root, container);
    return container;
}

// Fills the fixed book tables. Index i of an expTable row is the cost of going from level i to i +
// 1, so a scroll with highest level 3 needs 1 + 4 + 10 = 15 copies in all.
ScrollContainer::ScrollContainer() {
    expTable = {{1, {1}},
                {2, {1, 10}},
                {3, {1, 4, 10}},
                {4, {1, 3, 6, 10}},
                {5, {1, 2, 4, 7, 10}},
                {6, {1, 2, 4, 6, 8, 10}},
                {7, {1, 2, 3, 4, 6, 8, 10}},
                {8, {1, 2, 3, 4, 5, 6, 8, 10}},
                {9, {1, 2, 3, 4, 5, 6, 7, 8, 10}},
                {10, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10}},
                {11, {1, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10}}};
    alterScrollStone = {{ScrollType::Normal, 10},
                        {ScrollType::Rare, 50},
                        {ScrollType::Epic, 180},
                        {ScrollType::Legendary, 480},
                        {ScrollType::Curse, 1000}};
    // GetLevelRequireDust has the same five numbers in its own array and does not read this map,
    // so a changed price must be entered in both places.
    scrollUpgradeDustParam = {{ScrollType::Normal, 100},
                              {ScrollType::Rare, 200},
                              {ScrollType::Epic, 400},
                              {ScrollType::Legendary, 800},
                              {ScrollType::Curse, 1600}};
}

// Must run after any change to AllEvents, since growing or reordering the vector invalidates the
// stored pointers. A copied container also points into the original's list until this is run on
// the copy. Entries that share a name replace each other in byName_ but all stay in their byType_
// lists; an entry without an asset is reachable by name only.
void ScrollContainer::InitDict() {
    byName_.clear();
    byConfig_.clear();
    byType_.clear();
    for (const ScrollData& entry : AllEvents) {
        byName_.insert_or_assign(entry.Name, &entry);
        if (entry.Config) {
            byConfig_.insert_or_assign(entry.Config.get(), &entry);
            byType_[entry.Config->ScrollType].push_back(&entry);
        }
    }
}

bool ScrollContainer::IsScroll(std::string_view name) const {
    return byName_.find(name) != byName_.end();
}

const ScrollData* ScrollContainer::FindFirst(std::string_view name) const {
    for (const ScrollData& entry : AllEvents) {
        if (entry.Name == name) {
            return &entry;
        }
    }
    return nullptr;
}

const ScrollData* ScrollContainer::GetByName(std::string_view name) const {
    auto it = byName_.find(name);
    return it == byName_.end() ? nullptr : it->second;
}

const ScrollData* ScrollContainer::GetByConfig(const BaseGameScroll* config) const {
    auto it = byConfig_.find(config);
    return it == byConfig_.end() ? nullptr : it->second;
}

// Returns a reference into the index, or to a shared empty list for a kind without entries.
// InitDict clears the index, so callers should not keep the reference across a rebuild.
const std::vector<const ScrollData*>& ScrollContainer::GetByType(ScrollType type) const {
    static const std::vector<const ScrollData*> kEmpty;
    auto it = byType_.find(type);
    return it == byType_.end() ? kEmpty : it->second;
}

const ScrollData* ScrollContainer::GetScroll(std::string_view name) const {
    const ScrollData* entry = GetByName(name);
    if (entry == nullptr) {
        Engine::Log::Error("no scroll {}", name);
    }
    return entry;
}

const ScrollData* ScrollContainer::GetScroll(const BaseGameScroll* scroll) const {
    const ScrollData* entry = GetByConfig(scroll);
    if (entry == nullptr) {
        Engine::Log::Error("no scroll {}", scroll != nullptr ? scroll->AssetName() : "null");
    }
    return entry;
}

std::string ScrollContainer::GetScrollName(const BaseGameScroll* scroll) const {
    const ScrollData* entry = GetByConfig(scroll);
    return entry != nullptr ? entry->Name : std::string();
}

// A kind listed twice contributes its entries twice.
std::vector<const ScrollData*> ScrollContainer::GetScrollsByType(
    const std::vector<ScrollType>& types) const {
    std::vector<const ScrollData*> result;
    for (ScrollType type : types) {
        const auto& ofType = GetByType(type);
        result.insert(result.end(), ofType.begin(), ofType.end());
    }
    return result;
}

int ScrollContainer::GetScrollCount(ScrollType type) const {
    return static_cast<int>(GetByType(type).size());
}

// Entries without an asset have no kind to compare and are left out.
std::vector<const ScrollData*> ScrollContainer::GetScrollsExcludeType(
    const std::vector<ScrollType>& types) const {
    std::vector<const ScrollData*> result;
    for (const ScrollData& entry : AllEvents) {
        if (entry.Config && !Listed(types, entry.Config->ScrollType)) {
            result.push_back(&entry);
        }
    }
    return result;
}

// Scans AllEvents rather than the index, so unlike GetByType it works before InitDict and the
// caller owns the result.
std::vector<const ScrollData*> ScrollContainer::GetAllScrollsByType(ScrollType type) const {
    std::vector<const ScrollData*> result;
    for (const ScrollData& entry : AllEvents) {
        if (entry.Config && entry.Config->ScrollType == type) {
            result.push_back(&entry);
        }
    }
    return result;
}

// Sorting moves entries between slots, so a ScrollData pointer taken earlier may afterwards point
// at a different scroll. Entries without an asset count as kind -1 and come first.
void ScrollContainer::SortByEnum() {
    std::stable_sort(AllEvents.begin(), AllEvents.end(),
                     [](const ScrollData& a, const ScrollData& b) {
                         int kindA = a.Config ? static_cast<int>(a.Config->ScrollType) : -1;
                         int kindB = b.Config ? static_cast<int>(b.Config->ScrollType) : -1;
                         return kindA != kindB ? kindA < kindB : a.Name < b.Name;
                     });
    InitDict();
}

void ScrollContainer::PrintMaxGetAmountScrolls() const {
    Engine::Log::Info("Scrolls that stack in a run:");
    for (const ScrollData& entry : AllEvents) {
        if (entry.Config && entry.Config->maxGetAmount >= 2) {
            Engine::Log::Info("Scroll: {}, MaxGetAmount: {}, Type: {}", entry.Name,
                              entry.Config->maxGetAmount, ToString(entry.Config->ScrollType));
        }
    }
}

const ScrollData* ScrollContainer::GetRandomScrollsByType(ScrollType type,
                                                          Engine::Random& random) const {
    const auto& ofType = GetByType(type);
    if (ofType.empty()) {
        return nullptr;
    }
    // Relies on Range leaving out its upper bound: with 4 entries the index must be 0 to 3.
    return ofType[static_cast<std::size_t>(random.Range(0, static_cast<int>(ofType.size())))];
}

// Builds an offer in two draws. The first takes from unlocked scrolls the run does not own, plus
// unfinished chains; the second runs only when that falls short and takes from scrolls with grants
// left. Asking for 3 with only A (maxGetAmount 1) and B (maxGetAmount 3) available gives A and B
// first. A is then full at 0 + 1 >= 1, B is not at 0 + 1 < 3, so the offer becomes A, B, B.
std::vector<const ScrollData*> ScrollContainer::GetAvailableScrolls(
    int acquireAmount, const std::vector<ScrollType>& types, Engine::Random& random,
    PlayerData* sheet) const {
    std::vector<const ScrollData*> pool;
    for (const ScrollData& entry : AllEvents) {
        if (!entry.Config || !Listed(types, entry.Config->ScrollType)) {
            continue;
        }
        if (!unlockContainer.CheckUnlock(entry.Config.get(), sheet) ||
            IsCompleteChain(entry.Config.get())) {
            continue;
        }
        pool.push_back(&entry);
    }
    // Copied before the ownership filter, because owned scrolls that still stack belong in the
    // second draw.
    std::vector<const ScrollData*> topUp = pool;
    ScrollManager* run = ScrollManager::Instance();
    if (run != nullptr) {
        // Chains are kept even when owned, since a further grant can raise their level; finished
        // ones were already dropped above. Without a run nothing counts as owned and the pool
        // stays whole.
        std::erase_if(pool, [run](const ScrollData* entry) {
            return dynamic_cast<const BaseLevelScroll*>(entry->Config.get()) == nullptr &&
                   run->ContainScroll(entry->Config.get());
        });
    }
    std::vector<const ScrollData*> offer = ChooseScroll(pool, acquireAmount, random);
    if (static_cast<int>(offer.size()) >= acquireAmount) {
        return offer;
    }
    // A scroll already in the offer takes up one of its remaining grants: offering a scroll
    // more often than it can still be granted would show a card that grants nothing.
    auto inOffer = [&offer](const ScrollData* entry) {
        return static_cast<int>(std::count(offer.begin(), offer.end(), entry));
    };
    if (run != nullptr) {
        // Each entry left has at least one grant open, and the second draw picks it at most once,
        // so the offer cannot exceed maxGetAmount.
        std::erase_if(topUp, [run, &inOffer](const ScrollData* entry) {
            return run->GetValidScrollAmount(entry->Config.get()) + inOffer(entry) >=
                   entry->Config->maxGetAmount;
        });
    } else {
        std::erase_if(topUp, [&inOffer](const ScrollData* entry) {
            return entry->Config->maxGetAmount <= 1 ||
                   inOffer(entry) >= entry->Config->maxGetAmount;
        });
        Engine::Log::Error("Warning: no scroll manager, use max get amount > 1 replaced");
    }
    std::vector<const ScrollData*> more =
        ChooseScroll(topUp, acquireAmount - static_cast<int>(offer.size()), random);
    offer.insert(offer.end(), more.begin(), more.end());
    return offer;
}

// Step i draws from positions i to n - 1 and swaps the pick into position i, out of reach of later
// steps. From A, B, C, drawing position 2 first picks C and leaves C, B, A; the next draw chooses
// between B and A. The caller's list is reordered. Picks are distinct by position, so samples must
// not hold duplicates if the result should not.
std::vector<const ScrollData*> ScrollContainer::ChooseScroll(
    std::vector<const ScrollData*>& samples, int chooseAmount, Engine::Random& random) {
    std::vector<const ScrollData*> picks;
    if (chooseAmount <= 0 || samples.empty()) {
        return picks;
    }
    int n = static_cast<int>(samples.size());
    int k = std::min(n, chooseAmount);
    for (int i = 0; i < k; ++i) {
        int j = random.Range(i, n);
        picks.push_back(samples[static_cast<std::size_t>(j)]);
        std::swap(samples[static_cast<std::size_t>(i)], samples[static_cast<std::size_t>(j)]);
    }
    return picks;
}

const std::vector<int>& ScrollContainer::GetLevelRequireExp(int maxLevel) const {
    static const std::vector<int> kNone;
    auto it = expTable.find(maxLevel);
    return it == expTable.end() ? kNone : it->second;
}

// The range check keeps the array index valid. Three copies at rarity 2 cost 3 * 400 = 1200, and
// so do three at a rarity outside 0 to 4.
int ScrollContainer::GetLevelRequireDust(int itemRarity, int requireExp) {
    static constexpr int kPerRarity[] = {100, 200, 400, 800, 1600};
    int per = itemRarity >= 0 && itemRarity < 5 ? kPerRarity[itemRarity] : 400;
    return requireExp * per;
}

// Arrow and Sword have no entry in the table, so they take the error path and return 1.
int ScrollContainer::GetAlterStoneAmount(ScrollType type) const {
    auto it = alterScrollStone.find(type);
    if (it == alterScrollStone.end()) {
        Engine::Log::Error("Not set alter amount yet");
        return 1;
    }
    return it->second;
}

int ScrollContainer::GetAlterStoneAmount(std::string_view scrollName) const {
    const ScrollData* entry = GetScroll(scrollName);
    if (entry == nullptr || !entry->Config) {
        return 1;
    }
    return GetAlterStoneAmount(entry->Config->ScrollType);
}

// Adds up the copies needed from the current level to the highest and compares them with those
// stored. With highest level 3 and level 1, the row {1, 4, 10} leaves 4 + 10 = 14, so 14 stored
// copies give true and 13 give false. An unknown scroll gives false after GetScroll's error.
bool ScrollContainer::CheckIsExpMax(std::string_view scrollName,
                                    const Common::GameSave* save) const {
    const ScrollData* entry = GetScroll(scrollName);
    if (entry == nullptr || !entry->Config) {
        return false;
    }
    int level = ScrollBookLevel(save, scrollName);
    int maxLevel = entry->Config->maxUpgradeLevel;
    if (level >= maxLevel) {
        return true;
    }
    const std::vector<int>& row = GetLevelRequireExp(maxLevel);
    long needed = 0;
    // A negative level is raised to 0 to keep the index valid. When maxLevel has no row the sum
    // stays 0, and a stored count of 0 already passes.
    for (int i = std::max(level, 0); i < static_cast<int>(row.size()); ++i) {
        needed += row[static_cast<std::size_t>(i)];
    }
    // Stays 0 without a save, which then counts as having no copies.
    std::int32_t stored = 0;
    if (save != nullptr) {
        save->ScrollBook_ScrollExp.TryGetRawValue(std::string(scrollName), stored);
    }
    return stored >= needed;
}

}  // namespace Quarn::Game
