// DialogTemplates: the templates of dialogs, toasts, the tooltip and item views.
#include "content/templates/DialogTemplates.h"

#include <string>
#include <utility>

#include "content/templates/BuyButtonTemplate.h"
#include "content/ui/UiPalette.h"
#include "content/ui/UiParts.h"
#include "engine/assets/TemplateRegistry.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/render/Color.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/layout/ContentSizeFitter.h"
#include "engine/ui/layout/HorizontalLayoutGroup.h"
#include "engine/ui/layout/LayoutElement.h"
#include "engine/ui/layout/VerticalLayoutGroup.h"
#include "engine/ui/widgets/Button.h"
#include "engine/ui/widgets/Toggle.h"
#include "framework/buybuttons/UIBuyButton.h"
#include "framework/dialogs/Toast.h"
#include "framework/dialogs/UIDialog.h"
#include "framework/dialogs/UITooltip.h"
#include "framework/items/UIItem.h"

namespace Quarn::Content {

namespace {

using Ui::Child;
using Ui::kAccent;
using Ui::kPanel;
using Ui::kPanelEdge;
using Ui::Label;
using Ui::Plate;
using Ui::Rect;

using Engine::Color;
using Engine::RectTransform;
using Engine::SceneObject;
using Engine::TextAnchor;

// Each dialog gets this many buttons when it is built, so the buyButtons list has the indices 0 to
// 3.
constexpr int kDialogButtonSlots = 4;
constexpr float kItemSize = 160.0f;

const Color kShade = Color{0.0f, 0.0f, 0.0f, 0.6f};
const Color kTipPanel = Color::FromBytes(22, 24, 32, 235);
const Color kToastPanel = Color::FromBytes(20, 20, 20, 220);
const Color kClose = Color::FromBytes(200, 64, 64);

// Takes the object out of its parent's layout group: its own anchors then place it, and it adds
// nothing to the height fitted to the content. The dialog's buttons and close button and the
// tooltip's arrows need this, as they sit inside a body with a column layout.
Engine::LayoutElement& Ignore(SceneObject& object) {
    auto& element = object.AddComponent<Engine::LayoutElement>();
    element.ignoreLayout = true;
    return element;
}

// The minimum equals the preferred height, so a column short of room cannot squeeze the row.
Engine::LayoutElement& Height(SceneObject& object, float preferred) {
    auto& element = object.AddComponent<Engine::LayoutElement>();
    element.preferredHeight = preferred;
    element.minHeight = preferred;
    return element;
}

// --- item view ------------------------------------------------------------------------------

}  // namespace

// Expects a root without a RectTransform, since it adds one. Parts are created from back to front:
// icon, focus, amount, label, name and last the cover for items not owned, so changing the order
// changes what hides what. With pressable set, the frame takes presses and a Button is added to
// answer them; without it the view has neither.
void BuildItemView(SceneObject& root, bool pressable) {
    auto& rect = root.AddComponent<RectTransform>();
    rect.SetSizeDelta({kItemSize, kItemSize});
    auto& view = root.AddComponent<Common::UIItem>();
    // The frame is the root's own image, so the whole square takes the press.
    view.m_itemFrame = &Plate(root, Color::White(), pressable);
    view.m_itemFrame->SetSprite("frames/normal");

    SceneObject& icon = Child(root, "Icon");
    Rect(icon).StretchToParent();
    // On a stretched rect the size is relative to the parent: 160 - 32 leaves a 128 unit icon with
    // a margin of 16 on each side.
    Rect(icon).SetSizeDelta({-32.0f, -32.0f});
    view.m_itemImg = &Plate(icon, Color::White(), false);
    view.m_itemImg->preserveAspect = true;

    SceneObject& focus = Child(root, "Focus");
    Rect(focus).StretchToParent();
    // A positive size on a stretched rect reaches past the parent: 160 + 12 = 172, so the glow
    // stands out 6 units on each side. It lies over the icon, hence the low alpha.
    Rect(focus).SetSizeDelta({12.0f, 12.0f});
    Plate(focus, Color{kAccent.r, kAccent.g, kAccent.b, 0.35f}, false);
    focus.SetActive(false);
    view.m_focus = &focus;

    // A dark strip under the amount, so that it reads over any frame and icon.
    SceneObject& amountBg = Child(root, "AmountBg");
    Rect(amountBg).SetAnchors({0.0f, 0.0f}, {1.0f, 0.0f});
    Rect(amountBg).SetPivot({0.5f, 0.0f});
    // The strip is 160 - 12 = 148 wide and covers the heights from 8 to 44 above the lower edge.
    // The amount's rect below goes from 6 to 50, a little taller than the strip on both sides.
    Rect(amountBg).SetSizeDelta({-12.0f, 36.0f});
    Rect(amountBg).SetAnchoredPosition({0.0f, 8.0f});
    Plate(amountBg, Color{0.0f, 0.0f, 0.0f, 0.6f}, false);
    view.m_itemAmountBg = &amountBg;
    // A sibling of the strip and not its child, so hiding the strip alone leaves the number
    // visible.
    SceneObject& amount = Child(root, "Amount");
    Rect(amount).SetAnchors({0.0f, 0.0f}, {1.0f, 0.0f});
    Rect(amount).SetPivot({0.5f, 0.0f});
    Rect(amount).SetSizeDelta({-16.0f, 44.0f});
    Rect(amount).SetAnchoredPosition({0.0f, 6.0f});
    view.m_itemAmount = &Label(amount, "", 28.0f, TextAnchor::LowerRight, true);
    view.m_itemAmount->SetWrap(false);

    SceneObject& labelBg = Child(root, "LabelBg");
    Rect(labelBg).SetAnchors({0.0f, 1.0f}, {0.0f, 1.0f});
    Rect(labelBg).SetPivot({0.0f, 1.0f});
    Rect(labelBg).SetSizeDelta({72.0f, 34.0f});
    view.m_itemLabelBg = &Plate(labelBg, kClose, false);
    SceneObject& label = Child(labelBg, "Label");
    Rect(label).StretchToParent();
    view.m_itemLabel = &Label(label, "", 24.0f, TextAnchor::MiddleCenter, true);
    // The label text is a child of its plate, so this one switch hides both.
    labelBg.SetActive(false);

    SceneObject& name = Child(root, "Name");
    Rect(name).SetAnchors({0.0f, 0.0f}, {1.0f, 0.0f});
    // With the pivot on its upper edge, the name hangs below the frame, from 4 to 48 units under
    // it, and is 160 + 40 = 200 wide. It lies outside the square, so a layout that shows names
    // must leave room beneath the items.
    Rect(name).SetPivot({0.5f, 1.0f});
    Rect(name).SetSizeDelta({40.0f, 44.0f});
    Rect(name).SetAnchoredPosition({0.0f, -4.0f});
    view.m_itemName = &Label(name, "", 28.0f, TextAnchor::UpperCenter);
    name.SetActive(false);

    // Created last, so when shown it dims the icon, the amount and the label together, with the
    // question mark on top.
    SceneObject& invalid = Child(root, "NotOwned");
    Rect(invalid).StretchToParent();
    Plate(invalid, Color{0.0f, 0.0f, 0.0f, 0.55f}, false);
    SceneObject& mark = Child(invalid, "Mark");
    Rect(mark).StretchToParent();
    Label(mark, "?", 72.0f, TextAnchor::MiddleCenter, true);
    invalid.SetActive(false);
    view.m_invalidObj = &invalid;
    if (pressable) {
        // The handler's target is the view on this same object, so the button and its target
        // belong to one object.
        root.AddComponent<Engine::Button>().onClick.Add(&view, &Common::UIItem::ShowDesc);
    }
}

namespace {

// --- dialog ---------------------------------------------------------------------------------

void BuildCheckboxRow(SceneObject& body, Dialog::UIDialog& dialog) {
    // The box, the spacing and the text take 64 + 20 + 600 = 684 units, which fits the 824 units
    // inside the dialog's side padding.
    SceneObject& row = Child(body, "Checkbox");
    Height(row, 72.0f);
    auto& layout = row.AddComponent<Engine::HorizontalLayoutGroup>();
    layout.spacing = 20.0f;
    layout.childAlignment = TextAnchor::MiddleCenter;
    layout.childControlWidth = false;
    layout.childControlHeight = false;
    layout.childForceExpandWidth = false;
    layout.childForceExpandHeight = false;

    SceneObject& box = Child(row, "Box");
    Rect(box).SetSizeDelta({64.0f, 64.0f});
    Plate(box, Color::FromBytes(230, 230, 230));
    auto& toggle = box.AddComponent<Engine::Toggle>();
    SceneObject& check = Child(box, "Check");
    Rect(check).StretchToParent();
    Rect(check).SetSizeDelta({-18.0f, -18.0f});
    Plate(check, Color::FromBytes(70, 170, 80), false);
    toggle.graphic = &check;
    // Comes after graphic is set, so the toggle already has its check mark when the state is
    // applied. The start state is set without telling listeners, as nobody has pressed anything
    // yet.
    toggle.SetIsOnWithoutNotify(false);

    SceneObject& text = Child(row, "Text");
    Rect(text).SetSizeDelta({600.0f, 64.0f});
    dialog.m_checkboxText = &Label(text, "", 36.0f, TextAnchor::MiddleLeft);

    dialog.m_checkbox = &toggle;
    dialog.m_checkboxGO = &row;
    row.SetActive(false);
}

void BuildDialog(SceneObject& root) {
    auto& rect = root.AddComponent<RectTransform>();
    rect.StretchToParent();
    auto& dialog = root.AddComponent<Dialog::UIDialog>();

    // The shade over everything behind: a press on it is a background press. It is a sibling
    // behind the box, not its parent, so presses on the box never bubble up to it.
    SceneObject& shade = Child(root, "Background");
    Rect(shade).StretchToParent();
    Plate(shade, kShade);
    // The handler keeps a Ref and tests it before use, so a press that arrives when the dialog is
    // gone does nothing instead of using a dead pointer.
    Engine::Ref<Dialog::UIDialog> self(&dialog);
    shade.AddComponent<Engine::Button>().onClick.Add([self] {
        if (self) {
            self->OnClickBG();
        }
    });

    SceneObject& body = Child(root, "Body");
    // Only the width is lasting: the fitter below replaces the height of 400 with what the
    // column's content needs.
    Rect(body).SetSizeDelta({920.0f, 400.0f});
    Plate(body, kPanel);  // takes presses on the box, so they never reach the shade
    auto& column = body.AddComponent<Engine::VerticalLayoutGroup>();
    column.padding = Engine::Padding{48.0f, 48.0f, 64.0f, 60.0f};
    column.spacing = 28.0f;
    column.childAlignment = TextAnchor::UpperCenter;
    // Children get the full inner width, 920 - 48 - 48 = 824 units, so the centred texts are
    // centred on the box. Height is not expanded, or spare room would spread the rows apart.
    column.childForceExpandWidth = true;
    column.childForceExpandHeight = false;
    body.AddComponent<Engine::ContentSizeFitter>().verticalFit =
        Engine::ContentSizeFitter::FitMode::PreferredSize;
    dialog.m_verticalLayoutGroup = &column;

    // The column stacks its children in the order they are created: title, content, items,
    // checkbox. Moving one of these blocks moves the row on screen.
    SceneObject& title = Child(body, "Title");
    dialog.dialogTitle = &Label(title, "", 56.0f, TextAnchor::MiddleCenter, true);
    dialog.dialogTitle->SetColor(kAccent);

    SceneObject& content = Child(body, "Content");
    dialog.dialogContent = &Label(content, "", 40.0f, TextAnchor::MiddleCenter);

    SceneObject& items = Child(body, "Items");
    // Ten units more than an item, so the focus glow, which stands out 6 above and below, has most
    // of its room inside the row.
    Height(items, kItemSize + 10.0f);
    auto& row = items.AddComponent<Engine::HorizontalLayoutGroup>();
    row.spacing = 16.0f;
    row.childAlignment = TextAnchor::MiddleCenter;
    // Items keep their own square size. Four of them take 4 * 160 + 3 * 16 = 688 of the 824 inner
    // units; a fifth makes 864 and reaches into the side padding.
    row.childControlWidth = false;
    row.childControlHeight = false;
    row.childForceExpandWidth = false;
    row.childForceExpandHeight = false;
    dialog.itemsRoot = &Rect(items);
    // The dialog gets a recipe for items and not finished ones. It matches the registered "UIItem"
    // template, so items in a dialog are pressable too.
    dialog.itemPrefab =
        Engine::ObjectTemplate("UIItem", [](SceneObject& item) { BuildItemView(item, true); });

    BuildCheckboxRow(body, dialog);

    // The buttons sit in the room the column's bottom padding leaves.
    SceneObject& buttons = Child(body, "Buttons");
    Ignore(buttons);
    Rect(buttons).SetAnchors({0.0f, 0.0f}, {1.0f, 0.0f});
    Rect(buttons).SetPivot({0.5f, 0.0f});
    // The row is 920 - 64 = 856 wide and covers the band from 36 to 168 units above the body's
    // lower edge. It is anchored to that edge, so it follows when the fitted height changes.
    Rect(buttons).SetSizeDelta({-64.0f, 132.0f});
    Rect(buttons).SetAnchoredPosition({0.0f, 36.0f});
    auto& buttonRow = buttons.AddComponent<Engine::HorizontalLayoutGroup>();
    buttonRow.spacing = 20.0f;
    buttonRow.childAlignment = TextAnchor::MiddleCenter;
    for (int i = 0; i < kDialogButtonSlots; ++i) {
        SceneObject& slot = BuildBuyButton(buttons, "BuyButton" + std::to_string(i));
        // BuildBuyButton has just put the UIBuyButton on the slot's root, so the lookup finds it.
        // The position in the list equals the number in the object's name.
        dialog.buyButtons.emplace_back(slot.GetComponent<BuyButton::UIBuyButton>());
    }

    SceneObject& close = Child(body, "Close");
    Ignore(close);
    // Anchor and pivot are both the upper right corner, so the button stays 14 units inside it
    // however tall the body becomes.
    Rect(close).SetAnchors({1.0f, 1.0f}, {1.0f, 1.0f});
    Rect(close).SetPivot({1.0f, 1.0f});
    Rect(close).SetSizeDelta({84.0f, 84.0f});
    Rect(close).SetAnchoredPosition({-14.0f, -14.0f});
    Plate(close, kClose);
    // No click handler is added here; the dialog only receives the button.
    dialog.closeButton = &close.AddComponent<Engine::Button>();
    SceneObject& cross = Child(close, "X");
    Rect(cross).StretchToParent();
    Label(cross, "X", 48.0f, TextAnchor::MiddleCenter, true);
}

// --- toast ----------------------------------------------------------------------------------

void BuildToast(SceneObject& root) {
    auto& rect = root.AddComponent<RectTransform>();
    // The root is a mere point without area; what is seen is the body, which has its own size.
    rect.SetSizeDelta({0.0f, 0.0f});
    auto& group = root.AddComponent<Engine::CanvasGroup>();
    group.interactable = false;
    group.blocksRaycasts = false;  // a message never takes a press meant for the screen
    auto& toast = root.AddComponent<Dialog::Toast>();

    SceneObject& body = Child(root, "Body");
    Rect(body).SetSizeDelta({900.0f, 112.0f});
    Plate(body, kToastPanel, false);
    toast.m_toastBody = &Rect(body);

    SceneObject& text = Child(body, "Text");
    Rect(text).StretchToParent();
    // Leaves 900 - 48 = 852 by 112 - 16 = 96 units for the text, a margin of 24 at the sides and 8
    // above and below.
    Rect(text).SetSizeDelta({-48.0f, -16.0f});
    toast.m_toastText = &Label(text, "", 40.0f, TextAnchor::MiddleCenter);
}

// --- tooltip --------------------------------------------------------------------------------

SceneObject& Arrow(SceneObject& body, std::string name, bool upper) {
    SceneObject& arrow = Child(body, std::move(name));
    Ignore(arrow);
    const float edge = upper ? 1.0f : 0.0f;
    Rect(arrow).SetAnchors({0.5f, edge}, {0.5f, edge});
    Rect(arrow).SetSizeDelta({34.0f, 34.0f});
    Rect(arrow).SetLocalRotation(45.0f);
    Plate(arrow, kTipPanel, false);
    return arrow;
}

void BuildTooltip(SceneObject& root) {
    auto& rect = root.AddComponent<RectTransform>();
    rect.SetSizeDelta({0.0f, 0.0f});
    auto& tooltip = root.AddComponent<Dialog::UITooltip>();

    SceneObject& body = Child(root, "Body");
    // The pivot is the middle of the lower edge, so as the fitted height changes the body grows
    // upwards and its foot stays in place.
    Rect(body).SetPivot({0.5f, 0.0f});
    Rect(body).SetSizeDelta({620.0f, 200.0f});
    Plate(body, kTipPanel, false);
    auto& column = body.AddComponent<Engine::VerticalLayoutGroup>();
    column.padding = Engine::Padding{28.0f, 28.0f, 24.0f, 28.0f};
    column.spacing = 14.0f;
    column.childForceExpandWidth = true;
    column.childForceExpandHeight = false;
    body.AddComponent<Engine::ContentSizeFitter>().verticalFit =
        Engine::ContentSizeFitter::FitMode::PreferredSize;
    tooltip.body = &Rect(body);

    SceneObject& title = Child(body, "Title");
    tooltip.titleText = &Label(title, "", 40.0f, TextAnchor::MiddleLeft, true);

    SceneObject& itemRow = Child(body, "ItemRow");
    // Holds the 120 unit item with 4 units to spare above and below. Across, the item, the spacing
    // and the amount take 120 + 20 + 420 = 560 of the 620 - 56 = 564 inner units.
    Height(itemRow, 128.0f);
    auto& row = itemRow.AddComponent<Engine::HorizontalLayoutGroup>();
    row.spacing = 20.0f;
    row.childAlignment = TextAnchor::MiddleLeft;
    row.childControlWidth = false;
    row.childControlHeight = false;
    row.childForceExpandWidth = false;
    row.childForceExpandHeight = false;
    // Created bare through the world because BuildItemView adds the RectTransform itself.
    SceneObject& item = itemRow.GetWorld().CreateObject("UIItem", &itemRow);
    // The tooltip describes the item already: its view takes no press.
    BuildItemView(item, false);
    // Must follow BuildItemView, which sets 160. The stretched parts adapt by themselves, the icon
    // for one to 120 - 32 = 88 units, while fixed sizes such as the amount's font stay as they
    // are.
    Rect(item).SetSizeDelta({120.0f, 120.0f});
    tooltip.m_uiItem = item.GetComponent<Common::UIItem>();
    tooltip.m_itemRoot = &itemRow;

    SceneObject& amount = Child(itemRow, "Amount");
    Rect(amount).SetSizeDelta({420.0f, 60.0f});
    tooltip.m_itemAmount = &Label(amount, "", 34.0f, TextAnchor::MiddleLeft);

    SceneObject& content = Child(body, "Content");
    tooltip.contentText = &Label(content, "", 34.0f, TextAnchor::UpperLeft);

    tooltip.m_arrow_upper = &Arrow(body, "ArrowUpper", true);
    tooltip.m_arrow_lower = &Arrow(body, "ArrowLower", false);
    // The lower arrow stays on, which suits the body's starting pose above its pivot point. Both
    // arrows exist from the start, so turning the tooltip over only needs a switch between them.
    tooltip.m_arrow_upper->SetActive(false);
}

}  // namespace

void RegisterDialogTemplates(Engine::TemplateRegistry& templates) {
    // BuildItemView takes a second argument that the registry does not pass, so a lambda fixes it
    // to the pressable form.
    templates.Register("UIItem", [](SceneObject& item) { BuildItemView(item, true); });
    templates.Register("UIDialog", BuildDialog);
    templates.Register("Toast", BuildToast);
    templates.Register("UITooltip", BuildTooltip);
}

namespace {

// The object needs its RectTransform before this call, since the nested case uses it unchecked;
// both callers add it first. The parent must be set by then too, because it decides which case
// applies.
void SetUpCanvas(SceneObject& object) {
    auto& canvas = object.AddComponent<Engine::Canvas>();
    canvas.sortingOrder = kDialogCanvasSortingOrder;
    // Inside another UI it covers its parent and still sorts among the root canvases; under a
    // plain object (the manager's) it is a root canvas that fits the screen by itself.
    if (SceneObject* parent = object.Parent();
        parent != nullptr && parent->GetComponent<RectTransform>() != nullptr) {
        canvas.overrideSorting = true;
        object.GetComponent<RectTransform>()->StretchToParent();
    }
}

}  // namespace

Engine::SceneObject& BuildDialogCanvas(Engine::World& world, std::string name) {
    SceneObject& object = world.CreateObject(std::move(name));
    object.AddComponent<RectTransform>();
    SetUpCanvas(object);
    // A canvas made without a parent has to outlive scene changes by itself. The overload below
    // leaves this out, as its canvas belongs to the given parent.
    object.MarkDontDestroyOnLoad();
    return object;
}

Engine::SceneObject& BuildDialogCanvas(Engine::SceneObject& parent, std::string name) {
    // The parent is given at creation, so SetUpCanvas already sees it and can choose the nested
    // case.
    SceneObject& object = parent.GetWorld().CreateObject(std::move(name), &parent);
    object.AddComponent<RectTransform>();
    SetUpCanvas(object);
    return object;
}

}  // namespace Quarn::Content
