// LobbyPanelTemplates: the templates of the panels the lobby's hub loads.
#include "content/lobby/LobbyPanelTemplates.h"

#include <string>

#include "content/lobby/LobbyParts.h"
#include "content/templates/BuyButtonTemplate.h"
#include "content/templates/DialogTemplates.h"
#include "content/ui/UiParts.h"
#include "economy/questpanel/LevelUpPanel.h"
#include "engine/assets/TemplateRegistry.h"
#include "engine/core/SceneObject.h"
#include "engine/services/Localization.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/layout/HorizontalLayoutGroup.h"
#include "engine/ui/layout/VerticalLayoutGroup.h"
#include "engine/ui/widgets/Button.h"
#include "engine/ui/widgets/InputField.h"
#include "framework/buybuttons/UIBuyButton.h"
#include "framework/items/UIItem.h"
#include "framework/playstate/AppServices.h"
#include "framework/text/QuarnLocalization.h"
#include "lobby/account/LangPanel.h"
#include "lobby/account/ReportPanel.h"
#include "lobby/account/TransferPanel.h"
#include "lobby/play/UIChooseModePanel.h"
#include "lobby/play/UIGameModeItem.h"
#include "lobby/unlock/UnlockPanel.h"

namespace Quarn::Content {
namespace {

using Engine::SceneObject;
using Localization::QuarnLocalization;
using namespace LobbyUi;

/// The root of a panel (full screen) with its backdrop and a centred frame; gives the frame.
SceneObject& PanelFrame(SceneObject& root, glm::vec2 size, const std::string& title) {
    // Stretching needs a RectTransform; a root that brings its own keeps it.
    if (root.GetComponent<Engine::RectTransform>() == nullptr) {
        root.AddComponent<Engine::RectTransform>();
    }
    Ui::Rect(root).StretchToParent();
    // Made before the frame so that it lies behind it. No click handler is added, so a press
    // beside the frame does nothing through this code; the challenge panel, by contrast, closes
    // that way.
    Backdrop(root);
    SceneObject& frame = Box(root, "Frame", {0.5f, 0.5f}, size);
    Ui::Plate(frame, kPanelColor);
    // Clear of the close button in the top-right corner.
    Caption(Box(frame, "Title", {0.5f, 1.0f}, {size.x - 240.0f, 110.0f}, {0.0f, -70.0f}), title, 58,
            true);
    return frame;
}

// Adds the X button to a frame and binds it to whichever member function the panel wants for
// leaving, such as ClosePanel or OnCancelTransfer. The unlock, report and level-up panels do not
// call this and are left through their own buttons.
template <class Panel, class Method>
void CloseButton(SceneObject& frame, Panel& panel, Method close) {
    // The centre is 55 in from the right edge and half the width is 45, so the button reaches 100
    // into the frame. PanelFrame leaves 120 free on each side of the title, so the two do not
    // touch.
    Engine::Button& button = TextButton(frame, "Close", "X", {1.0f, 1.0f}, {90.0f, 90.0f},
                                        Engine::Color::FromBytes(180, 60, 60), {-55.0f, -55.0f});
    button.onClick.Add(&panel, close);
}

// Adds one more mode cell under root each time it is called and returns its item. The choose-mode
// panel receives this function itself as its cell template.
Lobby::UIGameModeItem& BuildModeCell(SceneObject& root) {
    SceneObject& cell = Ui::Child(root, "ModeCell");
    Ui::Rect(cell).SetSizeDelta({760.0f, 170.0f});
    Ui::Plate(cell, Engine::Color::FromBytes(50, 70, 100));
    auto& item = cell.AddComponent<Lobby::UIGameModeItem>();
    item.button = &cell.AddComponent<Engine::Button>();
    item.button->onClick.Add(&item, &Lobby::UIGameModeItem::OnClick);
    // The icon covers 20 to 160 from the cell's left edge. The label, 500 wide and centred at 380
    // + 80 = 460, starts at 210 and so stays clear of it.
    SceneObject& icon = Box(cell, "Icon", {0.0f, 0.5f}, {140.0f, 140.0f}, {90.0f, 0.0f});
    item.icon = &Ui::Plate(icon, Engine::Color::FromBytes(255, 255, 255), false);
    item.modeLabel =
        &Caption(Box(cell, "Label", {0.5f, 0.5f}, {500.0f, 120.0f}, {80.0f, 0.0f}), "", 48, true);
    // Despite its name this is a strip, 10 high, along the inside of the cell's bottom edge. It is
    // left active here, as is the mask.
    SceneObject& outline = Box(cell, "Outline", {0.5f, 0.0f}, {760.0f, 10.0f}, {0.0f, 5.0f});
    Ui::Plate(outline, kPlayColor, false);
    item.outline = &outline;
    // Made after the icon, label and outline so that it lies over them, and before the message so
    // that the message is not dimmed. Alpha 170 of 255 lets about a third of the cell show
    // through.
    SceneObject& mask = Ui::Child(cell, "Mask");
    Ui::Rect(mask).StretchToParent();
    Ui::Plate(mask, Engine::Color::FromBytes(0, 0, 0, 170), false);
    item.maskObj = &mask;
    // A child of the cell, not of the mask, so switching maskObj off does not hide it; the message
    // has to be emptied or hidden on its own. It is 600 wide around 460 and so begins at 160, just
    // where the icon ends.
    item.maskMsg =
        &Caption(Box(cell, "MaskMsg", {0.5f, 0.5f}, {600.0f, 100.0f}, {80.0f, 0.0f}), "", 40);
    return item;
}

// Builds the frame and an empty list only. The panel gets the list and the cell builder, and the
// cells are made from those two.
void BuildChooseModePanel(SceneObject& root) {
    auto& panel = root.AddComponent<UI::UIChooseModePanel>();
    const glm::vec2 size{860.0f, 1100.0f};
    SceneObject& frame = PanelFrame(root, size, QuarnLocalization::Get("UIChooseModePanel_Title"));
    CloseButton(frame, panel, &UI::UIChooseModePanel::ClosePanel);
    // Moved down by 50 to clear the title: the list's top is at 940 of the frame's 1100, and the
    // title's box starts at 975.
    SceneObject& list = Box(frame, "Items", {0.5f, 0.5f}, {780.0f, 880.0f}, {0.0f, -50.0f});
    auto& layout = list.AddComponent<Engine::VerticalLayoutGroup>();
    // Four cells of 170 with three gaps of 24 take 752 of the list's 880; a fifth would bring it
    // to 946.
    layout.spacing = 24.0f;
    panel.gameModeItemRoot = &list;
    panel.gameModeItemTemplate = &BuildModeCell;
}

void BuildUnlockPanel(SceneObject& root) {
    auto& panel = root.AddComponent<Lobby::UnlockPanel>();
    const glm::vec2 size{860.0f, 760.0f};
    SceneObject& frame = PanelFrame(root, size, QuarnLocalization::Get("UnlockPanel_Title"));
    // The icon reaches 110 to each side of its centre. The lock below is 90 wide and set 185 to
    // the right, so it starts at 140 and leaves a gap of 30.
    panel.m_icon = &Ui::Plate(Box(frame, "Icon", {0.5f, 0.6f}, {220.0f, 220.0f}),
                              Engine::Color::FromBytes(255, 255, 255), false);
    // Beside the icon, never over it: the icon is what the player is shown.
    panel.m_lockObj = &LockSymbol(frame, "Lock", {0.5f, 0.6f}, {90.0f, 90.0f}, {185.0f, -60.0f});
    // Both rings hang on the root and are made after the frame, so they lie over it and are not
    // bound to its size. Their alpha of 0 keeps them invisible until something raises it.
    panel.m_finalCircle = &Ui::Plate(Box(root, "Ring1", {0.5f, 0.5f}, {200.0f, 200.0f}),
                                     Engine::Color{1.0f, 1.0f, 1.0f, 0.0f}, false);
    panel.m_finalCircle2 = &Ui::Plate(Box(root, "Ring2", {0.5f, 0.5f}, {200.0f, 200.0f}),
                                      Engine::Color{1.0f, 1.0f, 1.0f, 0.0f}, false);
    panel.m_unlockTxt = &Caption(Box(frame, "Text", {0.5f, 0.3f}, {780.0f, 120.0f}), "", 48);
    // The way out of this panel: it has no X, so the press goes to OnClickNext and that method
    // decides what follows.
    TextButton(frame, "Next", QuarnLocalization::Get("Common_OK"), {0.5f, 0.0f}, {420.0f, 120.0f},
               kPlayColor, {0.0f, 100.0f})
        .onClick.Add(&panel, &Lobby::UnlockPanel::OnClickNext);
}

void BuildLangPanel(SceneObject& root, const Main::AppServices& services) {
    auto& panel = root.AddComponent<Lobby::LangPanel>();
    // Both pointers are copied as they are and may be null; only localization is checked here,
    // before the list is filled.
    panel.preferences = services.preferences;
    panel.localization = services.localization;
    const glm::vec2 size{860.0f, 900.0f};
    SceneObject& frame = PanelFrame(root, size, QuarnLocalization::Get("Setting_Language"));
    CloseButton(frame, panel, &Lobby::LangPanel::ClosePanel);
    SceneObject& list = Box(frame, "Languages", {0.5f, 0.5f}, {700.0f, 680.0f}, {0.0f, -50.0f});
    auto& layout = list.AddComponent<Engine::VerticalLayoutGroup>();
    layout.spacing = 20.0f;
    // Without a localization service there are no locales to list, so the panel keeps its title,
    // its X and an empty list.
    if (services.localization == nullptr) {
        return;
    }
    // The click handlers need the locale code as an argument, so they are lambdas and not bound
    // methods. They hold this Ref and ask it for the panel at each click, so a press after the
    // panel has gone does nothing.
    Engine::Ref<Lobby::LangPanel> self = &panel;
    // One button per locale, in the order Locales() gives. Five buttons of 110 with gaps of 20
    // take 630 of the list's 680; six would need 760.
    for (const Engine::LocaleInfo& locale : services.localization->Locales()) {
        SceneObject& button = Ui::Child(list, "Lang_" + locale.code);
        Ui::Rect(button).SetSizeDelta({700.0f, 110.0f});
        Ui::Plate(button, kButtonColor);
        // Each language is written in its own name, not translated, so players can find theirs
        // whatever language is showing.
        ChildCaption(button, Engine::Localization::NativeNameOf(locale.code), 46, true);
        // The handler runs long after the loop, so it captures a string of its own instead of the
        // loop's reference to the locale.
        const std::string code = locale.code;
        button.AddComponent<Engine::Button>().onClick.Add([self, code] {
            if (Lobby::LangPanel* live = self.Get()) {
                live->OnSelectLang(code);
            }
        });
    }
}

void BuildReportPanel(SceneObject& root) {
    auto& panel = root.AddComponent<Lobby::ReportPanel>();
    const glm::vec2 size{900.0f, 1000.0f};
    SceneObject& frame = PanelFrame(root, size, QuarnLocalization::Get("Report_Title"));
    // Both pages are stretched over the same frame and overlap. Neither is hidden here, so the
    // panel has to choose between them through m_P1 and m_P2.
    SceneObject& page1 = Ui::Child(frame, "Page1");
    Ui::Rect(page1).StretchToParent();
    panel.m_P1 = &page1;
    Engine::Ref<Lobby::ReportPanel> self = &panel;
    // The buttons are centred at 180, 20 and -140. With a step of 160 and a height of 120, 40 is
    // left between them.
    float y = 180.0f;
    // Each word serves three uses: "Cheat" gives the object "Reason_Cheat", the text key
    // "Report_Type_Cheat" and the argument of OnReportReason. Changing a word therefore needs a
    // matching text and a check of what the panel does with it.
    for (const char* reason : {"Cheat", "Name", "Other"}) {
        const std::string key = reason;
        TextButton(page1, std::string("Reason_") + reason,
                   QuarnLocalization::Get("Report_Type_" + key), {0.5f, 0.5f}, {640.0f, 120.0f},
                   kButtonColor, {0.0f, y})
            .onClick.Add([self, key] {
                if (Lobby::ReportPanel* live = self.Get()) {
                    live->OnReportReason(key);
                }
            });
        y -= 160.0f;
    }
    SceneObject& page2 = Ui::Child(frame, "Page2");
    Ui::Rect(page2).StretchToParent();
    panel.m_P2 = &page2;
    panel.m_ReportType = &Caption(Box(page2, "Type", {0.5f, 0.8f}, {800.0f, 90.0f}), "", 44);
    SceneObject& input = Box(page2, "Comment", {0.5f, 0.55f}, {800.0f, 300.0f});
    Ui::Plate(input, Engine::Color::FromBytes(240, 240, 240));
    auto& field = input.AddComponent<Engine::InputField>();
    SceneObject& typed = Ui::Child(input, "Text");
    Ui::Rect(typed).StretchToParent();
    // The typed text is a child of its own, tied to the field by SetTextComponent. It starts at
    // the upper left and wraps, since a comment can run over several lines. Its colour is dark
    // because the plate behind it is light.
    Engine::Text& typedText = Ui::Label(typed, "", 38, Engine::TextAnchor::UpperLeft);
    typedText.SetColor(Engine::Color::FromBytes(20, 20, 20));
    typedText.SetWrap(true);
    field.SetTextComponent(&typedText);
    panel.m_CommentInput = &field;
    // Only the starting text. The 200 sets no limit on the field, so it has to be kept in step by
    // hand with the limit the panel applies.
    panel.m_maxChar =
        &Caption(Box(page2, "Counter", {0.5f, 0.36f}, {800.0f, 60.0f}), "(0/200)", 34);
    // The component is dereferenced on the next statement without a check, so BuildBuyButton must
    // return an object that carries a UIBuyButton. The same holds for Cancel.
    panel.m_submitButton =
        Content::BuildBuyButton(page2, "Submit").GetComponent<BuyButton::UIBuyButton>();
    Ui::Rect(panel.m_submitButton->GetSceneObject()).SetAnchors({0.7f, 0.15f}, {0.7f, 0.15f});
    panel.m_cancelButton =
        Content::BuildBuyButton(page2, "Cancel").GetComponent<BuyButton::UIBuyButton>();
    Ui::Rect(panel.m_cancelButton->GetSceneObject()).SetAnchors({0.3f, 0.15f}, {0.3f, 0.15f});
}

void BuildTransferPanel(SceneObject& root) {
    auto& panel = root.AddComponent<Lobby::TransferPanel>();
    const glm::vec2 size{900.0f, 1000.0f};
    SceneObject& frame = PanelFrame(root, size, QuarnLocalization::Get("Setting_TransferDevice"));
    // Bound to OnCancelTransfer, not to a plain close, so leaving by the X always passes through
    // the cancel code.
    CloseButton(frame, panel, &Lobby::TransferPanel::OnCancelTransfer);

    // The start, to-other and to-this views fill the same frame area and are all left active here;
    // the panel shows one at a time by way of the three pointers.
    SceneObject& start = Ui::Child(frame, "StartView");
    Ui::Rect(start).StretchToParent();
    panel.m_StartView = &start;
    TextButton(start, "ToOther", QuarnLocalization::Get("Setting_TransferDevice_ToOther"),
               {0.5f, 0.6f}, {680.0f, 140.0f}, kButtonColor)
        .onClick.Add(&panel, &Lobby::TransferPanel::OnStatTransferToOther);
    TextButton(start, "ToThis", QuarnLocalization::Get("Setting_TransferDevice_ToThis"),
               {0.5f, 0.4f}, {680.0f, 140.0f}, kButtonColor)
        .onClick.Add(&panel, &Lobby::TransferPanel::OnStatTransferToThis);

    SceneObject& other = Ui::Child(frame, "ToOtherView");
    Ui::Rect(other).StretchToParent();
    panel.m_TransferToOtherView = &other;
    // Six dots hold the place of the code until one is written in.
    panel.m_TransferToOtherCode =
        &Caption(Box(other, "Code", {0.5f, 0.55f}, {800.0f, 160.0f}), "......", 90, true);
    panel.m_countDown = &Caption(Box(other, "CountDown", {0.5f, 0.4f}, {800.0f, 80.0f}), "", 40);

    SceneObject& mine = Ui::Child(frame, "ToThisView");
    Ui::Rect(mine).StretchToParent();
    panel.m_TransferToThisView = &mine;
    SceneObject& input = Box(mine, "CodeInput", {0.5f, 0.55f}, {700.0f, 140.0f});
    Ui::Plate(input, Engine::Color::FromBytes(240, 240, 240));
    auto& field = input.AddComponent<Engine::InputField>();
    SceneObject& typed = Ui::Child(input, "Text");
    Ui::Rect(typed).StretchToParent();
    // A code is a single line, so it is centred and does not wrap, unlike the report's comment.
    Engine::Text& typedText = Ui::Label(typed, "", 60, Engine::TextAnchor::MiddleCenter);
    typedText.SetColor(Engine::Color::FromBytes(20, 20, 20));
    field.SetTextComponent(&typedText);
    panel.m_TransferToThisInput = &field;
    // The press carries no text; the panel reaches what was typed through m_TransferToThisInput,
    // so that pointer must be set.
    TextButton(mine, "Confirm", QuarnLocalization::Get("Common_Confirm"), {0.5f, 0.3f},
               {420.0f, 130.0f}, kPlayColor)
        .onClick.Add(&panel, &Lobby::TransferPanel::OnConfirmTransfer);
}

}  // namespace

// A level reached: the number large, the new stamina maximum under it, the rewards in a row.
void BuildLevelUpPanel(SceneObject& root) {
    auto& panel = root.AddComponent<UI::LevelUpPanel>();
    const glm::vec2 size{860.0f, 1000.0f};
    // The title is left empty because the panel writes it itself, through titleText.
    SceneObject& frame = PanelFrame(root, size, "");
    // Finds the caption PanelFrame made by its object name and uses it unchecked, so renaming
    // "Title" there would break this panel when it is built.
    panel.titleText = frame.FindChild("Title")->GetComponent<Engine::Text>();
    panel.levelText = &Caption(Box(frame, "Level", {0.5f, 0.75f}, {780.0f, 70.0f}), "", 40);
    panel.levelNum =
        &Caption(Box(frame, "LevelNum", {0.5f, 0.62f}, {400.0f, 140.0f}), "", 110, true);
    panel.maxEnergyText = &Caption(Box(frame, "MaxEnergy", {0.5f, 0.49f}, {780.0f, 70.0f}), "", 38);
    SceneObject& rewards = Box(frame, "Rewards", {0.5f, 0.32f}, {780.0f, 170.0f});
    auto& row = rewards.AddComponent<Engine::HorizontalLayoutGroup>();
    row.spacing = 20.0f;
    // With child control and forced expansion off, the reward cells keep their own size and stand
    // as a group in the middle, whether there is one or several.
    row.childAlignment = Engine::TextAnchor::MiddleCenter;
    row.childControlWidth = false;
    row.childControlHeight = false;
    row.childForceExpandWidth = false;
    row.childForceExpandHeight = false;
    panel.rewardsContainer = &rewards;
    // Returns a reference, so BuildItemView must have added a UIItem; there is no null check.
    // FitItemAmount comes second because it works on the item view just built.
    panel.rewardTemplate = [](SceneObject& container) -> Common::UIItem& {
        SceneObject& item = Ui::Child(container, "Reward");
        BuildItemView(item, false);
        FitItemAmount(item);
        return *item.GetComponent<Common::UIItem>();
    };
    // No handler is added here, and this is the only button built on the panel, so the panel must
    // attach one through playButton to give the player a way on.
    panel.playButton = &TextButton(frame, "Play", QuarnLocalization::Get("LevelUp_Play"),
                                   {0.5f, 0.0f}, {420.0f, 120.0f}, kPlayColor, {0.0f, 100.0f});
}

void RegisterLobbyPanelTemplates(Engine::TemplateRegistry& templates,
                                 const Main::AppServices& services) {
    // The strings are the keys the panels are loaded by, so they must match the loading code
    // exactly.
    templates.Register("UIChooseModePanel", BuildChooseModePanel);
    templates.Register("UnlockPanel", BuildUnlockPanel);
    // The lambda copies the whole services struct, so the caller's own may go away. The
    // preferences and localization objects it points to must still exist whenever the panel is
    // built.
    templates.Register("LangPanel",
                       [services](SceneObject& root) { BuildLangPanel(root, services); });
    templates.Register("ReportPanel", BuildReportPanel);
    templates.Register("TransferPanel", BuildTransferPanel);
    templates.Register("LevelUpPanel", BuildLevelUpPanel);
}

}  // namespace Quarn::Content
