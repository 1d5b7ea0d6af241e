// UIDialog: a modal dialog with a title, a text, buy-button slots, an item row and a close button.
#include "framework/dialogs/UIDialog.h"

#include <utility>

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/layout/LayoutRebuilder.h"
#include "engine/ui/layout/VerticalLayoutGroup.h"
#include "engine/ui/widgets/Button.h"
#include "engine/ui/widgets/Toggle.h"
#include "framework/buybuttons/UIBuyButton.h"
#include "framework/items/UIItem.h"

namespace Quarn::Dialog {

namespace {

// Room below the body's content: a dialog without buttons needs only a margin.
constexpr float kPaddingWithoutButtons = 60.0f;
// Chosen by the Setup overload and not by the number of buttons, so an empty button list gets this
// padding as well.
constexpr float kPaddingWithButtons = 200.0f;

}  // namespace

void UIDialog::SetTexts(const std::string& title, const std::string& content) {
    if (dialogTitle) {
        dialogTitle->SetText(title);
    }
    if (dialogContent) {
        // Empty content hides the text object instead of leaving a blank one. The other branch
        // switches it on again in case it was hidden before.
        if (content.empty()) {
            dialogContent->GetSceneObject().SetActive(false);
        } else {
            dialogContent->GetSceneObject().SetActive(true);
            dialogContent->SetText(content);
        }
    }
}

void UIDialog::SetItems(const std::optional<std::vector<Common::QuarnItem>>& items) {
    if (!itemsRoot) {
        if (items && !items->empty()) {
            Engine::Log::Error("UIDialog: no item row to show {} items in", items->size());
        }
        return;
    }
    // No list hides the row; a list that is present but empty leaves the row as it is and adds
    // nothing.
    if (!items) {
        itemsRoot->GetSceneObject().SetActive(false);
        return;
    }
    // Checked once before the loop, so a missing template gives one error for the whole list and
    // not one for each item.
    if (!items->empty() && !itemPrefab.IsValid()) {
        Engine::Log::Error("UIDialog: no item template to show {} items with", items->size());
        return;
    }
    for (const Common::QuarnItem& item : *items) {
        std::string error;
        Engine::SceneObject* made =
            itemPrefab.Instantiate(GetWorld(), &itemsRoot->GetSceneObject(), &error);
        if (made == nullptr) {
            Engine::Log::Error("UIDialog: could not make an item view for {}: {}", item.ItemName(),
                               error);
            // One failed view does not keep the remaining items from being shown.
            continue;
        }
        if (auto* view = made->GetComponent<Common::UIItem>()) {
            view->Setup(item, std::nullopt);
        } else {
            Engine::Log::Error("UIDialog: the item template \"{}\" has no UIItem",
                               itemPrefab.Key());
        }
    }
}

void UIDialog::SetBottomPadding(float bottom) {
    if (m_verticalLayoutGroup) {
        // The whole padding is copied and only the bottom changed, so the other sides keep the
        // template's values.
        Engine::Padding padding = m_verticalLayoutGroup->padding;
        padding.bottom = bottom;
        m_verticalLayoutGroup->SetPadding(padding);
    }
}

void UIDialog::RebuildLayout() {
    // The body sizes itself to a text that wraps: lay it out now, at its final width, so the
    // first frame already shows every line in its place.
    if (m_verticalLayoutGroup) {
        if (auto* rect =
                m_verticalLayoutGroup->GetSceneObject().GetComponent<Engine::RectTransform>()) {
            Engine::LayoutRebuilder::ForceRebuildLayoutImmediate(*rect);
        }
    }
}

void UIDialog::SetupCloseButton(CloseAction onClickClose) {
    // An empty action means a dialog without a close button, so the button is hidden and nothing
    // is registered.
    if (!onClickClose) {
        if (closeButton) {
            closeButton->GetSceneObject().SetActive(false);
        }
        return;
    }
    if (closeButton) {
        closeButton->GetSceneObject().SetActive(true);
        // Listeners from an earlier setup are dropped first; otherwise one click would run the old
        // action as well as the new one.
        closeButton->onClick.Clear();
        Engine::Ref<UIDialog> self(this);
        // The listener does not close the dialog itself. It passes the dialog to the caller's
        // action, which decides when to call ClosePanel.
        closeButton->onClick.Add([self, action = std::move(onClickClose)] {
            if (self) {
                action(self.Get());
            }
        });
    }
    canClickBGClose = true;
}

void UIDialog::Setup(std::string title, std::string content, CloseAction onClickClose,
                     std::optional<std::vector<Common::QuarnItem>> items) {
    SetTexts(title, content);
    // This form takes no button settings, so the slots that the template brings along are switched
    // off.
    for (const auto& slot : buyButtons) {
        if (slot) {
            slot->GetSceneObject().SetActive(false);
        }
    }
    SetBottomPadding(kPaddingWithoutButtons);
    SetItems(items);
    SetupCloseButton(std::move(onClickClose));
    // Must stay the last step: texts, items and padding all change the size of the body that is
    // laid out here.
    RebuildLayout();
}

void UIDialog::Setup(std::string title, std::string content, CloseAction onClickClose,
                     std::vector<DialogButtonSetting> buttonArgs,
                     std::optional<std::vector<Common::QuarnItem>> items) {
    SetTexts(title, content);
    Engine::Ref<UIDialog> self(this);
    // Slots and settings are paired by index. With three slots and two settings, slots 0 and 1 are
    // filled and slot 2 is hidden. Settings past the last slot are not shown, and an empty slot is
    // skipped together with the setting of its index.
    for (std::size_t i = 0; i < buyButtons.size(); ++i) {
        BuyButton::UIBuyButton* slot = buyButtons[i].Get();
        if (slot == nullptr) {
            continue;
        }
        const bool shown = i < buttonArgs.size();
        slot->GetSceneObject().SetActive(shown);
        if (!shown) {
            continue;
        }
        DialogButtonSetting& setting = buttonArgs[i];
        // A setting without a dialog action still gets the wrapper below, so onClickAction is
        // never empty afterwards. This flag remembers the difference.
        const bool hasAction = static_cast<bool>(setting.onDialogClickAction);
        // The button's own handling runs first and ends with this plain action, so the
        // dialog action sees a finished payment.
        setting.onClickAction = [self, action = setting.onDialogClickAction] {
            if (action && self) {
                action(self.Get());
            }
        };
        slot->Setup(setting);
        if (!hasAction) {
            // Comes after the slot's own Setup, so that this has the last word on whether the
            // button is available.
            slot->SetButtonAvailable(false, std::nullopt);
        }
    }
    SetItems(items);
    SetBottomPadding(kPaddingWithButtons);
    SetupCloseButton(std::move(onClickClose));
    RebuildLayout();
}

void UIDialog::Setup(std::string title, std::string content,
                     std::vector<DialogButtonSetting> buttonArgs,
                     std::optional<std::vector<Common::QuarnItem>> items) {
    // The empty close action makes SetupCloseButton hide the close button; everything else is
    // shared with the form above.
    Setup(std::move(title), std::move(content), CloseAction{}, std::move(buttonArgs),
          std::move(items));
}

void UIDialog::ClosePanel() {
    // Destroys the whole dialog object, so callers should keep no plain pointer to the dialog
    // beyond this call.
    GetSceneObject().Destroy();
}

void UIDialog::AddCheckbox(std::string checkBoxText) {
    // Independent of the Setup forms: a caller adds the checkbox to the dialog that Show gave it.
    // Parts absent from the template are passed over.
    if (m_checkboxGO) {
        m_checkboxGO->SetActive(true);
    }
    if (m_checkboxText) {
        m_checkboxText->SetText(std::move(checkBoxText));
    }
}

bool UIDialog::IsCheckboxEnable() const {
    // A template without a checkbox counts as not ticked.
    return m_checkbox && m_checkbox->IsOn();
}

void UIDialog::OnClickBG() {
    if (canClickBGClose) {
        ClosePanel();
    }
}

}  // namespace Quarn::Dialog
