// PetRules: what the save says of a lobby pet, and the prices and growth of its levels.
#pragma once

#include <string>
#include <string_view>

#include "run/PetConfig.h"

namespace Quarn::Common {
class GameSave;
}

namespace Quarn::Lobby::PetRules {

/// The highest pet level.
inline constexpr int kMaxLevel = 100;
/// The deploy slots, 0 to kSlotCount - 1.
inline constexpr int kSlotCount = 3;

/// The pet's level (0, not owned, when the save has none).
int Level(const Common::GameSave& save, std::string_view petId);
/// The pet's unspent copies (0 when the save has none).
int Exp(const Common::GameSave& save, std::string_view petId);
bool Owned(const Common::GameSave& save, std::string_view petId);
/// A pet that must be owned before the lobby lists it, and is not.
bool Hidden(const Common::GameSave& save, const Game::PetConfig::PetData& pet);
/// The deploy slot holding the pet, or -1.
int EquipSlotID(const Common::GameSave& save, std::string_view petId);
/// The pet in the slot, or "" when the slot is empty or has no entry.
std::string SlotPet(const Common::GameSave& save, int slot);

/// Experience and food to go from level to level + 1 (1 at least); a missing rarity row costs
/// as a row of coefficients 1.
int RequireExp(int level, const Game::PetConfig::PetRarityConfig* rarity);
int RequireFood(int level, const Game::PetConfig::PetRarityConfig* rarity);
/// The sums of those prices over the levels max(from, 0) .. to - 1.
long long TotalExp(int from, int to, const Game::PetConfig::PetRarityConfig* rarity);
long long TotalFood(int from, int to, const Game::PetConfig::PetRarityConfig* rarity);

/// The stats' growth at a level: AbilityCoef to the power max(level - 1, 0); 1 without a row.
float StatMultiplier(int level, const Game::PetConfig::PetRarityConfig* rarity);

/// Whether a sorts before b on the pet screen: deployed first by slot, then owned before not
/// owned, then the rarer first, then by id.
bool SortsBefore(const Common::GameSave& save, const Game::PetConfig::PetData& a,
                 const Game::PetConfig::PetData& b);

}  // namespace Quarn::Lobby::PetRules
