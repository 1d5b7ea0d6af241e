// Tests of dialogs: how each Show form sets a dialog up, its buttons, close roads and checkbox.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "engine/core/LogCapture.h"
#include "engine/ui/layout/VerticalLayoutGroup.h"
#include "engine/ui/widgets/Button.h"
#include "engine/ui/widgets/Toggle.h"
#include "framework/buybuttons/UIBuyButton.h"
#include "framework/items/UIItem.h"
#include "tests/framework/dialogs/DialogFixture.h"

namespace Quarn::Testing {
namespace {

using BuyButton::ButtonColor;
using Common::QuarnItem;
using Dialog::DialogButtonSetting;
using Dialog::UIDialog;

// These tests open dialogs through the manager's Show forms, wait for the task that yields the
// dialog, and then act on its slots, close button, background and checkbox. Button and close
// actions are plain callbacks that write into variables of the test, so those variables must
// outlive the dialog's last press. Closing takes effect over a frame, which is why a frame is
// stepped before a test asks whether the dialog is gone. That question goes through a Ref, because
// the raw pointer dangles once the dialog is destroyed.
class UIDialogTest : public DialogFixture {
protected:
    // Setting i is labelled "B" plus i and appends that same text when pressed, so the recorded
    // list shows both which slots ran and in what order. The actions write through the given
    // pointer, so null may be passed only if no button will be pressed.
    static std::vector<DialogButtonSetting> Buttons(int count, std::vector<std::string>* pressed) {
        std::vector<DialogButtonSetting> settings;
        for (int i = 0; i < count; ++i) {
            settings.emplace_back(
                "B" + std::to_string(i),
                [pressed, i](UIDialog*) { pressed->push_back("B" + std::to_string(i)); },
                ButtonColor::Green);
        }
        return settings;
    }
    // The result has one entry for each slot of the dialog, and a slot that is not set counts as
    // not shown.
    static std::vector<bool> SlotsShown(const UIDialog& dialog) {
        std::vector<bool> shown;
        for (const auto& slot : dialog.buyButtons) {
            shown.push_back(slot && slot->GetSceneObject().ActiveSelf());
        }
        return shown;
    }
    // Inactive views are counted too, so leftovers that are merely hidden would be noticed.
    static int ItemViews(const UIDialog& dialog) {
        return static_cast<int>(dialog.itemsRoot->GetSceneObject()
                                    .GetComponentsInChildren<Common::UIItem>(true)
                                    .size());
    }
};

// Each value stands for one overload of Show. ButtonsOnly takes no close action, so a case using
// it must have withClose false.
enum class Form { NoButtons, ButtonsWithClose, ButtonsOnly };

struct SetupCase {
    const char* name;
    Form form;
    int settings;
    // An absent list and an empty one differ: -1 hides the item row, while 0 shows the row with no
    // views in it.
    int items;  // -1: no item list at all
    bool withClose;
    std::vector<bool> slotsShown;
    // The padding depends on whether there are buttons: 60 without them, 200 with them, whatever
    // their number.
    float bottomPadding;
    bool itemRowShown;
};

// Each case opens one dialog, checks its layout, presses the shown slots and closes it again. For
// example, five settings on four slots show all four and record B0 to B3, while the fifth setting,
// B4, appears nowhere.
TEST_F(UIDialogTest, EachShowFormSetsUpSlotsItemsPaddingAndTheCloseButton) {
    const std::vector<SetupCase> cases = {
        {"no buttons, no items",
         Form::NoButtons,
         0,
         -1,
         false,
         {false, false, false, false},
         60,
         false},
        {"no buttons, an empty item list",
         Form::NoButtons,
         0,
         0,
         true,
         {false, false, false, false},
         60,
         true},
        {"two settings on four slots",
         Form::ButtonsWithClose,
         2,
         2,
         true,
         {true, true, false, false},
         200,
         true},
        {"a fifth setting is ignored",
         Form::ButtonsOnly,
         5,
         -1,
         false,
         {true, true, true, true},
         200,
         false},
    };
    for (const SetupCase& c : cases) {
        SCOPED_TRACE(c.name);
        std::optional<std::vector<QuarnItem>> items;
        if (c.items >= 0) {
            // This makes the optional hold an empty list, which is what sets a count of 0 apart
            // from no list at all.
            items.emplace();
            for (int i = 0; i < c.items; ++i) {
                items->emplace_back("Currency_Gold", Framework::Decimal(100 + i));
            }
        }
        std::vector<std::string> pressed;
        // An empty function stands for no close action. The dialog then hides its close button and
        // refuses to close on a background press.
        auto onClose = c.withClose ? [](UIDialog* dialog) { dialog->ClosePanel(); }
                                   : std::function<void(UIDialog*)>();
        // The form without buttons is given an empty text on purpose, so that the hiding of the
        // text is tested along with it.
        Engine::Task<UIDialog*> task =
            c.form == Form::NoButtons ? manager_->Show("Title", "", onClose, items)
            : c.form == Form::ButtonsWithClose
                ? manager_->Show("Title", "Text", onClose, Buttons(c.settings, &pressed), items)
                : manager_->Show("Title", "Text", Buttons(c.settings, &pressed), items);
        UIDialog* dialog = Await(task);
        ASSERT_NE(dialog, nullptr);

        EXPECT_EQ(dialog->dialogTitle->GetText(), "Title");
        EXPECT_EQ(dialog->dialogContent->GetSceneObject().ActiveSelf(), c.form != Form::NoButtons)
            << "an empty text hides the text";
        EXPECT_EQ(SlotsShown(*dialog), c.slotsShown);
        EXPECT_EQ(dialog->m_verticalLayoutGroup->padding.bottom, c.bottomPadding);
        EXPECT_EQ(dialog->itemsRoot->GetSceneObject().ActiveSelf(), c.itemRowShown);
        EXPECT_EQ(ItemViews(*dialog), std::max(c.items, 0));
        EXPECT_EQ(dialog->closeButton->GetSceneObject().ActiveSelf(), c.withClose);
        EXPECT_EQ(dialog->CanClickBGClose(), c.withClose);
        EXPECT_FALSE(dialog->m_checkboxGO->ActiveSelf());

        // The actions only record and leave the dialog open, so the slots can be pressed one after
        // another on the same dialog.
        for (std::size_t i = 0; i < dialog->buyButtons.size(); ++i) {
            if (c.slotsShown[i]) {
                dialog->buyButtons[i]->Click();
            }
        }
        std::vector<std::string> expected;
        for (int i = 0; i < std::min(c.settings, 4); ++i) {
            expected.push_back("B" + std::to_string(i));
        }
        EXPECT_EQ(pressed, expected) << "each slot runs its own setting's action";
        // The dialog has to go before the iteration ends, as its button actions point at this
        // iteration's list.
        dialog->ClosePanel();
        Frame();
    }
}

// A setting with a null action still takes up its slot, but the button is neither available nor
// open to presses.
TEST_F(UIDialogTest, ASlotWithoutADialogActionIsShownButUnavailable) {
    std::vector<DialogButtonSetting> settings;
    settings.emplace_back(
        "Acts", [](UIDialog*) {}, ButtonColor::Green);
    settings.emplace_back("Idle", nullptr, ButtonColor::Gray);
    auto task = manager_->Show("Title", "Text", settings);
    UIDialog* dialog = Await(task);
    ASSERT_NE(dialog, nullptr);
    EXPECT_TRUE(dialog->buyButtons[0]->IsButtonAvailable());
    EXPECT_TRUE(dialog->buyButtons[1]->GetSceneObject().ActiveSelf());
    EXPECT_FALSE(dialog->buyButtons[1]->IsButtonAvailable());
    EXPECT_FALSE(dialog->buyButtons[1]->IsInteractable()) << "no hint: the button ignores presses";
}

// In C++ a text literal converts to bool more readily than to std::string. With a constructor that
// takes a bool for advertisement buttons, "Cancel" could quietly become one of those; the first
// setting guards against that, and the second shows that a real bool still selects the
// advertisement type.
TEST_F(UIDialogTest, ATextButtonWrittenAsALiteralStaysATextButton) {
    std::vector<DialogButtonSetting> settings;
    settings.emplace_back(
        "Cancel", [](UIDialog* dialog) { dialog->ClosePanel(); }, ButtonColor::Red);
    settings.emplace_back(
        true, [](UIDialog* dialog) { dialog->ClosePanel(); }, ButtonColor::Green);
    EXPECT_EQ(settings[0].buttonType, BuyButton::BuyButtonType::Normal);
    EXPECT_EQ(settings[0].buttonText, "Cancel");
    EXPECT_EQ(settings[1].buttonType, BuyButton::BuyButtonType::Advertisement);
    auto task = manager_->Show("Title", "Text", settings);
    UIDialog* dialog = Await(task);
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->buyButtons[0]->nbText->GetText(), "Cancel");
}

// The two ways of closing differ. The close button only runs the close action, which must close
// the panel itself, so one call is counted. A background press closes the dialog without running
// that action, so the count stays 0, and it does so only when a close action was given.
TEST_F(UIDialogTest, CloseButtonCallsTheCloseActionAndABackgroundPressClosesOnlyWhenAllowed) {
    struct Case {
        const char* name;
        bool withClose;
        bool pressClose;  // else a press on the shade beside the box
        bool closed;
        int closeCalls;
    };
    const Case cases[] = {
        {"close button", true, true, true, 1},
        {"background with a close action", true, false, true, 0},
        {"background without a close action", false, false, false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        int closeCalls = 0;
        std::function<void(UIDialog*)> onClose;
        if (c.withClose) {
            onClose = [&closeCalls](UIDialog* dialog) {
                ++closeCalls;
                dialog->ClosePanel();
            };
        }
        auto task = manager_->Show("Title", "Text", onClose);
        UIDialog* dialog = Await(task);
        ASSERT_NE(dialog, nullptr);
        // The reference is taken before the press, as the dialog may be destroyed by the time it
        // is checked.
        Engine::Ref<UIDialog> ref(dialog);
        if (c.pressClose) {
            dialog->closeButton->Click();
        } else {
            Tap({0.0f, 900.0f});  // the top of the screen, far above the box
        }
        Frame();
        EXPECT_EQ(!ref, c.closed);
        EXPECT_EQ(closeCalls, c.closeCalls);
        // The button behind fills its whole canvas, so any press let through by the dialog would
        // be counted. The count is not reset between cases.
        EXPECT_EQ(behindClicks_, 0) << "a dialog takes every press meant for what lies behind";
        // A dialog that refused to close is closed by hand, or it would lie over the screen and
        // take presses meant for another case.
        if (ref) {
            ref->ClosePanel();
            Frame();
        }
    }
}

TEST_F(UIDialogTest, APressOnTheBoxItselfIsNoBackgroundPress) {
    // A close action is given so that a background press would close the dialog. Without it the
    // dialog would stay open anyway and the test would prove nothing.
    auto task = manager_->Show("Title", "Text", [](UIDialog* dialog) { dialog->ClosePanel(); });
    UIDialog* dialog = Await(task);
    ASSERT_NE(dialog, nullptr);
    Engine::Ref<UIDialog> ref(dialog);
    Tap({-300.0f, 0.0f});  // inside the box, away from its buttons
    Frame();
    EXPECT_TRUE(ref);
}

// The balance starts at 500 and the price is 200, so an action that runs after the payment reads
// 300. Run before it, the action would read 500.
TEST_F(UIDialogTest, AButtonActionRunsAfterThePaymentAndClosesTheDialog) {
    Save().SetValue("Currency_Gold", 500, "Test");
    // No balance in this test can be -1, so this value at the end means that the action never ran.
    std::int64_t goldSeenByAction = -1;
    std::vector<DialogButtonSetting> settings;
    settings.emplace_back(
        "Currency_Gold", Framework::Decimal(200), "Test",
        [this, &goldSeenByAction](UIDialog* dialog) {
            goldSeenByAction = Save().GetValue("Currency_Gold");
            dialog->ClosePanel();
        },
        ButtonColor::Yellow);
    auto task = manager_->Show("Buy", "Sure?", settings);
    UIDialog* dialog = Await(task);
    ASSERT_NE(dialog, nullptr);
    Engine::Ref<UIDialog> ref(dialog);
    Frame();  // the slot starts

    dialog->buyButtons[0]->Click();
    // The payment, the action and the closing all get this one frame to finish after the press.
    Frame();
    EXPECT_EQ(goldSeenByAction, 300) << "the price is paid before the dialog action runs";
    EXPECT_FALSE(ref) << "the action closed the dialog";
}

TEST_F(UIDialogTest, AddCheckboxShowsTheRowAndTheToggleIsRead) {
    // Null is enough for the record here because the button is never pressed.
    auto task = manager_->Show("Title", "Text", Buttons(1, nullptr));
    UIDialog* dialog = Await(task);
    ASSERT_NE(dialog, nullptr);
    // Before a checkbox is added the answer is false, so a caller may ask without knowing whether
    // the row is shown.
    EXPECT_FALSE(dialog->IsCheckboxEnable());
    dialog->AddCheckbox("Do not ask again");
    EXPECT_TRUE(dialog->m_checkboxGO->ActiveSelf());
    EXPECT_EQ(dialog->m_checkboxText->GetText(), "Do not ask again");
    dialog->m_checkbox->SetIsOn(true);
    EXPECT_TRUE(dialog->IsCheckboxEnable());
}

// Both dialogs are requested before either is awaited, so their creation overlaps. The order of
// the requests must still decide the order of siblings, where a higher index lies further in
// front.
TEST_F(UIDialogTest, LaterDialogsLieOnTopOfEarlierOnes) {
    auto first = manager_->Show("First", "", nullptr);
    auto second = manager_->Show("Second", "", nullptr);
    UIDialog* a = Await(first);
    UIDialog* b = Await(second);
    ASSERT_NE(a, nullptr);
    ASSERT_NE(b, nullptr);
    EXPECT_LT(a->GetSceneObject().SiblingIndex(), b->GetSceneObject().SiblingIndex());
}

}  // namespace
}  // namespace Quarn::Testing
