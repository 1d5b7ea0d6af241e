// UIMerchantPanel: the merchant's shop of goods for the run's gold.
#include "run_ui/UIMerchantPanel.h"

#include <map>

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "framework/buybuttons/UIBuyButton.h"
#include "framework/vocab/ScrollType.h"
#include "run/PlayerData.h"
#include "run/RunRandom.h"
#include "run_ui/npc/NpcPanelSupport.h"
#include "run_ui/npc/UIMerchantItem.h"
#include "scrolls/ScrollData.h"
#include "scrolls/ScrollEvents.h"
#include "scrolls/ScrollManager.h"

namespace Quarn::UI {

namespace {

// Builds a shop offer from the merchant table and hands over what is bought. Opening resets the
// re-roll count and runs Setup, which filters the rows, draws one per slot, adds the perk's
// copies, applies the discount and binds each shown slot to a buy handler. The handlers mark the
// button spent, then change the run's sheet or send a scroll event. A re-roll runs Setup again, so
// the offer is rebuilt from the table and the current sheet.
constexpr std::pair<const char*, Game::ScrollType> kScrollGoods[] = {
    {"ScrollNormal", Game::ScrollType::Normal},
    {"ScrollRare", Game::ScrollType::Rare},
    {"ScrollEpic", Game::ScrollType::Epic},
    {"ScrollLegendary", Game::ScrollType::Legendary}};

bool IsScrollGood(const std::string& name) {
    for (const auto& [good, type] : kScrollGoods) {
        if (name == good) {
            return true;
        }
    }
    return false;
}

// The hero's trade perk: extra goods and the price factor, read in one place.
struct TradeTerms {
    int extraItems = 0;
    float discount = 1.0f;
};

// Without a run sheet the defaults stand: no extra goods, and a factor of 1 that leaves prices as
// the table gives them.
TradeTerms ReadTradeTerms() {
    TradeTerms terms;
    if (const Game::PlayerData* sheet = RunSheet()) {
        terms.extraItems = sheet->Trade_ExtraItems.Value();
        terms.discount = sheet->Trade_DiscountMultiplier.Value();
    }
    return terms;
}

}  // namespace

// Must stay in step with the buy handlers: a name accepted here needs a branch in OnClickBuy or an
// entry in kScrollGoods, or the button would be spent with nothing granted.
bool UIMerchantPanel::IsSoldGood(const std::string& itemName) {
    return itemName == "Game_Health" || itemName == "InGameGold" ||
           itemName == "Currency_ScrollTicket" || IsScrollGood(itemName);
}

void UIMerchantPanel::OpenPanel(int lv) {
    // Set before the base opens the panel, because Setup filters the table by this level.
    m_MerchantLV = lv;
    UIPanel::OpenPanel();
}

void UIMerchantPanel::OnOpenPanel() {
    UIInGamePanel::OnOpenPanel();
    rerollTime = 0;
    Setup();
}

const Game::MerchantItemData* UIMerchantPanel::GetItem(
    const std::vector<const Game::MerchantItemData*>& merchantData, int i) {
    std::vector<const Game::MerchantItemData*> candidates;
    float total = 0.0f;
    for (const Game::MerchantItemData* row : merchantData) {
        if (row->position == i) {
            candidates.push_back(row);
            total += row->weight;
        }
    }
    // A lone row is taken whatever its weight, and no random number is used up for it.
    if (candidates.size() <= 1) {
        return candidates.empty() ? nullptr : candidates.front();
    }
    const float r = Game::RunRandom::Source().Range(0.0f, total);
    float sum = 0.0f;
    for (const Game::MerchantItemData* row : candidates) {
        sum += row->weight;
        // Strict comparison gives each row a stretch as wide as its weight. With weights 1 and 3,
        // r = 0.5 picks the first row, while r = 1 fails 1 < 1 and picks the second. A row of
        // weight 0 is passed over here, and if all weigh 0 the result is null.
        if (r < sum) {
            return row;
        }
    }
    return nullptr;
}

void UIMerchantPanel::Setup() {
    std::vector<const Game::MerchantItemData*> rows;
    if (merchantTable) {
        for (const Game::MerchantItemData& row : merchantTable()) {
            if (row.merchantLV != m_MerchantLV) {
                continue;
            }
            if (!IsSoldGood(row.itemName)) {
                Engine::Log::Error(
                    "UIMerchantPanel: the merchant cannot hand over \"{}\"; not sold",
                    row.itemName);
                continue;
            }
            // Keeps pointers into the table, not copies, so the table must not change during
            // Setup. The offer below copies the rows, which keeps discounts out of the table.
            rows.push_back(&row);
        }
    }
    // A shop with no good to draw offers no re-roll: the advertisement would buy nothing.
    if (m_rerollBtn) {
        if (rerollTime < 1 && !rows.empty()) {
            SetAdButton(*m_rerollBtn, WhileAlive(*this, &UIMerchantPanel::OnClickReroll),
                        "NPC_Devil_Refresh");
        } else {
            SetSpentButton(*m_rerollBtn, "NPC_Merchant_Purchased");
        }
    }
    offer.clear();
    for (int i = 0; i < static_cast<int>(m_shopItems.size()); ++i) {
        // Row positions count from 0, like the slots. A position that yields no row leaves no gap:
        // the next good moves up, so if only positions 0 and 2 have rows, they fill the first two
        // slots.
        if (const Game::MerchantItemData* row = GetItem(rows, i)) {
            offer.push_back(*row);
        }
    }
    const TradeTerms terms = ReadTradeTerms();
    // Extra goods copy the last one; an empty shop has none to copy.
    for (int extra = 0; extra < terms.extraItems && !offer.empty(); ++extra) {
        Game::MerchantItemData copy = offer.back();
        copy.position = static_cast<int>(offer.size());
        offer.push_back(copy);
    }
    // Runs after the copies are made, so each good is discounted exactly once. The result is
    // rounded before the cast: 105 at a factor of 0.75 is 78.75 and costs 79, where the cast alone
    // would give 78.
    for (Game::MerchantItemData& good : offer) {
        good.price =
            static_cast<int>(RoundHalfEven(terms.discount * static_cast<float>(good.price)));
    }
    std::map<std::string, Bus::ScrollList> stock;
    Game::ScrollManager* scrolls = Game::ScrollManager::Instance();
    for (const auto& [good, type] : kScrollGoods) {
        int wanted = 0;
        for (const Game::MerchantItemData& entry : offer) {
            // Adds up the amounts of all goods of this rarity, so that one draw serves every slot
            // showing it.
            wanted += entry.itemName == good ? entry.itemAmount : 0;
        }
        if (wanted > 0 && scrolls != nullptr) {
            Bus::ScrollList draw = scrolls->GetScrolls(wanted, {type});
            // Null entries must go, since the slots below dereference the front of the list.
            std::erase(draw, nullptr);
            stock[good] = std::move(draw);
        }
    }
    for (size_t i = 0; i < m_shopItems.size(); ++i) {
        UIMerchantItem* slot = m_shopItems[i].Get();
        if (slot == nullptr) {
            continue;
        }
        bool shown = i < offer.size();
        if (shown && IsScrollGood(offer[i].itemName)) {
            // If nothing was drawn for this rarity, for instance without a scroll manager, the
            // lookup creates an empty list and the slot is hidden.
            Bus::ScrollList& left = stock[offer[i].itemName];
            shown = !left.empty();
            if (shown) {
                Engine::Ref<UIMerchantPanel> self(this);
                slot->Setup(
                    offer[i], *left.front(),
                    [self](BuyButton::UIBuyButton& button, const Game::MerchantItemData& row,
                           const Game::ScrollData& scroll) {
                        // The callback holds a Ref instead of a bare this and tests it, so a click
                        // does nothing once the Ref is empty.
                        if (self) {
                            self->OnClickBuyScroll(button, row, scroll);
                        }
                    });
                // Takes the scroll off the list so that the next slot of the same rarity gets the
                // next entry.
                left.erase(left.begin());
            }
        } else if (shown) {
            Engine::Ref<UIMerchantPanel> self(this);
            slot->Setup(offer[i],
                        [self](BuyButton::UIBuyButton& button, const Game::MerchantItemData& row) {
                            if (self) {
                                self->OnClickBuy(button, row);
                            }
                        });
        }
        // Set on every pass, not only when hiding, so a slot hidden by one draw can come back
        // after a re-roll.
        slot->GetSceneObject().SetActive(shown);
    }
}

// Only hands over the good; no price is charged here. Scroll goods are bound to OnClickBuyScroll
// instead and match no branch below.
void UIMerchantPanel::OnClickBuy(BuyButton::UIBuyButton& buyButton,
                                 const Game::MerchantItemData& itemChance) {
    SetSpentButton(buyButton, "NPC_Merchant_Purchased");
    Game::PlayerData* sheet = RunSheet();
    if (sheet == nullptr) {
        return;
    }
    if (itemChance.itemName == "Game_Health") {
        // Exactly what the slot showed.
        sheet->AddValue("Health", UIMerchantItem::HealthOf(itemChance), false);
    } else if (itemChance.itemName == "InGameGold") {
        sheet->InGameGold = sheet->InGameGold.Value() + itemChance.itemAmount;
    } else if (itemChance.itemName == "Currency_ScrollTicket") {
        // The plain ticket name in the table is credited to the Epic ticket count.
        sheet->Currency_ScrollTicket_Epic =
            sheet->Currency_ScrollTicket_Epic.Value() + itemChance.itemAmount;
    }
}

void UIMerchantPanel::OnClickBuyScroll(BuyButton::UIBuyButton& buyButton,
                                       const Game::MerchantItemData& /*itemChance*/,
                                       const Game::ScrollData& scrollData) {
    SetSpentButton(buyButton, "NPC_Merchant_Purchased");
    // Sends a list of one pointer to the scroll, not a copy; whoever handles the event does the
    // granting.
    Bus::Send<Bus::GetScroll>(Bus::ScrollList{&scrollData});
}

void UIMerchantPanel::OnClickReroll() {
    // Counted before Setup, which reads the count to choose the button: at 1 the advertisement
    // gives way to the spent label.
    ++rerollTime;
    Setup();
}

void UIMerchantPanel::OnClickExit() {
    ClosePanel();
}

}  // namespace Quarn::UI
