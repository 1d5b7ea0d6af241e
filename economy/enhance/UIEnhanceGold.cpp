// UIEnhanceGold: the gold enhancement page: one purchase raises one ability drawn by weight.
#include "economy/enhance/UIEnhanceGold.h"

#include <fmt/format.h>

#include <algorithm>
#include <random>

#include "economy/enhance/EnhanceGoldItem.h"
#include "economy/enhance/EnhanceGoldPanel.h"
#include "engine/async/Awaitables.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/widgets/Toggle.h"
#include "framework/analytics/LogManager.h"
#include "framework/buybuttons/BuyButtonSetting.h"
#include "framework/buybuttons/UIBuyButton.h"
#include "framework/config/ResourcesManager.h"
#include "framework/dialogs/DialogManager.h"
#include "framework/events/BusEvents.h"
#include "framework/keeper/GameSaveManager.h"
#include "framework/save/GameSave.h"
#include "framework/tables/EnhanceGoldConfig.h"
#include "framework/text/QuarnLocalization.h"
#include "framework/vocab/LogEnums.h"

namespace Quarn::Lobby {
namespace {

using Localization::QuarnLocalization;

// Sells ability levels for gold: the page prices the next purchase, draws the ability to raise,
// stores the result and then plays the highlight. UpdateUI sets the tiles and the button, and
// leaves in price the amount a press will cost. The press starts onClickUpgradeTask, which draws a
// row, saves the level and its reward, awaits UpgradeAnim unless the fast toggle is on, refreshes
// the page and opens the result panel. Table rows and m_items share one index, so a drawn row
// number also names its tile.
const Game::EnhanceGoldConfig* g_config = nullptr;
bool g_configSet = false;

const std::vector<Game::EnhanceGoldConfig::EnhanceData>& Rows() {
    // Callers get a reference, so the empty case needs a vector that outlives the call.
    static const std::vector<Game::EnhanceGoldConfig::EnhanceData> none;
    const Game::EnhanceGoldConfig* config = UIEnhanceGold::Config();
    return config != nullptr ? config->enhanceDatas : none;
}

}  // namespace

void UIEnhanceGold::SetConfig(const Game::EnhanceGoldConfig* config) {
    // The pointer is kept, not owned, so the table must outlive its use here; null goes back to
    // the configuration assets' table. The cached level sum is left alone, so a swap also needs
    // ResetMaxLevel.
    g_config = config;
    g_configSet = config != nullptr;
}

const Game::EnhanceGoldConfig* UIEnhanceGold::Config() {
    if (g_configSet) {
        return g_config;
    }
    return Res::ResourcesManager::IsExist() ? Res::ResourcesManager::Instance()->EnhanceGoldConfig()
                                            : nullptr;
}

Engine::Random& UIEnhanceGold::DrawRandom() {
    // Seeded on first use and shared by the draw and the shuffle, so a repeatable sequence also
    // depends on whether the highlight ran: shuffling 5 candidates takes 4 numbers from it.
    static Engine::Random random{std::random_device{}()};
    return random;
}

int UIEnhanceGold::GetMaxLevel() {
    // The table has to be available at the first call, because the sum of an empty table, 0, is
    // cached like any other.
    if (!m_maxLv) {
        int sum = 0;
        for (const auto& row : Rows()) {
            sum += row.maxLevel;
        }
        m_maxLv = sum;
    }
    return *m_maxLv;
}

void UIEnhanceGold::ResetMaxLevel() {
    m_maxLv.reset();
}

int UIEnhanceGold::GetUpgradeLevel() {
    const Common::GameSave* save = Common::GameSaveManager::CurrentSave();
    return save != nullptr ? static_cast<int>(Game::EnhanceGoldConfig::TotalLevel(*save)) : 0;
}

Framework::Decimal UIEnhanceGold::GetUpgradeGold(int currentLevel) {
    const std::int32_t t = currentLevel;
    // Each step adds a linear term from its threshold on, so the price curve bends upwards.
    struct Step {
        std::int32_t above, slope, offset;
    };
    // Each offset is minus slope times threshold, so a term is 0 at its threshold and the price
    // never jumps. Level 20 costs 300 + 100 = 400; level 21 costs 310 + 110 + 30 = 450. A new step
    // should keep that relation.
    static constexpr Step kSteps[] = {{10, 10, -100},     {20, 30, -600},    {50, 50, -2500},
                                      {100, 50, -5000},   {150, 50, -7500},  {200, 100, -20000},
                                      {250, 200, -50000}, {300, 300, -90000}};
    Framework::Decimal total(10 * t + 100);
    for (const Step& step : kSteps) {
        if (t > step.above) {
            total += Framework::Decimal(step.slope * t + step.offset);
        }
    }
    return total;
}

// Adds the effect of exactly one level, so it must run once per level gained. An ability other
// than the three below has no lobby effect, and without a table the unit is 0 and nothing is
// added.
void UIEnhanceGold::GiveReward(const std::string& abilityKey) {
    Common::GameSave* save = Common::GameSaveManager::CurrentSave();
    const Game::EnhanceGoldConfig* config = Config();
    if (save == nullptr) {
        return;
    }
    const float unit = config != nullptr ? config->FindAbilityUnit(abilityKey) : 0.0f;
    if (abilityKey == "TalentPoint") {
        save->TalentPoint = save->TalentPoint.Value() + static_cast<std::int32_t>(unit);
        Bus::Send<Bus::UpdateRedDot>(std::string("Enhance"));
    } else if (abilityKey == "OfflineLimit") {
        // The unit counts minutes and the save holds seconds: a unit of 5 adds 300. The cast drops
        // any fraction before the multiplication.
        save->MaxIdleSeconds = save->MaxIdleSeconds.Value() + static_cast<std::int32_t>(unit) * 60;
    } else if (abilityKey == "OfflineIncome") {
        // The unit is a percentage and the save holds a fraction: a unit of 2 adds 0.02.
        save->IdleGoldBonusPerc =
            save->IdleGoldBonusPerc.Value() +
            Framework::Decimal::FromFloat(unit) * Framework::Decimal::FromDouble(0.01);
    }
}

void UIEnhanceGold::OnCreate() {
    if (Engine::Image* highlight = m_highlight.Get()) {
        highlight->GetSceneObject().SetActive(false);
    }
}

void UIEnhanceGold::OnStart() {
    // Must precede UpdateUI, which reads m_maxLv directly and shows the full-level button while it
    // is unset.
    GetMaxLevel();
    if (Engine::Image* highlight = m_highlight.Get()) {
        highlight->GetSceneObject().SetActive(false);
    }
    UpdateUI();
}

void UIEnhanceGold::OnEnable() {
    Bus::Send<Bus::OnEnhanceGoldOpen>();
}

bool UIEnhanceGold::FastAnim() const {
    const Engine::Toggle* toggle = m_fastAnim.Get();
    // A page without the toggle plays the full animation.
    return toggle != nullptr && toggle->IsOn();
}

void UIEnhanceGold::UpdateUI() {
    const Common::GameSave* save = Common::GameSaveManager::CurrentSave();
    if (save == nullptr) {
        return;
    }
    const auto& rows = Rows();
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const auto& row = rows[i];
        const std::string name = row.DisplayName();
        const int level = save->EnhanceGold.GetValueOrDefault(row.ability);
        // Too few tiles ends the whole refresh, so the purchase count and the button keep their
        // earlier state.
        if (i >= m_items.size()) {
            Engine::Log::Error("UIEnhanceGold: m_items.Count is not enough");
            return;
        }
        EnhanceGoldItem* item = m_items[i].Get();
        if (item == nullptr) {
            continue;
        }
        // The callback holds a Ref and resolves it at the click, so a tile that is gone shows no
        // tip. The tip text is fixed now and changes only with the next refresh.
        Engine::Ref<EnhanceGoldItem> anchor = item;
        const std::string tip =
            level <= 0 ? QuarnLocalization::Get("EnhanceGold_LockedTip")
                       : fmt::format("{} +{}{}", name, row.value * static_cast<float>(level),
                                     QuarnLocalization::Get(row.unit));
        item->Setup(name, level, row.maxLevel, [anchor, tip] {
            if (EnhanceGoldItem* at = anchor.Get()) {
                Dialog::DialogManager::Instance()->ShowTip(at->GetSceneObject(), tip);
            }
        });
    }
    const int total = GetUpgradeLevel();
    if (Engine::Text* times = m_upgradeTimes.Get()) {
        times->SetText(
            fmt::format(fmt::runtime(QuarnLocalization::Get("EnhanceGold_UpgardeTimes")), total));
    }
    BuyButton::UIBuyButton* button = m_upgradeBtn.Get();
    const Game::EnhanceGoldConfig* config = Config();
    const bool anyCandidate = config != nullptr && !config->GetCandidates(*save).empty();
    if (button != nullptr) {
        if (m_maxLv && total < *m_maxLv && anyCandidate) {
            // Kept in the member because the running purchase reads it again for its log entry and
            // for a refund.
            price = GetUpgradeGold(total);
            button->SetButtonAvailable(true, std::nullopt);
            button->Setup(BuyButton::BuyButtonSetting(
                "Currency_Gold", price, Log::ToString(Log::ResourceReason::EnhanceGold),
                [this] { onClickUpgrade(); }, BuyButton::ButtonColor::Yellow,
                QuarnLocalization::Get("Lobby_Talent_Upgrade")));
        } else {
            button->Setup(
                BuyButton::BuyButtonSetting(QuarnLocalization::Get("Lobby_Common_FullLevel"),
                                            std::function<void()>(), BuyButton::ButtonColor::Gray));
            button->SetButtonAvailable(false, std::nullopt);
        }
    }
    if (Engine::SceneObject* mastery = m_masteryBtn.Get()) {
        mastery->SetActive(false);
    }
}

void UIEnhanceGold::onClickUpgrade() {
    // The page owns the task, and a new purchase replaces the one stored before.
    purchase_.emplace(onClickUpgradeTask(this));
}

Engine::Task<void> UIEnhanceGold::onClickUpgradeTask(UIEnhanceGold* self) {
    Common::GameSave* save = Common::GameSaveManager::CurrentSave();
    const Game::EnhanceGoldConfig* config = Config();
    if (save == nullptr || config == nullptr) {
        co_return;
    }
    // Candidates are row numbers, taken before the level rises, so the drawn row is still among
    // them when the highlight runs even if this purchase brings it to its maximum.
    const std::vector<int> candidates = config->GetCandidates(*save);
    const int target = config->GetUpgradeTargetIdx(candidates, *save, DrawRandom());
    if (candidates.empty() || target < 0) {
        Engine::Log::Info("All abilities are at max level");
        // The buy button has already taken the price; nothing was bought, so it goes back.
        save->Currency_Gold.Add(self->price.ToInt64(), Log::ResourceReason::EnhanceGold);
        // With no candidate left, this turns the button into the unavailable full-level one.
        self->UpdateUI();
        co_return;
    }
    Bus::Send<Bus::EnhanceGold>();
    // Stays off until UpdateUI, so that a second press cannot replace this task while its
    // highlight is running.
    if (BuyButton::UIBuyButton* button = self->m_upgradeBtn.Get()) {
        button->SetButtonAvailable(false, std::nullopt);
    }
    // The level and its lobby effect are stored with the payment, before the highlight runs:
    // leaving the page ends this task, and a save written meanwhile must hold what was paid for.
    const auto& row = config->enhanceDatas[static_cast<std::size_t>(target)];
    // Read before the level is stored, because the result panel shows the values of both levels.
    const int oldLevel = save->EnhanceGold.GetValueOrDefault(row.ability);
    const int newLevel = oldLevel + 1;
    save->EnhanceGold.Set(row.ability, newLevel);
    GiveReward(row.ability);
    Bus::Send<Bus::UpdateRedDot>(std::string("Enhance.Gold"));
    // Has to come before UpdateUI, which overwrites price with the cost of the next purchase.
    Log::LogManager::Instance()->SendGoldEnhanceLog(row.ability, newLevel, row.value, self->price);
    if (!self->FastAnim()) {
        auto anim = UpgradeAnim(self, candidates, target);
        // The row reference is used again after this wait, so the table must stay alive and
        // unchanged until then.
        co_await anim;
    }
    // Needed before the panel is filled: a tile raised from level 0 still carries the not-unlocked
    // text, and ItemName would pass that on as the ability's name. It also offers the button
    // again.
    self->UpdateUI();
    EnhanceGoldPanel* panel = self->m_upgradePanel.Get();
    EnhanceGoldItem* tile = static_cast<std::size_t>(target) < self->m_items.size()
                                ? self->m_items[static_cast<std::size_t>(target)].Get()
                                : nullptr;
    if (panel != nullptr && tile != nullptr) {
        panel->Setup(tile->ItemName(), newLevel, tile->MaxLV(),
                     row.value * static_cast<float>(oldLevel),
                     row.value * static_cast<float>(newLevel), QuarnLocalization::Get(row.unit));
        panel->SetupIcon(*tile);
        panel->OpenPanel();
    }
}

void UIEnhanceGold::MoveHighlightTo(int index) {
    Engine::Image* highlight = m_highlight.Get();
    // An index without a tile leaves the highlight where it is.
    if (highlight == nullptr || index < 0 || static_cast<std::size_t>(index) >= m_items.size()) {
        return;
    }
    if (EnhanceGoldItem* tile = m_items[static_cast<std::size_t>(index)].Get()) {
        highlight->GetSceneObject().GetTransform().SetPosition(
            tile->GetSceneObject().GetTransform().Position());
    }
}

// The list is taken by value because it is shuffled here. finalDest is a row number, not a
// position in the list, so the shuffle does not affect it.
Engine::Task<void> UIEnhanceGold::UpgradeAnim(UIEnhanceGold* self, std::vector<int> candidate,
                                              int finalDest) {
    Engine::Image* highlight = self->m_highlight.Get();
    if (highlight == nullptr) {
        co_return;
    }
    const Engine::Color initColor = highlight->GetColor();
    Engine::Color flashColor = initColor;
    flashColor.a = 0.25f;
    highlight->GetSceneObject().SetActive(true);
    // A single candidate leaves nothing to hop between, so the highlight goes straight to its
    // tile.
    if (candidate.size() >= 2) {
        Engine::Random& random = DrawRandom();
        for (std::size_t i = candidate.size() - 1; i > 0; --i) {
            std::swap(
                candidate[i],
                candidate[static_cast<std::size_t>(random.Range(0, static_cast<int>(i) + 1))]);
        }
        // Twelve hops through the shuffled order, starting over when it runs out: with 5
        // candidates the last two hops revisit the first two. The waits grow from 50 to 160 ms,
        // 1.26 seconds in all, so the highlight slows down.
        for (int i = 0; i < 12; ++i) {
            self->MoveHighlightTo(candidate[static_cast<std::size_t>(i) % candidate.size()]);
            co_await Engine::Delay(static_cast<float>(i * 10 + 50) / 1000.0f);
        }
    }
    self->MoveHighlightTo(finalDest);
    // The toggle was off when the animation began but may be switched on during the hops; asking
    // again shortens the ending from 1 second to 0.3.
    co_await Engine::Delay(self->FastAnim() ? 0.1f : 0.4f);
    const int flashes = self->FastAnim() ? 1 : 3;
    for (int i = 0; i < flashes; ++i) {
        // Looked up again after each wait, since the highlight may have gone in the meantime.
        if (Engine::Image* image = self->m_highlight.Get()) {
            image->SetColor(flashColor);
        }
        co_await Engine::Delay(0.1f);
        if (Engine::Image* image = self->m_highlight.Get()) {
            image->SetColor(initColor);
        }
        co_await Engine::Delay(0.1f);
    }
    if (Engine::Image* image = self->m_highlight.Get()) {
        image->GetSceneObject().SetActive(false);
    }
}

}  // namespace Quarn::Lobby
