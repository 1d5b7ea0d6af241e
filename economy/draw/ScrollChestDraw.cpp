// ScrollChestDraw: draws a scroll chest by weight with its pity, and grants what it drew.
#include "economy/draw/ScrollChestDraw.h"

#include <algorithm>
#include <limits>
#include <random>

#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "framework/attributes/AttributeValueTraits.h"
#include "framework/config/ConfigAssetReaders.h"
#include "framework/save/GameSave.h"
#include "scrolls/ScrollContainer.h"
#include "scrolls/ScrollData.h"

namespace Quarn::Store {
namespace {

// Draws from a chest's weighted table, applies the pity counters kept in the save, and turns the
// results into items that Grant then credits. GetScrollChest checks the chest first and then draws
// once per count; the counters move with each draw, before anything is granted. A rarity result
// becomes a random scroll of that rarity, and other results keep their name. Grant is a separate
// step on the returned items and rewrites those it exchanges for stones.
constexpr const char* kDust = "Currency_ScrollDust";
constexpr const char* kStone = "Currency_ScrollStone";

std::optional<Game::ScrollType> RarityOf(std::string_view type) {
    return Res::ConfigAssetReaders::ParseScrollType(type);
}

}  // namespace

std::string ScrollChestDraw::EpicKey(std::string_view chestKey) {
    // The chest's key is part of the counter's name, so each chest has its own pity: "Gold" counts
    // under "Gold_Epic" and "Gold_Legendary".
    return std::string(chestKey) + "_Epic";
}

std::string ScrollChestDraw::LegendaryKey(std::string_view chestKey) {
    return std::string(chestKey) + "_Legendary";
}

std::optional<ScrollChestDraw::ChestWeight> ScrollChestDraw::DrawFromWeights(
    const std::vector<ChestWeight>& weights, Engine::Random& random) {
    std::int64_t total = 0;
    for (const ChestWeight& row : weights) {
        total += std::max(row.weight, 0);
    }
    // The total must fit an int because Range is given ints, and with a total of 0 there is no row
    // to pick.
    if (total <= 0 || total > std::numeric_limits<int>::max()) {
        Engine::Log::Error("ScrollChest: the draw table's weights add up to {}; nothing drawn",
                           total);
        return std::nullopt;
    }
    const int r = random.Range(0, static_cast<int>(total));
    std::int64_t running = 0;
    for (const ChestWeight& row : weights) {
        running += std::max(row.weight, 0);
        // Weights 70, 25 and 5 total 100: r from 0 to 69 picks the first row, 70 to 94 the second,
        // 95 to 99 the third. A row of weight 0 does not raise the running sum, so it is never
        // picked.
        if (r < running) {
            return row;
        }
    }
    return std::nullopt;  // not reached: r is below the total
}

std::optional<ScrollChestDraw::ChestWeight> ScrollChestDraw::DrawSingle(
    const ScrollChestChanceData& chest, Common::GameSave& save, Engine::Random& random) {
    // Drawn before the counters are touched, so a failed draw does not advance the pity.
    std::optional<ChestWeight> drawn = DrawFromWeights(chest.weights, random);
    if (!drawn) {
        return std::nullopt;
    }
    const std::string epicKey = EpicKey(chest.chestKey);
    const std::string legendaryKey = LegendaryKey(chest.chestKey);
    const int a = save.GuaranteedRewardCounts.GetValueOrDefault(epicKey);
    const int b = save.GuaranteedRewardCounts.GetValueOrDefault(legendaryKey);
    save.GuaranteedRewardCounts.Set(epicKey, a + 1);
    save.GuaranteedRewardCounts.Set(legendaryKey, b + 1);
    std::string type = drawn->type;
    // b + 1 includes this draw: with a threshold of 10 and a stored count of 9, this is the tenth
    // draw and is forced.
    if (chest.guaranteeLegendary > 0 && b + 1 >= chest.guaranteeLegendary) {
        type = "Legendary";
    }
    if (chest.guaranteeEpic > 0 && a + 1 >= chest.guaranteeEpic) {
        if (type == "Legendary") {
            // A legendary result wins over a due epic, and the epic count goes back to its old
            // value so the guarantee waits for the next draw. With a threshold of 10 and a count
            // of 9, it stays 9 and the next draw is due again.
            save.GuaranteedRewardCounts.Set(epicKey, a);
        } else {
            type = "Epic";
        }
    }
    // A lucky result resets its counter just as a forced one does. A legendary leaves the epic
    // count in place.
    if (type == "Legendary") {
        save.GuaranteedRewardCounts.Set(legendaryKey, 0);
    } else if (type == "Epic") {
        save.GuaranteedRewardCounts.Set(epicKey, 0);
    }
    return ChestWeight{type, drawn->amount, drawn->weight};
}

// Returns the reason why the chest cannot be drawn, or nullopt when it can.
std::optional<std::string> ScrollChestDraw::CheckDrawable(const ScrollChestCatalogue& catalogue,
                                                          std::string_view key,
                                                          const Game::ScrollContainer& scrolls) {
    const ScrollChestChanceData* chest = catalogue.Find(key);
    if (chest == nullptr) {
        return "ScrollChest with key '" + std::string(key) + "' not found.";
    }
    if (chest->TotalWeight() <= 0) {
        return "ScrollChest '" + std::string(key) + "' has no weights to draw from.";
    }
    // Pity can force these two rarities whatever the table weighs.
    std::vector<std::string> rarities;
    if (chest->guaranteeEpic > 0) {
        rarities.emplace_back("Epic");
    }
    if (chest->guaranteeLegendary > 0) {
        rarities.emplace_back("Legendary");
    }
    for (const auto& row : chest->weights) {
        if (row.weight > 0) {
            rarities.push_back(row.type);
        }
    }
    for (const std::string& type : rarities) {
        std::optional<Game::ScrollType> rarity = RarityOf(type);
        // A type that is no rarity, such as an item or a scroll's own name, passes without a
        // check.
        if (rarity && scrolls.GetScrollCount(*rarity) <= 0) {
            return "ScrollChest '" + std::string(key) + "' can draw " + type +
                   " scrolls, of which the catalogue has none.";
        }
    }
    return std::nullopt;
}

std::optional<DrawnItems> ScrollChestDraw::GetScrollChest(const ScrollChestCatalogue& catalogue,
                                                          std::string_view key, int count,
                                                          Common::GameSave& save,
                                                          const Game::ScrollContainer& scrolls,
                                                          Engine::Random& random) {
    // Checked before the first draw because each draw changes the counters in the save; a fault
    // found midway would leave the pity moved.
    if (std::optional<std::string> fault = CheckDrawable(catalogue, key, scrolls)) {
        Engine::Log::Error("{}", *fault);
        return std::nullopt;
    }
    const ScrollChestChanceData& chest = *catalogue.Find(key);
    DrawnItems items;
    // A count of 0 or less gives an empty list, which differs from the nullopt of a chest that
    // cannot be drawn.
    for (int i = 0; i < count; ++i) {
        std::optional<ChestWeight> drawn = DrawSingle(chest, save, random);
        if (!drawn) {
            break;  // not reached: the table was checked above
        }
        std::string name = drawn->type;
        if (std::optional<Game::ScrollType> rarity = RarityOf(drawn->type)) {
            const Game::ScrollData* scroll = scrolls.GetRandomScrollsByType(*rarity, random);
            name = scroll != nullptr ? scroll->Name : name;
        }
        items.push_back(std::make_shared<Common::QuarnItem>(
            std::move(name), Framework::Decimal(static_cast<std::int64_t>(drawn->amount))));
    }
    return items;
}

void ScrollChestDraw::Grant(DrawnItems& items, const std::string& reason, Common::GameSave& save,
                            const Game::ScrollContainer& scrolls) {
    for (std::shared_ptr<Common::QuarnItem>& item : items) {
        // Copied, because the item may be rewritten below while the name is still needed.
        const std::string name = item->ItemName();
        if (name == kDust) {
            save.Currency_ScrollDust.Add(item->ItemAmount().ToInt64(), reason);
        } else if (scrolls.CheckIsExpMax(name, &save)) {
            const int stones = scrolls.GetAlterStoneAmount(name);
            item->SetAlterItem(*item, kStone, stones);
            save.Currency_ScrollStone.Add(stones, reason);
        } else if (save.ScrollBook_ScrollLevel.GetValueOrDefault(name) <= 0) {
            save.ScrollBook_ScrollLevel.Set(name, 1);
        } else {
            save.ScrollBook_ScrollExp.Set(
                name, Framework::AttributeValueTraits<std::int32_t>::SaturatingSum(
                          save.ScrollBook_ScrollExp.GetValueOrDefault(name), 1));
        }
    }
}

Engine::Random& ScrollChestDraw::DrawRandom() {
    // Seeded once, on first use, and then shared, so draws continue one sequence. A caller that
    // needs repeatable draws passes its own seeded generator instead.
    static Engine::Random random{std::random_device{}()};
    return random;
}

}  // namespace Quarn::Store
