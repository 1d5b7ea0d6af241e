// BuffData and BuffKeyData: colour look-ups and the authoring choices.
#include "run/buffs/BuffData.h"

#include "framework/save/GameSave.h"
#include "run/PlayerData.h"
#include "run/buffs/BuffConfig.h"

namespace Quarn::Game {

// Resolves a buff's colour name through the shared colour table and builds the choice lists for
// authoring. Names must match exactly, so "Blue" gives a hex text while "blue" gives an empty one.
std::string BuffData::GetBuffColorHex() const {
    const auto color = BuffConfig::FindColor(buffColor);
    return color ? std::string(color->hex) : std::string();
}

int BuffData::GetBuffLevel() const {
    const auto color = BuffConfig::FindColor(buffColor);
    // An unknown name and "Default" both give -1, so the level alone cannot tell them apart.
    return color ? color->level : BuffConfig::BuffLevel::Default;
}

std::vector<std::string> BuffData::getAbilities() {
    return PlayerData::GetAllAttribute();
}

std::vector<std::string> BuffData::getBuffColors() {
    std::vector<std::string> names;
    for (const BuffConfig::NamedColor& color : BuffConfig::kColors) {
        names.emplace_back(color.name);
    }
    names.emplace_back();
    return names;
}

std::vector<std::string> BuffKeyData::getAbilities() {
    std::vector<std::string> names = PlayerData::GetAllAttribute();
    // Relies on the attribute list ending in an empty text; without it, a real attribute name
    // would be dropped.
    names.pop_back();  // the sheet's closing empty text; one closes the whole list instead
    for (const auto& field : Common::GameSave::Fields().Fields()) {
        names.emplace_back(field.name);
    }
    names.emplace_back();
    return names;
}

}  // namespace Quarn::Game
