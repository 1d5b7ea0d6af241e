// StoreScreens: the lobby's store page.
#include "content/lobby/StoreScreens.h"

#include <string>

#include "content/lobby/LobbyParts.h"
#include "content/lobby/ShopScreens.h"
#include "content/templates/BuyButtonTemplate.h"
#include "content/ui/UiParts.h"
#include "economy/store/StoreManager.h"
#include "economy/store/UIProductList.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/RectMask.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/layout/GridLayoutGroup.h"
#include "engine/ui/widgets/ScrollRect.h"
#include "framework/buybuttons/UIBuyButton.h"
#include "framework/events/BusEvents.h"
#include "framework/text/QuarnLocalization.h"

namespace Quarn::Content {

using Engine::Color;
using Engine::SceneObject;
using Localization::QuarnLocalization;
using namespace LobbyUi;

namespace {

// Lays out the store page as one tall column that scrolls. The builders pass a running offset, the
// distance from the column's top down to the next free place, and each section is placed at that
// offset and moves it on by its own height. The offset left after the last section becomes the
// column's height, so a section added without advancing it would overlap the next one and leave
// the scroll range too short.
constexpr float kColumnWidth = 1000.0f;
constexpr float kChestHeight = 780.0f;
constexpr float kGap = 30.0f;

/// A section of the column: a child as wide as the column, its top y below the column's top.
SceneObject& Section(SceneObject& column, const std::string& name, float top, float height) {
    // Anchors and pivot both sit at the top centre, so a section hangs down from its offset and
    // its height never shifts its top edge. The offset is negated because y grows upwards: the gem
    // section's top of 810 becomes a position of -810.
    SceneObject& section = Ui::Child(column, name);
    Engine::RectTransform& rect = Ui::Rect(section);
    rect.SetAnchors({0.5f, 1.0f}, {0.5f, 1.0f});
    rect.SetPivot({0.5f, 1.0f});
    rect.SetSizeDelta({kColumnWidth, height});
    rect.SetAnchoredPosition({0.0f, -top});
    return section;
}

// Returns the offset just below the list, which the caller uses as the column's height. The rows
// follow the store manager's product list as it stands during this call, so the manager must exist
// before the page is built.
float BuildProducts(SceneObject& column, float top) {
    const auto& shop = Store::StoreManager::Instance()->ShopProducts();
    // Products sit two to a row, and adding one before halving rounds an odd count up. Each row
    // takes 112, the 104 cell plus 8 of spacing, so 5 products make 3 rows and a height of 336,
    // while an empty shop gives 0. Change the factor together with the cell size and spacing
    // below.
    const float height = static_cast<float>((shop.size() + 1) / 2) * 112.0f;
    SceneObject& list = Section(column, "Products", top, height);
    auto& layout = list.AddComponent<Engine::GridLayoutGroup>();
    // Two cells and the gap between them take 486 + 8 + 486 = 980 of the 1000 wide column, which
    // leaves no room for a third.
    layout.cellSize = {486.0f, 104.0f};
    layout.spacing = {8.0f, 8.0f};
    auto& products = list.AddComponent<Store::UIProductList>();
    for (const Store::IAPProductConfig* product : shop) {
        SceneObject& row = Ui::Child(list, "Product_" + product->quarn_product_key);
        Ui::Rect(row).SetSizeDelta({486.0f, 104.0f});
        Ui::Plate(row, Color::FromBytes(40, 52, 74), false);
        Store::UIProductList::Row entry;
        entry.product = product;
        // The caption is created empty and the row keeps a pointer to it, so the text object must
        // live as long as the product list uses the row.
        entry.name = &Caption(Box(row, "Name", {0.26f, 0.5f}, {230.0f, 90.0f}), "", 28, true);
        SceneObject& button = BuildBuyButton(row, "BuyButton");
        Ui::Rect(button).SetAnchors({0.74f, 0.5f}, {0.74f, 0.5f});
        // Scaling shrinks the whole template, its children included, to fit the 104 high cell
        // without changing the template's own sizes.
        Ui::Rect(button).SetLocalScale({0.7f, 0.7f});
        entry.button = button.GetComponent<BuyButton::UIBuyButton>();
        products.rows.push_back(std::move(entry));
    }
    return top + height;
}

}  // namespace

SceneObject& BuildStorePage(SceneObject& page) {
    Caption(Box(page, "Title", {0.5f, 0.96f}, {900.0f, 90.0f}),
            QuarnLocalization::Get("Lobby_Page_Store"), 58, true);
    Engine::Button& market =
        TextButton(page, "BlackMarketButton", QuarnLocalization::Get("Shop_BlackMarket"),
                   {0.25f, 0.9f}, {420.0f, 90.0f}, kButtonColor);
    // A click only sends an event on the bus, so the page needs no reference to the black market
    // panel.
    SendOnClick<Bus::OpenBlackMarket>(market);
    AddBadge(market.GetSceneObject(), "BlackMarket", 30.0f, -6.0f);
    SendOnClick<Bus::OpenScrollStore>(TextButton(page, "ScrollStoreButton",
                                                 QuarnLocalization::Get("Shop_ScrollStore"),
                                                 {0.75f, 0.9f}, {420.0f, 90.0f}, kButtonColor));

    // The sections scroll below the buttons, clipped to the page.
    SceneObject& view = Ui::Child(page, "StoreScroll");
    Engine::RectTransform& viewRect = Ui::Rect(view);
    // With a zero size delta the view is exactly its anchor area, the lower 86% of the page, which
    // keeps it clear of the buttons at 0.9 and the title at 0.96.
    viewRect.SetAnchors({0.0f, 0.0f}, {1.0f, 0.86f});
    viewRect.SetSizeDelta({0.0f, 0.0f});
    view.AddComponent<Engine::RectMask>();
    Ui::Plate(view, Color::FromBytes(0, 0, 0, 0));
    SceneObject& column = Ui::Child(view, "StoreColumn");
    Engine::RectTransform& columnRect = Ui::Rect(column);
    columnRect.SetAnchors({0.5f, 1.0f}, {0.5f, 1.0f});
    columnRect.SetPivot({0.5f, 1.0f});
    auto& scroll = view.AddComponent<Engine::ScrollRect>();
    // The scroll rect works on these two rects by pointer: the column is what moves and the view
    // is the window it moves behind. The column's size is still unset here, as it depends on the
    // sections below.
    scroll.content = &columnRect;
    scroll.viewport = &viewRect;

    SceneObject& chests = Section(column, "ChestSection", 0.0f, kChestHeight);
    // The chest section starts at 0, so the gem section begins at 780 + 30 = 810 and the first
    // packs at 810 + 620 + 30 = 1460.
    float top = kChestHeight + kGap;
    BuildGemSection(Section(column, "GemSection", top, kGemSectionHeight));
    top += kGemSectionHeight + kGap;
    for (const auto& period : PackPeriods()) {
        SceneObject& section =
            Section(column, std::string("Packs_") + period.name, top, kPackSectionHeight);
        BuildPackSection(section, period);
        // Each period moves the offset by 450, so three periods starting at 1460 put the products
        // at 2810.
        top += kPackSectionHeight + kGap;
    }
    top = BuildProducts(column, top);
    // Only now is the full height known. With the products at 2810 and 336 high, the column
    // becomes 3146 tall.
    columnRect.SetSizeDelta({kColumnWidth, top});
    return chests;
}

}  // namespace Quarn::Content
