// TransferPanel: moves the account to another device with a one-time code, or receives one.
#include "lobby/account/TransferPanel.h"

#include <fmt/format.h>

#include "engine/core/Log.h"
#include "engine/core/SceneManager.h"
#include "engine/core/World.h"
#include "engine/services/Json.h"
#include "engine/ui/Text.h"
#include "engine/ui/widgets/InputField.h"
#include "framework/clock/TimeManager.h"
#include "framework/dialogs/DialogButtonSetting.h"
#include "framework/dialogs/DialogManager.h"
#include "framework/dialogs/UIDialog.h"
#include "framework/events/BusEvents.h"
#include "framework/keeper/GameSaveManager.h"
#include "framework/online/NetworkManager.h"
#include "framework/online/NetworkRecords.h"
#include "framework/save/GameSave.h"
#include "framework/text/QuarnLocalization.h"
#include "framework/widgets/CountDownText.h"
#include "lobby/account/AccountText.h"

namespace Quarn::Lobby {
namespace {

using Localization::QuarnLocalization;

// Moves an account between devices from one panel with three views. Giving away backs the save up
// through the network manager and shows the returned code with a countdown; receiving redeems a
// typed code after a confirm dialog, loads the returned save and restarts at the login scene.
// Network replies reach the panel through a Ref and do nothing once it is gone. m_IsTransfering is
// set when a backup starts, cleared by opening the panel, a failed backup or a redeem reply, and
// decides whether a cancel also restarts the game.
constexpr int kRestartPriority = 100;

// An unset save value becomes an empty string, so the requests and messages built here need no
// optional handling.
std::string SaveText(const std::optional<std::string>& value) {
    return value.value_or(std::string());
}

}  // namespace

// Compares by pointer, so at most one view is left active; a view missing from the template is
// skipped.
void TransferPanel::ShowView(Engine::SceneObject* view) {
    for (Engine::SceneObject* each :
         {m_StartView.Get(), m_TransferToOtherView.Get(), m_TransferToThisView.Get()}) {
        if (each != nullptr) {
            each->SetActive(each == view);
        }
    }
}

void TransferPanel::OnOpenPanel() {
    m_IsTransfering = false;
    ShowView(m_StartView.Get());
}

void TransferPanel::OnStatTransferToOther() {
    ShowView(m_TransferToOtherView.Get());
    // From here on a cancel restarts the game, even after the code has arrived, because
    // OnCodeReceived leaves the flag set.
    m_IsTransfering = true;
    if (Engine::Text* code = m_TransferToOtherCode.Get()) {
        code->SetText("......");
    }
    Common::GameSaveManager* keeper = Common::GameSaveManager::Current();
    const Common::GameSave* save = keeper != nullptr ? keeper->SaveData() : nullptr;
    if (save == nullptr) {
        Engine::Log::Error("TransferPanel: there is no save to back up");
        return;
    }
    // The reply can come after the player has closed the panel, so the callbacks capture a Ref and
    // look the panel up again instead of holding a bare this.
    Engine::Ref<TransferPanel> self = this;
    Network::NetworkManager::Instance()->BackupSaveData(
        SaveText(save->UserID.Value()), keeper->GetSaveString(),
        SaveText(save->DeviceRandomID.Value()),
        [self](const std::string& code) {
            if (TransferPanel* live = self.Get()) {
                live->OnCodeReceived(code);
            }
        },
        [self](const std::string& message) {
            if (TransferPanel* live = self.Get()) {
                live->OnBackupError(message);
            }
        },
        [self](const std::string& why) {
            if (TransferPanel* live = self.Get()) {
                live->OnBackupNoReply(why);
            }
        });
}

// The localized text is a format string known only at run time, hence fmt::runtime. The reason is
// escaped last, after the excerpt is taken, so that no cut can part a '<' from the zero-width
// space behind it.
void TransferPanel::OnBackupNoReply(const std::string& why) {
    // No code will come: say so instead of leaving "......" standing.
    Dialog::DialogManager::Instance()->Toast(
        fmt::format(fmt::runtime(QuarnLocalization::Get("Setting_TransferDevice_NoReply")),
                    EscapeRichText(Engine::Json::Excerpt(why, 80))));
    m_IsTransfering = false;
    ShowView(m_StartView.Get());
}

void TransferPanel::OnCodeReceived(const std::string& code) {
    if (Engine::Text* text = m_TransferToOtherCode.Get()) {
        text->SetText(EscapeRichText(code));
    }
    if (Engine::Text* countDown = m_countDown.Get()) {
        Engine::SceneObject& object = countDown->GetSceneObject();
        UI::CountDownText* timer = object.GetComponent<UI::CountDownText>();
        // A second code in the same panel reuses the timer already on the object, so two
        // countdowns never write to one label.
        if (timer == nullptr) {
            timer = &object.AddComponent<UI::CountDownText>();
        }
        // The limit is 300 seconds from the code's arrival here: a code received at 12:00:00
        // counts down to 12:05:00.
        timer->Setup(Framework::TimeManager::Instance()->GetNow().AddSeconds(5 * 60),
                     QuarnLocalization::Get("Setting_TransferDevice_TimeLimit"));
    }
}

// The server's message is ignored; each refused backup shows the same toast and returns to the
// start view.
void TransferPanel::OnBackupError(const std::string&) {
    Dialog::DialogManager::Instance()->Toast(
        QuarnLocalization::Get("Setting_TransferDevice_TooFrequent"));
    m_IsTransfering = false;
    ShowView(m_StartView.Get());
}

// Leaves m_IsTransfering alone, so a cancel from this view just closes the panel unless a backup
// was started since it opened.
void TransferPanel::OnStatTransferToThis() {
    ShowView(m_TransferToThisView.Get());
}

void TransferPanel::OnConfirmTransfer() {
    const Engine::InputField* input = m_TransferToThisInput.Get();
    // A missing input field counts as empty text and ends in the same toast as a blank entry.
    const std::string code = Trim(input != nullptr ? input->GetText() : std::string());
    if (code.empty()) {
        Dialog::DialogManager::Instance()->Toast("請輸入轉移碼！");
        return;
    }
    Engine::Ref<TransferPanel> self = this;
    std::vector<Dialog::DialogButtonSetting> buttons;
    buttons.emplace_back(
        QuarnLocalization::Get("Common_Yes"),
        [self, code](Dialog::UIDialog* dialog) {
            // The dialog closes first and on its own check, so it goes away even when the panel
            // behind it no longer exists.
            if (dialog != nullptr) {
                dialog->ClosePanel();
            }
            if (TransferPanel* live = self.Get()) {
                live->ConfirmTransfer(code);
            }
        },
        BuyButton::ButtonColor::Red);
    buttons.emplace_back(
        QuarnLocalization::Get("Common_No"),
        [](Dialog::UIDialog* dialog) {
            if (dialog != nullptr) {
                dialog->ClosePanel();
            }
        },
        BuyButton::ButtonColor::Green);
    Dialog::DialogManager::Instance()->Show(
        QuarnLocalization::Get("Setting_TransferDevice"),
        QuarnLocalization::Get("Setting_TransferDevice_Comment"), std::move(buttons));
}

// Without a save the device id is sent empty. The second and third callbacks, a refusal status and
// a failure reason, both end in OnRedeemFailed.
void TransferPanel::ConfirmTransfer(const std::string& code) {
    const Common::GameSave* save = Common::GameSaveManager::CurrentSave();
    const std::string device =
        save != nullptr ? SaveText(save->DeviceRandomID.Value()) : std::string();
    Engine::Ref<TransferPanel> self = this;
    Network::NetworkManager::Instance()->RedeemTransferCode(
        Trim(code), device,
        [self](const Network::SaveRedeemResult& result) {
            if (TransferPanel* live = self.Get()) {
                live->OnRedeemed(result.user_guid, result.save_data);
            }
        },
        [self](const std::string& status) {
            if (TransferPanel* live = self.Get()) {
                live->OnRedeemFailed(status);
            }
        },
        [self](const std::string& why) {
            if (TransferPanel* live = self.Get()) {
                live->OnRedeemFailed(why);
            }
        });
}

// Also called by OnRedeemed when the received save cannot be loaded, so the text may come from the
// server or from the local keeper. The panel stays open behind the dialog for another try.
void TransferPanel::OnRedeemFailed(const std::string& status) {
    Dialog::UIDialog::CloseAction close = [](Dialog::UIDialog* dialog) {
        if (dialog != nullptr) {
            dialog->ClosePanel();
        }
    };
    Dialog::DialogManager::Instance()->Show(
        QuarnLocalization::Get("Common_OhShit"),
        fmt::format(fmt::runtime(QuarnLocalization::Get("Setting_TransferDevice_Fail")),
                    EscapeRichText(Engine::Json::Excerpt(status, 200))),
        close, std::vector<Dialog::DialogButtonSetting>{});
}

void TransferPanel::OnRedeemed(const std::string&, const std::string& saveText) {
    Engine::Log::Info("✅ 換機成功，重新載入存檔");
    m_IsTransfering = false;
    Common::GameSaveManager* keeper = Common::GameSaveManager::Current();
    // This default is shown only when there is no keeper: the || then skips the load, which
    // otherwise receives the string to fill in its own reason.
    std::string refusal = "there is no save keeper";
    if (keeper == nullptr || !keeper->LoadGameFromServer(saveText, &refusal)) {
        // This device's save is untouched; the player sees why the transfer did not happen.
        OnRedeemFailed(refusal);
        return;
    }
    // Read after the load, so the id and name below belong to the received account and not to the
    // one this device held before.
    const Common::GameSave* save = keeper->SaveData();
    // The keeper has stored the new account's id beside its save; the panel writes no key.
    const std::string newID = SaveText(save->UserID.Value());
    Network::NetworkManager::Instance()->SetNewID(newID);
    keeper->SaveGame();
    // Should the game die on the way through the login, its next start must find the new
    // account on disk, not the one that was given away.
    keeper->WaitForSave();
    Bus::Send<Bus::NotifyDiscord_Transfer>(QuarnLocalization::Get(fmt::format(
        "Player {0}({1}) transfer to new device", SaveText(save->PlayerName.Value()), newID)));
    RestartGame();
}

// Restarts only while a backup is pending or its code has been handed out; otherwise cancelling is
// a plain close.
void TransferPanel::OnCancelTransfer() {
    ClosePanel();
    if (m_IsTransfering) {
        m_IsTransfering = false;
        RestartGame();
    }
}

// Both leave events go out before the load is requested, so listeners hear of the departure before
// the login scene starts to replace the current one.
void TransferPanel::RestartGame() {
    Bus::Send<Bus::OnLeaveInLobby>();
    Bus::Send<Bus::OnLeaveInGame>();
    GetWorld().GetSceneManager().LoadSceneAsync("Login", Engine::LoadMode::Single,
                                                kRestartPriority);
}

}  // namespace Quarn::Lobby
