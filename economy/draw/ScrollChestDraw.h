// ScrollChestDraw: draws a scroll chest by weight with its pity, and grants what it drew.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "economy/draw/ScrollChestChanceData.h"
#include "framework/save/QuarnItem.h"

namespace Engine {
class Random;
}
namespace Quarn::Common {
class GameSave;
}
namespace Quarn::Game {
class ScrollContainer;
}

namespace Quarn::Store {

using DrawnItems = std::vector<std::shared_ptr<Common::QuarnItem>>;

/// The chest draw. A chest that cannot be drawn (a key the catalogue lacks, a table whose
/// weights are all 0, a rarity row without scrolls) is found out before anything changes, so a
/// failed draw leaves the pity counters and the book as they were and grants nothing; the
/// store's buttons ask CheckDrawable first, so such a chest never takes a payment either.
class ScrollChestDraw {
public:
    using ChestWeight = ScrollChestChanceData::ChestWeight;

    /// One row by weight: r uniform in [0, total), the first row whose running sum passes r;
    /// none, with a console error, when the weights add up to 0 (or the table is empty).
    static std::optional<ChestWeight> DrawFromWeights(const std::vector<ChestWeight>& weights,
                                                      Engine::Random& random);

    /// One draw with the chest's pity: both counters count the draw, a due legendary wins over
    /// a due epic (whose counter then does not count this draw), and a result of that rarity
    /// resets its own counter. None (counters untouched) when the table cannot be drawn.
    static std::optional<ChestWeight> DrawSingle(const ScrollChestChanceData& chest,
                                                 Common::GameSave& save, Engine::Random& random);

    /// Why the chest cannot be drawn, or none when it can.
    static std::optional<std::string> CheckDrawable(const ScrollChestCatalogue& catalogue,
                                                    std::string_view key,
                                                    const Game::ScrollContainer& scrolls);

    /// count draws of the chest of key, one item per draw in draw order, a rarity replaced by a
    /// scroll of it chosen uniformly. None, with the console error "ScrollChest with key '...'
    /// not found." (or the table's fault), when the chest cannot be drawn.
    static std::optional<DrawnItems> GetScrollChest(const ScrollChestCatalogue& catalogue,
                                                    std::string_view key, int count,
                                                    Common::GameSave& save,
                                                    const Game::ScrollContainer& scrolls,
                                                    Engine::Random& random);

    /// Grants drawn items into the save with the reason: dust to its currency, a scroll whose
    /// book needs no more copies turned into scroll stones (the item remembers the scroll), any
    /// other scroll owned at book level 1 or given one more stored copy.
    static void Grant(DrawnItems& items, const std::string& reason, Common::GameSave& save,
                      const Game::ScrollContainer& scrolls);

    /// The pity counter keys of a chest.
    static std::string EpicKey(std::string_view chestKey);
    static std::string LegendaryKey(std::string_view chestKey);

    /// The draws' random source: seeded once per app run (reseed it for repeatable draws).
    static Engine::Random& DrawRandom();
};

}  // namespace Quarn::Store
