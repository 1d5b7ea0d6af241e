// CareerRecord: what the saved record must hold after the scripted player's career.
#pragma once

#include <string>
#include <vector>

namespace Quarn::Common {
class GameSave;
}  // namespace Quarn::Common

namespace Quarn::Autoplay {

/// The scroll names equipped in the book's current preset.
std::vector<std::string> EquippedBookScrolls(const Common::GameSave& save);

/// Prints one line of the live record's career figures (the day, currencies, claims, levels,
/// pets, the book's preset, the unfinished run), headed by when.
void PrintCareerRecord(const char* when);

/// Reads the live record for every effect of the career and prints one line for each; empty
/// when all hold, else the first that does not.
std::string CheckCareerRecord();

}  // namespace Quarn::Autoplay
