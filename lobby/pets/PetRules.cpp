// PetRules: what the save says of a lobby pet, and the prices and growth of its levels.
#include "lobby/pets/PetRules.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "framework/save/GameSave.h"

namespace Quarn::Lobby::PetRules {
namespace {

// Answers questions about a pet from the save's level, experience and slot tables, and computes
// prices, stat growth and screen order from a level and a rarity row. Nothing here writes to the
// save or keeps state. A pet is owned when its level is above 0, and Hidden builds on that. Both
// prices pass through AtLeastOne, which drops the fraction and returns at least 1, and the totals
// add up these whole prices level by level.
int AtLeastOne(float price) {
    const int whole = static_cast<int>(price);  // truncated toward zero
    return whole < 2 ? 1 : whole;
}

}  // namespace

int Level(const Common::GameSave& save, std::string_view petId) {
    return save.Pet_Level.GetValueOrDefault(std::string(petId));
}

int Exp(const Common::GameSave& save, std::string_view petId) {
    return save.Pet_Exp.GetValueOrDefault(std::string(petId));
}

bool Owned(const Common::GameSave& save, std::string_view petId) {
    return Level(save, petId) > 0;
}

bool Hidden(const Common::GameSave& save, const Game::PetConfig::PetData& pet) {
    return pet.unlockRequired && !Owned(save, pet.ID);
}

std::string SlotPet(const Common::GameSave& save, int slot) {
    return save.Pet_Slot.GetValueOrDefault(slot).value_or(std::string());
}

int EquipSlotID(const Common::GameSave& save, std::string_view petId) {
    for (int slot = 0; slot < kSlotCount; ++slot) {
        // SlotPet reports an empty slot as "", so without the first test an empty id would match
        // one.
        if (!petId.empty() && SlotPet(save, slot) == petId) {
            return slot;
        }
    }
    return -1;
}

int RequireExp(int level, const Game::PetConfig::PetRarityConfig* rarity) {
    const float coef = rarity != nullptr ? rarity->ExpCostCoef : 1.0f;
    // The whole-number divisions make the price rise in steps. At coefficient 1, level 14 gives (2
    // - 1) * 1 = 1, level 15 gives (3 - 1) * 1 = 2 and level 20 gives (4 - 1) * 2 = 6. Below level
    // 10 the second factor is 0, so the price is the minimum of 1.
    return AtLeastOne(static_cast<float>((level / 5 - 1) * (level / 10)) * coef);
}

int RequireFood(int level, const Game::PetConfig::PetRarityConfig* rarity) {
    const float coef = rarity != nullptr ? rarity->FoodCostCoef : 1.0f;
    // The first factor grows every 10 levels and stops at 6 from level 50 on. At coefficient 1,
    // level 25 costs 3 * 24 = 72 and level 60 costs 6 * 59 = 354; level 1 gives 0 and is raised to
    // 1.
    return AtLeastOne(static_cast<float>(std::min(level / 10 + 1, 6) * (level - 1)) * coef);
}

long long TotalExp(int from, int to, const Game::PetConfig::PetRarityConfig* rarity) {
    long long sum = 0;
    for (int level = std::max(from, 0); level < to; ++level) {
        sum += RequireExp(level, rarity);
    }
    return sum;
}

long long TotalFood(int from, int to, const Game::PetConfig::PetRarityConfig* rarity) {
    long long sum = 0;
    // The price of level to itself is left out: from 1 to 4 at coefficient 1 adds 1 + 1 + 2 = 4.
    for (int level = std::max(from, 0); level < to; ++level) {
        sum += RequireFood(level, rarity);
    }
    return sum;
}

float StatMultiplier(int level, const Game::PetConfig::PetRarityConfig* rarity) {
    if (rarity == nullptr) {
        return 1.0f;
    }
    return std::pow(rarity->AbilityCoef, static_cast<float>(std::max(level - 1, 0)));
}

bool SortsBefore(const Common::GameSave& save, const Game::PetConfig::PetData& a,
                 const Game::PetConfig::PetData& b) {
    auto slotKey = [&save](const Game::PetConfig::PetData& pet) {
        const int slot = EquipSlotID(save, pet.ID);
        // Pets without a slot share the largest key, so they follow the deployed ones and are told
        // apart by the later keys.
        return slot < 0 ? std::numeric_limits<int>::max() : slot;
    };
    auto ownedKey = [&save](const Game::PetConfig::PetData& pet) {
        return save.Pet_Level.GetValueOrDefault(pet.ID, -1) > 0 ? 0 : 1;
    };
    if (slotKey(a) != slotKey(b)) {
        return slotKey(a) < slotKey(b);
    }
    if (ownedKey(a) != ownedKey(b)) {
        return ownedKey(a) < ownedKey(b);
    }
    if (a.rarity != b.rarity) {
        return static_cast<int>(a.rarity) > static_cast<int>(b.rarity);
    }
    // Distinct ids settle the last tie, and equal ones give false, as a sort's comparison
    // requires.
    return a.ID < b.ID;
}

}  // namespace Quarn::Lobby::PetRules
