// StoreScreens: the lobby's store page.
#include "content/lobby/StoreScreens.h"

#include <string>

#include "content/lobby/LobbyParts.h"
#include "content/templates/BuyButtonTemplate.h"
#include "content/ui/UiParts.h"
#include "economy/store/StoreManager.h"
#include "economy/store/UIProductList.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/layout/GridLayoutGroup.h"
#include "framework/buybuttons/UIBuyButton.h"
#include "framework/text/QuarnLocalization.h"

namespace Quarn::Content {

using Engine::Color;
using Engine::SceneObject;
using Localization::QuarnLocalization;
using namespace LobbyUi;

void BuildStorePage(SceneObject& page) {
    Caption(Box(page, "Title", {0.5f, 0.95f}, {900.0f, 100.0f}),
            QuarnLocalization::Get("Lobby_Page_Store"), 62, true);
    // Two columns below the scroll chests, which take the page's upper half.
    SceneObject& list = Box(page, "Products", {0.5f, 0.3f}, {980.0f, 664.0f});
    auto& layout = list.AddComponent<Engine::GridLayoutGroup>();
    layout.cellSize = {486.0f, 104.0f};
    layout.spacing = {8.0f, 8.0f};
    auto& products = list.AddComponent<Store::UIProductList>();
    for (const Store::IAPProductConfig* product : Store::StoreManager::Instance()->ShopProducts()) {
        SceneObject& row = Ui::Child(list, "Product_" + product->quarn_product_key);
        Ui::Rect(row).SetSizeDelta({486.0f, 104.0f});
        Ui::Plate(row, Color::FromBytes(40, 52, 74), false);
        Store::UIProductList::Row entry;
        entry.product = product;
        entry.name = &Caption(Box(row, "Name", {0.3f, 0.5f}, {270.0f, 90.0f}), "", 28, true);
        SceneObject& button = BuildBuyButton(row, "BuyButton");
        Ui::Rect(button).SetAnchors({0.78f, 0.5f}, {0.78f, 0.5f});
        entry.button = button.GetComponent<BuyButton::UIBuyButton>();
        products.rows.push_back(std::move(entry));
    }
}

}  // namespace Quarn::Content
