// NpcPanelTemplates: the characters' panels and the reward panels, drawn as placeholders.
#include "content/run_ui/NpcPanelTemplates.h"

#include <cmath>
#include <string>
#include <vector>

#include "content/run_ui/RunPanelTemplates.h"
#include "content/templates/BuyButtonTemplate.h"
#include "content/templates/DialogTemplates.h"
#include "content/ui/UiPalette.h"
#include "content/ui/UiParts.h"
#include "engine/assets/TemplateRegistry.h"
#include "engine/core/SceneObject.h"
#include "engine/render/Color.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/layout/HorizontalLayoutGroup.h"
#include "engine/ui/widgets/Button.h"
#include "framework/buybuttons/UIBuyButton.h"
#include "framework/items/UIItem.h"
#include "framework/playstate/PlayState.h"
#include "framework/text/QuarnLocalization.h"
#include "run_ui/UIAngelPanel.h"
#include "run_ui/UIBlackSmithPanel.h"
#include "run_ui/UIGetEventPanel.h"
#include "run_ui/UIGetItemPanel.h"
#include "run_ui/UIMerchantPanel.h"
#include "run_ui/UINPCDevilPanel.h"
#include "run_ui/npc/RouletteItem.h"
#include "run_ui/npc/UIDevilItem.h"
#include "run_ui/npc/UIMerchantItem.h"

namespace Quarn::Content {

namespace {

using Engine::Color;
using Engine::SceneObject;
using Engine::TextAnchor;
using Localization::QuarnLocalization;
using Ui::Bind;
using Ui::Child;
using Ui::kAccent;
using Ui::kAction;
using Ui::kDismiss;
using Ui::kShade;
using Ui::Label;
using Ui::Placed;
using Ui::Plate;
using Ui::Rect;
using Ui::ShadedPanel;

// Six builders each turn a bare root object into one panel. A builder lays a body inside the root,
// adds the panel's component to the root, stores pointers to the children it makes in that
// component and binds the plain buttons to its methods. The angel, devil and merchant panels also
// get a function that fetches their table when called, so no rows are read while building. The
// blacksmith's panel starts from the shared choice panel and adds to its body. Each builder leaves
// its root inactive, and the registration at the end ties the builders to their string keys.
const Color kBody = Color::FromBytes(48, 40, 58);
const Color kSlot = Color::FromBytes(70, 62, 86);
// The wheel's slots, 45 degrees apart.
constexpr int kWheelSlots = 8;
// The merchant's shop: five table slots and one for the trade perk's extra good.
constexpr int kShopSlots = 6;

// The text starts empty on an object of its own. The caller either fills it at once or stores its
// address in a panel or item, which writes it later. The default size serves the titles; the other
// callers pass their own.
Engine::Text& TextAt(SceneObject& parent, std::string name, glm::vec2 position, float fontSize,
                     glm::vec2 size = {760.0f, 110.0f}) {
    return Label(Placed(parent, std::move(name), position, size), "", fontSize,
                 TextAnchor::MiddleCenter, true);
}

// A flat button with a localized label of its own.
Engine::Button& ButtonAt(SceneObject& parent, std::string name, glm::vec2 position,
                         const Color& color, const char* textKey,
                         glm::vec2 size = {560.0f, 110.0f}) {
    // The label sits on a stretched child, since the plate already occupies the button's own
    // object. Its text is looked up once, during the build, and this function keeps nothing that
    // would update it later.
    SceneObject& object = Placed(parent, std::move(name), position, size);
    Plate(object, color);
    SceneObject& text = Child(object, "Label");
    Rect(text).StretchToParent();
    Label(text, QuarnLocalization::Get(textKey), 40.0f, TextAnchor::MiddleCenter, true);
    return object.AddComponent<Engine::Button>();
}

// Gives the shared buy button a place and size here and returns its component, or null if the
// object carries none. No click handler is bound; the callers hand the pointer to their panel or
// item.
BuyButton::UIBuyButton* BuyButtonAt(SceneObject& parent, std::string name, glm::vec2 position,
                                    glm::vec2 size) {
    SceneObject& object = BuildBuyButton(parent, std::move(name));
    Rect(object).SetAnchoredPosition(position);
    Rect(object).SetSizeDelta(size);
    auto* button = object.GetComponent<BuyButton::UIBuyButton>();
    // The price's text takes the button's width beside the icon ("Another Offer" with the
    // advertisement's mark); it fills the plate it stands on.
    if (button != nullptr && button->pbPricePlate) {
        // The plate gets the button's width less 96 units at a fixed height of 56: a 480 wide
        // button has a 384 wide plate, the shop's 260 wide one a plate of 164.
        Rect(button->pbPricePlate->GetSceneObject()).SetSizeDelta({size.x - 96.0f, 56.0f});
    }
    return button;
}

// Only the height varies, as the title is centred across the body.
void Title(SceneObject& body, const char* key, float y) {
    TextAt(body, "Title", {0.0f, y}, 72.0f).SetText(QuarnLocalization::Get(key));
}

// An empty table, for panels built without an app root.
template <class Row>
const std::vector<Row>& NoRows() {
    // One empty vector per row type, kept for the whole program. The table functions return
    // references, so a plain local vector would be gone before the caller could read it.
    static const std::vector<Row> none;
    return none;
}

// --- angel ----------------------------------------------------------------------------------

void BuildAngelPanel(SceneObject& root, const Main::PlayState* app) {
    SceneObject& body = ShadedPanel(root, {900.0f, 1400.0f}, kBody);
    auto& panel = root.AddComponent<UI::UIAngelPanel>();
    // The lambda captures the pointer, not the rows, so app must still exist whenever the panel
    // calls it. The written return type matters: without it the lambda would return a vector by
    // value and copy the table on each call.
    panel.angelTable = [app]() -> const std::vector<Game::AngelItemData>& {
        return app != nullptr ? app->AngelRouletteData() : NoRows<Game::AngelItemData>();
    };
    Title(body, "Game_Angel", 580.0f);

    // With 150 unit slots, a radius of 270 puts the top slot's outer edge at 345, just inside the
    // wheel's half size of 350. Neighbouring centres are about 207 apart, so slots do not overlap.
    constexpr float kRadius = 270.0f;
    SceneObject& wheel = Placed(body, "Wheel", {0.0f, 120.0f}, {700.0f, 700.0f});
    Plate(wheel, Color::FromBytes(90, 80, 110), false);
    // The slots are children of this rectangle and turn with it. The pointer is a child of the
    // body and stays put.
    panel.m_rouletteRotates.emplace_back(&Rect(wheel));
    for (int i = 0; i < kWheelSlots; ++i) {
        // Slot i sits i x 45 degrees clockwise of the pointer, so a turn of i x 45 degrees
        // brings it under it.
        const float angle = glm::radians(90.0f - 45.0f * static_cast<float>(i));
        // Slot 0 has an angle of 90 degrees and lands at (0, 270), the top; slot 2 has 0 degrees
        // and lands at (270, 0), the right; slot 6 has -180 degrees and lands at (-270, 0), the
        // left.
        SceneObject& slot =
            Placed(wheel, "Slot" + std::to_string(i),
                   {kRadius * std::cos(angle), kRadius * std::sin(angle)}, {150.0f, 150.0f});
        Plate(slot, kSlot, false);
        auto& item = slot.AddComponent<UI::RouletteItem>();
        SceneObject& icon = Placed(slot, "Icon", {0.0f, 20.0f}, {90.0f, 90.0f});
        item.m_itemIcon = &Plate(icon, Color::White(), false);
        item.m_itemAmount = &TextAt(slot, "Amount", {0.0f, -50.0f}, 34.0f, {150.0f, 50.0f});
        SceneObject& mark = Placed(slot, "Reroll", {45.0f, 60.0f}, {90.0f, 36.0f});
        Plate(mark, Color::FromBytes(30, 120, 60), false);
        TextAt(mark, "Label", {0.0f, 0.0f}, 22.0f, {90.0f, 36.0f})
            .SetText(QuarnLocalization::Get("UIAngelPanel_Again"));
        // Hidden at first, so a slot that nothing marks shows no reroll label.
        mark.SetActive(false);
        item.m_rerollIcon = &mark;
        // Items are added in slot order, so an item's index is also its number of 45 degree steps
        // from the pointer. Reordering this list would break that match.
        panel.m_rouletteItems.emplace_back(&item);
    }
    // The wheel's top edge is at 120 + 350 = 470, and the pointer spans 465 to 535, so its lower
    // end just touches the rim.
    SceneObject& pointer = Placed(body, "Pointer", {0.0f, 500.0f}, {40.0f, 70.0f});
    Plate(pointer, kAccent, false);

    Engine::Button& spin = ButtonAt(body, "Spin", {0.0f, -350.0f}, kAction, "UIAngelPanel_Spin");
    Bind(spin, panel, &UI::UIAngelPanel::OnClickSpin);
    panel.m_spinButton = &spin;
    panel.AdRollBtn = BuyButtonAt(body, "AdRollBtn", {0.0f, -480.0f}, {480.0f, 100.0f});
    Engine::Button& leave = ButtonAt(body, "Leave", {0.0f, -600.0f}, kDismiss, "UINPCPanel_Leave");
    // Leaving closes the panel directly through the base class, unlike the merchant's leave
    // button, which goes through a method of its own panel.
    Bind<UI::UIPanel>(leave, panel, &UI::UIPanel::ClosePanel);
    panel.endBtn = &leave.GetSceneObject();
    root.SetActive(false);
}

// --- merchant -------------------------------------------------------------------------------

void BuildShopSlot(SceneObject& parent, int index, UI::UIMerchantPanel& panel) {
    // Three columns and two rows, filled from the left: index 0 is at (-310, 260), index 4 has
    // column 1 and row 1 and is at (0, -220). Slots of 290 by 450 leave gaps of 20 between columns
    // and 30 between rows. A seventh slot would start a third row below the shop's area.
    const glm::vec2 at{-310.0f + 310.0f * static_cast<float>(index % 3),
                       260.0f - 480.0f * static_cast<float>(index / 3)};
    SceneObject& slot = Placed(parent, "Slot" + std::to_string(index), at, {290.0f, 450.0f});
    auto& item = slot.AddComponent<UI::UIMerchantItem>();
    // The good's colour frames the slot; its name and amount stand on the dark face inside,
    // which keeps them readable in any colour.
    item.m_itemBg = &Plate(slot, kSlot, false);
    SceneObject& face = Child(slot, "Face");
    Rect(face).StretchToParent();
    // On a stretched rectangle the size delta is added to the parent's size, so -16 leaves an 8
    // unit border on every side: 274 by 434 within a slot of 290 by 450.
    Rect(face).SetSizeDelta({-16.0f, -16.0f});
    Plate(face, Color::FromBytes(30, 28, 40), false);
    SceneObject& light = Placed(slot, "Light", {0.0f, 215.0f}, {290.0f, 20.0f});
    item.m_itemLight = &Plate(light, kAccent, false);
    SceneObject& icon = Placed(slot, "Icon", {0.0f, 140.0f}, {96.0f, 96.0f});
    item.m_itemIcon = &Plate(icon, Color::White(), false);
    // The texts and the button are stacked without overlap: the name spans 14 to 86, the
    // description -130 to 6 and the buy button -220 to -140. A taller description needs the others
    // moved.
    item.m_itemName = &TextAt(slot, "Name", {0.0f, 50.0f}, 28.0f, {270.0f, 72.0f});
    item.m_itemDesc = &TextAt(slot, "Desc", {0.0f, -62.0f}, 21.0f, {270.0f, 136.0f});
    item.m_itemDesc->SetBold(false);
    item.m_buyButton = BuyButtonAt(slot, "Buy", {0.0f, -180.0f}, {260.0f, 80.0f});
    // The positions are fixed and no layout group closes gaps, so a slot that stays hidden leaves
    // an empty place and the others do not shift.
    slot.SetActive(false);
    panel.m_shopItems.emplace_back(&item);
}

void BuildMerchantPanel(SceneObject& root, const Main::PlayState* app) {
    SceneObject& body = ShadedPanel(root, {980.0f, 1500.0f}, kBody);
    auto& panel = root.AddComponent<UI::UIMerchantPanel>();
    panel.merchantTable = [app]() -> const std::vector<Game::MerchantItemData>& {
        return app != nullptr ? app->MerchantData() : NoRows<Game::MerchantItemData>();
    };
    Title(body, "Game_Merchant", 640.0f);
    SceneObject& shop = Placed(body, "Shop", {0.0f, 60.0f}, {940.0f, 1000.0f});
    for (int i = 0; i < kShopSlots; ++i) {
        BuildShopSlot(shop, i, panel);
    }
    // The shop's area ends at 60 - 500 = -440 and this button's top is at -480, which leaves 40
    // units between them.
    panel.m_rerollBtn = BuyButtonAt(body, "RerollBtn", {0.0f, -530.0f}, {480.0f, 100.0f});
    Engine::Button& leave = ButtonAt(body, "Leave", {0.0f, -650.0f}, kDismiss, "UINPCPanel_Leave");
    Bind(leave, panel, &UI::UIMerchantPanel::OnClickExit);
    root.SetActive(false);
}

// --- devil ----------------------------------------------------------------------------------

UI::UIDevilItem& BuildDevilSide(SceneObject& body, const char* name, const char* headerKey,
                                float x) {
    // One builder makes both halves of the bargain, so the item's fields named for the lost side
    // also hold the texts of the gained side. At x of -215 and 215, two sides 400 wide leave 30
    // units between them.
    SceneObject& side = Placed(body, name, {x, 120.0f}, {400.0f, 620.0f});
    Plate(side, kSlot, false);
    TextAt(side, "Header", {0.0f, 260.0f}, 40.0f, {380.0f, 70.0f})
        .SetText(QuarnLocalization::Get(headerKey));
    auto& item = side.AddComponent<UI::UIDevilItem>();
    SceneObject& icon = Placed(side, "Icon", {0.0f, 120.0f}, {140.0f, 140.0f});
    item.m_itemIcon = &Plate(icon, Color::White(), false);
    // The item view shares the plain icon's place and starts hidden, so the two are alternatives.
    // Its size is set again after BuildItemView, so it ends at 140 whatever size that call gives
    // it.
    SceneObject& view = Placed(side, "UIItem", {0.0f, 120.0f}, {140.0f, 140.0f});
    BuildItemView(view, false);
    Rect(view).SetSizeDelta({140.0f, 140.0f});
    item.m_uiItem = view.GetComponent<Common::UIItem>();
    view.SetActive(false);
    item.m_LostItemName = &TextAt(side, "Name", {0.0f, -10.0f}, 36.0f, {380.0f, 70.0f});
    item.m_LostItemAmount = &TextAt(side, "Amount", {0.0f, -90.0f}, 48.0f, {380.0f, 80.0f});
    item.m_LostItemAmount->SetColor(kAccent);
    item.m_LostItemDesc = &TextAt(side, "Desc", {0.0f, -200.0f}, 26.0f, {380.0f, 180.0f});
    return item;
}

void BuildDevilPanel(SceneObject& root, const Main::PlayState* app) {
    SceneObject& body = ShadedPanel(root, {900.0f, 1400.0f}, kBody);
    auto& panel = root.AddComponent<UI::UINPCDevilPanel>();
    panel.devilTable = [app]() -> const std::vector<Game::DevilItemData>& {
        return app != nullptr ? app->DevilData() : NoRows<Game::DevilItemData>();
    };
    Title(body, "Game_Devil", 600.0f);
    panel.m_desc = &TextAt(body, "Desc", {0.0f, 480.0f}, 36.0f, {820.0f, 110.0f});
    panel.m_LostItem = &BuildDevilSide(body, "Lost", "NPC_Devil_Lose", -215.0f);
    panel.m_GetItem = &BuildDevilSide(body, "Get", "NPC_Devil_Gain", 215.0f);
    // Accept and refuse stand under the two sides, at the same x. All three are buy buttons, so
    // nothing is bound here and the panel works with them through these pointers.
    panel.m_AcceptBtn = BuyButtonAt(body, "AcceptBtn", {-215.0f, -330.0f}, {380.0f, 110.0f});
    panel.m_RefuseBtn = BuyButtonAt(body, "RefuseBtn", {215.0f, -330.0f}, {380.0f, 110.0f});
    panel.m_RefreshBtn = BuyButtonAt(body, "RefreshBtn", {0.0f, -480.0f}, {560.0f, 100.0f});
    root.SetActive(false);
}

// --- blacksmith -----------------------------------------------------------------------------

void BuildBlackSmithPanel(SceneObject& root) {
    // The component must exist before BuildChoicePanel runs, because that call fills its fields.
    // It also hides the root, so this builder does not do so itself.
    auto& panel = root.AddComponent<UI::UIBlackSmithPanel>();
    BuildChoicePanel(root, panel, ScrollCardTemplate());
    // BuildChoicePanel returns nothing, so the body is fetched by position as the root's second
    // child. Changing the order of the root's children would send everything below to the wrong
    // parent.
    SceneObject& body = *root.GetChild(1);
    Title(body, "Game_Blacksmith", 470.0f);
    TextAt(body, "Offer", {0.0f, 375.0f}, 44.0f, {900.0f, 70.0f})
        .SetText(QuarnLocalization::Get("UIBlackSmithPanel_Title"));
    // Spans -374 to -294, between the cards' area, which ends at -290, and the confirm button,
    // which starts at -380.
    panel.ADRefreshBtn = BuyButtonAt(body, "ADRefreshBtn", {0.0f, -334.0f}, {420.0f, 80.0f});
    panel.ADRefreshBtn->GetSceneObject().SetActive(false);
    // Has exactly the place and size of the choice panel's confirm button and is drawn over it, so
    // only one of the two should be visible at a time.
    Engine::Button& back =
        ButtonAt(body, "Back", {0.0f, -440.0f}, kDismiss, "UINPCPanel_Leave", {420.0f, 120.0f});
    Bind(back, panel, &UI::UIBlackSmithPanel::OnClickBack);
    panel.backBtn = &back.GetSceneObject();
    back.GetSceneObject().SetActive(false);
}

// --- rewards --------------------------------------------------------------------------------

void BuildGetEventPanel(SceneObject& root) {
    SceneObject& body = ShadedPanel(root, {1020.0f, 1000.0f}, kBody);
    auto& panel = root.AddComponent<UI::UIGetEventPanel>();
    Title(body, "UIGetEventPanel_Title", 400.0f);
    SceneObject& cards = Placed(body, "Cards", {0.0f, 20.0f}, {980.0f, 620.0f});
    auto& row = cards.AddComponent<Engine::HorizontalLayoutGroup>();
    // With size control and expansion off, cards keep their own width of 300. Three cards and two
    // gaps take 940 of the 980 units; a fourth would not fit.
    row.spacing = 20.0f;
    row.childAlignment = TextAnchor::MiddleCenter;
    row.childControlWidth = false;
    row.childControlHeight = false;
    row.childForceExpandWidth = false;
    row.childForceExpandHeight = false;
    panel.buffItemRoot = &cards;
    // The panel gets a template rather than finished cards; no card exists under the row until one
    // is made from it.
    panel.buffItemTemplate = ScrollCardTemplate();
    Engine::Button& confirm =
        ButtonAt(body, "Confirm", {0.0f, -400.0f}, kAction, "UIGetEventPanel_Confirm");
    Bind(confirm, panel, &UI::UIGetEventPanel::CloseSelectPanel);
    panel.confirmBtn = &confirm;
    root.SetActive(false);
}

void BuildGetItemPanel(SceneObject& root) {
    SceneObject& body = ShadedPanel(root, {800.0f, 800.0f}, kBody);
    auto& panel = root.AddComponent<UI::UIGetItemPanel>();
    Title(body, "Common_YouGet", 280.0f);
    SceneObject& view = Placed(body, "UIItem", {0.0f, 40.0f}, {200.0f, 200.0f});
    BuildItemView(view, false);
    // Set after BuildItemView, so the view keeps this size and not one given by that call.
    Rect(view).SetSizeDelta({200.0f, 200.0f});
    panel.m_uiItem = view.GetComponent<Common::UIItem>();
    Engine::Button& confirm =
        ButtonAt(body, "Confirm", {0.0f, -270.0f}, kAction, "UIGetEventPanel_Confirm");
    Bind<UI::UIPanel>(confirm, panel, &UI::UIPanel::ClosePanel);
    panel.confirmBtn = &confirm;
    root.SetActive(false);
}

}  // namespace

// The three panels with tables need lambdas to carry app along; it is stored as a bare pointer and
// must outlive every use of these templates. The other three builders need nothing but the root
// and are registered as plain functions.
void RegisterNPCPanelTemplates(Engine::TemplateRegistry& templates, const Main::PlayState* app) {
    templates.Register("UIAngelPanel", [app](SceneObject& root) { BuildAngelPanel(root, app); });
    templates.Register("UINPCDevilPanel", [app](SceneObject& root) { BuildDevilPanel(root, app); });
    templates.Register("UIMerchantPanel",
                       [app](SceneObject& root) { BuildMerchantPanel(root, app); });
    templates.Register("UIBlackSmithPanel", &BuildBlackSmithPanel);
    templates.Register("UIGetEventPanel", &BuildGetEventPanel);
    templates.Register("UIGetItemPanel", &BuildGetItemPanel);
}

}  // namespace Quarn::Content
