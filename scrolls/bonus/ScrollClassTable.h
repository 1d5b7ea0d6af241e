// ScrollClassTable: a family's scroll classes by their authored class names.
#pragma once

#include <array>
#include <cstddef>
#include <memory>
#include <string>
#include <string_view>
#include <utility>

#include "scrolls/BaseGameScroll.h"

namespace Quarn::Game {

using ScrollMaker = std::shared_ptr<BaseGameScroll> (*)(const std::string& assetName);

/// Makes a scroll of class T with its asset name.
template <class T>
std::shared_ptr<BaseGameScroll> MakeScrollOf(const std::string& assetName) {
    return std::make_shared<T>(assetName);
}

/// The scroll of the row whose name is className, or null when no row has it.
template <std::size_t N>
std::shared_ptr<BaseGameScroll> MakeFromTable(
    const std::array<std::pair<std::string_view, ScrollMaker>, N>& table,
    const std::string& className, const std::string& assetName) {
    for (const auto& [name, make] : table) {
        if (name == className) {
            return make(assetName);
        }
    }
    return nullptr;
}

}  // namespace Quarn::Game
