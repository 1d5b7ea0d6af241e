/*
 * Fills the detail panel of one scroll from its catalogue entry and from the player's scroll book
 * in the current save. Opening stores the entry's address and starts the base panel; the opening
 * hook then draws the icon and name and calls UpdatePanel, which draws the rest and ends with the
 * equip button. Equip, remove and the arrows only send bus messages, while an upgrade changes the
 * save here and redraws. SetViewOnly has to follow OpenPanel, since opening clears the view-only
 * flag.
 */
#include "scrolls/UIScrollPreview.h"

#include <fmt/format.h>

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiSystem.h"
#include "engine/ui/input/Input.h"
#include "engine/ui/widgets/Slider.h"
#include "framework/buybuttons/BuyButtonSetting.h"
#include "framework/buybuttons/UIBuyButton.h"
#include "framework/config/ResourcesManager.h"
#include "framework/events/BusEvents.h"
#include "framework/keeper/GameSaveManager.h"
#include "framework/save/GameSave.h"
#include "framework/text/QuarnLocalization.h"
#include "framework/values/NumberFormat.h"
#include "run/BuffHelper.h"
#include "scrolls/BaseLevelScroll.h"
#include "scrolls/ScrollContainer.h"
#include "scrolls/ScrollData.h"
#include "scrolls/ScrollItemData.h"
#include "scrolls/core/ScrollBookPresetEvents.h"
#include "scrolls/core/ScrollBookPresetRules.h"

namespace Quarn::Game {

namespace {

using BuyButton::ButtonColor;
using BuyButton::BuyButtonSetting;
using Localization::QuarnLocalization;

// Null until the resources manager exists; UpdatePanel then stops after the description and
// OnUpgrade does nothing.
const ScrollContainer* Catalogue() {
    return Res::ResourcesManager::IsExist() ? Res::ResourcesManager::Instance()->ScrollContainer()
                                            : nullptr;
}

void SetShown(Engine::SceneObject* object, bool shown) {
    if (object != nullptr) {
        object->SetActive(shown);
    }
}

// The pattern is localized text known only at run time, so a bad placeholder shows up as an
// exception. Catching it leaves the raw pattern on the panel instead of breaking the redraw. A
// pattern without a placeholder comes back unchanged.
std::string Format(const std::string& pattern, const std::string& argument) {
    try {
        return fmt::format(fmt::runtime(pattern), argument);
    } catch (const fmt::format_error&) {
        Engine::Log::Error("[UIScrollPreview] the text \"{}\" cannot take its value", pattern);
        return pattern;
    }
}

// Localized texts carry a line break as two characters, a backslash and an n. Each pair shrinks to
// one newline, and the search goes on just behind it: a pair found at index 1 resumes at index 2.
std::string ReplaceLineBreaks(std::string text) {
    for (std::size_t at = text.find("\\n"); at != std::string::npos; at = text.find("\\n", at)) {
        text.replace(at, 2, "\n");
        at += 1;
    }
    return text;
}

}  // namespace

void UIScrollPreview::OpenPanel(const ScrollData& scrollData) {
    m_scrollData = &scrollData;
    // The flags are set before the base call because the hook may already run inside it, and it
    // clears openHookPending_. Resetting viewOnlyAfterHook_ keeps an earlier view-only opening
    // from hiding the buttons of this one.
    openHookPending_ = true;
    viewOnlyAfterHook_ = false;
    UI::UIPanel::OpenPanel().Detach();
}

void UIScrollPreview::SetViewOnly() {
    SetButtonsVisible(false);
    // A first opening runs its hook a frame later; it would show the buttons again.
    viewOnlyAfterHook_ = openHookPending_;
}

void UIScrollPreview::OnOpenPanel() {
    openHookPending_ = false;
    // Undoes an earlier view-only opening. It has to come before UpdatePanel, which hides the
    // upgrade button at the top level and the equip button of a locked scroll.
    SetButtonsVisible(true);
    if (m_scrollData != nullptr) {
        Item::ScrollItemData view;
        view.Bind(m_scrollData);
        if (m_scrollIcon) {
            m_scrollIcon->SetSprite(view.GetIcon());
        }
        if (m_scrollName) {
            m_scrollName->SetText(view.GetLocalizationName(true));
        }
        UpdatePanel();
    }
    // Done last, because UpdatePanel may have switched the upgrade and equip buttons on again.
    if (viewOnlyAfterHook_) {
        viewOnlyAfterHook_ = false;
        SetButtonsVisible(false);
    }
}

// The equip and upgrade references are button components, so their scene objects are switched; the
// arrows are referenced as scene objects directly.
void UIScrollPreview::SetButtonsVisible(bool visible) {
    SetShown(m_equipBtn ? &m_equipBtn->GetSceneObject() : nullptr, visible);
    SetShown(m_upgradeBtn ? &m_upgradeBtn->GetSceneObject() : nullptr, visible);
    SetShown(m_leftBtn.Get(), visible);
    SetShown(m_rightBtn.Get(), visible);
}

// The description is drawn first because it needs neither save nor catalogue. The rest depends on
// whether the book asks for copies for a next level: an empty requirement selects the
// maximum-level display.
void UIScrollPreview::UpdatePanel() {
    if (m_scrollData == nullptr) {
        return;
    }
    const ScrollData& scroll = *m_scrollData;
    if (m_scrollDesc) {
        m_scrollDesc->SetText(GetScrollDesc(scroll));
    }
    const Common::GameSave* save = Common::GameSaveManager::CurrentSave();
    const ScrollContainer* catalogue = Catalogue();
    if (save == nullptr || catalogue == nullptr) {
        return;  // outside the app (a viewer without a book): the description alone
    }
    const int level = ScrollBook::BookLevel(*save, scroll.Name);
    const int copies = ScrollBook::StoredCopies(*save, scroll.Name);
    const std::optional<int> required = ScrollBook::RequiredCopies(*catalogue, scroll, level);
    BuyButton::UIBuyButton* upgrade = m_upgradeBtn.Get();
    if (required) {
        // The dust price follows from the copies needed. Only the upgrade button carries it; an
        // unlock at level 0 is set up without a currency.
        const int dust = ScrollBook::RequiredDust(scroll, *required);
        if (m_levelText) {
            m_levelText->SetText(level <= 0 ? QuarnLocalization::Get("Lobby_Common_NotUnlockYet")
                                            : fmt::format("Lv.{}", level));
        }
        if (m_expSlider) {
            // The range is set before the value, so that the value meets the new bounds. The text
            // below keeps the real numbers: 7 copies with 5 needed reads "7/5".
            m_expSlider->SetRange(0.0f, static_cast<float>(*required));
            m_expSlider->SetValueWithoutNotify(static_cast<float>(copies));
        }
        if (m_expText) {
            m_expText->SetText(fmt::format("{}/{}", copies, *required));
        }
        SetShown(upgrade ? &upgrade->GetSceneObject() : nullptr, true);
        const bool enough = copies >= *required;
        const ButtonColor color = enough ? ButtonColor::Green : ButtonColor::Gray;
        auto action = [this] { OnUpgrade(); };
        // Level 0 gets the plain unlock button, higher levels the dust button. Its identifier
        // contains the scroll's name and current level, so it differs for each level bought.
        BuyButtonSetting setting =
            level <= 0
                ? BuyButtonSetting(QuarnLocalization::Get("ScrollBook_Unlock"), action, color)
                : BuyButtonSetting("Currency_ScrollDust", Framework::Decimal(dust),
                                   fmt::format("UpgradeScroll_{}_{}", scroll.Name, level), action,
                                   color, QuarnLocalization::Get("ScrollBook_Upgrade"));
        if (upgrade != nullptr) {
            if (enough) {
                upgrade->SetButtonAvailable(true, std::nullopt);
                upgrade->Setup(setting);
            } else {
                // With too few copies the block is set after Setup, so that nothing Setup does can
                // lift it. The toast tells how many copies are needed, with separate wording for
                // unlocking and upgrading.
                upgrade->Setup(setting);
                const std::string toast = QuarnLocalization::Get(
                    level <= 0 ? "ScrollBook_ExpNotEnoughUnlock" : "ScrollBook_ExpNotEnough");
                upgrade->SetButtonAvailable(
                    false, Format(toast, Framework::NumberFormat::Format(
                                             static_cast<std::int64_t>(*required), "N0")));
            }
        }
    } else {
        if (m_levelText) {
            m_levelText->SetText(fmt::format("Lv.{} <color=#F00> (Max)", level));
        }
        if (m_expSlider) {
            // No next level means no target to measure against, so the bar gets a dummy range and
            // stays empty, and the text shows a dash in place of the target, as in "12/-".
            m_expSlider->SetRange(0.0f, 1.0f);
            m_expSlider->SetValueWithoutNotify(0.0f);
        }
        if (m_expText) {
            m_expText->SetText(fmt::format("{}/-", copies));
        }
        SetShown(upgrade ? &upgrade->GetSceneObject() : nullptr, false);
    }
    // Follows the level display so that a scroll just unlocked gets its equip button in the same
    // redraw.
    UpdateEquipStatus();
}

// Reads the save afresh at each call. A locked scroll has no equip button; otherwise its place in
// the selected preset decides between a red remove and a yellow equip button, each with its own
// action.
void UIScrollPreview::UpdateEquipStatus() {
    Common::GameSave* save = Common::GameSaveManager::CurrentSave();
    BuyButton::UIBuyButton* equip = m_equipBtn.Get();
    if (m_scrollData == nullptr || save == nullptr || equip == nullptr) {
        return;
    }
    if (ScrollBook::BookLevel(*save, m_scrollData->Name) <= 0) {
        equip->GetSceneObject().SetActive(false);
        return;
    }
    equip->GetSceneObject().SetActive(true);
    if (ScrollBook::Holds(ScrollBook::SelectedPreset(*save), m_scrollData->Name)) {
        equip->Setup(BuyButtonSetting(
            QuarnLocalization::Get("ScrollBook_Remove"), [this] { OnRemoveClicked(); },
            ButtonColor::Red));
    } else {
        equip->Setup(BuyButtonSetting(
            QuarnLocalization::Get("ScrollBook_Equip"), [this] { OnEquipClicked(); },
            ButtonColor::Yellow));
    }
}

// The preset is changed by whoever hears the message, not here. The button is then redrawn from
// the save, so it turns into the remove button only if the preset holds the scroll by that time.
void UIScrollPreview::OnEquipClicked() {
    if (m_scrollData != nullptr) {
        Bus::Send<Bus::ScrollBook_ClickUse>(m_scrollData);
    }
    UpdateEquipStatus();
}

void UIScrollPreview::OnRemoveClicked() {
    if (m_scrollData != nullptr) {
        Bus::Send<Bus::ScrollBook_ClickRemove>(m_scrollData);
    }
    UpdateEquipStatus();
}

// Runs as the action of the upgrade button, for an unlock as well as a level-up.
// ScrollBook::Upgrade decides whether the level changes; the save is written only when it did.
void UIScrollPreview::OnUpgrade() {
    Common::GameSave* save = Common::GameSaveManager::CurrentSave();
    const ScrollContainer* catalogue = Catalogue();
    if (m_scrollData == nullptr || save == nullptr || catalogue == nullptr) {
        return;
    }
    if (ScrollBook::Upgrade(*save, *catalogue, *m_scrollData) ==
        ScrollBook::UpgradeResult::Upgraded) {
        // The dust the button spent and the level it bought go to the disk together.
        if (Common::GameSaveManager* keeper = Common::GameSaveManager::Current()) {
            keeper->SaveGame();
        }
    } else {
        Engine::Log::Error("[UIScrollPreview] {} cannot be levelled now", m_scrollData->Name);
    }
    // Sent after a refused upgrade too, so that the list and the red dots match the save in either
    // case.
    Bus::Send<Bus::ScrollBook_RefreshList>();
    Bus::Send<Bus::UpdateRedDot>(std::string("ScrollBook"));
    Bus::Send<Bus::UpdateRedDot>(std::string("AllSlots"));
    // Sets the button up again with the price, identifier and availability of the level now
    // reached.
    UpdatePanel();
}

// The panel does not know the order of the book's list, so it sends the scroll shown and leaves
// the choice of its neighbour to the receiver.
void UIScrollPreview::OnLeft() {
    if (m_scrollData != nullptr) {
        Bus::Send<Bus::ScrollBook_ShowPrevScroll>(m_scrollData);
    }
}

void UIScrollPreview::OnRight() {
    if (m_scrollData != nullptr) {
        Bus::Send<Bus::ScrollBook_ShowNextScroll>(m_scrollData);
    }
}

void UIScrollPreview::OnUpdate() {
    UI::UIPanel::OnUpdate();
    const Engine::UiSystem* ui = Engine::UiSystem::For(GetWorld());
    if (ui == nullptr) {
        return;
    }
    const Engine::Input& input = ui->GetInput();
    // Either key of a pair sends one message, so pressing Left and A in the same frame moves one
    // scroll, not two.
    if (input.GetKeyDown(Engine::Key::Left) || input.GetKeyDown(Engine::Key::A)) {
        OnLeft();
    }
    if (input.GetKeyDown(Engine::Key::Right) || input.GetKeyDown(Engine::Key::D)) {
        OnRight();
    }
}

std::string UIScrollPreview::GetScrollDesc(const ScrollData& scrollData) {
    if (const auto* chain = dynamic_cast<const BaseLevelScroll*>(scrollData.Config.get())) {
        // A chain shows the text of its own current level, not of the book level. A curLevel of 0
        // is shown as level 1. The inner max keeps the upper bound at 1 or more, since std::clamp
        // needs a lower bound that does not exceed the upper one.
        const int level = std::clamp(chain->curLevel, 1, std::max(chain->maxLevel, 1));
        return ReplaceLineBreaks(
            QuarnLocalization::Get(fmt::format("Scroll_{}Lv{}_Desc", scrollData.Name, level)));
    }
    const Common::GameSave* save = Common::GameSaveManager::CurrentSave();
    const int level = save != nullptr ? ScrollBook::BookLevel(*save, scrollData.Name) : 0;
    // An entry without an asset falls back to an empty key, zero values and a top level of 1, so
    // the code below needs no further null checks.
    const BaseGameScroll* config = scrollData.Config.get();
    const std::string key = config != nullptr ? config->keyValueStrTypeRef : std::string();
    const float base = config != nullptr ? config->keyValueBase : 0.0f;
    const float inc = config != nullptr ? config->keyValueIncrease : 0.0f;
    const int maxLevel = config != nullptr ? config->maxUpgradeLevel : 1;
    auto text = [](std::string_view k, float x) {
        return BuffHelper::GetBuffStringWithoutName(k, x);
    };
    Item::ScrollItemData view;
    view.Bind(&scrollData);
    // Level 1 has the plain base value and each further level adds one increase: base 10, increase
    // 2 and level 3 give 14. At level 0 this would fall one increase below the base, so the locked
    // case below uses the base itself.
    const float atLevel = base + inc * static_cast<float>(level - 1);
    // At the top level there is no gain left to show, so the text takes the current value alone.
    if (level >= maxLevel) {
        return "<color=#FFF>" + Format(view.GetDescription(), text(key, atLevel));
    }
    if (level <= 0) {
        return "<color=#DDD>" + Format(view.GetDescription(), text(key, base));
    }
    // Some keys have their gain written in the format of another key, while the current value
    // keeps its own. The normal attack cooldown also has its sign turned: an increase of -0.05 is
    // shown as a gain of 0.05.
    std::string delta;
    if (key == "Skill_CoolDownMultiplier" || key == "NoPlus") {
        delta = text("Skill_ExtraCritDmgMulti", inc);
    } else if (key == "NormalAtk_CoolDownMultiplier") {
        delta = text("Skill_ExtraCritDmgMulti", -inc);
    } else if (key == "defaultNoPlus") {
        delta = text("default", inc);
    } else {
        delta = text(key, inc);
    }
    const std::string raw = QuarnLocalization::Get("Scroll_" + scrollData.Name + "_Desc");
    // Value and gain go in as one argument, because the pattern has a single place for them. With
    // base 10, increase 2 and level 3, that place receives the text for 14 followed by the text
    // for 2 in coloured brackets.
    return "<color=#FFF>" + Format(raw, text(key, atLevel) + "<color=#292>(" + delta + ")</color>");
}

}  // namespace Quarn::Game
