// BaseAreaType: the kind of an area node's base (path) area.
#pragma once

#include <string>

namespace Quarn::Game {

/// The kind of a base area; its name is the second half of the base-area key "{mode}_{kind}".
enum class BaseAreaType { Normal = 0, Mix = 1, Elite = 2 };

/// The kind's name ("Normal", "Mix", "Elite"); an unnamed value gives its number.
std::string ToString(BaseAreaType type);

}  // namespace Quarn::Game
