// RenamePanel: changes the player's display name, once per game day.
#pragma once

#include <string>

#include "engine/core/Ref.h"
#include "framework/panels/UIPanel.h"
#include "lobby/account/NameRules.h"

namespace Engine {
class InputField;
}
namespace Quarn::BuyButton {
class UIBuyButton;
}

namespace Quarn::UI {

/// The typed name is trimmed and checked (not empty, at most 16 UTF-16 units, only letters,
/// digits and underscores of any script), confirmed in a dialog and sent to the game server.
/// The save takes the name, and the day's rename is counted, only when the server accepts it:
/// a refused or lost rename leaves the shown name as the boards have it and the day's rename
/// still open. The counter ("Rename" in the daily purchase counts) is cleared by the clock.
class RenamePanel : public UIPanel {
public:
    static constexpr int MaxNameLength = Lobby::kMaxNameLength;
    static constexpr const char* kCounterKey = "Rename";

    Engine::Ref<BuyButton::UIBuyButton> m_yesBtn;
    Engine::Ref<BuyButton::UIBuyButton> m_noBtn;
    Engine::Ref<Engine::InputField> m_nameInput;

    static bool IsValidName(const std::string& name) { return Lobby::IsValidNameText(name); }
    /// The confirm button: checks the name and asks the player to confirm it.
    void DoubleCheck();
    /// The dialog's confirm: checks again and sends the rename.
    void OnConfirmName();

    void OnStart() override;
    void OnEnable() override;

protected:
    void OnOpenPanel() override;

private:
    /// Empties the input and offers or locks the day's rename.
    void Prepare();
    /// The trimmed input when it passes every check; otherwise empty after the toast saying why.
    std::string CheckedName() const;
};

}  // namespace Quarn::UI
