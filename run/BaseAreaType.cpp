// BaseAreaType: names of the base-area kinds.
#include "run/BaseAreaType.h"

namespace Quarn::Game {

// Maps base-area kinds to names and back. Parsing compares the text with the name of each known
// kind, so both directions share one spelling, and the number given for an unnamed value, such as
// "7", does not parse back.
std::string ToString(BaseAreaType type) {
    switch (type) {
        case BaseAreaType::Normal:
            return "Normal";
        case BaseAreaType::Mix:
            return "Mix";
        case BaseAreaType::Elite:
            return "Elite";
    }
    return std::to_string(static_cast<int>(type));
}

std::optional<BaseAreaType> ParseBaseAreaType(std::string_view text) {
    for (BaseAreaType type : {BaseAreaType::Normal, BaseAreaType::Mix, BaseAreaType::Elite}) {
        if (ToString(type) == text) {
            return type;
        }
    }
    return std::nullopt;
}

}  // namespace Quarn::Game
