// ScrollChestChanceData: the store's scroll chests, their draw tables, pity and prices.
#include "economy/draw/ScrollChestChanceData.h"

#include <algorithm>

#include "framework/tables/RowReader.h"

namespace Quarn::Store {
namespace {

// Reads the scroll chests from a JSON document into plain records, finds them by key and holds the
// catalogue in current use. Load returns a catalogue by value; SetCurrent publishes a shared one,
// which Current hands out as a plain pointer. The holder is a function-local static that starts
// empty, so Current gives null until a catalogue is set. Replacing the current catalogue can end
// the life of the old one, and with it the pointers got from Current and Find.
std::shared_ptr<const ScrollChestCatalogue>& CurrentCatalogue() {
    static std::shared_ptr<const ScrollChestCatalogue> current;
    return current;
}

void ReadPrice(Game::RowReader& row, std::string_view key, ScrollChestChanceData::PriceInfo& out) {
    row.ReadObject(key, [&out](Game::RowReader& price) {
        price.Read("currency", out.currency)
            .Read("price", out.price)
            .Read("alterCurrency", out.alterCurrency)
            .Read("alterPrice", out.alterPrice);
    });
}

}  // namespace

std::int64_t ScrollChestChanceData::TotalWeight() const {
    std::int64_t total = 0;
    for (const ChestWeight& row : weights) {
        // Summed in 64 bits, since large weights can pass the int range: two of 2,000,000,000 give
        // 4,000,000,000.
        total += std::max(row.weight, 0);
    }
    return total;
}

const ScrollChestChanceData* ScrollChestCatalogue::Find(std::string_view key) const {
    auto found = std::find_if(chests.begin(), chests.end(),
                              [key](const auto& chest) { return chest.chestKey == key; });
    // Points into the vector, so adding or removing chests afterwards can invalidate it.
    return found != chests.end() ? &*found : nullptr;
}

ScrollChestCatalogue ScrollChestCatalogue::Load(const nlohmann::ordered_json& document,
                                                Game::TableSource& source) {
    ScrollChestCatalogue catalogue;
    Game::RowReader root(document, "", source);
    root.ReadRows("chests", [&catalogue](Game::RowReader& row) {
        ScrollChestChanceData chest;
        row.Read("chestKey", chest.chestKey)
            .Read("guaranteeEpic", chest.guaranteeEpic)
            .Read("guaranteeLegendary", chest.guaranteeLegendary)
            .ReadRows("weights", [&chest](Game::RowReader& weight) {
                // A fresh entry for each row, so no value carries over from the row before.
                ScrollChestChanceData::ChestWeight entry;
                weight.Read("type", entry.type)
                    .Read("amount", entry.amount)
                    .Read("weight", entry.weight);
                chest.weights.push_back(std::move(entry));
            });
        ReadPrice(row, "price1", chest.price1);
        ReadPrice(row, "price10", chest.price10);
        ReadPrice(row, "price100", chest.price100);
        catalogue.chests.push_back(std::move(chest));
    });
    return catalogue;
}

const ScrollChestCatalogue* ScrollChestCatalogue::Current() {
    return CurrentCatalogue().get();
}

void ScrollChestCatalogue::SetCurrent(std::shared_ptr<const ScrollChestCatalogue> catalogue) {
    CurrentCatalogue() = std::move(catalogue);
}

}  // namespace Quarn::Store
