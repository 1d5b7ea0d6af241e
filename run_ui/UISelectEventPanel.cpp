// UISelectEventPanel: the scroll choice of a run; UISelectWeaponPanel the weapon choice.
#include "run_ui/UISelectEventPanel.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/ui/Text.h"
#include "engine/ui/widgets/Button.h"
#include "framework/analytics/LogManager.h"
#include "framework/buybuttons/BuyButtonSetting.h"
#include "framework/buybuttons/UIBuyButton.h"
#include "framework/keeper/GameSaveManager.h"
#include "framework/save/GameSave.h"
#include "framework/text/QuarnLocalization.h"
#include "run/GameManager.h"
#include "run/exp/ExpManager.h"
#include "run_ui/ScrollTexts.h"
#include "run_ui/SelectScrollItem.h"
#include "scrolls/BaseLevelScroll.h"
#include "scrolls/ScrollData.h"
#include "scrolls/ScrollManager.h"

namespace Quarn::UI {

namespace {

// Take-all advertisements the run has left (none without a run).
int RunAdTimes() {
    // Zero without a run keeps the take-all button hidden, since RefreshUI asks for more than 0.
    return Game::GameManager::IsExist()
               ? Game::GameManager::Instance()->m_PlayerData().Ad_ScrollAllSelectTimes.Value()
               : 0;
}

// A blue advertisement button with the localized text of textKey whose reward runs action
// on the panel while the panel lives.
template <class Panel>
void SetupAdButton(BuyButton::UIBuyButton& button, Panel& panel, void (Panel::*action)(),
                   const char* textKey) {
    // Panel is deduced from both the panel and the action, so the action must be declared in the
    // panel's own class; a method inherited from a base has the base's member type and would not
    // compile here.
    Engine::Ref<Panel> self(&panel);
    button.Setup(BuyButton::BuyButtonSetting(
        true,
        [self, action] {
            if (self) {
                ((*self).*action)();
            }
        },
        BuyButton::ButtonColor::Blue, std::nullopt, Localization::QuarnLocalization::Get(textKey)));
}

}  // namespace

void UISelectEventPanel::OpenPanel(const Bus::ScrollList& buffs,
                                   const Bus::ScrollTypeList& selectType, int activeTimes,
                                   int selectTimes) {
    // The parameters are set before opening because OnOpenPanel draws the cards from
    // currentEvents. The call is virtual, so a weapon panel records its scroll types at the same
    // point.
    SetupParam(buffs, selectType, activeTimes, selectTimes);
    UIPanel::OpenPanel();
}

void UISelectEventPanel::SetupParam(const Bus::ScrollList& buffs,
                                    const Bus::ScrollTypeList& selectType, int activeTimes,
                                    int selectTimes) {
    // The index belongs to the previous offer and would point at an unrelated scroll in the new
    // one.
    currChooseIdx = -1;
    // A null entry cannot be shown or granted.
    currentEvents.clear();
    std::copy_if(buffs.begin(), buffs.end(), std::back_inserter(currentEvents),
                 [](const Game::ScrollData* scroll) { return scroll != nullptr; });
    // An offer of 3 entries with one null keeps 2 scrolls and logs 1 empty entry; the choice goes
    // on with the 2.
    if (currentEvents.size() != buffs.size()) {
        Engine::Log::Error("UISelectEventPanel: the offer holds {} empty entries",
                           buffs.size() - currentEvents.size());
    }
    lastTimeSelectType = selectType;
    maxSelectTimes = selectTimes;
    // canSelectTimes counts down in OnSelectBuff, while maxSelectTimes keeps the starting number.
    canSelectTimes = selectTimes;
    canActiveTimes = activeTimes;
}

void UISelectEventPanel::OnOpenPanel() {
    UIInGamePanel::OnOpenPanel();
    RefreshUI();
}

void UISelectEventPanel::AfterOpenPanel() {
    UIInGamePanel::AfterOpenPanel();
    if (Common::GameSaveManager* keeper = Common::GameSaveManager::Current()) {
        keeper->SaveGame();
    }
}

// The list is built anew from the children on each call, so its pointers hold only while those
// children stay. A position in it is the card index used by the whole panel and matches the
// position in currentEvents.
std::vector<SelectScrollItem*> UISelectEventPanel::Cards() const {
    std::vector<SelectScrollItem*> cards;
    if (!buffItemRoot) {
        return cards;
    }
    for (size_t i = 0; i < buffItemRoot->ChildCount(); ++i) {
        if (auto* card = buffItemRoot->GetChild(i)->GetComponent<SelectScrollItem>()) {
            cards.push_back(card);
        }
    }
    return cards;
}

// Cards are added but never removed: with 2 cards and a count of 3, one card with index 2 is made;
// with 4 cards nothing happens. Callers hide the surplus themselves.
void UISelectEventPanel::EnsureCards(size_t count) {
    if (!buffItemRoot || !buffItemTemplate) {
        return;
    }
    for (size_t made = Cards().size(); made < count; ++made) {
        Engine::SceneObject* object = buffItemTemplate->Instantiate(GetWorld(), buffItemRoot.Get());
        SelectScrollItem* card = object ? object->GetComponent<SelectScrollItem>() : nullptr;
        // One failure ends the loop, as further tries would use the same template. The offer may
        // then have more scrolls than cards, which is why RefreshUI and UpdateScrollItem also
        // bound their loops by the number of cards.
        if (card == nullptr) {
            Engine::Log::Error("UISelectEventPanel: the card template makes no card");
            return;
        }
        Engine::Ref<UISelectEventPanel> self(this);
        // The index is copied for the callback because made moves on with the loop.
        const int index = static_cast<int>(made);
        card->Setup([self, index] {
            if (self) {
                self->OnSelectTalent(index);
            }
        });
    }
}

void UISelectEventPanel::RefreshUI() {
    // The button starts hidden on each refresh, so one shown for an earlier offer does not stay
    // when the conditions below no longer hold.
    if (allSelectBtn) {
        allSelectBtn->GetSceneObject().SetActive(false);
    }
    EnsureCards(currentEvents.size());
    const std::vector<SelectScrollItem*> cards = Cards();
    for (size_t i = 0; i < cards.size(); ++i) {
        // Cards left from a longer offer are hidden rather than showing stale scrolls.
        const bool used = i < currentEvents.size();
        if (used) {
            cards[i]->Setup(*currentEvents[i]);
        }
        cards[i]->GetSceneObject().SetActive(used);
    }
    const Common::GameSave* save = Common::GameSaveManager::CurrentSave();
    // True as soon as one scroll is not legendary or has no Config. Three legendary scrolls give
    // false, two legendary and one other give true; an empty offer gives false, so take-all is not
    // offered for it.
    const bool notAllLegendary =
        std::any_of(currentEvents.begin(), currentEvents.end(), [](const Game::ScrollData* s) {
            return !s->Config || s->Config->ScrollType != Game::ScrollType::Legendary;
        });
    if (allSelectBtn && RunAdTimes() > 0 && notAllLegendary && save != nullptr &&
        save->EnhanceGold.Count() > 0) {
        allSelectBtn->GetSceneObject().SetActive(true);
        SetupAdButton(*allSelectBtn, *this, &UISelectEventPanel::OnClickAllSelect, "AD_Get_All");
    }
    UpdateConfirmBtn();
}

void UISelectEventPanel::OnClickAllSelect() {
    MarkFirstSelect();
    // Each scroll goes out once in a list of its own; canActiveTimes does not multiply it here,
    // unlike in OnSelectBuff.
    for (const Game::ScrollData* scroll : currentEvents) {
        Bus::Send<Bus::GetScroll>(Bus::ScrollList{scroll});
    }
    if (Game::GameManager::IsExist()) {
        auto& times = Game::GameManager::Instance()->m_PlayerData().Ad_ScrollAllSelectTimes;
        // The count is lowered without a lower bound; RefreshUI shows the button only while it is
        // above 0.
        times = times.Value() - 1;
    }
    // Taking all ends the choice even when canSelectTimes still allows more picks.
    ClosePanel();
}

// A tap only marks the card; nothing is granted until OnClickConfirmBtn, so the player can still
// change the choice.
void UISelectEventPanel::OnSelectTalent(int selectIdx) {
    currChooseIdx = selectIdx;
    UpdateSelectItem();
    UpdateConfirmBtn();
}

void UISelectEventPanel::UpdateSelectItem() {
    const std::vector<SelectScrollItem*> cards = Cards();
    for (size_t i = 0; i < cards.size(); ++i) {
        // With currChooseIdx at -1 no position matches, so this also clears the marks of all
        // cards.
        cards[i]->SetOnSelect(static_cast<int>(i) == currChooseIdx);
    }
}

void UISelectEventPanel::UpdateConfirmBtn() {
    // With 3 scrolls, 0 to 2 are valid, while -1 and 3 are not.
    const bool valid = currChooseIdx >= 0 && currChooseIdx < static_cast<int>(currentEvents.size());
    if (confirmBtn) {
        confirmBtn->SetInteractable(valid);
    }
    // The effect draws the eye to the cards while no choice stands.
    if (Engine::Component* effect = confirmBtnEffect.Get()) {
        effect->SetEnabled(!valid);
    }
    if (confirmBtnLabel) {
        confirmBtnLabel->SetText(Localization::QuarnLocalization::Get("SelectWeapon_Confirm"));
    }
}

void UISelectEventPanel::OnClickConfirmBtn() {
    // The range is tested again because OnSelectBuff indexes currentEvents without a check of its
    // own.
    if (currChooseIdx >= 0 && currChooseIdx < static_cast<int>(currentEvents.size())) {
        OnSelectBuff(currChooseIdx, canActiveTimes);
    }
}

void UISelectEventPanel::MarkFirstSelect() {
    if (Common::GameSave* save = Common::GameSaveManager::CurrentSave()) {
        Log::LogManager::Instance()->LogFirstTime(save->LifetimeLog,
                                                  Log::CustomEventID::FirstSelectScroll);
    }
}

void UISelectEventPanel::OnSelectBuff(int selectIdx, int activeTimes) {
    MarkFirstSelect();
    const Bus::ScrollList pick{currentEvents[static_cast<size_t>(selectIdx)]};
    // With activeTimes 2 the same scroll is sent in two separate events; with 0 nothing is
    // granted, yet the pick below is still used up.
    for (int i = 0; i < activeTimes; ++i) {
        Bus::Send<Bus::GetScroll>(pick);
    }
    // before holds the number of picks including this one: 1 closes the panel, while 2 leaves one
    // more and goes on to RefreshScroll.
    const int before = canSelectTimes--;
    if (before <= 1) {
        ClosePanel();
    } else {
        RefreshScroll();
    }
}

// --- weapon choice --------------------------------------------------------------------------

void UISelectWeaponPanel::SetupParam(const Bus::ScrollList& buffs,
                                     const Bus::ScrollTypeList& selectType, int activeTimes,
                                     int selectTimes) {
    UISelectEventPanel::SetupParam(buffs, selectType, activeTimes, selectTimes);
    // Draw passes these types on, so a re-draw asks for the same kinds of scroll as the opening
    // offer.
    lastSelectTypes = selectType;
}

void UISelectWeaponPanel::RefreshUI() {
    // The base fills the cards first; UpdateScrollItem then goes over them again, so the version
    // with level marks is the one that stays.
    UISelectEventPanel::RefreshUI();
    if (uiBuyButton) {
        SetupAdButton(*uiBuyButton, *this, &UISelectWeaponPanel::OnClickADRefresh, "AD_Refresh");
    }
    UpdateScrollItem(currentEvents);
}

int UISelectWeaponPanel::RunLevel() const {
    if (const Game::ExpManager* exp = Game::ExpManager::Instance()) {
        return exp->CurExpData().level;
    }
    return currentLevel;
}

void UISelectWeaponPanel::UpdateScrollItem(const Bus::ScrollList& buffs) {
    // Dropping the choice here makes UpdateConfirmBtn at the end lock the confirm button until a
    // card of the new offer is picked.
    currChooseIdx = -1;
    if (RefreshBtn) {
        RefreshBtn->SetActive(false);
    }
    const int level = RunLevel();
    if (m_TitleLvUp) {
        // The two conditions exclude each other: level 1 shows m_TitleInitBuff, level 2 and above
        // m_TitleLvUp.
        m_TitleLvUp->SetActive(level > 1);
    }
    if (m_TitleInitBuff) {
        m_TitleInitBuff->SetActive(level < 2);
    }
    // RefreshUI and RefreshScroll may pass currentEvents itself, in which case this assigns the
    // list to itself and changes nothing.
    currentEvents = buffs;
    EnsureCards(buffs.size());
    const std::vector<SelectScrollItem*> cards = Cards();
    for (size_t i = 0; i < buffs.size() && i < cards.size(); ++i) {
        // Entries are dereferenced untested, so callers must pass a list without nulls; SetupParam
        // and RefreshScroll strip them beforehand.
        const Game::ScrollData& scroll = *buffs[i];
        // A scroll without a Config also gives null here, since dynamic_cast of a null pointer is
        // null, and is treated like a scroll without levels.
        auto* chain = dynamic_cast<const Game::BaseLevelScroll*>(scroll.Config.get());
        auto* card = dynamic_cast<TalentScrollItem*>(cards[i]);
        if (chain != nullptr && card != nullptr) {
            card->Setup(scroll, chain->curLevel, chain->maxLevel, ScrollDisplayName(scroll),
                        GetScrollStrDesc(scroll), canActiveTimes);
        } else if (card != nullptr) {
            // A reused card would otherwise keep the marks of the level scroll it showed last.
            card->HideLevelIcons();
        }
        cards[i]->GetSceneObject().SetActive(true);
    }
    // Cards left from a longer offer are hidden rather than showing stale scrolls.
    for (size_t i = buffs.size(); i < cards.size(); ++i) {
        cards[i]->GetSceneObject().SetActive(false);
    }
    const Game::PlayerData* sheet = Game::GameManager::RunningSheet();
    if (RefreshBtn && sheet != nullptr && sheet->Ad_WeaponRefreshLimitPerGame.Value() > 0) {
        RefreshBtn->SetActive(true);
    }
    UpdateSelectItem();
    UpdateConfirmBtn();
}

void UISelectWeaponPanel::OnClickADRefresh() {
    if (Game::PlayerData* sheet = Game::GameManager::RunningSheet()) {
        auto& times = sheet->Ad_WeaponRefreshLimitPerGame;
        // The allowance drops before the re-draw because UpdateScrollItem reads it to decide on
        // RefreshBtn: with 1 left it becomes 0 and the button stays hidden. It is spent even if
        // the offer ends up unchanged.
        times = times.Value() - 1;
    }
    RefreshScroll();
}

Bus::ScrollList UISelectWeaponPanel::Draw(int amount) {
    // A set drawOffers takes precedence over the scroll manager. With neither, the empty result
    // makes RefreshScroll stop and keep the offer.
    if (drawOffers) {
        return drawOffers(amount, lastSelectTypes);
    }
    if (Game::ScrollManager* scrolls = Game::ScrollManager::Instance()) {
        return scrolls->GetScrolls(amount, lastSelectTypes);
    }
    return {};
}

void UISelectWeaponPanel::RefreshScroll() {
    // A shorter offer is compared on what it has: a draw differs when it lacks any of them.
    const size_t compared = std::min(currentEvents.size(), static_cast<size_t>(kRefreshAmount));
    const Bus::ScrollList current(currentEvents.begin(),
                                  currentEvents.begin() + static_cast<std::ptrdiff_t>(compared));
    for (int attempt = 0; attempt < kRefreshAttempts; ++attempt) {
        Bus::ScrollList draw = Draw(kRefreshAmount);
        std::erase(draw, nullptr);
        // An empty draw ends the search at once, so the player never loses the present offer to an
        // empty one.
        if (draw.empty()) {
            break;
        }
        // Order does not count: against the offer A, B, C a draw of C, A, B is no change and is
        // tried again, while A, B, D lacks C and is accepted.
        const bool differs = std::any_of(current.begin(), current.end(), [&draw](auto* scroll) {
            return std::find(draw.begin(), draw.end(), scroll) == draw.end();
        });
        // With nothing to compare, any_of is false for every draw, so the second test is what lets
        // an empty offer be replaced.
        if (differs || current.empty()) {
            UpdateScrollItem(draw);
            return;
        }
    }
    Engine::Log::Error(
        "UISelectWeaponPanel: no different weapon offer in {} draws; the offer "
        "stays",
        kRefreshAttempts);
    // Showing the same offer again still clears the choice and updates RefreshBtn to the remaining
    // allowance.
    UpdateScrollItem(currentEvents);
}

}  // namespace Quarn::UI
