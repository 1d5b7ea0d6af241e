// UINPCDevilPanel: the devil's deal: lose one thing, gain another.
#include "run_ui/UINPCDevilPanel.h"

#include <fmt/format.h>

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/Text.h"
#include "framework/buybuttons/UIBuyButton.h"
#include "framework/text/QuarnLocalization.h"
#include "run/BuffHelper.h"
#include "run/PlayerData.h"
#include "run/RunRandom.h"
#include "run_ui/npc/NpcPanelSupport.h"
#include "run_ui/npc/UIDevilItem.h"
#include "scrolls/ScrollContainer.h"
#include "scrolls/ScrollData.h"
#include "scrolls/ScrollManager.h"

namespace Quarn::UI {

using Localization::QuarnLocalization;

namespace {

// Draws deals from the devil table, shows them and carries out the accepted one. Opening collects
// the valid rows once; Setup then draws among those whose keys have not been shown, and
// ApplyDevilItemData fills the two sides and the buttons. The refresh button leads back to Setup
// with the same valid rows and the growing set of shown keys. Accepting checks the deal again and
// applies the loss before the gain. The displayed and applied amounts both come from
// GetBuffAmount.
constexpr std::string_view kScrollPrefix = "Scroll_";

bool IsScrollSide(const std::string& item) {
    return item.starts_with(kScrollPrefix);
}

// Call only after IsScrollSide: substr throws on a text shorter than the prefix. "Scroll_Fire"
// gives "Fire". The result is a view into item and must not outlive it.
std::string_view ScrollNameOf(const std::string& item) {
    return std::string_view(item).substr(kScrollPrefix.size());
}

// The catalogue entry a scroll side names, or null (quietly: validity asks often).
const Game::ScrollData* ScrollOf(const std::string& item) {
    const Game::ScrollManager* scrolls = Game::ScrollManager::Instance();
    const Game::ScrollContainer* catalogue = scrolls != nullptr ? scrolls->Catalogue() : nullptr;
    if (catalogue == nullptr) {
        return nullptr;
    }
    for (const Game::ScrollData& scroll : catalogue->GetAllScroll()) {
        // The match is exact, and the first entry wins if two share a name.
        if (scroll.Name == ScrollNameOf(item)) {
            return &scroll;
        }
    }
    return nullptr;
}

void ShowSide(const Engine::Ref<UIDevilItem>& side, const std::string& item, float amount) {
    if (!side) {
        return;
    }
    // Needed because ShowNoDeal may have hidden this side earlier.
    side->GetSceneObject().SetActive(true);
    if (IsScrollSide(item)) {
        if (const Game::ScrollData* scroll = ScrollOf(item)) {
            side->SetupAsScroll(*scroll);
        }
        return;
    }
    // The text goes through GetBuffAmount, as OnClickAccept does, so a share is displayed as the
    // amount it stands for.
    side->Setup(QuarnLocalization::Get("Ability_" + item), ItemSpriteKey(item),
                Game::BuffHelper::GetBuffStringWithoutName(
                    item, UINPCDevilPanel::GetBuffAmount(item, amount)),
                {});
}

}  // namespace

void UINPCDevilPanel::OpenPanel(int lv) {
    m_refreshTimes = 0;
    // The meeting's state is cleared here, before the base opens the panel, so neither the draw
    // count nor the shown deals carry over from an earlier meeting.
    selectedItemKeys.clear();
    currentAllValidItems.clear();
    currentSelectedItem.reset();
    m_DevilLV = lv;
    UIPanel::OpenPanel();
}

void UINPCDevilPanel::OnOpenPanel() {
    UIInGamePanel::OnOpenPanel();
    // Collected once per opening and reused by each refresh. Later changes to the hero are caught
    // by the CheckValid calls in WeightedRandomSelect and OnClickAccept.
    currentAllValidItems = GetAllValidItems();
    Setup();
}

std::vector<Game::DevilItemData> UINPCDevilPanel::GetMatchingDevilItems() const {
    std::vector<Game::DevilItemData> rows;
    if (devilTable) {
        for (const Game::DevilItemData& row : devilTable()) {
            if (row.devilLV == m_DevilLV) {
                rows.push_back(row);
            }
        }
    }
    return rows;
}

std::vector<Game::DevilItemData> UINPCDevilPanel::GetAllValidItems() const {
    std::vector<Game::DevilItemData> valid;
    for (const Game::DevilItemData& row : GetMatchingDevilItems()) {
        if (CheckValid(row)) {
            valid.push_back(row);
        }
    }
    return valid;
}

// Every part a deal needs must exist: a scroll side must be found in the catalogue, and any other
// side must name a sheet attribute. OnClickAccept relies on this when it uses the gained scroll
// without further tests.
bool UINPCDevilPanel::CheckValid(const Game::DevilItemData& itemData) {
    if (!IsScrollSide(itemData.lostItem) && !IsSheetAttribute(itemData.lostItem)) {
        return false;
    }
    if (IsScrollSide(itemData.lostItem) && ScrollOf(itemData.lostItem) == nullptr) {
        return false;
    }
    if (!IsScrollSide(itemData.getItem)) {
        return IsSheetAttribute(itemData.getItem);
    }
    const Game::ScrollData* scroll = ScrollOf(itemData.getItem);
    const Game::ScrollManager* scrolls = Game::ScrollManager::Instance();
    // Config is tested before it is passed on, and OnClickAccept later dereferences the same
    // pointer. A scroll the hero already holds is refused as a gain.
    return scroll != nullptr && scroll->Config != nullptr && scrolls != nullptr &&
           !scrolls->ContainScroll(scroll->Config.get());
}

// Identifies a deal by its items and amounts, for example "Health_0.2#Skill_ExtraDmg_0.5". Weight
// is left out, so two rows that differ only in weight count as one deal once either has been
// shown.
std::string UINPCDevilPanel::GetUniqueKey(const Game::DevilItemData& itemData) {
    return fmt::format("{}_{}#{}_{}", itemData.lostItem, itemData.lostAmount, itemData.getItem,
                       itemData.getAmount);
}

std::optional<Game::DevilItemData> UINPCDevilPanel::WeightedRandomSelect(
    const std::vector<Game::DevilItemData>& items) {
    int total = 0;
    for (const Game::DevilItemData& item : items) {
        // Both passes must skip the same rows; otherwise the total would not match the running sum
        // and the odds would shift.
        if (CheckValid(item)) {
            total += item.weight;
        }
    }
    const int r = Game::RunRandom::Source().Range(0, total);
    int sum = 0;
    for (const Game::DevilItemData& item : items) {
        if (!CheckValid(item)) {
            continue;
        }
        sum += item.weight;
        // With weights 2 and 3, r = 1 picks the first row, while r = 2 fails 2 > 2 and picks the
        // second. A row of weight 0 never raises the sum, so it is not picked. An empty list falls
        // through to no deal.
        if (sum > r) {
            return item;
        }
    }
    return std::nullopt;
}

// Reads the sheet at the moment of the call, so the same share gives another result once the value
// has changed. 80 Health with a share of 0.25 gives 20. Other items keep their amount unrounded,
// as does everything when there is no sheet.
float UINPCDevilPanel::GetBuffAmount(const std::string& item, float amount) {
    const Game::PlayerData* sheet = RunSheet();
    if (sheet == nullptr) {
        return amount;
    }
    if (item == "Health") {
        return RoundHalfEven(static_cast<float>(sheet->Health.Value()) * amount);
    }
    if (item == "NormalAtk_ExtraDmg") {
        return RoundHalfEven(sheet->NormalAtk_ExtraDmg.Value() * amount);
    }
    if (item == "Skill_ExtraDmg") {
        return RoundHalfEven(sheet->Skill_ExtraDmg.Value() * amount);
    }
    return amount;
}

void UINPCDevilPanel::Setup() {
    std::vector<Game::DevilItemData> candidates;
    for (const Game::DevilItemData& row : currentAllValidItems) {
        if (!selectedItemKeys.contains(GetUniqueKey(row))) {
            candidates.push_back(row);
        }
    }
    // Once every valid deal has been shown, the set starts over. With two deals A and B, the
    // opening and the first refresh show both; the second refresh finds none left, clears the keys
    // and draws from both again.
    if (candidates.empty() && !currentAllValidItems.empty()) {
        selectedItemKeys.clear();
        candidates = currentAllValidItems;
    }
    currentSelectedItem = WeightedRandomSelect(candidates);
    // Reached when no row is valid or when no weight lets a row be picked.
    if (!currentSelectedItem) {
        ShowNoDeal();
        return;
    }
    // Recorded as soon as it is drawn, so the next refresh in this meeting leaves it out while
    // other deals remain.
    selectedItemKeys.insert(GetUniqueKey(*currentSelectedItem));
    ApplyDevilItemData(*currentSelectedItem);
}

void UINPCDevilPanel::ApplyDevilItemData(const Game::DevilItemData& itemData) {
    if (m_desc) {
        m_desc->SetText(QuarnLocalization::Get("NPC_Devil_Desc"));
    }
    ShowSide(m_LostItem, itemData.lostItem, itemData.lostAmount);
    ShowSide(m_GetItem, itemData.getItem, itemData.getAmount);
    if (m_AcceptBtn) {
        // Shown again explicitly, since ShowNoDeal hides this button.
        m_AcceptBtn->GetSceneObject().SetActive(true);
        SetTextButton(*m_AcceptBtn, "NPC_Devil_Accept", BuyButton::ButtonColor::Yellow,
                      WhileAlive(*this, &UINPCDevilPanel::OnClickAccept));
    }
    if (m_RefuseBtn) {
        SetTextButton(*m_RefuseBtn, "NPC_Devil_Refuse", BuyButton::ButtonColor::Red,
                      WhileAlive(*this, &UINPCDevilPanel::OnClickRefuse));
    }
    UpdateRefreshBtn();
}

void UINPCDevilPanel::UpdateRefreshBtn() {
    if (!m_RefreshBtn) {
        return;
    }
    // With one valid deal a new draw could only show it again: no advertisement for that.
    const bool shown = m_refreshTimes < maxRefreshTimes && currentAllValidItems.size() > 1;
    // The count is 0 on opening and 1 after the first refresh, so the button is offered both
    // times; at 2 it is hidden.
    m_RefreshBtn->GetSceneObject().SetActive(shown);
    if (shown) {
        SetAdButton(*m_RefreshBtn, WhileAlive(*this, &UINPCDevilPanel::OnClickRefresh),
                    "NPC_Devil_Refresh");
    }
}

// Hides everything that belongs to a deal and keeps the refuse button bound, which leaves the
// player a way to close the panel.
void UINPCDevilPanel::ShowNoDeal() {
    if (m_desc) {
        m_desc->SetText(QuarnLocalization::Get("NPC_Devil_NoDeal"));
    }
    for (const Engine::Ref<UIDevilItem>& side : {m_LostItem, m_GetItem}) {
        if (side) {
            side->GetSceneObject().SetActive(false);
        }
    }
    if (m_AcceptBtn) {
        m_AcceptBtn->GetSceneObject().SetActive(false);
    }
    if (m_RefuseBtn) {
        SetTextButton(*m_RefuseBtn, "NPC_Devil_Refuse", BuyButton::ButtonColor::Red,
                      WhileAlive(*this, &UINPCDevilPanel::OnClickRefuse));
    }
    if (m_RefreshBtn) {
        m_RefreshBtn->GetSceneObject().SetActive(false);
    }
}

void UINPCDevilPanel::OnClickAccept() {
    Game::PlayerData* sheet = RunSheet();
    Game::ScrollManager* scrolls = Game::ScrollManager::Instance();
    // The deal is checked again: nothing is taken for a gain that can no longer be given.
    if (!currentSelectedItem || sheet == nullptr || scrolls == nullptr ||
        !CheckValid(*currentSelectedItem)) {
        // Warns only if a deal was there and failed the check; a click with no deal just closes
        // the panel.
        if (currentSelectedItem) {
            Engine::Log::Warning(
                "UINPCDevilPanel: the deal can no longer be made; nothing is taken");
        }
        currentSelectedItem.reset();
        ClosePanel();
        return;
    }
    // The deal is copied and then cleared before anything is applied, so a second click finds no
    // deal and cannot take or give twice.
    const Game::DevilItemData deal = *currentSelectedItem;
    currentSelectedItem.reset();
    // Both sides as they were shown, before the loss changes what a share is worth.
    const float lost = GetBuffAmount(deal.lostItem, deal.lostAmount);
    // With 100 Health, a gain share of 0.2 is worth 20 here; measured after a loss that left 50,
    // it would be only 10.
    const float gained = GetBuffAmount(deal.getItem, deal.getAmount);
    if (IsScrollSide(deal.lostItem)) {
        scrolls->RemoveEvent(ScrollNameOf(deal.lostItem));
    } else {
        // The loss is exactly what the side showed.
        AddToAttribute(*sheet, deal.lostItem, lost, false);
    }
    if (IsScrollSide(deal.getItem)) {
        // ScrollOf and Config are used without null tests because CheckValid has just confirmed
        // both for this deal.
        scrolls->TriggerScroll(ScrollOf(deal.getItem)->Config.get());
    } else {
        AddToAttribute(*sheet, deal.getItem, gained, true);
    }
    ClosePanel();
}

void UINPCDevilPanel::OnClickRefuse() {
    ClosePanel();
}

void UINPCDevilPanel::OnClickRefresh() {
    // Counted before Setup, because UpdateRefreshBtn reads the count at the end of that call to
    // decide whether another refresh is offered.
    ++m_refreshTimes;
    Setup();
}

}  // namespace Quarn::UI
