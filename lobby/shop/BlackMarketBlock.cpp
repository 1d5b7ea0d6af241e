// BlackMarketBlock: the list of one black market's cells, refreshed each game day.
#include "lobby/shop/BlackMarketBlock.h"

#include <random>
#include <vector>

#include "economy/store/BlackMarketConfig.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/Text.h"
#include "engine/ui/widgets/ScrollRect.h"
#include "framework/clock/TimeManager.h"
#include "framework/config/ResourcesManager.h"
#include "framework/events/BusEvents.h"
#include "framework/events/Dispatcher.h"
#include "framework/save/GameSave.h"
#include "framework/widgets/CountDownText.h"
#include "lobby/shop/ShopCommon.h"
#include "lobby/shop/UIStoreItem.h"
#include "scrolls/ScrollContainer.h"

namespace Quarn::Lobby {

namespace {

// Keeps one market's cells in line with its offers and the day's draws. Init builds the cells, and
// Setup fills them in offer order with a running cursor: a scroll offer takes as many cells as its
// amount, any other offer takes one. Discounts and scroll names are stored in the save under keys
// made per offer, so a repeated Setup shows the same goods and draws just where stored values are
// missing. The new day event raises a flag, and the next update or enabling runs Setup again.
const Game::ScrollContainer* Scrolls() {
    return Res::ResourcesManager::IsExist() ? Res::ResourcesManager::Instance()->ScrollContainer()
                                            : nullptr;
}

/// The discount drawn by weight: the first candidate whose running weight passes the roll.
float DrawDiscount(const BlackMarketData& data, Engine::Random& random) {
    if (data.discountPerc.empty()) {
        return 0.0f;
    }
    // A negative weight counts as 0, and entries past the end of the shorter list are ignored.
    // Both loops must apply the same two rules, or the roll would not fit the running sum.
    int total = 0;
    for (std::size_t i = 0; i < data.discountPerc.size() && i < data.discountWeight.size(); ++i) {
        total += std::max(0, data.discountWeight[i]);
    }
    // With no weight at all there is nothing to roll for, so the offer gets no discount.
    if (total <= 0) {
        return 0.0f;
    }
    const int roll = random.Range(0, total);
    int running = 0;
    for (std::size_t i = 0; i < data.discountPerc.size() && i < data.discountWeight.size(); ++i) {
        running += std::max(0, data.discountWeight[i]);
        // With weights 50, 30 and 20 the total is 100; a roll of 65 fails against 50 and passes
        // against 80, which gives the second discount. An entry of weight 0 leaves the sum
        // unchanged and so cannot be drawn.
        if (roll < running) {
            return data.discountPerc[i];
        }
    }
    return 0.0f;
}

}  // namespace

Engine::Random& BlackMarketBlock::DrawRandom() {
    // One generator shared by every block, seeded at the first draw. Seeding per call would be
    // costly and gain nothing.
    static Engine::Random random{std::random_device{}()};
    return random;
}

void BlackMarketBlock::OnStart() {
    // Enablings before this point do nothing, because the cells do not exist yet.
    started_ = true;
    Init();
    Setup();
    JumpToTop();
    if (Engine::Text* label = m_changeDateCountDown.Get()) {
        auto* countdown = label->GetSceneObject().GetComponent<UI::CountDownText>();
        // Reuses a countdown already on the label and adds one otherwise, so two never write the
        // same text.
        if (countdown == nullptr) {
            countdown = &label->GetSceneObject().AddComponent<UI::CountDownText>();
        }
        countdown->m_countDownText = label;
        countdown->Setup(Framework::TimeManager::Instance()->GetGameTomorrow(), std::nullopt);
    }
    subscriptions_.Add(Bus::Subscribe<Bus::NewDay>(*Event::Dispatcher::Instance(), this,
                                                   &BlackMarketBlock::OnNewDay));
}

void BlackMarketBlock::OnEnable() {
    if (!started_) {
        return;
    }
    // The subscription lasts until destruction, so a day change that arrives while the block is
    // disabled leaves the flag set and is handled here, ahead of the next update.
    CheckNewDay();
    JumpToTop();
}

void BlackMarketBlock::OnDisable() {
    // Leaving the market refreshes the scroll list and the red dots if this block is set to do so.
    // Disabling can also happen during shutdown, hence the check that the dispatcher still exists.
    if (m_refreshScroll && Event::Dispatcher::IsExist()) {
        Bus::Send<Bus::ScrollBook_RefreshList>();
        Bus::Send<Bus::UpdateRedDot>(std::string("ScrollBook"));
        Bus::Send<Bus::UpdateRedDot>(std::string("AllSlots"));
    }
}

void BlackMarketBlock::OnUpdate() {
    CheckNewDay();
}

void BlackMarketBlock::OnDestroy() {
    subscriptions_.Clear();
}

void BlackMarketBlock::OnNewDay(Event::EventArgs& /*args*/) {
    // Just marks the change: several events before the next update cost one Setup, and the cells
    // are not rebuilt in the middle of the dispatch.
    onNewDay = true;
}

void BlackMarketBlock::CheckNewDay() {
    if (onNewDay) {
        Setup();
        onNewDay = false;
    }
}

int BlackMarketBlock::ExpectedCells() const {
    int cells = 0;
    for (const BlackMarketData& data : m_blackMarketConfig->BlackMarketData()) {
        // Must match how Setup hands out cells: two plain offers and a scroll offer of 3 make 5. A
        // negative amount counts as 0. Callers check the configuration for null first.
        cells += data.IsScroll ? std::max(0, data.ScrollAmount) : 1;
    }
    return cells;
}

void BlackMarketBlock::Init() {
    Engine::SceneObject* root = m_blackMarketRoot.Get();
    if (m_blackMarketConfig == nullptr || root == nullptr || !m_blackMarketItem) {
        Engine::Log::Error("BlackMarketBlock: no market, cell root or cell template");
        return;
    }
    // Adds a full set without looking at cells already there, so Setup marks the old ones
    // destroyed before calling it again.
    for (int i = 0; i < ExpectedCells(); ++i) {
        m_blackMarketItem(*root);
    }
}

void BlackMarketBlock::Setup() {
    Engine::SceneObject* root = m_blackMarketRoot.Get();
    Common::GameSave* save = Shop::LiveSave("BlackMarketBlock");
    if (m_blackMarketConfig == nullptr || root == nullptr || save == nullptr) {
        return;
    }
    auto cellsOf = [root] {
        std::vector<UIStoreItem*> cells;
        for (Engine::SceneObject* child : root->Children()) {
            if (auto* cell = child->GetComponent<UIStoreItem>();
                cell != nullptr && !child->IsDestroyed()) {
                cells.push_back(cell);
            }
        }
        return cells;
    };
    std::vector<UIStoreItem*> cells = cellsOf();
    // On any mismatch the whole set is rebuilt instead of topped up: 4 cells where 5 are expected
    // means 4 destroyed and 5 built.
    if (static_cast<int>(cells.size()) != ExpectedCells()) {
        for (UIStoreItem* cell : cells) {
            cell->GetSceneObject().Destroy();
        }
        Init();
        cells = cellsOf();
        std::erase_if(cells,
                      [](UIStoreItem* cell) { return cell->GetSceneObject().IsDestroyed(); });
    }
    const std::string& name = m_blackMarketConfig->BlackMarketName();
    const Game::ScrollContainer* scrolls = Scrolls();
    std::size_t cursor = 0;
    const auto& offers = m_blackMarketConfig->BlackMarketData();
    for (std::size_t idx = 0; idx < offers.size(); ++idx) {
        const BlackMarketData& data = offers[idx];
        const int index = static_cast<int>(idx);
        if (!data.IsScroll) {
            const std::string key = data.GetSaveKey(name);
            // The default of -1 means not drawn yet. A stored 0 is a real result, no discount, and
            // is kept; testing for 0 would draw such an offer again at each Setup.
            float discount = save->Store_TodayDiscount.GetValueOrDefault(key, -1.0f);
            if (discount < 0.0f) {
                discount = DrawDiscount(data, DrawRandom());
                save->Store_TodayDiscount.Set(key, discount);
            }
            if (cursor < cells.size()) {
                cells[cursor++]->Setup(name, data, discount);
            }
            continue;
        }
        std::vector<const Game::ScrollData*> today;
        for (int i = 0; i < data.ScrollAmount && scrolls != nullptr; ++i) {
            const auto stored = save->Store_TodayRandomProduct.GetValueOrDefault(
                data.GetDailyScrollKey(name, index, i), Framework::NullableText());
            const Game::ScrollData* scroll =
                stored.has_value() ? scrolls->GetScroll(*stored) : nullptr;
            if (scroll == nullptr) {
                // Stops at the first missing or unknown name, so the list holds an unbroken run
                // from the first key.
                break;
            }
            today.push_back(scroll);
        }
        // A short list is replaced as a whole: if 2 of 3 stored names resolve, three scrolls are
        // requested anew and the keys rewritten. Topping up could repeat a scroll already in the
        // list.
        if (static_cast<int>(today.size()) < data.ScrollAmount && scrolls != nullptr) {
            today = scrolls->GetAvailableScrolls(data.ScrollAmount, {data.ScrollType}, DrawRandom(),
                                                 nullptr);
            for (int i = 0; i < data.ScrollAmount; ++i) {
                const std::string key = data.GetDailyScrollKey(name, index, i);
                if (i < static_cast<int>(today.size())) {
                    save->Store_TodayRandomProduct.Set(key,
                                                       Framework::NullableText(today[i]->Name));
                } else {
                    // When fewer scrolls are available than wanted, the leftover keys are removed
                    // so that no earlier name stays behind them.
                    save->Store_TodayRandomProduct.Remove(key);
                }
            }
        }
        for (int i = 0; i < std::max(0, data.ScrollAmount) && cursor < cells.size(); ++i) {
            UIStoreItem* cell = cells[cursor++];
            if (i < static_cast<int>(today.size())) {
                cell->Setup(name, data, *today[i]);
            } else {
                // A cell without a scroll is hidden but still uses up its place, so the offers
                // after it keep their own cells.
                cell->GetSceneObject().SetActive(false);
            }
        }
    }
}

void BlackMarketBlock::JumpToTop() {
    // The cells are laid out at once by the layout pass; putting the view at its top is
    // enough here.
    if (auto* view = GetSceneObject().GetComponentInParent<Engine::ScrollRect>()) {
        view->SetVerticalNormalizedPosition(1.0f);
    }
}

}  // namespace Quarn::Lobby
