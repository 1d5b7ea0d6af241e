// DrawCardPanel: reveals what a scroll-chest or pet draw brought, with buttons to draw again.
#include "lobby/draw/DrawCardPanel.h"

#include <algorithm>
#include <utility>

#include "engine/async/Awaitables.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/widgets/ScrollRect.h"
#include "framework/buybuttons/BuyButtonSetting.h"
#include "framework/buybuttons/UIBuyButton.h"
#include "framework/config/ItemSpriteConfig.h"
#include "framework/config/ResourcesManager.h"
#include "framework/events/BusEvents.h"
#include "framework/items/UIItem.h"
#include "framework/keeper/GameSaveManager.h"
#include "framework/save/GameSave.h"
#include "lobby/unlock/UnlockEvents.h"
#include "lobby/unlock/UnlockSys.h"

namespace Quarn::Lobby {
namespace {

/// The name an entry came from (its own when it was not converted).
const std::string& SourceName(const Common::QuarnItem& item) {
    // Arrange groups by this name rather than by what the player ends up with. The same item
    // converted from two different scrolls therefore keeps two cells, each showing its own source.
    return item.AlterFromItem() ? item.AlterFromItem()->ItemName() : item.ItemName();
}

// Turned into an int so Arrange can compare rarities. Without a resource manager or an item config
// every name gets 0, so all entries tie on rarity and the amount alone decides the order.
int RarityOf(const std::string& name) {
    const Item::ItemSpriteConfig* config = Res::ResourcesManager::IsExist()
                                               ? Res::ResourcesManager::Instance()->ItemConfig()
                                               : nullptr;
    return config != nullptr ? static_cast<int>(config->GetItemSetting(name).GetItemRarity()) : 0;
}

// A null setting means the draw does not offer this button, so it is hidden rather than left
// showing an offer from an earlier result. The button is activated before Setup runs on it. The
// panel keeps no pointer to the setting.
void SetupButton(Engine::Ref<BuyButton::UIBuyButton>& button,
                 const BuyButton::BuyButtonSetting* setting) {
    if (!button) {
        return;
    }
    button->GetSceneObject().SetActive(setting != nullptr);
    if (setting != nullptr) {
        button->Setup(*setting);
    }
}

}  // namespace

// The picture follows the currency of the draw-again button. With no such button, or with some
// other currency, the sprite from the previous result stays.
void DrawCardPanel::ShowScroll(const BuyButton::BuyButtonSetting* buyAgain,
                               const BuyButton::BuyButtonSetting* buyMore, const Items& items) {
    if (m_chestImg && buyAgain != nullptr) {
        if (buyAgain->currencyName == "Currency_ScrollTicket_Epic") {
            m_chestImg->SetSprite(m_epicChestSprite);
        } else if (buyAgain->currencyName == "Currency_ScrollTicket_Normal") {
            m_chestImg->SetSprite(m_normalChestSprite);
        }
    }
    // AfterClosePanel reads this flag when the panel closes. The plain Show overloads leave it
    // alone, so it holds until the next ShowScroll or ShowPet.
    isScroll = true;
    Show(buyAgain, buyMore, items);
}

// Unlike ShowScroll, a missing draw-again button has a meaning here: it selects the same picture
// as the "AD" currency.
void DrawCardPanel::ShowPet(const BuyButton::BuyButtonSetting* buyAgain,
                            const BuyButton::BuyButtonSetting* buyMore, const Items& items) {
    if (m_chestImg) {
        if (buyAgain == nullptr || buyAgain->currencyName == "AD") {
            m_chestImg->SetSprite(m_petGachaSpriteAD);
        } else if (buyAgain->currencyName == "Currency_PetGachaCoin") {
            m_chestImg->SetSprite(m_petGachaSprite);
        }
    }
    isScroll = false;
    Show(buyAgain, buyMore, items);
}

// The overloads form a chain: each sets up one button, then passes the rest on. Entering further
// down leaves the skipped buttons as the last call set them, so a caller with no "more" offer
// should pass null here to hide that button.
void DrawCardPanel::Show(const BuyButton::BuyButtonSetting* buyAgain,
                         const BuyButton::BuyButtonSetting* buyMore, const Items& items) {
    SetupButton(m_buyMoreButton, buyMore);
    Show(buyAgain, items);
}

void DrawCardPanel::Show(const BuyButton::BuyButtonSetting* buyAgain, const Items& items) {
    SetupButton(m_buyAgainButton, buyAgain);
    Show(items);
}

// Up to ten entries are returned as they came, sharing the caller's items. Longer lists become
// merged copies: 100 entries with 7 distinct results give 7 cells in the order first drawn, while
// 12 distinct results give 12 cells sorted by rarity. Null entries are dropped only on the merging
// path.
DrawCardPanel::Items DrawCardPanel::Arrange(const Items& items) {
    if (items.size() <= 10) {
        return items;
    }
    Items merged;
    for (const auto& entry : items) {
        if (!entry) {
            continue;
        }
        const bool converted = entry->AlterFromItem() != nullptr;
        // The key is the converted flag plus the source name, so a scroll that was kept and a
        // surplus copy of the same scroll turned into something else stay in separate cells. New
        // groups go at the end, which keeps merged in first-drawn order.
        auto group = std::find_if(merged.begin(), merged.end(), [&](const auto& first) {
            return (first->AlterFromItem() != nullptr) == converted &&
                   SourceName(*first) == SourceName(*entry);
        });
        if (group == merged.end()) {
            // A copy: the caller's list keeps its own amounts.
            auto copy =
                converted
                    ? std::make_shared<Common::QuarnItem>(entry->ItemName(), entry->ItemAmount(),
                                                          entry->AlterFromItem()->ItemName(),
                                                          entry->AlterFromItem()->ItemAmount())
                    : std::make_shared<Common::QuarnItem>(entry->ItemName(), entry->ItemAmount());
            merged.push_back(std::move(copy));
            continue;
        }
        // The group shares the entry's converted flag, so AlterFromItem is set on both sides when
        // converted is true. Both amounts must grow together: 30 from 1 plus 30 from 1 becomes 60
        // from 2.
        Common::QuarnItem& first = **group;
        first.SetItemAmount(first.ItemAmount() + entry->ItemAmount());
        if (converted) {
            first.AlterFromItem()->SetItemAmount(first.AlterFromItem()->ItemAmount() +
                                                 entry->AlterFromItem()->ItemAmount());
        }
    }
    if (merged.size() > 10) {
        // Rarity is taken from the source name, so a converted entry ranks by what was drawn, not
        // by what it became. The sort is stable: entries equal in rarity and amount keep the order
        // in which they were first drawn.
        std::stable_sort(merged.begin(), merged.end(), [](const auto& a, const auto& b) {
            const int ra = RarityOf(SourceName(*a));
            const int rb = RarityOf(SourceName(*b));
            if (ra != rb) {
                return ra > rb;
            }
            return a->ItemAmount() > b->ItemAmount();
        });
    }
    return merged;
}

// Hands out the next cell of the pool and makes one only when all are taken, so the pool grows to
// the largest result shown. The cells in use are always the first used_ entries, which Reveal and
// Cells rely on.
Common::UIItem* DrawCardPanel::TakeCell() {
    // Cells whose object has gone are dropped first, and used_ is then clamped, because removing
    // entries can leave it past the end of the pool.
    std::erase_if(pool_, [](const Engine::Ref<Common::UIItem>& cell) { return !cell; });
    used_ = std::min(used_, pool_.size());
    if (used_ < pool_.size()) {
        return pool_[used_++].Get();
    }
    Engine::SceneObject* root = m_itemRoot.Get();
    if (root == nullptr || !m_itemTemplate.IsValid()) {
        return nullptr;
    }
    std::string error;
    Engine::SceneObject* made = m_itemTemplate.Instantiate(GetWorld(), root, &error);
    Common::UIItem* cell = made != nullptr ? made->GetComponent<Common::UIItem>() : nullptr;
    if (cell == nullptr) {
        Engine::Log::Error("DrawCardPanel: the item cell could not be made: {}", error);
        return nullptr;
    }
    // This point is reached only when used_ equals the pool size, so the new cell lands at index
    // used_ and the increment counts it as taken.
    pool_.emplace_back(cell);
    ++used_;
    return cell;
}

// Lays out every cell while hidden, then leaves it to Reveal to switch them on. It can be called
// while an earlier result is still being revealed.
void DrawCardPanel::Show(const Items& items) {
    OpenPanel();
    for (auto& cell : pool_) {
        if (cell) {
            cell->GetSceneObject().SetActive(false);
        }
    }
    used_ = 0;
    // Raised even for an empty result, so a Reveal still waiting on the previous one stops at its
    // next check instead of switching on cells that now belong to another result.
    ++generation_;
    // An empty result has nothing to reveal and returns below with this value, so Revealed() does
    // not stay false.
    revealed_ = true;
    if (items.empty()) {
        return;
    }
    for (const auto& entry : Arrange(items)) {
        if (entry->AlterFromItem()) {
            Engine::Log::Info("DrawCardPanel: {} x{} from {} x{}", entry->ItemName(),
                              entry->ItemAmount().ToInt64(), entry->AlterFromItem()->ItemName(),
                              entry->AlterFromItem()->ItemAmount().ToInt64());
        }
        Common::UIItem* cell = TakeCell();
        if (cell == nullptr) {
            break;
        }
        cell->Setup(*entry, std::nullopt);
        // Moving each cell to the end as it is filled makes the order under the root match the
        // order of the results, whatever order the children had before.
        cell->GetSceneObject().SetAsLastSibling();
    }
    if (Engine::ScrollRect* view = scrollRect.Get()) {
        view->SetVerticalNormalizedPosition(1.0f);
    }
    // Cleared before Reveal starts, since Reveal sets it at its end. With no cell in use it has
    // nothing to wait for, and clearing the flag afterwards could undo that.
    revealed_ = false;
    Reveal(generation_);
}

Engine::Task<void> DrawCardPanel::Reveal(int generation) {
    // Cells appear one by one; a newer result takes over the reveal.
    for (std::size_t i = 0; i < used_; ++i) {
        if (generation != generation_) {
            co_return;
        }
        if (Common::UIItem* cell = pool_[i].Get()) {
            cell->GetSceneObject().SetActive(true);
        }
        // Unscaled time keeps the pace when game time is slowed or stopped, and the destroy token
        // ties the wait to the panel's life. Ten cells at the default step take about 10 x 0.08 =
        // 0.8 seconds, since the last cell is followed by a wait too.
        co_await Engine::Delay(revealStep, Engine::TimeMode::Unscaled, DestroyToken());
    }
    // Checked again because the loop tests the generation before each wait, not after it. A new
    // result arriving during the last wait would otherwise be marked as revealed by the old run.
    if (generation != generation_) {
        co_return;
    }
    revealed_ = true;
    UnBrightAllScroll();
    ShowAlterFromItem();
}

// Cells whose object has gone are skipped, so the result can be shorter than used_. The pointers
// are plain ones for immediate use: the next Show may reuse the same cells for other items.
std::vector<Common::UIItem*> DrawCardPanel::Cells() const {
    std::vector<Common::UIItem*> cells;
    for (std::size_t i = 0; i < used_ && i < pool_.size(); ++i) {
        if (Common::UIItem* cell = pool_[i].Get()) {
            cells.push_back(cell);
        }
    }
    return cells;
}

// Sets the image on the child named "bright" to fully transparent while leaving the child active.
// Cells without that child or without an image on it are passed over.
void DrawCardPanel::UnBrightAllScroll() {
    for (Common::UIItem* cell : Cells()) {
        Engine::SceneObject* bright = cell->GetSceneObject().FindChild("bright");
        if (Engine::Image* image =
                bright != nullptr ? bright->GetComponent<Engine::Image>() : nullptr) {
            image->SetColor(Engine::Color{1.0f, 1.0f, 1.0f, 0.0f});
        }
    }
}

// Reveal calls this last, once all cells are on, so the player sees the results before converted
// cells show what they came from.
void DrawCardPanel::ShowAlterFromItem() {
    for (Common::UIItem* cell : Cells()) {
        if (cell->IsAtlerItem()) {
            cell->ShowAlterFromItem(300);
        }
    }
}

// The unlock is announced on closing, so it comes after the player has seen the scrolls. Nothing
// here changes the lock value: the event goes out on every close of a scroll result until the save
// holds something other than 0 for the scroll book.
void DrawCardPanel::AfterClosePanel() {
    UIPanel::AfterClosePanel();
    const Common::GameSave* save = Common::GameSaveManager::CurrentSave();
    if (isScroll && save != nullptr &&
        save->SystemLock.GetValueOrDefault(std::string(ToString(UnlockSys::ScrollBook))) == 0) {
        Bus::Send<Bus::UnlockSys>(UnlockSys::ScrollBook);
    }
}

}  // namespace Quarn::Lobby
