// BaseAreaType: names of the base-area kinds.
#include "run/BaseAreaType.h"

namespace Quarn::Game {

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

}  // namespace Quarn::Game
