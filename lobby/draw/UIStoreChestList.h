// UIStoreChestList: the store page's scroll chests and what a purchase of one does.
#pragma once

#include <vector>

#include "engine/async/Task.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace Engine {
class DataAssetStore;
}
namespace Quarn::Store {
class DrawSaveCadence;
class ScrollChestCatalogue;
}  // namespace Quarn::Store

namespace Quarn::Lobby {

class UIStoreChest;

/// Cell i shows chest i of the catalogue. A purchase, paid by the cell's button, draws the
/// chest, grants the scrolls (surplus copies as stones), announces the result ("DrawCard") with
/// the buttons to draw again and writes the save with the payment and the items in it. A chest
/// that cannot be drawn has its buttons refuse the payment, so nothing is taken for nothing.
class UIStoreChestList : public Engine::Component {
public:
    std::vector<Engine::Ref<UIStoreChest>> chests;
    /// The catalogue's key in the data store, loaded when the list starts if none is current.
    std::string catalogueKey = "config/scroll_chests";
    /// The app's data store the catalogue is loaded from (set by the scene).
    Engine::DataAssetStore* assets = nullptr;

    void Init();
    /// Grants one purchase of chest idx, already paid.
    void OnChestPurchased(int idx, int count);
    void UpdateGuaranteedCount(int chestIdx);

    void OnStart() override;

    /// Chest purchases since the app started, which decide when a purchase writes the save.
    static Store::DrawSaveCadence& buyTimes();

private:
    Engine::Task<void> LoadAndInit();
};

}  // namespace Quarn::Lobby
