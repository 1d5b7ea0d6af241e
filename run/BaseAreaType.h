// BaseAreaType: the kind of an area node's base (path) area.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace Quarn::Game {

/// The kind of a base area; its name is the second half of the base-area key "{mode}_{kind}".
enum class BaseAreaType { Normal = 0, Mix = 1, Elite = 2 };

/// The kind's name ("Normal", "Mix", "Elite"); an unnamed value gives its number.
std::string ToString(BaseAreaType type);

/// The kind of an exact name ("Normal", "Mix", "Elite"); none for any other text.
std::optional<BaseAreaType> ParseBaseAreaType(std::string_view text);

}  // namespace Quarn::Game
