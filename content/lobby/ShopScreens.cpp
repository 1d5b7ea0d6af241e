// ShopScreens: the shop's lobby screens (gem offers, packs, black market, stamina offers, VIP
// cards, sale pack) and the resource bar.
#include "content/lobby/ShopScreens.h"

#include <iterator>
#include <string>
#include <string_view>

#include "content/lobby/LobbyParts.h"
#include "content/templates/BuyButtonTemplate.h"
#include "content/templates/DialogTemplates.h"
#include "content/ui/UiParts.h"
#include "economy/store/StoreManager.h"
#include "engine/assets/TemplateRegistry.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectMask.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/layout/GridLayoutGroup.h"
#include "engine/ui/layout/HorizontalLayoutGroup.h"
#include "engine/ui/layout/LayoutElement.h"
#include "engine/ui/widgets/Button.h"
#include "engine/ui/widgets/ScrollRect.h"
#include "engine/ui/widgets/Toggle.h"
#include "engine/ui/widgets/ToggleGroup.h"
#include "framework/buybuttons/UIBuyButton.h"
#include "framework/events/BusEvents.h"
#include "framework/items/UIItem.h"
#include "framework/text/QuarnLocalization.h"
#include "framework/widgets/TextLayoutElement.h"
#include "lobby/reddot/RedDotUI.h"
#include "lobby/shop/BlackMarketBlock.h"
#include "lobby/shop/PackButton.h"
#include "lobby/shop/SalePackPanel.h"
#include "lobby/shop/StaminaPanel.h"
#include "lobby/shop/UIBlackMarket.h"
#include "lobby/shop/UIPackItem.h"
#include "lobby/shop/UIPackRoot.h"
#include "lobby/shop/UIResourcesBar.h"
#include "lobby/shop/UIStaminaItem.h"
#include "lobby/shop/UIStoreGem.h"
#include "lobby/shop/UIStoreGemList.h"
#include "lobby/shop/UIStoreItem.h"
#include "lobby/shop/UIVipCard.h"
#include "lobby/shop/VipCardItem.h"

namespace Quarn::Content {
namespace {

using Engine::Color;
using Engine::SceneObject;
using Localization::QuarnLocalization;
using namespace LobbyUi;
using LimitType = Store::IAPProductConfig::LimitType;

const Color kCellColor = Color::FromBytes(40, 52, 74);
const Color kBadgeColor = Color::FromBytes(230, 40, 40);
// Six cells fill the gem grid as three by two: 3 * 310 + 2 * 16 = 962 of its 980 width, and 2 *
// 255 + 16 = 526 of its 540 height.
constexpr int kGemCells = 6;

// Dereferences the instance without a check, so the StoreManager must exist before a builder that
// calls this runs. The function shares its name with the Store namespace; a name in front of :: is
// looked up among namespaces and types, so Store::X still means the namespace.
Store::StoreManager& Store() {
    return *Store::StoreManager::Instance();
}

/// A buy button placed by its centre, shrunk by scale to fit a smaller cell.
BuyButton::UIBuyButton& BuyButtonAt(SceneObject& parent, const std::string& name, glm::vec2 anchor,
                                    float scale = 1.0f) {
    SceneObject& button = BuildBuyButton(parent, name);
    Engine::RectTransform& rect = Ui::Rect(button);
    // Both anchors are the same point, so the button keeps its own size and the caller can shift
    // it from there with SetAnchoredPosition.
    rect.SetAnchors(anchor, anchor);
    rect.SetLocalScale({scale, scale});
    return *button.GetComponent<BuyButton::UIBuyButton>();
}

// Builds an item view at a point of the parent, moved by offset, and returns its UIItem for the
// caller to store. FitItemAmount comes after BuildItemView because it works on the parts made
// there.
Common::UIItem& ItemView(SceneObject& parent, const std::string& name, glm::vec2 anchor,
                         glm::vec2 offset = {}) {
    SceneObject& item = Ui::Child(parent, name);
    BuildItemView(item, true);
    Engine::RectTransform& rect = Ui::Rect(item);
    rect.SetAnchors(anchor, anchor);
    rect.SetAnchoredPosition(offset);
    FitItemAmount(item);
    return *item.GetComponent<Common::UIItem>();
}

// A bare dot without a key, hidden at first. Unlike a badge made with AddBadge, it must be
// switched by the component it is handed to.
SceneObject& Badge(SceneObject& parent) {
    SceneObject& dot = Box(parent, "RedDot", {1.0f, 1.0f}, {36.0f, 36.0f}, {-24.0f, -24.0f});
    Ui::Plate(dot, kBadgeColor, false);
    dot.SetActive(false);
    return dot;
}

/// A full-screen panel root with its backdrop and a centred frame closed by "Close".
template <class Panel>
SceneObject& PanelFrame(SceneObject& root, Panel& panel, glm::vec2 size, const std::string& title) {
    // Closing is tied to the panel component, so that has to exist already. This is why the panel
    // builders below add their component before they ask for the frame.
    return ClosableFrame(root, size, title, Closer(panel));
}

/// A clipped scrolling grid inside parent; gives the grid (the cells' root).
SceneObject& ScrollGrid(SceneObject& parent, glm::vec2 anchor, glm::vec2 size, glm::vec2 cell) {
    SceneObject& view = Box(parent, "Scroll", anchor, size);
    view.AddComponent<Engine::RectMask>();
    // The plate is invisible but gives touches between the cells something to land on, so a drag
    // can start there too.
    Ui::Plate(view, Color::FromBytes(0, 0, 0, 0));
    SceneObject& grid = Ui::Child(view, "Cells");
    Ui::Rect(grid).StretchToParent();
    auto& layout = grid.AddComponent<Engine::GridLayoutGroup>();
    layout.cellSize = cell;
    layout.spacing = {16.0f, 16.0f};
    auto& scroll = view.AddComponent<Engine::ScrollRect>();
    scroll.content = &Ui::Rect(grid);
    scroll.viewport = &Ui::Rect(view);
    return grid;
}

// --- gem offers -----------------------------------------------------------------------------

Store::UIStoreGem& BuildGemCell(SceneObject& grid, int index) {
    // No size is set on the cell, because the grid gives it 310 by 255.
    SceneObject& cell = Ui::Child(grid, "Gem" + std::to_string(index));
    Ui::Plate(cell, kCellColor, false);
    auto& gem = cell.AddComponent<Store::UIStoreGem>();
    // From the top: the name, the amount, the first purchase's bonus, the (smaller) button.
    gem.gemName =
        &Caption(Box(cell, "Name", {0.5f, 1.0f}, {290.0f, 44.0f}, {0.0f, -33.0f}), "", 28, true);
    gem.gemAmount =
        &Caption(Box(cell, "Amount", {0.5f, 1.0f}, {290.0f, 52.0f}, {0.0f, -89.0f}), "", 40, true);
    // Name and amount are placed from the top, the bonus and button from the bottom. In a cell 255
    // high the name covers 200 to 244, the amount 140 to 192 and the bonus 101 to 137, so changing
    // the cell's height shifts the two groups against each other.
    SceneObject& bonus = Box(cell, "FirstPurchase", {0.5f, 0.0f}, {290.0f, 36.0f}, {0.0f, 119.0f});
    Ui::Plate(bonus, Color::FromBytes(200, 60, 60), false);
    gem.firstPurchaseObj = &bonus;
    // The text is a child of the bonus plate, so switching the plate off hides both.
    gem.firstPurchaseText = &ChildCaption(bonus, "", 22, true);
    gem.buyButton = &BuyButtonAt(cell, "BuyButton", {0.5f, 0.0f}, 0.8f);
    // BuyButtonAt centred the button on the cell's lower edge; the offset lifts it inside.
    Ui::Rect(gem.buyButton->GetSceneObject()).SetAnchoredPosition({0.0f, 50.0f});
    if (index == 0) {
        AddBadge(cell, "Store.FreeGem", 30.0f);  // the first offer is the day's free gems
    }
    return gem;
}

// --- packs ----------------------------------------------------------------------------------

Lobby::UIPackItem& BuildPackCell(SceneObject& parent, const std::string& name) {
    // Builds an empty pack cell for two users: the pack sections, where a grid places it, and the
    // sale panel, which places it itself. Texts, picture, items and button are filled later
    // through the component's fields.
    SceneObject& cell = Ui::Child(parent, name);
    // The sale panel has no grid, so the cell needs a size of its own. It equals the cell size in
    // BuildPackSection, and the two should be changed together.
    Ui::Rect(cell).SetSizeDelta({480.0f, 330.0f});
    Ui::Plate(cell, kCellColor, false);
    auto& pack = cell.AddComponent<Lobby::UIPackItem>();
    // The picture covers the whole cell and is created first, so the texts, items and button added
    // afterwards lie over it.
    SceneObject& picture = Box(cell, "Picture", {0.5f, 0.5f}, {480.0f, 330.0f});
    pack.m_packImg = &Ui::Plate(picture, Color::FromBytes(255, 255, 255, 60), false);
    // The value badge in the top-left corner, the title beside it.
    pack.m_valueRatio = &Caption(
        Box(cell, "ValueRatio", {0.0f, 0.9f}, {90.0f, 50.0f}, {50.0f, 0.0f}), "", 30, true);
    // Hung from the right edge, the title covers 100 to 470 of the 480 width, while the value
    // badge on the left ends at 95.
    pack.m_packTitle =
        &Caption(Box(cell, "Title", {1.0f, 0.9f}, {370.0f, 56.0f}, {-195.0f, 0.0f}), "", 28, true);
    SceneObject& items = Box(cell, "Items", {0.5f, 0.55f}, {460.0f, 130.0f});
    // Three items of 120 with gaps of 10 take 380 of the 460 width; a fourth would need 510 and
    // start a new row, for which the 130-high box has no room.
    auto& layout = items.AddComponent<Engine::GridLayoutGroup>();
    layout.cellSize = {120.0f, 120.0f};
    layout.spacing = {10.0f, 10.0f};
    pack.m_uiItemRoot = &items;
    // Makes the view for one item of a product. The index is used unchecked, so it must be below
    // the number of items in the product.
    pack.m_uiItem = [](SceneObject& root, const Store::IAPProductConfig& product, std::size_t i) {
        SceneObject& item = Ui::Child(root, "Item" + std::to_string(i));
        BuildItemView(item, true);
        FitItemAmount(item);
        item.GetComponent<Common::UIItem>()->Setup(
            static_cast<Common::QuarnItem>(product.items[i]));
    };
    pack.m_uiBuyButton = &BuyButtonAt(cell, "BuyButton", {0.5f, 0.0f}, 0.85f);
    Ui::Rect(pack.m_uiBuyButton->GetSceneObject()).SetAnchoredPosition({0.0f, 58.0f});
    pack.m_redDot = &Badge(cell);
    return pack;
}

}  // namespace

// The list is built on the first call and lives until the program ends, so callers may keep
// references to its entries. A period's name is both the key for the store's pack list and the
// ending of the title's text key, so it has to match in both places.
const std::vector<PackPeriod>& PackPeriods() {
    static const std::vector<PackPeriod> periods = {{"Daily", LimitType::Daily},
                                                    {"Weekly", LimitType::Weekly},
                                                    {"Monthly", LimitType::Monthly}};
    return periods;
}

// Builds the gem offers with their cells at once, unlike the pack sections, whose cells are made
// on request.
void BuildGemSection(SceneObject& section) {
    Caption(Box(section, "Header", {0.5f, 1.0f}, {960.0f, 60.0f}, {0.0f, -30.0f}),
            QuarnLocalization::Get("Store_GemTitle"), 40, true);
    auto& store = section.AddComponent<Store::UIStore>();
    SceneObject& grid = Box(section, "GemList", {0.5f, 0.45f}, {980.0f, 540.0f});
    auto& layout = grid.AddComponent<Engine::GridLayoutGroup>();
    layout.cellSize = {310.0f, 255.0f};
    layout.spacing = {16.0f, 16.0f};
    auto& list = grid.AddComponent<Store::UIStoreGemList>();
    for (int i = 0; i < kGemCells; ++i) {
        // The order of the cells is the order of the offers; the cell at index 0 also carries the
        // free gem badge.
        list.gems.emplace_back(&BuildGemCell(grid, i));
    }
    // The ad list takes the same place and size as the gem grid and holds a notice for now. Both
    // are left active here, and the store component receives both so that it can switch between
    // them.
    SceneObject& ads = Box(section, "AdList", {0.5f, 0.45f}, {980.0f, 540.0f});
    Caption(ads, QuarnLocalization::Get("Store_GemOffersLater"), 34);
    store.gemList = &list;
    store.adList = &ads;
    store.gemObjects.emplace_back(&grid);
}

// Prepares the header, countdown and empty grid for one period and tells the UIPackRoot which
// products and limit type belong to it. The root makes its cells through the template.
void BuildPackSection(SceneObject& section, const PackPeriod& period) {
    Caption(Box(section, "Header", {0.3f, 1.0f}, {560.0f, 60.0f}, {0.0f, -30.0f}),
            QuarnLocalization::Get(std::string("Pack_Title_") + period.name), 40, true);
    auto& root = section.AddComponent<Lobby::UIPackRoot>();
    root.m_countDown =
        &Caption(Box(section, "CountDown", {0.8f, 1.0f}, {360.0f, 60.0f}, {0.0f, -30.0f}), "", 32);
    // Two cells of 480 and a gap of 16 take 976 of the 980 width, and the height holds one row.
    SceneObject& cells = Box(section, "Cells", {0.5f, 0.42f}, {980.0f, 340.0f});
    auto& layout = cells.AddComponent<Engine::GridLayoutGroup>();
    layout.cellSize = {480.0f, 330.0f};
    layout.spacing = {16.0f, 16.0f};
    root.m_packItemRoot = &cells;
    root.m_limitType = period.limitType;
    // The products are fetched while the section is being built, so the store must be ready by
    // then.
    root.m_packConfigs = Store().PackList(period.name);
    // The lambda does not capture the period, so it stays valid after this call. The child count
    // is read before the cell is added, so names run Pack0, Pack1 and so on.
    root.m_packItem = [](SceneObject& parent) -> Lobby::UIPackItem& {
        return BuildPackCell(parent, "Pack" + std::to_string(parent.Children().size()));
    };
}

// Adds the VIP card and pack buttons to the battle page's grid.
void AddShopButtons(SceneObject& battleGrid) {
    Engine::Button& vip = GridButton(battleGrid, "VipCardButton",
                                     QuarnLocalization::Get("Sys_VIPCard"), kButtonColor);
    // The button sends a bus event and does not know the panel, so whoever listens decides what
    // opens.
    SendOnClick<Bus::OpenVipCard>(vip);
    AddBadge(vip.GetSceneObject(), "VIPCard");
    // The label starts empty, because the PackButton component gets the text, the button and the
    // products and fills them in itself.
    Engine::Button& pack = GridButton(battleGrid, "PackButton", "", kPlayColor);
    auto& advert = pack.GetSceneObject().AddComponent<PackButton>();
    advert.m_iapConfigs = Store().PackButtonProducts();
    advert.button = &pack;
    // Depends on GridButton naming its text object "Label"; the result is used unchecked, so
    // renaming it there would break this line.
    advert.m_buttonTxt = pack.GetSceneObject().FindChild("Label")->GetComponent<Engine::Text>();
}

// Puts the profile and the resource bar on the same object and builds the texts they show. Amounts
// start empty and are written through the fields set here.
void BuildResourceBar(SceneObject& top) {
    auto& profile = top.AddComponent<Lobby::UIProfile>();
    profile.m_PlayerName =
        &Caption(Box(top, "PlayerName", {0.5f, 0.82f}, {1000.0f, 56.0f}), "", 42, true);
    auto& bar = top.AddComponent<Lobby::UIResourcesBar>();
    // Two rows of three cells, each its name beside its amount; the right-hand column holds
    // the stamina's "+" and, under it, the countdown to the next point, apart from every cell.
    constexpr float kCellWidth = 305.0f;
    constexpr float kNameWidth = 114.0f;
    constexpr float kSpacing = 6.0f;
    constexpr float kRows[] = {0.47f, 0.17f};
    // Centres on a width of 1080, 315 apart, so cells of 305 have 10 between them. The last cell
    // ends at 792.5 + 152.5 = 945, and the side column's widest part, the 116-wide countdown,
    // starts at 1012 - 58 = 954.
    constexpr float kColumns[] = {162.5f / 1080.0f, 477.5f / 1080.0f, 792.5f / 1080.0f};
    constexpr float kSideColumn = 1012.0f / 1080.0f;
    // Pairs a resource's name and label with a pointer to the bar's member for its amount, so one
    // loop can build the cells and fill six different fields.
    struct Entry {
        const char* name;
        const char* labelKey;
        Engine::Ref<Engine::Text> Lobby::UIResourcesBar::*field;
    };
    // The order decides the place: three to a row, from the left. ScrollStone has index 3, so it
    // gets column 3 % 3 = 0 and row 3 / 3 = 1. A seventh entry would need a third value in kRows.
    const Entry entries[] = {
        {"Gold", "Lobby_Gold", &Lobby::UIResourcesBar::m_GoldText},
        {"Gem", "Lobby_Gem", &Lobby::UIResourcesBar::m_GemText},
        {"Stamina", "Lobby_Stamina", &Lobby::UIResourcesBar::m_EnergyText},
        {"ScrollStone", "Lobby_ScrollStone", &Lobby::UIResourcesBar::m_ScrollStoneText},
        {"PetFood", "Lobby_PetFood", &Lobby::UIResourcesBar::m_PetFoodText},
        {"PetGachaCoin", "Lobby_PetGachaCoin", &Lobby::UIResourcesBar::m_PetGachaCoinText},
    };
    for (std::size_t i = 0; i < std::size(entries); ++i) {
        const Entry& entry = entries[i];
        // The amount follows its name as closely as the texts allow, each no wider than its
        // share of the cell (past it, a name wraps).
        SceneObject& cell = Box(top, std::string(entry.name) + "Cell",
                                {kColumns[i % 3], kRows[i / 3]}, {kCellWidth, 50.0f});
        // With forced width off, the texts take what they need and the spare room stays on the
        // right, so the amount follows directly after its name.
        auto& row = cell.AddComponent<Engine::HorizontalLayoutGroup>();
        row.spacing = kSpacing;
        row.childAlignment = Engine::TextAnchor::MiddleLeft;
        row.childControlWidth = true;
        row.childControlHeight = true;
        row.childForceExpandWidth = false;
        row.childForceExpandHeight = true;
        // Makes one text of the row with a limit on its width. It refers to this pass's cell, so
        // it must not be kept beyond the loop body.
        const auto label = [&cell](const std::string& name, std::string text, float maxWidth,
                                   bool bold) -> Engine::Text& {
            Engine::Text& shown = Caption(Ui::Child(cell, name), std::move(text), 26, bold);
            shown.GetSceneObject().AddComponent<UI::TextLayoutElement>().maxWidth = maxWidth;
            return shown;
        };
        label("Name", QuarnLocalization::Get(entry.labelKey), kNameWidth, false);
        // The member pointer selects which of the bar's fields receives the text. The amount may
        // take what the name and the gap leave: 305 - 114 - 6 = 185.
        bar.*entry.field = &label(entry.name, "", kCellWidth - kNameWidth - kSpacing, true);
        // The string_view makes this compare characters; two const char pointers would compare
        // addresses.
        if (std::string_view(entry.name) == "Gem") {
            // AddBadge names its object "RedDot", which the lookup below relies on. The cell is a
            // layout row, so the badge would otherwise be lined up as a third element after the
            // amount.
            AddBadge(cell, "ResourcesGem", 24.0f, -4.0f);
            // On the cell's corner, outside its row.
            cell.FindChild("RedDot")->AddComponent<Engine::LayoutElement>().ignoreLayout = true;
        }
    }
    Engine::Button& addStamina = TextButton(top, "AddStaminaButton", "+", {kSideColumn, kRows[0]},
                                            {80.0f, 56.0f}, kPlayColor);
    // As with the VIP card, the press goes out as a bus event.
    SendOnClick<Bus::OnClickAddStamina>(addStamina);
    AddBadge(addStamina.GetSceneObject(), "ResourcesStamina", 24.0f, -4.0f);
    bar.m_EnergyCountDown =
        &Caption(Box(top, "StaminaCountDown", {kSideColumn, kRows[1]}, {116.0f, 44.0f}), "", 26);
}

// --- panels ---------------------------------------------------------------------------------

namespace {

// Builds one offer cell of a black market page; the page's grid sets its size of 304 by 420. Names
// count up from Offer0, since the children are counted before the cell is added.
Lobby::UIStoreItem& BuildMarketCell(SceneObject& root) {
    SceneObject& cell = Ui::Child(root, "Offer" + std::to_string(root.Children().size()));
    Ui::Plate(cell, kCellColor, false);
    auto& offer = cell.AddComponent<Lobby::UIStoreItem>();
    // Room for a name of two lines above the item; the discount left of the item's top.
    offer.m_itemName =
        &Caption(Box(cell, "Name", {0.5f, 1.0f}, {290.0f, 72.0f}, {0.0f, -40.0f}), "", 26, true);
    offer.m_uiItem = &ItemView(cell, "Item", {0.5f, 0.6f});
    // Measured from the bottom-left corner, the plate covers 298 to 338 in height. The name above
    // it begins at 420 - 76 = 344, so a taller name box would run into the discount.
    SceneObject& discount = Box(cell, "Discount", {0.0f, 0.0f}, {66.0f, 40.0f}, {38.0f, 318.0f});
    Ui::Plate(discount, Color::FromBytes(196, 110, 16), false);
    offer.m_discountObj = &discount;
    offer.m_discountPerc = &ChildCaption(discount, "", 22, true);
    offer.m_limitPurchase =
        &Caption(Box(cell, "Limit", {0.5f, 0.0f}, {290.0f, 40.0f}, {0.0f, 128.0f}), "", 24);
    offer.m_buyButton = &BuyButtonAt(cell, "BuyButton", {0.5f, 0.0f}, 0.85f);
    Ui::Rect(offer.m_buyButton->GetSceneObject()).SetAnchoredPosition({0.0f, 56.0f});
    // The notice takes the button's place, 56 above the lower edge, and starts hidden. The offer
    // has both fields, so it can show one instead of the other.
    SceneObject& soldOut = Box(cell, "SoldOut", {0.5f, 0.0f}, {260.0f, 70.0f}, {0.0f, 56.0f});
    Caption(soldOut, QuarnLocalization::Get("Store_SoldOut"), 30, true);
    soldOut.SetActive(false);
    offer.m_SoldOutObj = &soldOut;
    // The RedDotUI goes on the cell and not on the dot, so it stays active while the dot is
    // hidden.
    SceneObject& dot = Badge(cell);
    offer.m_reddotObj = &dot;
    offer.m_reddot = &cell.AddComponent<RedDot::RedDotUI>();
    return offer;
}

// Fills one page with the market found under marketName. Both pages use this function and differ
// in that name and in the refreshScroll flag, which is passed straight on to the block.
void BuildMarketPage(SceneObject& page, const char* marketName, bool refreshScroll) {
    auto& block = page.AddComponent<Lobby::BlackMarketBlock>();
    block.m_blackMarketConfig = Store().GetBlackMarket(marketName);
    block.m_refreshScroll = refreshScroll;
    block.m_changeDateCountDown =
        &Caption(Box(page, "CountDown", {0.5f, 0.96f}, {600.0f, 50.0f}), "", 30);
    // Three columns of 304 with two gaps of 16 take 944 of the 980 width.
    block.m_blackMarketRoot = &ScrollGrid(page, {0.5f, 0.47f}, {980.0f, 1240.0f}, {304.0f, 420.0f});
    block.m_blackMarketItem = [](SceneObject& root) -> Lobby::UIStoreItem& {
        return BuildMarketCell(root);
    };
}

// Builds the panel with its two pages at once, and a tab for each; changing tabs switches between
// finished pages.
void BuildBlackMarketPanel(SceneObject& root) {
    auto& panel = root.AddComponent<Lobby::UIBlackMarket>();
    SceneObject& frame =
        PanelFrame(root, panel, {1040.0f, 1640.0f}, QuarnLocalization::Get("Shop_BlackMarket"));
    auto& group = frame.AddComponent<Engine::ToggleGroup>();
    // One entry for each tab with its page: object name, label key, market name and scroll flag. A
    // third entry would also need its own x below, which knows two places.
    const struct {
        const char* name;
        const char* labelKey;
        const char* market;
        bool refreshScroll;
    } pages[] = {{"GeneralPage", "Shop_BlackMarket", "General", false},
                 {"ScrollPage", "Shop_ScrollStore", "ScrollStore", true}};
    for (std::size_t i = 0; i < std::size(pages); ++i) {
        const float x = i == 0 ? 0.3f : 0.7f;
        SceneObject& tab =
            Box(frame, std::string(pages[i].name) + "Tab", {x, 0.9f}, {400.0f, 80.0f});
        Ui::Plate(tab, kButtonColor);
        ChildCaption(tab, QuarnLocalization::Get(pages[i].labelKey), 32, true);
        auto& toggle = tab.AddComponent<Engine::Toggle>();
        // Sharing a group keeps one tab chosen at a time, and all the toggles report to the same
        // panel method.
        toggle.SetGroup(&group);
        toggle.onValueChanged.Add(&panel, &Lobby::UIBlackMarket::OnToggle);
        SceneObject& page = Box(frame, pages[i].name, {0.5f, 0.45f}, {1000.0f, 1380.0f});
        BuildMarketPage(page, pages[i].market, pages[i].refreshScroll);
        // A toggle and its page are added in the same pass, so they have the same index in both
        // lists.
        panel.m_toggles.emplace_back(&toggle);
        panel.m_pages.emplace_back(&page);
    }
    // Has to come after the loop, because the first page is picked from the lists filled there.
    panel.SetPage(0);
}

// Builds one row of the stamina panel. A null badgeKey means that the row gets no badge, as for
// the gem offer.
Lobby::UIStaminaItem& BuildStaminaRow(SceneObject& frame, const char* name, float y,
                                      const char* badgeKey) {
    SceneObject& row = Box(frame, name, {0.5f, y}, {820.0f, 220.0f});
    Ui::Plate(row, kCellColor, false);
    auto& item = row.AddComponent<Lobby::UIStaminaItem>();
    item.uiItem = &ItemView(row, "Item", {0.15f, 0.5f});
    item.remainingCountText =
        &Caption(Box(row, "Remaining", {0.42f, 0.5f}, {280.0f, 60.0f}), "", 28);
    item.actionButton = &BuyButtonAt(row, "BuyButton", {0.8f, 0.5f});
    if (badgeKey != nullptr) {
        AddBadge(row, badgeKey);
    }
    return item;
}

void BuildStaminaPanel(SceneObject& root) {
    auto& panel = root.AddComponent<Lobby::StaminaPanel>();
    SceneObject& frame =
        PanelFrame(root, panel, {900.0f, 1000.0f}, QuarnLocalization::Get("Stamina_Title"));
    // On a frame 1000 high the rows are centred at 700, 450 and 200, so rows of 220 have 30
    // between them.
    panel.adStaminaItem = &BuildStaminaRow(frame, "AdOffer", 0.7f, "ResourcesStamina.Ad");
    panel.gemStaminaItem = &BuildStaminaRow(frame, "GemOffer", 0.45f, nullptr);
    panel.freeStaminaItem = &BuildStaminaRow(frame, "FreeOffer", 0.2f, "ResourcesStamina.Free");
    // The panel is given the addresses of the store's own settings, so these must live as long as
    // the panel uses them. Each has to go with the row of the same kind above.
    panel.adStaminaConfig = &Store().AdStaminaConfig();
    panel.gemStaminaConfig = &Store().GemStaminaConfig();
    panel.freeStaminaConfig = &Store().FreeStaminaConfig();
}

// Builds the row for one card and adds it to the panel's items. The card key names the object,
// completes the text key for the title and, after its prefix, gives the badge its node.
void BuildVipCard(SceneObject& frame, const Store::VipCardData& data, float y,
                  Lobby::UIVipCard& panel) {
    SceneObject& row = Box(frame, data.cardKey, {0.5f, y}, {980.0f, 300.0f});
    Ui::Plate(row, kCellColor, false);
    auto& card = row.AddComponent<Lobby::VipCardItem>();
    card.m_cardKey = data.cardKey;
    // A card without a product key gets a null product, so code that reads m_productConfig must
    // allow for that.
    card.m_productConfig =
        data.productKey.empty() ? nullptr : Store().GetProductConfig(data.productKey);
    card.m_dailyGiftSetting = data.dailyGift;
    // From the top: name, state and time left; what the card gives at once (left) and daily
    // (right), each item shrunk to fit; the button at the bottom.
    constexpr float kTop = 300.0f - 28.0f;
    Caption(Box(row, "Name", {0.2f, 0.0f}, {360.0f, 50.0f}, {0.0f, kTop}),
            QuarnLocalization::Get("VipCard_" + data.cardKey), 32, true);
    card.m_cardStatus =
        &Caption(Box(row, "Status", {0.55f, 0.0f}, {240.0f, 50.0f}, {0.0f, kTop}), "", 28);
    SceneObject& remain = Box(row, "TimeRemain", {0.85f, 0.0f}, {260.0f, 50.0f}, {0.0f, kTop});
    card.m_timeRemainObj = &remain;
    card.m_timeRemainTxt = &Caption(remain, "", 26);
    for (int i = 0; i < 3; ++i) {
        // Items stand 130 apart: those given at once at 80, 210 and 340, the daily ones at 585,
        // 715 and 845. The daily label below is centred on the middle one, at 715.
        const float step = 130.0f * static_cast<float>(i);
        Common::UIItem& now =
            ItemView(row, "Now" + std::to_string(i), {0.0f, 0.0f}, {80.0f + step, 152.0f});
        Ui::Rect(now.GetSceneObject()).SetLocalScale({0.75f, 0.75f});
        // Three views are made for each list whatever the card gives, so a card with fewer gifts
        // leaves views over.
        card.m_getImmediatelyItem.emplace_back(&now);
        Common::UIItem& daily =
            ItemView(row, "Daily" + std::to_string(i), {0.0f, 0.0f}, {585.0f + step, 152.0f});
        Ui::Rect(daily.GetSceneObject()).SetLocalScale({0.75f, 0.75f});
        card.m_dailyGiftItem.emplace_back(&daily);
    }
    Caption(Box(row, "DailyLabel", {0.0f, 0.0f}, {300.0f, 32.0f}, {715.0f, 228.0f}),
            QuarnLocalization::Get("VipCard_Daily"), 24);
    card.m_uiBuyButton = &BuyButtonAt(row, "BuyButton", {0.5f, 0.0f}, 0.75f);
    Ui::Rect(card.m_uiBuyButton->GetSceneObject()).SetAnchoredPosition({0.0f, 46.0f});
    panel.m_items.emplace_back(&card);
    // "Card_Month" is the node "VIPCard.MonthCard", and so on for every card.
    const std::string_view prefix = "Card_";
    // A key without the prefix gets no badge. With it, substr drops the first five characters and
    // keeps the rest.
    if (data.cardKey.starts_with(prefix)) {
        AddBadge(row, "VIPCard." + data.cardKey.substr(prefix.size()) + "Card");
    }
}

void BuildVipCardPanel(SceneObject& root) {
    auto& panel = root.AddComponent<Lobby::UIVipCard>();
    SceneObject& frame =
        PanelFrame(root, panel, {1040.0f, 1660.0f}, QuarnLocalization::Get("Sys_VIPCard"));
    const auto& cards = Store().VipCards();
    for (std::size_t i = 0; i < cards.size(); ++i) {
        // Rows go down by 0.19 of the 1660-high frame, about 315 for rows of 300. Four cards fit,
        // the last centred at 0.23; a fifth would land at 0.04, on top of the button for all
        // cards.
        BuildVipCard(frame, cards[i], 0.8f - 0.19f * static_cast<float>(i), panel);
    }
    panel.m_getAllBtn = &BuyButtonAt(frame, "GetAllButton", {0.5f, 0.05f});
}

// Builds the sale panel around a single pack cell of the same kind as in the shop's sections.
void BuildSalePackPanel(SceneObject& root) {
    auto& panel = root.AddComponent<Lobby::SalePackPanel>();
    SceneObject& frame =
        PanelFrame(root, panel, {700.0f, 700.0f}, QuarnLocalization::Get("Pack_SaleTitle"));
    // The panel's own picture: the pack cell below shows the pack's, so this one stays clear
    // until a picture is authored for it.
    panel.m_packImg = &Ui::Plate(Box(frame, "Picture", {0.5f, 0.72f}, {300.0f, 120.0f}),
                                 Color::FromBytes(255, 255, 255, 0), false);
    Lobby::UIPackItem& cell = BuildPackCell(frame, "Pack");
    // In a section the grid places the cell; here it has to be anchored by hand. Its centre is at
    // 0.36 * 700 = 252, so it covers 87 to 417 and stays below the picture, which starts at 444.
    Ui::Rect(cell.GetSceneObject()).SetAnchors({0.5f, 0.36f}, {0.5f, 0.36f});
    panel.m_packItem = &cell;
}

}  // namespace

// Hands over the builders by name without building anything. The names are what the panels are
// requested by, so they have to match on both sides.
void RegisterShopTemplates(Engine::TemplateRegistry& templates) {
    templates.Register("UIBlackMarket", BuildBlackMarketPanel);
    templates.Register("StaminaPanel", BuildStaminaPanel);
    templates.Register("UIVipCard", BuildVipCardPanel);
    templates.Register("SalePackPanel", BuildSalePackPanel);
}

}  // namespace Quarn::Content
