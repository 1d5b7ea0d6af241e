// PetGacha: a batch of the pet draw: rarity by the draw level's weights, then a pet of it.
#pragma once

#include <map>
#include <memory>
#include <vector>

#include "framework/config/ItemRarity.h"
#include "framework/save/QuarnItem.h"
#include "run/PetConfig.h"

namespace Engine {
class Random;
}
namespace Quarn::Common {
class GameSave;
}
namespace Quarn::Game {
struct GachaLevelData;
}

namespace Quarn::Lobby {

/// The draw of one pet screen. Each pet of a batch rolls a rarity on the row of the current draw
/// level, then one drawable pet of that rarity with equal chances; each pet drawn adds a point of
/// draw experience, which raises the level (at most one per pet) while a next level exists. The
/// drawable pets are kept in buckets by rarity, rebuilt only when the number of pets locked
/// away changes, so a batch of thousands costs a search and an index per pet.
class PetGacha {
public:
    using PetData = Game::PetConfig::PetData;
    using Items = std::vector<std::shared_ptr<Common::QuarnItem>>;

    /// Draws count pets, moves the draw level and experience in the save (a level below 1 reads
    /// as 1, experience below 0 as 0, and both are written back), and gives one item per pet
    /// drawn (name the pet id, amount its copies) in the order each first came up. Grants
    /// nothing. A rarity without a drawable pet draws nothing for that pick.
    Items GetPets(int count, Common::GameSave& save, const Game::PetConfig& pets,
                  const std::vector<Game::GachaLevelData>& levels, Engine::Random& random);

    /// One pet of the rarity, uniformly among the drawable ones; null when there is none.
    const PetData* PickPetByRarityWithFallback(Common::ItemRarity target,
                                               const Common::GameSave& save,
                                               const Game::PetConfig& pets, Engine::Random& random);

    /// Fills buckets with the drawable pets of every rarity that occurs (a rarity whose pets are
    /// all locked gets an empty list).
    static void BuildRarityBuckets(
        const std::vector<PetData>& all, const Common::GameSave& save,
        std::map<Common::ItemRarity, std::vector<const PetData*>>& buckets);
    /// The pets that must be owned before they can be drawn, and are not.
    static int GetCurrentLockPetCount(const Game::PetConfig& pets, const Common::GameSave& save);

    /// Makes each drawn pet owned (level 1, experience 0 when new) and adds its copies to its
    /// experience.
    static void GrantPets(const Items& pets, Common::GameSave& save);

    /// How often the last GetPets found no pet for its rarity.
    int EmptyPicks() const { return emptyPicks_; }

private:
    int m_lockedPetCount = -1;
    const Game::PetConfig* bucketsOf_ = nullptr;
    std::map<Common::ItemRarity, std::vector<const PetData*>> m_buckets;
    int emptyPicks_ = 0;
};

}  // namespace Quarn::Lobby
