// RenamePanel: changes the player's display name, once per game day.
#include "lobby/account/RenamePanel.h"

#include <fmt/format.h>

#include <vector>

#include "engine/core/SceneObject.h"
#include "engine/services/Json.h"
#include "engine/ui/Text.h"
#include "engine/ui/widgets/InputField.h"
#include "framework/attributes/AttributeValueTraits.h"
#include "framework/buybuttons/BuyButtonSetting.h"
#include "framework/buybuttons/UIBuyButton.h"
#include "framework/dialogs/DialogButtonSetting.h"
#include "framework/dialogs/DialogManager.h"
#include "framework/dialogs/UIDialog.h"
#include "framework/events/BusEvents.h"
#include "framework/keeper/GameSaveManager.h"
#include "framework/online/NetworkManager.h"
#include "framework/save/GameSave.h"
#include "framework/text/QuarnLocalization.h"
#include "lobby/account/AccountText.h"

namespace Quarn::UI {
namespace {

using Localization::QuarnLocalization;

// Runs the rename from the typed text to the stored name. Prepare sets the panel up for each
// opening by the day's counter, DoubleCheck validates the text and opens a dialog, and
// OnConfirmName validates again and asks the server. CheckedName is the gate both steps share,
// with an empty result meaning that the player has already been told why. The save's name and
// counter change only in the server's success callback, and that counter is what locks the next
// Prepare.
void ClosedBy(Dialog::UIDialog* dialog) {
    if (dialog != nullptr) {
        dialog->ClosePanel();
    }
}

}  // namespace

// Sets up what does not depend on the day's state; the confirm button does depend on it and is
// left to Prepare. The callback holds the panel through a Ref and does nothing once that yields
// null.
void RenamePanel::OnStart() {
    Engine::Ref<RenamePanel> self = this;
    if (BuyButton::UIBuyButton* cancel = m_noBtn.Get()) {
        cancel->Setup(BuyButton::BuyButtonSetting(
            QuarnLocalization::Get("Common_Cancel"),
            [self] {
                if (RenamePanel* live = self.Get()) {
                    live->ClosePanel();
                }
            },
            BuyButton::ButtonColor::Red));
    }
    if (Engine::InputField* input = m_nameInput.Get()) {
        input->SetCharacterLimit(MaxNameLength);
    }
}

void RenamePanel::OnEnable() {
    Prepare();
}

void RenamePanel::OnOpenPanel() {
    // The template's first enabling comes before its controls are set: an opening prepares again.
    Prepare();
}

void RenamePanel::Prepare() {
    Engine::InputField* input = m_nameInput.Get();
    if (input != nullptr) {
        input->SetText("");
    }
    const Common::GameSave* save = Common::GameSaveManager::CurrentSave();
    // The rename is open while the counter is 0, and also when no save is loaded.
    const bool open =
        save == nullptr || save->DailyLimitPurchaseTimes.GetValueOrDefault(kCounterKey) == 0;
    Engine::Ref<RenamePanel> self = this;
    BuyButton::BuyButtonSetting confirm(
        QuarnLocalization::Get("Common_Confirm"),
        [self] {
            if (RenamePanel* live = self.Get()) {
                live->DoubleCheck();
            }
        },
        open ? BuyButton::ButtonColor::Yellow : BuyButton::ButtonColor::Gray);
    if (BuyButton::UIBuyButton* yes = m_yesBtn.Get()) {
        yes->Setup(confirm);
        // A locked button carries the reason as its message; an open one carries none.
        yes->SetButtonAvailable(open, open ? std::nullopt
                                           : std::optional<std::string>(
                                                 QuarnLocalization::Get("Store_OutOfDailyTimes")));
    }
    if (input == nullptr) {
        return;
    }
    input->readOnly = !open;
    Engine::SceneObject* placeholder = input->placeholder.Get();
    Engine::Text* hint =
        placeholder != nullptr ? placeholder->GetComponent<Engine::Text>() : nullptr;
    // Only the name goes through EscapeRichText. The lock notice must keep its colour tag intact,
    // or it would not turn red.
    if (hint != nullptr) {
        // The stored name is the player's own choice, yet it passed through the server: defused.
        hint->SetText(open ? Lobby::EscapeRichText(save != nullptr
                                                       ? save->PlayerName.Value().value_or("")
                                                       : std::string())
                           : "<color=#F22>" + QuarnLocalization::Get("Store_OutOfDailyTimes"));
    }
}

// The checks run from empty to length to characters and stop at the first failure, so a name that
// is both too long and badly spelled gets just the length toast. An accepted name is never empty,
// which leaves the empty string free to mean refusal.
std::string RenamePanel::CheckedName() const {
    const Engine::InputField* input = m_nameInput.Get();
    const std::string name = Lobby::Trim(input != nullptr ? input->GetText() : std::string());
    if (name.empty()) {
        Bus::Send<Bus::Toast>(QuarnLocalization::Get("Rename_Empty"));
        return {};
    }
    // Counted in UTF-16 units: 15 letters and one emoji are 16 characters but 17 units, and are
    // refused.
    if (Lobby::Utf16Length(name) > MaxNameLength) {
        Bus::Send<Bus::Toast>(
            fmt::format(fmt::runtime(QuarnLocalization::Get("Rename_LengthLimit")), MaxNameLength));
        return {};
    }
    if (!IsValidName(name)) {
        Bus::Send<Bus::Toast>(QuarnLocalization::Get("Rename_SpecialChar"));
        return {};
    }
    return name;
}

void RenamePanel::DoubleCheck() {
    const std::string name = CheckedName();
    if (name.empty()) {
        return;
    }
    Engine::Ref<RenamePanel> self = this;
    std::vector<Dialog::DialogButtonSetting> buttons;
    buttons.emplace_back(QuarnLocalization::Get("Common_Cancel"), &ClosedBy,
                         BuyButton::ButtonColor::Red);
    buttons.emplace_back(
        QuarnLocalization::Get("Common_Confirm"),
        [self](Dialog::UIDialog* dialog) {
            // The dialog can outlive the panel, so the panel is looked up again here, while the
            // dialog is closed either way.
            if (RenamePanel* live = self.Get()) {
                live->OnConfirmName();
            }
            ClosedBy(dialog);
        },
        BuyButton::ButtonColor::Yellow);
    // The name needs no escaping here: CheckedName lets no '<' through.
    const std::string content =
        QuarnLocalization::Get("Rename_Hint") + "\n\n" +
        fmt::format(fmt::runtime(QuarnLocalization::Get("Rename_Hint2")), name);
    Dialog::DialogManager::Instance()
        ->Show(QuarnLocalization::Get("Common_Hint"), content, std::move(buttons))
        .Detach();
}

// The dialog hands over no name, so the field is read and checked afresh.
void RenamePanel::OnConfirmName() {
    const std::string name = CheckedName();
    if (name.empty()) {
        return;
    }
    // Stored only on the server's word: a refused name must not stand in the save (and be
    // shown) while the boards keep the old one.
    Network::NetworkManager::Instance()->RenamePlayer(
        name,
        [name] {
            // The save is fetched when the answer arrives, not when the request is sent. The
            // callback captures the name by value and not the panel, which is closed by then.
            if (Common::GameSave* save = Common::GameSaveManager::CurrentSave()) {
                save->PlayerName.SetValue(name);
                // The first accepted rename takes the counter from 0 to 1, and Prepare then shows
                // the panel locked until the counter is cleared.
                save->DailyLimitPurchaseTimes.Set(
                    kCounterKey,
                    Framework::AttributeValueTraits<std::int32_t>::SaturatingSum(
                        save->DailyLimitPurchaseTimes.GetValueOrDefault(kCounterKey), 1));
            }
        },
        [](const std::string& why) {
            // The old name stands; the player learns why the new one did not.
            Bus::Send<Bus::Toast>(
                fmt::format(fmt::runtime(QuarnLocalization::Get("Rename_Refused")),
                            Lobby::EscapeRichText(Engine::Json::Excerpt(why, 80))));
        });
    // Closes without waiting for the server; the outcome reaches the player through the save or a
    // toast.
    ClosePanel();
}

}  // namespace Quarn::UI
