// LoadingTemplates: the templates of the global panels (the scroll detail panel).
#include "content/loading/LoadingTemplates.h"

#include <string>
#include <utility>

#include "content/templates/BuyButtonTemplate.h"
#include "content/ui/UiPalette.h"
#include "content/ui/UiParts.h"
#include "engine/assets/TemplateRegistry.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/render/Color.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/widgets/Button.h"
#include "engine/ui/widgets/Slider.h"
#include "framework/buybuttons/UIBuyButton.h"
#include "scrolls/UIScrollPreview.h"

namespace Quarn::Content {

namespace {

using Ui::Child;
using Ui::kPanel;
using Ui::kPanelEdge;
using Ui::kShade;
using Ui::Label;
using Ui::Plate;
using Ui::Rect;

using Engine::Color;
using Engine::RectTransform;
using Engine::SceneObject;
using Engine::TextAnchor;

// Also fills the copies bar, so a change here recolours the bar.
const Color kEquip = Color::FromBytes(76, 175, 80);
const Color kArrow = Color::FromBytes(70, 80, 104);

// A button of size at pos (from the card's centre) with a centred caption.
Engine::Button& CardButton(SceneObject& card, std::string name, glm::vec2 pos, glm::vec2 size,
                           const Color& color, std::string caption) {
    // The caption is a stretched child, so it follows the button's size. The click handler is left
    // to the caller, which gets the button back for that.
    SceneObject& object = Child(card, std::move(name));
    Rect(object).SetSizeDelta(size);
    Rect(object).SetAnchoredPosition(pos);
    Plate(object, color);
    auto& button = object.AddComponent<Engine::Button>();
    SceneObject& text = Child(object, "Text");
    Rect(text).StretchToParent();
    Label(text, std::move(caption), 48.0f, TextAnchor::MiddleCenter, true);
    return button;
}

}  // namespace

// Builds the tree from the outside in and hands each part to the UIScrollPreview on the root,
// which drives them later. Texts start empty because their content depends on the scroll being
// shown. Positions are measured from the card's centre, so the card's 1100 units of height run
// from -550 to 550.
void BuildScrollPreview(SceneObject& root) {
    Rect(root).StretchToParent();
    Plate(root, kShade);  // blocks what lies behind; the close button sits on it
    auto& panel = root.AddComponent<Game::UIScrollPreview>();
    auto& close = root.AddComponent<Engine::Button>();
    // The handler goes through a checked reference, so a press that arrives after the panel is
    // gone does nothing.
    Engine::Ref<Game::UIScrollPreview> panelRef(panel);
    close.onClick.Add([panelRef] {
        if (panelRef) {
            panelRef->ClosePanel();
        }
    });

    SceneObject& card = Child(root, "Card");
    Rect(card).SetSizeDelta({860.0f, 1100.0f});
    Plate(card, kPanel);
    card.AddComponent<Engine::Button>();  // a press on the card does not close the panel
    panel.scaleOpen = true;
    // Points at the card and not at the root, so the scaling leaves the shade covering the full
    // screen.
    panel.scaleRoot = &Rect(card);

    SceneObject& iconBack = Child(card, "IconBack");
    Rect(iconBack).SetSizeDelta({300.0f, 300.0f});
    Rect(iconBack).SetAnchoredPosition({0.0f, 320.0f});
    Plate(iconBack, kPanelEdge, false);
    SceneObject& icon = Child(iconBack, "Icon");
    Rect(icon).StretchToParent();
    // Stretching first ties the icon to its frame; the negative delta then shrinks it by 40 each
    // way, from 300 to 260, which leaves a 20 unit border.
    Rect(icon).SetSizeDelta({-40.0f, -40.0f});
    panel.m_scrollIcon = &Plate(icon, Color::White(), false);
    // Scroll pictures of other proportions fit inside the square without being distorted.
    panel.m_scrollIcon->preserveAspect = true;

    SceneObject& name = Child(card, "Name");
    Rect(name).SetSizeDelta({780.0f, 90.0f});
    Rect(name).SetAnchoredPosition({0.0f, 110.0f});
    panel.m_scrollName = &Label(name, "", 56.0f, TextAnchor::MiddleCenter, true);
    panel.m_scrollName->SetRichText(true);

    SceneObject& desc = Child(card, "Description");
    Rect(desc).SetSizeDelta({760.0f, 360.0f});
    Rect(desc).SetAnchoredPosition({0.0f, -140.0f});
    panel.m_scrollDesc = &Label(desc, "", 40.0f, TextAnchor::UpperCenter);
    panel.m_scrollDesc->SetRichText(true);

    SceneObject& level = Child(card, "Level");
    Rect(level).SetSizeDelta({760.0f, 60.0f});
    Rect(level).SetAnchoredPosition({0.0f, 50.0f});
    panel.m_levelText = &Label(level, "", 40.0f, TextAnchor::MiddleCenter, true);
    panel.m_levelText->SetRichText(true);
    SceneObject& bar = Child(card, "Copies");
    Rect(bar).SetSizeDelta({600.0f, 44.0f});
    Rect(bar).SetAnchoredPosition({0.0f, -330.0f});
    Plate(bar, kPanelEdge, false);
    SceneObject& fill = Child(bar, "Fill");
    Rect(fill).StretchToParent();
    Plate(fill, kEquip, false);
    auto& slider = bar.AddComponent<Engine::Slider>();
    // The slider sits on the bar and drives the Fill child, so Fill has to exist before it is
    // assigned here.
    slider.fillRect = &Rect(fill);
    panel.m_expSlider = &slider;
    SceneObject& copies = Child(bar, "Text");
    Rect(copies).StretchToParent();
    panel.m_expText = &Label(copies, "", 34.0f, TextAnchor::MiddleCenter, true);

    // The two buy buttons share one line near the card's foot. Each is 340 wide and centred 200
    // off the middle, which leaves a gap of 60 between them.
    SceneObject& equip = BuildBuyButton(card, "EquipButton");
    Rect(equip).SetSizeDelta({340.0f, 130.0f});
    Rect(equip).SetAnchoredPosition({-200.0f, -440.0f});
    // BuildBuyButton returns the object, while the panel works with the component on it, so it is
    // looked up here. The upgrade button is handled the same way.
    panel.m_equipBtn = equip.GetComponent<BuyButton::UIBuyButton>();
    SceneObject& upgrade = BuildBuyButton(card, "UpgradeButton");
    Rect(upgrade).SetSizeDelta({340.0f, 130.0f});
    Rect(upgrade).SetAnchoredPosition({200.0f, -440.0f});
    panel.m_upgradeBtn = upgrade.GetComponent<BuyButton::UIBuyButton>();
    Engine::Button& previous =
        CardButton(card, "PreviousButton", {-370.0f, 320.0f}, {110.0f, 160.0f}, kArrow, "<");
    // Binds straight to the panel component. The arrows are children of the panel's own root, so
    // they go when it goes.
    previous.onClick.Add(&panel, &Game::UIScrollPreview::OnLeft);
    // The panel keeps the arrow's object, not its button, so switching it off takes plate and
    // caption along.
    panel.m_leftBtn = &previous.GetSceneObject();
    Engine::Button& next =
        CardButton(card, "NextButton", {370.0f, 320.0f}, {110.0f, 160.0f}, kArrow, ">");
    next.onClick.Add(&panel, &Game::UIScrollPreview::OnRight);
    panel.m_rightBtn = &next.GetSceneObject();

    // Done last, when all the panel's fields are set: a new panel starts closed and has to be
    // activated to be seen.
    root.SetActive(false);
}

void RegisterLoadingTemplates(Engine::TemplateRegistry& templates) {
    templates.Register(kScrollPreviewTemplate, [](SceneObject& root) {
        // Added first because BuildScrollPreview begins by using the root's rect and adds none
        // itself. Code that calls it directly must do the same.
        root.AddComponent<RectTransform>();
        BuildScrollPreview(root);
    });
}

}  // namespace Quarn::Content
