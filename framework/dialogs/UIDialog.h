// UIDialog: a modal dialog with a title, a text, buy-button slots, an item row and a close button.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/assets/ObjectTemplate.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "framework/dialogs/DialogButtonSetting.h"
#include "framework/save/QuarnItem.h"

namespace Engine {
class Button;
class RectTransform;
class SceneObject;
class Text;
class Toggle;
class VerticalLayoutGroup;
}  // namespace Engine

namespace Quarn::BuyButton {
class UIBuyButton;
}

namespace Quarn::Dialog {

/// The component on a dialog template's root. DialogManager makes the dialog and calls one of
/// the Setup forms; the dialog then stays until something destroys it: a button's dialog
/// action or the close action calling ClosePanel, or a background press when a close action
/// was given. Slots beyond the settings are hidden, settings beyond the slots ignored. The
/// checkbox row shows only after AddCheckbox. Main thread only.
class UIDialog : public Engine::Component {
public:
    using CloseAction = std::function<void(UIDialog*)>;

    // --- set by the dialog's template ------------------------------------------------------
    Engine::Ref<Engine::Text> dialogTitle;
    Engine::Ref<Engine::Text> dialogContent;
    /// The button slots, in order.
    std::vector<Engine::Ref<BuyButton::UIBuyButton>> buyButtons;
    /// Holds the item row.
    Engine::Ref<Engine::RectTransform> itemsRoot;
    Engine::Ref<Engine::Button> closeButton;
    /// The dialog body's column, whose bottom padding leaves room for the buttons.
    Engine::Ref<Engine::VerticalLayoutGroup> m_verticalLayoutGroup;
    /// The item view template of the item row (its root carries a UIItem).
    Engine::ObjectTemplate itemPrefab;
    Engine::Ref<Engine::SceneObject> m_checkboxGO;
    Engine::Ref<Engine::Text> m_checkboxText;
    Engine::Ref<Engine::Toggle> m_checkbox;

    /// Title, text and items without buttons; a close button when onClickClose is given.
    void Setup(std::string title, std::string content, CloseAction onClickClose,
               std::optional<std::vector<Common::QuarnItem>> items);
    /// Title, text, buttons from buttonArgs and items; a close button when onClickClose is
    /// given.
    void Setup(std::string title, std::string content, CloseAction onClickClose,
               std::vector<DialogButtonSetting> buttonArgs,
               std::optional<std::vector<Common::QuarnItem>> items);
    /// The form above without a close action.
    void Setup(std::string title, std::string content, std::vector<DialogButtonSetting> buttonArgs,
               std::optional<std::vector<Common::QuarnItem>> items);

    /// Destroys the dialog's object at once (no animation).
    void ClosePanel();
    /// Shows the checkbox row with the text.
    void AddCheckbox(std::string checkBoxText);
    /// Whether the checkbox is ticked.
    bool IsCheckboxEnable() const;
    /// A press on the background: closes the dialog when a close action was given (without
    /// calling it).
    void OnClickBG();

    /// Whether a background press closes the dialog.
    bool CanClickBGClose() const { return canClickBGClose; }

private:
    void SetTexts(const std::string& title, const std::string& content);
    void SetItems(const std::optional<std::vector<Common::QuarnItem>>& items);
    void SetBottomPadding(float bottom);
    void SetupCloseButton(CloseAction onClickClose);
    void RebuildLayout();

    bool canClickBGClose = false;
};

}  // namespace Quarn::Dialog
