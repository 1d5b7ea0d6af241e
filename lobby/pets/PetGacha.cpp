// PetGacha: a batch of the pet draw: rarity by the draw level's weights, then a pet of it.
#include "lobby/pets/PetGacha.h"

#include <algorithm>
#include <string>
#include <utility>

#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "framework/save/GameSave.h"
#include "framework/tables/GachaLevelConfigs.h"
#include "lobby/UIEnhancePet.h"
#include "lobby/pets/PetRules.h"

namespace Quarn::Lobby {

// Draws a batch of pets and credits the drawn copies. For each pick GetPets rolls a rarity on the
// row of the level reached so far, takes a pet from that rarity's bucket and counts it by id. The
// draw level and experience are worked on as locals and stored after the loop, while the counts
// become the returned items. The buckets outlive a call, and PickPetByRarityWithFallback rebuilds
// them when they no longer fit. The copies reach Pet_Level and Pet_Exp when the items go through
// GrantPets.
PetGacha::Items PetGacha::GetPets(int count, Common::GameSave& save, const Game::PetConfig& pets,
                                  const std::vector<Game::GachaLevelData>& levels,
                                  Engine::Random& random) {
    static const Game::GachaLevelData kNoRow;
    // Levels count from 1 and rows from 0. With 10 rows, level 1 reads index 0 and level 12 is
    // clamped to index 9; an empty table gives the default row.
    auto row = [&levels](int level) -> const Game::GachaLevelData& {
        if (levels.empty()) {
            return kNoRow;
        }
        return levels[static_cast<std::size_t>(
            std::clamp(level - 1, 0, static_cast<int>(levels.size()) - 1))];
    };
    int level = std::max(save.Pet_GachaLevel.Value(), 1);
    int exp = std::max(save.Pet_GachaExp.Value(), 0);
    std::vector<std::pair<std::string, int>> counts;
    emptyPicks_ = 0;
    for (int i = 0; i < count; ++i) {
        const Common::ItemRarity rarity = UIEnhancePet::RollRarity(row(level), random);
        const PetData* pet = PickPetByRarityWithFallback(rarity, save, pets, random);
        // An empty pick uses up one of count but skips the experience below, so it brings neither
        // a copy nor progress.
        if (pet == nullptr) {
            ++emptyPicks_;
            continue;
        }
        // A search in a vector, not a map, keeps the pets in the order they first came up.
        auto found = std::find_if(counts.begin(), counts.end(),
                                  [pet](const auto& entry) { return entry.first == pet->ID; });
        if (found == counts.end()) {
            counts.emplace_back(pet->ID, 1);
        } else {
            ++found->second;
        }
        ++exp;
        const int next = row(level).nextLvExp;
        // The row past the last is never entered: the last level keeps its experience.
        if (next >= 1 && exp >= next && level < static_cast<int>(levels.size())) {
            // The surplus carries over: saved experience 12 with nextLvExp 10 becomes 13 after
            // this pet and leaves 3. The next pick already rolls on the new level's row.
            exp -= next;
            ++level;
        }
    }
    if (emptyPicks_ > 0) {
        Engine::Log::Error("PetGacha: {} of {} picks found no drawable pet of their rarity",
                           emptyPicks_, count);
    }
    save.Pet_GachaExp = exp;
    save.Pet_GachaLevel = level;
    Items items;
    for (auto& [id, copies] : counts) {
        items.push_back(std::make_shared<Common::QuarnItem>(
            id, Framework::Decimal(static_cast<std::int64_t>(copies))));
    }
    return items;
}

const PetGacha::PetData* PetGacha::PickPetByRarityWithFallback(Common::ItemRarity target,
                                                               const Common::GameSave& save,
                                                               const Game::PetConfig& pets,
                                                               Engine::Random& random) {
    const int locked = GetCurrentLockPetCount(pets, save);
    // The count starts at -1, which no real count equals, so the first pick builds the buckets.
    // They point into one catalogue's rows, so a different catalogue forces a rebuild too.
    if (locked != m_lockedPetCount || bucketsOf_ != &pets) {
        BuildRarityBuckets(pets.PetDatas, save, m_buckets);
        m_lockedPetCount = locked;
        bucketsOf_ = &pets;
    }
    auto found = m_buckets.find(target);
    if (found == m_buckets.end() || found->second.empty()) {
        return nullptr;
    }
    const auto& bucket = found->second;
    return bucket[static_cast<std::size_t>(random.Range(0, static_cast<int>(bucket.size())))];
}

void PetGacha::BuildRarityBuckets(
    const std::vector<PetData>& all, const Common::GameSave& save,
    std::map<Common::ItemRarity, std::vector<const PetData*>>& buckets) {
    buckets.clear();
    for (const PetData& pet : all) {
        auto& bucket = buckets[pet.rarity];
        if (!PetRules::Hidden(save, pet)) {
            // Points into the caller's vector, so the buckets hold only while that vector is
            // neither resized nor destroyed.
            bucket.push_back(&pet);
        }
    }
}

int PetGacha::GetCurrentLockPetCount(const Game::PetConfig& pets, const Common::GameSave& save) {
    return static_cast<int>(
        std::count_if(pets.PetDatas.begin(), pets.PetDatas.end(),
                      [&save](const PetData& pet) { return PetRules::Hidden(save, pet); }));
}

void PetGacha::GrantPets(const Items& pets, Common::GameSave& save) {
    for (const auto& item : pets) {
        const std::string& id = item->ItemName();
        // A new pet starts from experience 0 and its first copy counts as well: 3 copies give
        // level 1 with experience 3. An owned pet keeps its level, and 3 copies on top of 2 make
        // 5.
        if (save.Pet_Level.GetValueOrDefault(id) <= 0) {
            save.Pet_Level.Set(id, 1);
            save.Pet_Exp.Set(id, 0);
        }
        save.Pet_Exp.Set(id, save.Pet_Exp.GetValueOrDefault(id) +
                                 static_cast<int>(item->ItemAmount().ToInt64()));
    }
}

}  // namespace Quarn::Lobby
