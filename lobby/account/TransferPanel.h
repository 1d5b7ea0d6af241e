// TransferPanel: moves the account to another device with a one-time code, or receives one.
#pragma once

#include <string>

#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"
#include "framework/panels/UIPanel.h"

namespace Engine {
class InputField;
class Text;
}  // namespace Engine

namespace Quarn::Lobby {

/// To another device: the save is backed up on the game server, which answers with a code
/// valid for five minutes; leaving the screen afterwards restarts the game at the login, since
/// the account now belongs to the other device. To this device: a code is redeemed for the
/// account's save, which replaces this device's save (keeping this device's code), takes over
/// the account's user id, is written, and the game restarts into it.
class TransferPanel : public UI::UIPanel {
public:
    Engine::Ref<Engine::SceneObject> m_StartView;
    Engine::Ref<Engine::SceneObject> m_TransferToOtherView;
    Engine::Ref<Engine::SceneObject> m_TransferToThisView;
    Engine::Ref<Engine::InputField> m_TransferToThisInput;
    Engine::Ref<Engine::Text> m_TransferToOtherCode;
    Engine::Ref<Engine::Text> m_countDown;

    void OnStatTransferToOther();
    void OnStatTransferToThis();
    /// Asks for confirmation, then redeems the typed code.
    void OnConfirmTransfer();
    void OnCancelTransfer();
    /// Redeems code (trimmed) without asking.
    void ConfirmTransfer(const std::string& code);
    /// Leaves every scene for the login, which runs again.
    void RestartGame();

    bool IsTransfering() const { return m_IsTransfering; }

protected:
    void OnOpenPanel() override;

private:
    void ShowView(Engine::SceneObject* view);
    void OnCodeReceived(const std::string& code);
    void OnBackupError(const std::string& message);
    void OnBackupNoReply(const std::string& why);
    void OnRedeemFailed(const std::string& status);
    void OnRedeemed(const std::string& userGuid, const std::string& saveText);

    bool m_IsTransfering = false;
};

}  // namespace Quarn::Lobby
