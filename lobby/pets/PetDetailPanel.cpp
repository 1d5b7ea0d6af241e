// PetDetailPanel: one pet's stats and effects, its level-ups, reset, deployment and removal.
#include "lobby/pets/PetDetailPanel.h"

#include <cmath>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/Text.h"
#include "engine/ui/input/Input.h"
#include "engine/ui/widgets/Button.h"
#include "framework/buybuttons/BuyButtonSetting.h"
#include "framework/buybuttons/UIBuyButton.h"
#include "framework/dialogs/DialogButtonSetting.h"
#include "framework/dialogs/DialogManager.h"
#include "framework/dialogs/UIDialog.h"
#include "framework/events/BusEvents.h"
#include "framework/save/GameSave.h"
#include "framework/text/QuarnLocalization.h"
#include "framework/text/UnitTool.h"
#include "lobby/pets/PetCard.h"
#include "lobby/pets/PetLobby.h"
#include "lobby/pets/PetRules.h"
#include "lobby/reddot/RedDotUI.h"
#include "run/BuffHelper.h"
#include "scrolls/BaseGameScroll.h"

namespace Quarn::Lobby {
namespace {

using Localization::QuarnLocalization;

// Binds the panel to one pet and redraws it from the save, so the widgets hold no state of their
// own. Setup picks the pet's row and raises m_needRefresh, and the next OnUpdate runs RefreshView.
// The level-up and reset actions write the save first, then call RefreshView, then Announce, so
// listeners on the bus read the new values. Removal clears the slot and sends its own events
// before closing. The frame flag m_isLevelUpThisFrame links those level-ups to OnLateUpdate, which
// hides the upgrade-to-max button on a later pointer release.
void Close(Dialog::UIDialog* dialog) {
    if (dialog != nullptr) {
        dialog->ClosePanel();
    }
}

// Shows nothing when no dialog manager exists, so callers need no check of their own.
void ShowInfo(std::string title, std::string text) {
    if (!Dialog::DialogManager::IsExist()) {
        return;
    }
    Dialog::DialogManager::Instance()->Show(std::move(title), std::move(text), &Close);
}

// An unassigned reference is skipped, so a layout may leave out a label without breaking the
// refresh.
void SetText(Engine::Ref<Engine::Text>& text, const std::string& value) {
    if (text) {
        text->SetText(value);
    }
}

void Show(Engine::Ref<Engine::SceneObject>& object, bool on) {
    if (object) {
        object->SetActive(on);
    }
}

}  // namespace

void PetDetailPanel::OnStart() {
    UIPanel::OnStart();
    // Deployment can change while this panel is open, for instance through the deploy panel it
    // opens, so the equip buttons follow the event.
    subscriptions_.Add(Bus::Subscribe<Bus::OnPetEquip>(this, &PetDetailPanel::RefreshEquipBtn));
}

void PetDetailPanel::OnDestroy() {
    // The bus handler is bound to this object and must be gone before the object is.
    subscriptions_.Clear();
    UIPanel::OnDestroy();
}

void PetDetailPanel::Open(const std::string& petId) {
    OpenPanel();
    Setup(petId);
}

// An unknown id leaves m_currentPetData null after the error, and the refreshes and save actions
// then return early on that null.
void PetDetailPanel::Setup(const std::string& petID) {
    const Game::PetConfig* config = PetLobby::Config();
    m_currentPetData = config != nullptr ? config->GetPet(petID) : nullptr;
    if (m_currentPetData == nullptr) {
        Engine::Log::Error("PetDetailPanel: no pet row for {}", petID);
        return;
    }
    m_currentRarityConfig = config->GetRarityConfig(m_currentPetData->rarity);
    if (RedDot::RedDotUI* badge = m_btnUpgradeRedDot.Get()) {
        // The panel is reused for different pets, so the badge leaves its former key before it
        // takes the one of this pet.
        badge->Unregister();
        badge->Setup("Enhance.Pet." + petID, &badge->GetSceneObject());
    }
    if (m_petCard) {
        // The card is bound without a refresh because RefreshView calls its UpdateInfo later.
        m_petCard->Setup(*m_currentPetData, false);
    }
    // Drawing waits for the next OnUpdate, so several Setup calls before it cost one redraw.
    m_needRefresh = true;
}

void PetDetailPanel::OnUpdate() {
    if (m_needRefresh) {
        // Cleared before the redraw, so a request raised during RefreshView would survive to the
        // next update.
        m_needRefresh = false;
        RefreshView();
    }
}

void PetDetailPanel::OnLateUpdate() {
    // The release that bought a level can fall in the same frame as the level-up. Without this
    // skip it would hide the upgrade-to-max button that OnPetUpgraded has just shown.
    if (m_isLevelUpThisFrame) {
        m_isLevelUpThisFrame = false;
        return;
    }
    if (m_upgradeToMaxBtn && m_upgradeToMaxBtn->ActiveSelf() && input != nullptr &&
        input->GetPointerUp()) {
        m_upgradeToMaxBtn->SetActive(false);
    }
}

// effectLevel counts from 0 and scales the base value by 1 + 0.2 per step: 0 gives 1.0 times, 5
// gives 2.0 times and 20 gives 5.0 times. Needs a bound pet, since m_currentPetData is not checked
// here.
std::string PetDetailPanel::OwnedEffectText(int effectLevel) const {
    const Game::AbilityBuffData& buff = m_currentPetData->ownedEffect;
    const float value = Game::BuffHelper::GetBuffValueMultiple(
        buff.key, buff.value, 1.0f + 0.2f * static_cast<float>(effectLevel));
    return Game::BuffHelper::GetBuffString(buff.key, value);
}

// Grows by a fixed amount from the scroll's base, with effectLevel counting from 0: base 10 and
// increase 2 give 16 at effect level 3. A pet without a battle effect shows "-". Needs a bound
// pet.
std::string PetDetailPanel::BattleEffectText(int effectLevel) const {
    const Game::BaseGameScroll* scroll = m_currentPetData->battleEffect.get();
    if (scroll == nullptr) {
        return "-";
    }
    const float value =
        scroll->keyValueBase + scroll->keyValueIncrease * static_cast<float>(effectLevel);
    return PetLobby::Fill(
        QuarnLocalization::Get("PetSkill_" + m_currentPetData->ID),
        {Game::BuffHelper::GetBuffStringWithoutName(scroll->keyValueStrTypeRef, value)});
}

void PetDetailPanel::RefreshView() {
    const Common::GameSave* save = PetLobby::Save();
    if (m_currentPetData == nullptr || save == nullptr) {
        return;
    }
    const int level = PetRules::Level(*save, m_currentPetData->ID);
    // Each redraw hides this button, so OnPetUpgraded must show it after RefreshView, not before.
    Show(m_upgradeToMaxBtn, false);
    if (m_petCard) {
        m_petCard->UpdateInfo();
    }
    const float m = PetRules::StatMultiplier(level, m_currentRarityConfig);
    auto stat = [m](float base) {
        // Rounded down to whole units before formatting: a multiplier of 1.5 on a base of 25 gives
        // 37.5 and shows 37.
        return Utility::UnitTool::ToQty(static_cast<std::int64_t>(std::floor(m * base)));
    };
    SetText(m_healthTxt, stat(m_currentPetData->Health));
    SetText(m_arrowAtkTxt, stat(m_currentPetData->ArrowAtk));
    SetText(m_swordAtkTxt, stat(m_currentPetData->SwordAtk));
    SetText(m_txtName, m_currentPetData->GetLocalizationName(true));
    SetText(m_txtDesc, m_currentPetData->GetDescription());
    SetText(m_txtOwnedEffect, OwnedEffectText(OwnedEffectLevel(level)));
    SetText(m_txtOwnedEffectTitle,
            PetLobby::Fill("{0}\nLv. {1}",
                           {QuarnLocalization::Get("Pet_OwnEffect"), OwnedEffectLevel(level) + 1}));
    SetText(m_txtBattleEffect, BattleEffectText(DeployEffectLevel(level)));
    SetText(m_txtBattleEffectTitle,
            PetLobby::Fill("{0}\nLv. {1}", {QuarnLocalization::Get("Pet_DeployEffect"),
                                            DeployEffectLevel(level) + 1}));
    const int g = save->Pet_GachaLevel.Value();
    const bool owned = level > 0;
    Show(m_goTrainLockedTip, g < 5);
    if (m_btnGoTrain) {
        // Training needs both an owned pet and a Pet_GachaLevel of at least 5, while the locked
        // tip depends on the draw level alone.
        m_btnGoTrain->SetInteractable(owned && g >= 5);
    }
    Show(m_btnDeploy, owned);
    Show(m_btnReset, owned);
    if (m_btnUpgrade) {
        m_btnUpgrade->GetSceneObject().SetActive(owned);
        if (owned) {
            RefreshUpgradeButton(level);
        }
    }
    RefreshEquipButtons();
}

void PetDetailPanel::RefreshUpgradeButton(int petLevel) {
    BuyButton::UIBuyButton* button = m_btnUpgrade.Get();
    const Common::GameSave* save = PetLobby::Save();
    if (button == nullptr || save == nullptr || m_currentPetData == nullptr) {
        return;
    }
    // At the top level there is no next cost to ask for, so the button becomes a grey label
    // without price or callback.
    if (petLevel >= PetRules::kMaxLevel) {
        button->Setup(BuyButton::BuyButtonSetting(QuarnLocalization::Get("Lobby_Common_FullLevel"),
                                                  {}, BuyButton::ButtonColor::Gray));
        button->SetButtonAvailable(false, std::nullopt);
        return;
    }
    const int food = PetRules::RequireFood(petLevel, m_currentRarityConfig);
    const int need = PetRules::RequireExp(petLevel, m_currentRarityConfig);
    const int have = PetRules::Exp(*save, m_currentPetData->ID);
    // The callback keeps a reference and asks it for the panel when it runs, so a purchase that
    // completes after the panel is gone does nothing.
    Engine::Ref<PetDetailPanel> self = this;
    // Covers the pet's experience only. The food is the button's price, which OnPetUpgraded checks
    // through IsResourcesEnough.
    const bool enough = have >= need;
    button->Setup(BuyButton::BuyButtonSetting(
        "Currency_PetFood", Framework::Decimal(food), "UpgradePet_" + m_currentPetData->ID,
        [self] {
            if (PetDetailPanel* live = self.Get()) {
                live->OnPetUpgraded();
            }
        },
        enough ? BuyButton::ButtonColor::Yellow : BuyButton::ButtonColor::Gray,
        QuarnLocalization::Get("ScrollBook_Upgrade")));
    button->SetButtonAvailable(enough, std::nullopt);
}

// An owned pet shows exactly one of the two buttons, by whether a slot holds it; a pet not owned
// shows neither.
void PetDetailPanel::RefreshEquipButtons() {
    const Common::GameSave* save = PetLobby::Save();
    if (m_currentPetData == nullptr || save == nullptr) {
        return;
    }
    const bool owned = PetRules::Owned(*save, m_currentPetData->ID);
    const bool deployed = PetRules::EquipSlotID(*save, m_currentPetData->ID) >= 0;
    Show(m_EquipBtn, owned && !deployed);
    Show(m_UnequipBtn, owned && deployed);
}

void PetDetailPanel::RefreshEquipBtn(Event::EventArgs&) {
    RefreshEquipButtons();
}

// Reads the bound pet without a check, so callers must have tested it and must have written the
// save already.
void PetDetailPanel::Announce() {
    Bus::Send<Bus::OnPetUpgraded>(m_currentPetData->ID);
    Bus::Send<Bus::UpdateRedDot>(std::string("Enhance.Pet"));
}

// Runs as the buy button's callback. It takes the experience and raises the level by one but
// leaves the food alone, since that is the button's price; OnClickUpgradeToMax, which bypasses the
// button, sets the food itself.
void PetDetailPanel::OnPetUpgraded() {
    Common::GameSave* save = PetLobby::Save();
    if (m_currentPetData == nullptr || save == nullptr) {
        return;
    }
    const std::string& id = m_currentPetData->ID;
    const int level = PetRules::Level(*save, id);
    if (level >= PetRules::kMaxLevel) {
        Engine::Log::Error("Upgrade whene pet Level >= 100. Not Gonna happend.");
        return;
    }
    // The cost is that of the level being left, so it uses the level read before the write.
    save->Pet_Exp.Set(
        id, PetRules::Exp(*save, id) - PetRules::RequireExp(level, m_currentRarityConfig));
    save->Pet_Level.Set(id, level + 1);
    RefreshView();
    Announce();
    m_isLevelUpThisFrame = true;
    // Walks from the level just saved. From 4 to 5 with means to reach 8 it gives 8, and 8 > 5
    // shows the button; with no further step affordable it gives 0 and the button stays hidden.
    const int target = GetCanUpgradeLevel();
    const bool enough =
        m_btnUpgrade && level + 1 < PetRules::kMaxLevel && m_btnUpgrade->IsResourcesEnough();
    Show(m_upgradeToMaxBtn, enough && target > level + 1);
    SetText(m_upgradeToMaxTxt,
            PetLobby::Fill("<color=#0F0>\uFFFD\uFFFD </color>Lv. {0}", {target}));
}

// Simulates level-ups on copies of the save's values and changes nothing itself. Each step needs
// both resources: with 10 experience and 100 food against costs of 3/30, 4/40 and 5/50, two steps
// leave 3 and 30, and the third fails. Without a pet or a save the result is all zeros.
PetDetailPanel::Walk PetDetailPanel::WalkUp() const {
    const Common::GameSave* save = PetLobby::Save();
    Walk walk{0, 0, 0, false};
    if (m_currentPetData == nullptr || save == nullptr) {
        return walk;
    }
    walk.level = PetRules::Level(*save, m_currentPetData->ID);
    walk.exp = PetRules::Exp(*save, m_currentPetData->ID);
    walk.food = save->Currency_PetFood.Value();
    while (walk.level < PetRules::kMaxLevel) {
        const int exp = PetRules::RequireExp(walk.level, m_currentRarityConfig);
        const int food = PetRules::RequireFood(walk.level, m_currentRarityConfig);
        if (walk.exp < exp || walk.food < food) {
            break;
        }
        walk.exp -= exp;
        walk.food -= food;
        ++walk.level;
        walk.stepped = true;
    }
    return walk;
}

// Returns 0, not the current level, when not even one step is affordable.
int PetDetailPanel::GetCanUpgradeLevel() const {
    const Walk walk = WalkUp();
    return walk.stepped ? walk.level : 0;
}

void PetDetailPanel::OnClickUpgradeToMax() {
    Common::GameSave* save = PetLobby::Save();
    if (m_currentPetData == nullptr || save == nullptr) {
        return;
    }
    // Walked again at the click instead of reusing the level on the label, so what is spent
    // matches the save as it is now.
    const Walk walk = WalkUp();
    const std::string& id = m_currentPetData->ID;
    // The food, the copies and the level change together, in one step of the main thread.
    save->Pet_Exp.Set(id, walk.exp);
    save->Pet_Level.Set(id, walk.level);
    save->Currency_PetFood.Set(walk.food, "UpgradePet");
    RefreshView();
    Announce();
    m_isLevelUpThisFrame = true;
    Show(m_upgradeToMaxBtn, false);
}

void PetDetailPanel::OnClickReset() {
    Common::GameSave* save = PetLobby::Save();
    if (m_currentPetData == nullptr || save == nullptr) {
        return;
    }
    const std::string& id = m_currentPetData->ID;
    const int level = PetRules::Level(*save, id);
    // Without this return, the write of level 1 below would turn a pet not owned into an owned
    // one.
    if (level <= 0) {
        return;  // a pet not owned has nothing to give back
    }
    // Totals are taken before the level is overwritten, and run from level 1 because that is where
    // the pet is put back, still owned.
    const long long x = PetRules::TotalExp(1, level, m_currentRarityConfig);
    const long long f = PetRules::TotalFood(1, level, m_currentRarityConfig);
    save->Currency_PetFood.Add(f, "ResetPet");
    save->Pet_Exp.Set(id, static_cast<int>(PetRules::Exp(*save, id) + x));
    save->Pet_Level.Set(id, 1);
    // The refund is already in the save, so a missing dialog manager costs only the message.
    if (Dialog::DialogManager::IsExist()) {
        std::vector<Dialog::DialogButtonSetting> buttons;
        buttons.emplace_back(QuarnLocalization::Get("Common_OK"), &Close,
                             BuyButton::ButtonColor::Blue);
        Dialog::DialogManager::Instance()->Show(
            QuarnLocalization::Get("Flag_Return"), "", std::move(buttons),
            std::vector<Common::QuarnItem>{Common::QuarnItem(
                "Currency_PetFood", Framework::Decimal(static_cast<std::int64_t>(f)))});
    }
    RefreshView();
    Announce();
}

void PetDetailPanel::OnClickDeploy() {
    if (m_currentPetData != nullptr) {
        Bus::Send<Bus::OpenPetDeployPanel>(m_currentPetData->ID);
    }
}

void PetDetailPanel::OnClickUnequip() {
    Common::GameSave* save = PetLobby::Save();
    if (m_currentPetData == nullptr || save == nullptr) {
        return;
    }
    // Goes through all slots without stopping at the first match, so no slot keeps the pet.
    for (int slot = 0; slot < PetRules::kSlotCount; ++slot) {
        if (PetRules::SlotPet(*save, slot) == m_currentPetData->ID) {
            save->Pet_Slot.Set(slot, std::nullopt);
        }
    }
    // This panel hears the event too, so the slots must be cleared before it is sent.
    Bus::Send<Bus::OnPetEquip>();
    Bus::Send<Bus::UpdateRedDot>(std::string("Enhance.Pet"));
    ClosePanel();
}

void PetDetailPanel::OnClickGoTrain() {
    Bus::Send<Bus::OpenPetTrainPanel>();
}

void PetDetailPanel::OnClickOwnEffect() {
    const Common::GameSave* save = PetLobby::Save();
    if (m_currentPetData == nullptr || save == nullptr) {
        return;
    }
    const int current = OwnedEffectLevel(PetRules::Level(*save, m_currentPetData->ID)) + 1;
    std::string text = QuarnLocalization::Get("Pet_OwnEffect_Desc") + "\n\n";
    for (int i = 1; i <= 21; ++i) {
        text += PetLobby::Fill("<align=\"left\"><color=#{0}>Lv.{1}: {2}\n",
                               {i > current ? "999" : "FFF", i, OwnedEffectText(i - 1)});
    }
    ShowInfo(QuarnLocalization::Get("Pet_OwnEffect"), text);
}

void PetDetailPanel::OnClickBattleEffect() {
    const Common::GameSave* save = PetLobby::Save();
    if (m_currentPetData == nullptr || save == nullptr) {
        return;
    }
    const int current = DeployEffectLevel(PetRules::Level(*save, m_currentPetData->ID)) + 1;
    std::string text = QuarnLocalization::Get("Pet_BattleEffect_Desc") + "\n\n";
    for (int i = 1; i <= 11; ++i) {
        text += PetLobby::Fill("<align=\"left\"><color=#{0}>Lv.{1}: {2}\n",
                               {i > current ? "999" : "FFF", i, BattleEffectText(i - 1)});
    }
    ShowInfo(QuarnLocalization::Get("Pet_DeployEffect"), text);
}

}  // namespace Quarn::Lobby
