// UIEnhancePet: the lobby's pet screen; for now its pet draw's rarity roll.
#pragma once

#include <array>
#include <cstdint>

#include "framework/config/ItemRarity.h"
#include "framework/panels/UIPanel.h"

namespace Engine {
class Random;
}
namespace Quarn::Game {
struct GachaLevelData;
}

namespace Quarn::Lobby {

/// The lobby's pet screen. A pet of a draw batch is drawn in two steps: a rarity is rolled from
/// the weights of the account's draw level row, then one pet of that rarity is picked. The roll
/// searches the row's stored running sums, so a batch of thousands costs a binary search each.
class UIEnhancePet : public UI::UIPanel {
public:
    /// The rarity each weight slot of a level row weighs, in slot order.
    static constexpr std::array<Common::ItemRarity, 6> kRarityByIndex = {
        Common::ItemRarity::Normal,    Common::ItemRarity::Rare,   Common::ItemRarity::Epic,
        Common::ItemRarity::Legendary, Common::ItemRarity::Mystic, Common::ItemRarity::Immortal};

    /// One rarity roll on a level row: r uniform in [0, totalWeight) (0 for a total of 0 or
    /// below), then the first slot whose running sum is at least r + 1. `Normal` when that slot
    /// is past the table or past the stored sums (no weights, or a damaged row).
    static Common::ItemRarity RollRarity(const Game::GachaLevelData& gachaLevelData,
                                         Engine::Random& random);
    /// The same with the draw's own random source.
    static Common::ItemRarity RollRarity(const Game::GachaLevelData& gachaLevelData);
    /// The draw's random source: seeded once per app run from the device (reseed it for
    /// repeatable draws).
    static Engine::Random& DrawRandom();
};

}  // namespace Quarn::Lobby
