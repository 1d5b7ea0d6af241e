// UIPauseMenuPanel: the run's pause menu and its status part.
#include "run_ui/pause/UIPauseMenuPanel.h"

#include <algorithm>
#include <optional>

#include "creatures/hero/BaseHero.h"
#include "creatures/skills/BaseSkill.h"
#include "creatures/skills/SkillTypes.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/Text.h"
#include "engine/ui/widgets/Slider.h"
#include "framework/audio/AudioManager.h"
#include "framework/config/ResourcesManager.h"
#include "framework/dialogs/DialogButtonSetting.h"
#include "framework/dialogs/DialogManager.h"
#include "framework/dialogs/UIDialog.h"
#include "framework/events/BusEvents.h"
#include "framework/items/UIItem.h"
#include "framework/text/QuarnLocalization.h"
#include "framework/text/UnitTool.h"
#include "framework/values/NumberFormat.h"
#include "framework/values/TextFormat.h"
#include "run/GameManager.h"
#include "run/exp/ExpManager.h"
#include "run/formula/GameFormula.h"
#include "run_ui/pause/WeaponPower.h"
#include "scrolls/ScrollContainer.h"
#include "scrolls/ScrollData.h"
#include "scrolls/ScrollManager.h"

namespace Quarn::UI {

namespace {

using Framework::NumberFormat;
using Framework::TextFormat;
using Localization::QuarnLocalization;

// Shows the state of the run in a panel that opens as the full pause menu or as a status view.
// OnOpenPanel fills it from the game, experience, audio and scroll managers, ending with a grid of
// owned scrolls and pets. The labels show the values of the last opening, while a tip is built
// from the current values at each press. A missing manager leads to a zero, an empty text or a
// skipped step. Leaving the run passes through a dialog to ConfirmLeave.
constexpr const char* kSpacer = "<line-height=50%>\n<line-height=100%>";
// The tags set the line height: kSpacer makes a gap of half a line and returns to full height,
// while kTipEnd leaves the height at 30% and so belongs at the very end of a tip.
constexpr const char* kTipEnd = "<line-height=30%>\n";

std::string L(std::string_view key) {
    return QuarnLocalization::Get(key);
}

// "{0}: {1}\n" with a number in its shortest form.
std::string Line(std::string_view key, float value, std::string_view tail = "\n") {
    return L(key) + ": " + NumberFormat::Format(value, "") + std::string(tail);
}

// Takes a fraction: 0.25 is printed as 25. The percent sign is part of tail, so a caller passing
// its own tail must include it.
std::string Percent(std::string_view key, float value, std::string_view tail = "%\n") {
    return Line(key, value * 100.0f, tail);
}

Game::GameManager* Run() {
    return Game::GameManager::Instance();
}

// Null without a run or a hero, or when the hero gives no such skill, so one check by the caller
// covers all these cases.
Skill::BaseSkill* HeroSkill(Skill::SkillType type) {
    Game::GameManager* run = Run();
    Creature::Hero::BaseHero* hero = run != nullptr ? run->GameData().Hero() : nullptr;
    return hero != nullptr ? hero->GetSkill(type) : nullptr;
}

// Falls back to a default ExpData without a manager, so callers can read the result unchecked.
Game::ExpData Experience() {
    Game::ExpManager* experience = Game::ExpManager::Instance();
    return experience != nullptr ? experience->CurExpData() : Game::ExpData{};
}

}  // namespace

// Both lists are set on every call, in opposite directions, because the panel may have been opened
// in the other mode before.
void UIPauseMenuPanel::ShowParts(bool full) {
    for (const auto& object : m_PauseMenuObjs) {
        if (object) {
            object->SetActive(full);
        }
    }
    for (const auto& object : m_JustStatusObjs) {
        if (object) {
            object->SetActive(!full);
        }
    }
}

void UIPauseMenuPanel::OpenMenuPanel() {
    OpenPanel();
    ShowParts(true);
}

void UIPauseMenuPanel::OpenStatusPanel() {
    OpenPanel();
    ShowParts(false);
}

void UIPauseMenuPanel::OnOpenPanel() {
    UIInGamePanel::OnOpenPanel();
    UpdateAudio();
    Game::GameManager* run = Run();
    if (run != nullptr && m_healthText) {
        m_healthText->SetText(Utility::UnitTool::ToQty(run->m_PlayerData().Health.Value()));
    }
    const Game::ExpData level = Experience();
    if (m_levelText) {
        m_levelText->SetText("Lv. " + std::to_string(level.level));
    }
    if (m_expSlider) {
        // A top level without a limit shows a full bar.
        const float limit = static_cast<float>(std::max(level.levelExpLimit, 1));
        // With 40 of 100 the bar runs to 100 and stands at 40; with a limit of 0 it runs to 1 and
        // stands at 1. The range goes first so that the value is not set against the range of an
        // earlier level.
        m_expSlider->SetRange(0.0f, limit);
        m_expSlider->SetValueWithoutNotify(level.levelExpLimit >= 1 ? level.levelCurExp : limit);
    }
    if (m_arrowText) {
        m_arrowText->SetText(Utility::UnitTool::ToQty(GetArrowPower()));
    }
    if (m_swordText) {
        m_swordText->SetText(Utility::UnitTool::ToQty(GetSwordPower()));
    }
    Setup();
    // Sent last, so a listener that looks at the panel finds it filled.
    Bus::Send<Bus::OnOpenInGameMenu>();
}

void UIPauseMenuPanel::OnClosePanel() {
    UIInGamePanel::OnClosePanel();
    Bus::Send<Bus::OnCloseInGameMenu>();
}

void UIPauseMenuPanel::UpdateAudio() {
    const Audio::AudioManager* audio = Audio::AudioManager::Instance();
    const bool muted = audio != nullptr && audio->IsMute();
    if (m_AudioOn) {
        m_AudioOn->SetActive(!muted);
    }
    if (m_AudioOff) {
        m_AudioOff->SetActive(muted);
    }
}

void UIPauseMenuPanel::OnClickAudio() {
    if (Audio::AudioManager* audio = Audio::AudioManager::Instance()) {
        audio->SetMute(!audio->IsMute());
    }
    // The icons follow the manager's state after the change, not the state that was asked for.
    UpdateAudio();
}

std::int64_t UIPauseMenuPanel::GetArrowPower() const {
    Game::GameManager* run = Run();
    Skill::BaseSkill* bow = HeroSkill(Skill::SkillType::NormalAttack);
    if (run == nullptr || bow == nullptr) {
        return 0;
    }
    // UI:: is needed because inside the class the plain name finds this method, which takes no
    // arguments. The cooldown is passed without the sheet's multiplier that ArrowTip applies; the
    // sheet goes along as its own argument.
    return UI::GetArrowPower(run->m_PlayerData(), run->Formula(), bow->fullCoolDown());
}

// Works like GetArrowPower, but on the SkillAttack skill; without a run or that skill the power is
// 0.
std::int64_t UIPauseMenuPanel::GetSwordPower() const {
    Game::GameManager* run = Run();
    Skill::BaseSkill* swords = HeroSkill(Skill::SkillType::SkillAttack);
    if (run == nullptr || swords == nullptr) {
        return 0;
    }
    return UI::GetSwordPower(run->m_PlayerData(), run->Formula(), swords->fullCoolDown());
}

// Matches the grid's children to the owned scrolls by position: missing children are made, then
// each child gets a scroll, a pet or nothing. Children stay between openings, so those past the
// end of the list are visited too and hidden.
void UIPauseMenuPanel::Setup() {
    Engine::SceneObject* root = scrollItemRoot.Get();
    Game::ScrollManager* scrolls = Game::ScrollManager::Instance();
    if (root == nullptr) {
        return;
    }
    // Gives owned an empty list to refer to when there is no scroll manager.
    const std::vector<Game::ScrollActiveData> none;
    const std::vector<Game::ScrollActiveData>& owned =
        scrolls != nullptr ? scrolls->ValidScrollList() : none;
    while (root->ChildCount() < owned.size() && scrollItemTemplate.IsValid()) {
        if (scrollItemTemplate.Instantiate(root->GetWorld(), root) == nullptr) {
            break;
        }
    }
    const Game::ScrollContainer* catalogue = scrolls != nullptr ? scrolls->Catalogue() : nullptr;
    for (std::size_t i = 0; i < root->ChildCount(); ++i) {
        const Game::BaseGameScroll* scroll = i < owned.size() ? owned[i].Scroll : nullptr;
        const Game::PetConfig::PetData* pet = PetOfScroll(scroll);
        // The pet goes first and leaves data null, so at most one of the two is set; past the end
        // of the owned list both are null.
        const Game::ScrollData* data = pet == nullptr && scroll != nullptr && catalogue != nullptr
                                           ? catalogue->GetScroll(scroll)
                                           : nullptr;
        Engine::SceneObject* child = root->GetChild(i);
        auto* item = child->GetComponent<Common::UIItem>();
        // A view keeps what it once showed, and a pet it showed describes itself over a scroll
        // shown after it: an entry that turns from a scroll into a pet or back is made afresh.
        const bool wasOther = item != nullptr && (pet != nullptr ? item->ScrollShown() != nullptr
                                                                 : item->Item().has_value());
        // An entry with nothing to show is not replaced, only hidden below.
        if (wasOther && (pet != nullptr || data != nullptr)) {
            if (Engine::SceneObject* fresh =
                    scrollItemTemplate.Instantiate(root->GetWorld(), root)) {
                // The new entry has to take over place i, because position decides which scroll an
                // entry shows; the old one moves behind it.
                fresh->SetSiblingIndex(static_cast<int>(i));
                child->Destroy();
                // The old entry must leave the root at once. Otherwise it would still be counted,
                // and the next step would take it as entry i + 1: after a change at 0, the old
                // view would be handled as entry 1 and the rest would shift.
                child->SetParent(nullptr);
                child = fresh;
                // Fetched again, since item still points to the component of the discarded child.
                item = child->GetComponent<Common::UIItem>();
            }
        }
        child->SetActive(item != nullptr && (pet != nullptr || data != nullptr));
        if (item == nullptr) {
            continue;
        }
        item->SetScrollDescSimple(true);
        if (pet != nullptr) {
            item->Setup(Common::QuarnItem(pet->ID, 1), std::nullopt);
        } else if (data != nullptr) {
            // scrolls needs no check here: data is set only when the catalogue was obtained from
            // it.
            item->Setup(*data, scrolls->GetValidScrollAmount(owned[i].Scroll));
        }
    }
}

// Compares addresses, not names or IDs, so the scroll must be the very object the pet table refers
// to. The result points into that table and must not be used longer than the table lives.
const Game::PetConfig::PetData* UIPauseMenuPanel::PetOfScroll(const Game::BaseGameScroll* scroll) {
    if (scroll == nullptr || !Res::ResourcesManager::IsExist()) {
        return nullptr;
    }
    const Game::PetConfig* pets = Res::ResourcesManager::Instance()->PetConfig();
    if (pets == nullptr) {
        return nullptr;
    }
    // A pet scroll belongs to the first pet that names it as its battle effect.
    for (const Game::PetConfig::PetData& pet : pets->PetDatas) {
        if (pet.battleEffect.get() == scroll) {
            return &pet;
        }
    }
    return nullptr;
}

void UIPauseMenuPanel::ShowTip(Engine::SceneObject& trans, std::string text) {
    if (Dialog::DialogManager* dialogs = Dialog::DialogManager::Instance()) {
        dialogs->ShowTip(trans, std::move(text));
    }
}

void UIPauseMenuPanel::OnClickHealth(Engine::SceneObject& trans) {
    ShowTip(trans, HealthTip());
}
void UIPauseMenuPanel::OnClickLevel(Engine::SceneObject& trans) {
    ShowTip(trans, LevelTip());
}
void UIPauseMenuPanel::OnClickArrow(Engine::SceneObject& trans) {
    ShowTip(trans, ArrowTip());
}
void UIPauseMenuPanel::OnClickSword(Engine::SceneObject& trans) {
    ShowTip(trans, SwordTip());
}

std::string UIPauseMenuPanel::HealthTip() const {
    Game::GameManager* run = Run();
    if (run == nullptr) {
        return "";
    }
    const Game::PlayerData& p = run->m_PlayerData();
    std::string text = L("Ability_Health") + ": " + std::to_string(p.Health.Value()) + "\n";
    // The multiplier is shown as what it takes away: 0.75 gives (1 - 0.75) * 100 = 25%.
    text += Line("Ability_DefMultiplier", (1.0f - p.DefMultiplier.Value()) * 100.0f, "%\n");
    text += kSpacer;
    text += Percent("Ability_ExtraGoldMulti", p.ExtraGoldMulti.Value());
    return text + kTipEnd;
}

std::string UIPauseMenuPanel::LevelTip() const {
    Game::GameManager* run = Run();
    if (run == nullptr) {
        return "";
    }
    const Game::PlayerData& p = run->m_PlayerData();
    const Game::ExpData level = Experience();
    std::string text = L("Ability_CurrentLevel") + ": Lv. " + std::to_string(level.level) + "\n";
    text += L("Ability_Exp") + ": " + NumberFormat::Format(level.levelCurExp, "") + " / " +
            std::to_string(level.levelExpLimit) + "\n";
    text += kSpacer;
    text += Percent("Ability_ExtraExpMulti", p.ExtraExpMulti.Value());
    text += Percent("Ability_ExtraBossExpMulti", p.ExtraBossExpMulti.Value());
    return text + kTipEnd;
}

// Builds the bow's figures in blocks parted by kSpacer, with lines for life steal, hyper critical
// hits and the big arrow only when their values are above 0. Range, flight speed and damage
// multiplier go through the run's formula; the other values come from the sheet and the skill's
// cooldown.
std::string UIPauseMenuPanel::ArrowTip() const {
    Game::GameManager* run = Run();
    Skill::BaseSkill* bow = HeroSkill(Skill::SkillType::NormalAttack);
    if (run == nullptr || bow == nullptr) {
        return "";
    }
    const Game::PlayerData& p = run->m_PlayerData();
    Game::GameFormula& f = run->Formula();
    // A cooldown of 2 with a multiplier of 0.25 gives a period of 0.5, which the tip shows as 1 /
    // 0.5 = 2 per second.
    const float period = bow->fullCoolDown() * p.NormalAtk_CoolDownMultiplier.Value();
    std::string text = L("Ability_NormalAtk_ExtraDmg") + ": " +
                       NumberFormat::Format(p.NormalAtk_ExtraDmg.Value(), "0.##") + "\n";
    // Shots per second; a period of 0 reads as 0 rather than a division by zero.
    text += L("Ability_NormalAtk_CoolDownMultiplier") + ": " +
            NumberFormat::Format(period > 0.0f ? 1.0f / period : 0.0f, "0.##") + " / " +
            L("Common_Second") + "\n";
    if (p.NormalAtk_LifeSteal.Value() > 0.0f) {
        text += Percent("Ability_NormalAtk_LifeSteal", p.NormalAtk_LifeSteal.Value());
    }
    text += Line("Ability_NormalAtk_ExtraDistance", 2.0f * f.GetArrowRange(bow->atkRange()));
    text += Line("Ability_NormalAtk_ExtraFlySpeed", f.GetArrowFlySpeed(bow->flySpeed()));
    text += kSpacer;
    text += Percent("Ability_NormalAtk_DmgMultiplier", f.GetArrowDmgMulti(), "% \n");
    text += Percent("Ability_NormalAtk_FinalAtkMultiplier", p.NormalAtk_FinalAtkMultiplier.Value(),
                    "% \n");
    text += kSpacer;
    // The general and the bow's own rate add up: 0.25 and 0.125 give 0.375, shown as 37.5%.
    const float crit = p.CritRate.Value() + p.NormalAtk_ExtraCritRate.Value();
    text += L("Ability_NormalAtk_ExtraCritRate") + ": " +
            NumberFormat::Format(crit * 100.0f, "0.##") + "%\n";
    // The sheet's values are bonuses on top of a plain hit, hence the 1: 0.5 + 1 + 0.25 = 1.75,
    // shown as 175%.
    const float critDmg = p.CritDmgMulti.Value() + 1.0f + p.NormalAtk_ExtraCritDmgMulti.Value();
    text += Percent("Ability_NormalAtk_ExtraCritDmgMulti", critDmg);
    if (p.NormalAtk_HyperCritRate.Value() > 0.0f) {
        text += Percent("Ability_NormalAtk_HyperCritRate", p.NormalAtk_HyperCritRate.Value());
        text += Percent("Ability_NormalAtk_HyperCritDmgMulti",
                        p.NormalAtk_HyperCritDmgMulti.Value() + 1.0f);
    }
    text += kSpacer;
    text += L("Ability_NormalAtk_UnitCount") + ": " +
            std::to_string(p.NormalAtk_UnitCount.Value()) + "\n";
    text += Percent("Ability_NormalAtk_NormalArrowAtkCoef", p.NormalAtk_NormalArrowAtkCoef.Value());
    // The big arrow's critical bonuses are added to the sums above, not shown alone: a critDmg of
    // 1.75 and a bonus of 0.25 read 200%.
    if (p.NormalAtk_BigArrowNeedShoot.Value() > 0) {
        text += kSpacer;
        text += Percent("Ability_NormalAtk_BigArrowAtkCoef", p.NormalAtk_BigArrowAtkCoef.Value());
        text += Percent("Ability_NormalAtk_BigArrowExtraCritRate",
                        crit + p.NormalAtk_BigArrowExtraCritRate.Value());
        text += Percent("Ability_NormalAtk_BigArrowExtraCritDmgMulti",
                        critDmg + p.NormalAtk_BigArrowExtraCritDmgMulti.Value());
    }
    return text + kTipEnd;
}

// Follows the layout of ArrowTip with the sword's values. Here the cooldown is shown as a time and
// not as a rate, and the hyper critical lines stand behind the unit lines instead of among the
// critical ones.
std::string UIPauseMenuPanel::SwordTip() const {
    Game::GameManager* run = Run();
    Skill::BaseSkill* swords = HeroSkill(Skill::SkillType::SkillAttack);
    if (run == nullptr || swords == nullptr) {
        return "";
    }
    const Game::PlayerData& p = run->m_PlayerData();
    Game::GameFormula& f = run->Formula();
    // A cooldown of 3 with a multiplier of 0.5 gives 1.5 seconds, printed as it stands; nothing is
    // divided, so a period of 0 needs no case of its own.
    const float period = swords->fullCoolDown() * p.Skill_CoolDownMultiplier.Value();
    std::string text = L("Ability_Skill_ExtraDmg") + ": " +
                       NumberFormat::Format(p.Skill_ExtraDmg.Value(), "0.##") + "\n";
    text += L("Ability_Skill_CoolDownMultiplier") + ": " + NumberFormat::Format(period, "N2") +
            " " + L("Common_Second") + "\n";
    if (p.Skill_LifeSteal.Value() > 0.0f) {
        text += Percent("Ability_Skill_LifeSteal", p.Skill_LifeSteal.Value());
    }
    text += Line("Ability_Skill_ExtraDistance", 2.0f * f.GetFlySwordDistance(swords->atkRange()));
    text += Line("Ability_Skill_ExtraFlySpeed", f.GetFlySwordSpeed());
    text += kSpacer;
    text += Percent("Ability_Skill_DmgMultiplier", f.GetSwordDmgMulti(), "% \n");
    text += Percent("Ability_Skill_FinalAtkMultiplier", p.Skill_FinalAtkMultiplier.Value(), "% \n");
    text += kSpacer;
    const float crit = p.CritRate.Value() + p.Skill_ExtraCritRate.Value();
    text += L("Ability_Skill_ExtraCritRate") + ": " + NumberFormat::Format(crit * 100.0f, "0.##") +
            "%\n";
    const float critDmg = p.CritDmgMulti.Value() + 1.0f + p.Skill_ExtraCritDmgMulti.Value();
    text += Percent("Ability_Skill_ExtraCritDmgMulti", critDmg);
    text += kSpacer;
    text += L("Ability_Skill_UnitCount") + ": " + std::to_string(p.Skill_UnitCount.Value()) + "\n";
    text += Percent("Ability_Skill_NormalSwordAtkCoef", p.Skill_NormalSwordAtkCoef.Value());
    if (p.Skill_HyperCritRate.Value() > 0.0f) {
        text += Percent("Ability_Skill_HyperCritRate", p.Skill_HyperCritRate.Value());
        text +=
            Percent("Ability_Skill_HyperCritDmgMulti", p.Skill_HyperCritDmgMulti.Value() + 1.0f);
    }
    // Shown only with at least one big sword; its critical values build on crit and critDmg, as
    // for the big arrow.
    if (p.Skill_BigSwordUnitCount.Value() > 0) {
        text += kSpacer;
        text += L("Ability_Skill_BigSwordUnitCount") + ": " +
                std::to_string(p.Skill_BigSwordUnitCount.Value()) + "\n";
        text += Percent("Ability_Skill_BigSwordAtkCoef", p.Skill_BigSwordAtkCoef.Value());
        text += Percent("Ability_Skill_BigSwordExtraCritRate",
                        crit + p.Skill_BigSwordExtraCritRate.Value());
        text += Percent("Ability_Skill_BigSwordExtraCritDmgMulti",
                        critDmg + p.Skill_BigSwordExtraCritDmgMulti.Value());
    }
    return text + kTipEnd;
}

void UIPauseMenuPanel::OnClickHome() {
    Dialog::DialogManager* dialogs = Dialog::DialogManager::Instance();
    if (dialogs == nullptr) {
        return;
    }
    // The dialog may outlast the panel, so the Yes action holds a Ref and tests it at the press
    // instead of capturing this.
    Engine::Ref<UIPauseMenuPanel> self(this);
    std::vector<Dialog::DialogButtonSetting> buttons;
    buttons.emplace_back(
        L("Common_Yes"),
        [self](Dialog::UIDialog* dialog) {
            if (dialog != nullptr) {
                dialog->ClosePanel();
            }
            if (self) {
                self->ConfirmLeave();
            }
        },
        BuyButton::ButtonColor::Yellow);
    // No only closes the dialog; it does not touch the panel and so needs no Ref.
    buttons.emplace_back(
        L("Common_No"),
        [](Dialog::UIDialog* dialog) {
            if (dialog != nullptr) {
                dialog->ClosePanel();
            }
        },
        BuyButton::ButtonColor::Blue);
    dialogs->Show(L("Common_Waning"), L("Common_ExitGameCheck"), std::move(buttons));
}

// Asks the menu to close before GameOver goes out, so the listeners of that event run after the
// close request.
void UIPauseMenuPanel::ConfirmLeave() {
    ClosePanel();
    Bus::Send<Bus::GameOver>(false);
}

}  // namespace Quarn::UI
