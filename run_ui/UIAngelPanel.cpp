// UIAngelPanel: the angel's reward wheel.
#include "run_ui/UIAngelPanel.h"

#include <algorithm>
#include <cstdint>
#include <glm/vec3.hpp>
#include <string>
#include <utility>

#include "engine/async/Awaitables.h"
#include "engine/async/Tweens.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/widgets/Button.h"
#include "framework/buybuttons/UIBuyButton.h"
#include "framework/keeper/GameSaveManager.h"
#include "framework/save/QuarnItem.h"
#include "framework/vocab/ScrollType.h"
#include "run/GameManager.h"
#include "run/PlayerData.h"
#include "run/RunRandom.h"
#include "run_ui/npc/NpcPanelSupport.h"
#include "run_ui/npc/RouletteItem.h"
#include "scrolls/ScrollEvents.h"
#include "scrolls/ScrollManager.h"

namespace Quarn::UI {

namespace {

// The scroll prizes and the rarity each draws.
struct ScrollPrize {
    const char* itemName;
    Game::ScrollType type;
};
// Both IsScrollPrize and GiveReward read this table, so a new scroll prize added here is
// recognised and drawn by the same entry. The names must match the itemName of the angel table's
// rows exactly.
constexpr ScrollPrize kScrollPrizes[] = {{"ScrollNormal", Game::ScrollType::Normal},
                                         {"ScrollRare", Game::ScrollType::Rare},
                                         {"ScrollEpic", Game::ScrollType::Epic},
                                         {"ScrollLegendary", Game::ScrollType::Legendary}};

bool IsScrollPrize(const std::string& name) {
    return std::ranges::any_of(
        kScrollPrizes, [&name](const ScrollPrize& prize) { return name == prize.itemName; });
}

// Without a run manager the factor is 1, which leaves healing amounts at the table's value.
float Difficulty() {
    return Game::GameManager::IsExist() ? Game::GameManager::Instance()->GetCurrentDifficulty()
                                        : 1.0f;
}

}  // namespace

// The level is stored before the panel opens, because Setup picks the table rows by m_angelLV
// during the opening.
void UIAngelPanel::OpenPanel(int lv) {
    m_angelLV = lv;
    UIPanel::OpenPanel();
}

void UIAngelPanel::OnOpenPanel() {
    UIInGamePanel::OnOpenPanel();
    Setup(true);
}

void UIAngelPanel::AfterOpenPanel() {
    UIInGamePanel::AfterOpenPanel();
    if (Common::GameSaveManager* keeper = Common::GameSaveManager::Current()) {
        keeper->SaveGame();
    }
}

void UIAngelPanel::AfterClosePanel() {
    UIInGamePanel::AfterClosePanel();
    // With the list empty, Spin does nothing until the next opening fills it again.
    itemChances.clear();
    // Every meeting starts with the whole advertisement allowance.
    if (Game::PlayerData* sheet = RunSheet()) {
        sheet->Ad_AngelPanelAddtionalRollTimesPerMeet.Reset();
    }
}

// Runs with true on opening and with false after a won re-roll slot. The second pass rebuilds the
// same wheel, but its m_canReroll of false keeps the next spin from arming another free one.
void UIAngelPanel::Setup(bool canReroll) {
    if (AdRollBtn) {
        AdRollBtn->GetSceneObject().SetActive(false);
    }
    m_canReroll = canReroll;
    if (m_spinButton) {
        m_spinButton->SetInteractable(true);
    }
    // Turns the wheel back to zero, so that slot 0 is again the starting point for the angle Spin
    // computes.
    for (const Engine::Ref<Engine::RectTransform>& node : m_rouletteRotates) {
        if (node) {
            node->GetSceneObject().GetTransform().SetLocalEulerAngles(glm::vec3(0.0f));
        }
    }
    totalWeight = 0.0f;
    itemChances.clear();
    if (angelTable) {
        for (const Game::AngelItemData& row : angelTable()) {
            if (row.angelLV == m_angelLV) {
                itemChances.push_back(row);
            }
        }
    }
    // The cut has to come before the weights are summed. Otherwise totalWeight would include rows
    // that TargetOf can no longer reach, and those draws would all fall to slot 0.
    if (itemChances.size() > m_rouletteItems.size()) {
        Engine::Log::Error(
            "UIAngelPanel: level {} has {} prizes for {} slots; the rest are left off", m_angelLV,
            itemChances.size(), m_rouletteItems.size());
        itemChances.resize(m_rouletteItems.size());
    }
    for (size_t i = 0; i < itemChances.size(); ++i) {
        if (RouletteItem* slot = m_rouletteItems[i].Get()) {
            slot->Setup(itemChances[i], canReroll);
        }
        totalWeight += itemChances[i].weight;
    }
    // The way out stays hidden until SetEnd shows it, or until the check below finds nothing to
    // spin for.
    if (endBtn) {
        endBtn->SetActive(false);
    }
    if (itemChances.empty() || totalWeight <= 0.0f) {
        // Nothing to win: no spin, only the way out.
        Engine::Log::Warning("UIAngelPanel: level {} has no prize to spin for", m_angelLV);
        // Rows whose weights add up to nothing are dropped as well, so the empty-list test in Spin
        // covers both cases.
        itemChances.clear();
        if (m_spinButton) {
            m_spinButton->SetInteractable(false);
        }
        if (endBtn) {
            endBtn->SetActive(true);
        }
    }
}

// Walks the slots and takes each weight off the draw until nothing is left. With weights 10, 30
// and 60, a draw of 25 leaves 15 after slot 0 and -15 after slot 1, so slot 1 wins. The final
// return catches a draw that rounding leaves slightly above zero.
int UIAngelPanel::TargetOf(float r) const {
    for (size_t i = 0; i < itemChances.size(); ++i) {
        r -= itemChances[i].weight;
        if (r <= 0.0f) {
            return static_cast<int>(i);
        }
    }
    return 0;
}

// Draws and books the result at once, starts the animation, and leaves the display and the next
// state of the buttons to OnResult.
void UIAngelPanel::Spin(bool isAD) {
    if (spinning_ || itemChances.empty()) {
        return;
    }
    // Set before anything else changes, so a second click during the turn returns at the check
    // above. OnResult clears it.
    spinning_ = true;
    if (endBtn) {
        endBtn->SetActive(false);
    }
    if (AdRollBtn) {
        AdRollBtn->GetSceneObject().SetActive(false);
    }
    if (m_spinButton) {
        m_spinButton->SetInteractable(false);
    }
    const int target = TargetOf(Game::RunRandom::Source().Range(0.0f, totalWeight));
    lastTarget_ = target;
    // The prize and the advertisement's count belong to the spin, not to its animation: a
    // panel closed or a run left while the wheel turns keeps them. A scroll is granted by its
    // own reveal, which waits for the wheel to stop; what was won is shown when it stops.
    const Game::AngelItemData& row = itemChances[static_cast<size_t>(target)];
    if (isAD) {
        if (Game::PlayerData* sheet = RunSheet()) {
            auto& left = sheet->Ad_AngelPanelAddtionalRollTimesPerMeet;
            left = left.Value() - 1;
        }
    }
    // A scroll leaves this empty, which is how OnResult knows there is no item to announce for it.
    shownAtStop_.reset();
    if (!IsScrollPrize(row.itemName)) {
        shownAtStop_ = GrantPrize(row);
    }
    // Slot 3 gives 3 * 45 + 1440 = 1575 degrees: four whole turns and then 135 degrees.
    const float angle = static_cast<float>(target) * kSlotDegrees + kTurnDegrees;
    for (const Engine::Ref<Engine::RectTransform>& node : m_rouletteRotates) {
        if (node) {
            // The tween runs on unscaled time like the delay in RunSpin. If only one of them
            // followed the game's time scale, a paused or slowed game would pull the wheel and its
            // result apart.
            Engine::Tweens::RotateLocalEuler(node->GetSceneObject().GetTransform(),
                                             glm::vec3(0.0f, 0.0f, angle), kSpinSeconds)
                .SetEase(Engine::Ease::InOutCubic)
                .SetUnscaled();
        }
    }
    spinTask_ = RunSpin(target, isAD);
}

// The target and isAD are passed by value, so the coroutine keeps its own copies after Spin
// returns. The delay is 0.6 s longer than the turn, which leaves the wheel standing still for a
// moment before the result.
Engine::Task<void> UIAngelPanel::RunSpin(int target, bool isAD) {
    co_await Engine::Delay(kResultSeconds, Engine::TimeMode::Unscaled);
    OnResult(target, isAD);
}

void UIAngelPanel::OnResult(int target, bool isAD) {
    spinning_ = false;
    HideRerollLabel();
    // Told even when the panel was closed while the wheel turned: the prize was granted.
    if (std::optional<Common::QuarnItem> shown = std::exchange(shownAtStop_, std::nullopt)) {
        Bus::Send<Bus::GetInGameItem>(*shown);
    }
    // The list may have been emptied or refilled during the wait, so the index is checked again
    // before use.
    if (target < 0 || static_cast<size_t>(target) >= itemChances.size()) {
        SetEnd();
        return;
    }
    // A copy, not a reference: it stays valid even if handling the reward changes itemChances.
    const Game::AngelItemData row = itemChances[static_cast<size_t>(target)];
    // Only scrolls are given here. Spin has already granted the other prizes, and passing them to
    // GiveReward would grant them twice.
    if (IsScrollPrize(row.itemName)) {
        GiveReward(row);
    }
    // An advertisement spin never re-arms the wheel, even when it lands on a re-roll slot.
    if (!isAD && m_canReroll && row.reroll == 1) {
        Setup(false);
    } else {
        SetEnd();
    }
}

void UIAngelPanel::SetEnd() {
    if (endBtn) {
        endBtn->SetActive(true);
    }
    // The advertisement button needs a player sheet, a remaining allowance and a wheel that still
    // has prizes. Spin lowers the count without checking it, so this is where the limit is kept.
    const Game::PlayerData* sheet = RunSheet();
    if (AdRollBtn && sheet != nullptr &&
        sheet->Ad_AngelPanelAddtionalRollTimesPerMeet.Value() > 0 && !itemChances.empty()) {
        AdRollBtn->GetSceneObject().SetActive(true);
        SetAdButton(*AdRollBtn, WhileAlive(*this, &UIAngelPanel::OnClickADRoll), "AD_Reroll");
    }
}

void UIAngelPanel::OnClickADRoll() {
    if (AdRollBtn) {
        AdRollBtn->GetSceneObject().SetActive(false);
    }
    Spin(true);
}

void UIAngelPanel::HideRerollLabel() {
    for (const Engine::Ref<RouletteItem>& slot : m_rouletteItems) {
        if (slot) {
            slot->HideReroll();
        }
    }
}

void UIAngelPanel::GiveReward(const Game::AngelItemData& itemChance) {
    const std::string& name = itemChance.itemName;
    for (const ScrollPrize& prize : kScrollPrizes) {
        if (name == prize.itemName) {
            Game::ScrollManager* scrolls = Game::ScrollManager::Instance();
            Bus::ScrollList draw =
                scrolls != nullptr ? scrolls->GetScrolls(1, {prize.type}) : Bus::ScrollList{};
            // Null entries are removed first, so that a draw made up only of nulls counts as empty
            // and is not sent to the reveal.
            std::erase(draw, nullptr);
            if (draw.empty()) {
                Engine::Log::Warning("UIAngelPanel: no {} scroll is left to give", prize.itemName);
                return;
            }
            Bus::Send<Bus::GetAndShowScroll>(draw);
            return;
        }
    }
    // Reached for names outside the scroll table; this path grants and announces in one go,
    // without waiting for a wheel.
    if (std::optional<Common::QuarnItem> shown = GrantPrize(itemChance)) {
        Bus::Send<Bus::GetInGameItem>(*shown);
    }
}

// The returned item describes what to display. The grant itself has already been made on the
// player's sheet by then.
std::optional<Common::QuarnItem> UIAngelPanel::GrantPrize(const Game::AngelItemData& itemChance) {
    Game::PlayerData* sheet = RunSheet();
    const std::string& name = itemChance.itemName;
    if (IsScrollPrize(name)) {
        return std::nullopt;
    }
    if (name == "Game_Health") {
        if (sheet == nullptr) {
            return std::nullopt;
        }
        // The sheet's healing applies the heal rate; the amount handed to it is the
        // difficulty's, so the rate counts once.
        const auto amount = static_cast<std::int64_t>(
            RoundHalfEven(Difficulty() * static_cast<float>(itemChance.itemAmount)));
        const std::int64_t before = sheet->Health.Value();
        sheet->GetBuffValue("Health", amount);
        // Measured from the sheet before and after, so the item shows the health really gained,
        // whatever the sheet did with the amount.
        const std::int64_t healed = sheet->Health.Value() - before;
        return Common::QuarnItem("Health", Framework::Decimal(healed));
    }
    if (name == "Currency_ScrollTicket_Epic" || name == "InGameGold") {
        if (sheet == nullptr) {
            return std::nullopt;
        }
        // The reference selects which counter to raise. Both take the row's amount as it is,
        // without the difficulty factor used for healing.
        auto& counter =
            name == "InGameGold" ? sheet->InGameGold : sheet->Currency_ScrollTicket_Epic;
        counter = counter.Value() + itemChance.itemAmount;
        return Common::QuarnItem(
            name, Framework::Decimal(static_cast<std::int64_t>(itemChance.itemAmount)));
    }
    Engine::Log::Warning("UIAngelPanel: the prize \"{}\" grants nothing", name);
    return std::nullopt;
}

}  // namespace Quarn::UI
