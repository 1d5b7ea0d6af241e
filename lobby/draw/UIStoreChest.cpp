// UIStoreChest: one scroll chest's cell on the store page.
#include "lobby/draw/UIStoreChest.h"

#include "engine/core/SceneObject.h"
#include "engine/ui/Text.h"
#include "framework/buybuttons/BuyButtonSetting.h"
#include "framework/buybuttons/UIBuyButton.h"
#include "framework/dialogs/DialogManager.h"
#include "framework/dialogs/UIDialog.h"
#include "framework/text/QuarnLocalization.h"
#include "lobby/pets/PetLobby.h"

namespace Quarn::Lobby {
namespace {

using Localization::QuarnLocalization;

// Turns a price from the catalogue into a button setting. An empty alternative currency becomes
// nullopt, which tells the button there is no second way to pay; the alternative price is passed
// along either way.
BuyButton::BuyButtonSetting Priced(const UIStoreChest::Price& price, const std::string& reason,
                                   std::function<void()> action) {
    std::optional<std::string> alter;
    if (!price.alterCurrency.empty()) {
        alter = price.alterCurrency;
    }
    return BuyButton::BuyButtonSetting(price.currency, Framework::Decimal(price.price), reason,
                                       std::move(action), BuyButton::ButtonColor::Yellow,
                                       std::nullopt, alter, Framework::Decimal(price.alterPrice));
}

// Shows how many draws remain until the guarantee. A required count of zero or less means the
// chest has none: the object stays hidden as Setup left it, and the modulo below never divides by
// zero.
void ShowCount(Engine::Ref<Engine::SceneObject>& object, Engine::Ref<Engine::Text>& label,
               const char* key, int current, int required) {
    if (required <= 0) {
        return;
    }
    if (object) {
        object->SetActive(true);
    }
    if (label) {
        // With 10 required, a count of 3 shows 7 and a count of 9 shows 1. A count of 10 wraps
        // round and shows 10 again, so for counts from zero up the label runs from the required
        // number down to 1 and never reads 0.
        label->SetText(
            PetLobby::Fill(QuarnLocalization::Get(key), {required - current % required}));
    }
}

}  // namespace

void UIStoreChest::Setup(const std::string& name, const std::string& desc, const std::string& key,
                         const Price& price1, const Price& price10, std::function<void()> onBuyOne,
                         std::function<void()> onBuyTen) {
    // Stored before UpdateButton runs, because the payment reasons are built from it.
    // OnProbabilityHint later uses it to find the chest's text.
    chestKey = key;
    if (chestName) {
        chestName->SetText(name);
    }
    if (description) {
        description->SetText(desc);
    }
    // Both guarantee lines start hidden and are turned on only by the UpdateGuaranteedCount
    // methods, so those must be called after Setup, never before it.
    if (guaranteedRewardObjEpic) {
        guaranteedRewardObjEpic->SetActive(false);
    }
    if (guaranteedRewardObjLegendary) {
        guaranteedRewardObjLegendary->SetActive(false);
    }
    UpdateButton(price1, price10, std::move(onBuyOne), std::move(onBuyTen));
}

// Can be called again on its own to change prices, but only once chestKey is set. For a key "Gold"
// the payments carry the reasons "StoreChest_Gold_1" and "StoreChest_Gold_10".
void UIStoreChest::UpdateButton(const Price& price1, const Price& price10,
                                std::function<void()> onBuyOne, std::function<void()> onBuyTen) {
    if (BuyOneButton) {
        BuyOneButton->Setup(Priced(price1, "StoreChest_" + chestKey + "_1", std::move(onBuyOne)));
    }
    if (BuyTenButton) {
        BuyTenButton->Setup(Priced(price10, "StoreChest_" + chestKey + "_10", std::move(onBuyTen)));
    }
}

void UIStoreChest::UpdateGuaranteedCountEpic(int currentCount, int requiredCount) {
    ShowCount(guaranteedRewardObjEpic, guaranteedRewardCountEpic,
              "Store_ScrollChest_GuaranteedEpic", currentCount, requiredCount);
}

void UIStoreChest::UpdateGuaranteedCountLegendary(int currentCount, int requiredCount) {
    ShowCount(guaranteedRewardObjLegendary, guaranteedRewardCountLegendary,
              "Store_ScrollChest_GuaranteedLegendary", currentCount, requiredCount);
}

// Acts only on the buttons, so the name and description from an earlier Setup stay readable. It
// also works on a cell that never had Setup called, which is how the list treats a cell without a
// chest.
void UIStoreChest::Disable(const std::string& toast) {
    for (auto* button : {BuyOneButton.Get(), BuyTenButton.Get()}) {
        if (button != nullptr) {
            button->SetButtonAvailable(false, toast);
        }
    }
}

// The title is shared by all chests, while the body is looked up by chestKey. Without a dialog
// manager the tap does nothing.
void UIStoreChest::OnProbabilityHint() {
    if (!Dialog::DialogManager::IsExist()) {
        return;
    }
    Dialog::DialogManager::Instance()->Show(QuarnLocalization::Get("ProbabilityHint_Title"),
                                            QuarnLocalization::Get("ProbabilityHint_" + chestKey),
                                            [](Dialog::UIDialog* dialog) {
                                                if (dialog != nullptr) {
                                                    dialog->ClosePanel();
                                                }
                                            });
}

}  // namespace Quarn::Lobby
