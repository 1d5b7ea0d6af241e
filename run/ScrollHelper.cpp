// ScrollHelper: scroll kinds to their text colours.
#include "run/ScrollHelper.h"

namespace Quarn::Game {

// Picks one of the header's colour constants by a switch over the kind and returns it by value; it
// keeps no state and needs no object.
Engine::Color ScrollHelper::GetScrollTextColor(ScrollType scrollType) {
    switch (scrollType) {
        case ScrollType::Normal:
            return textColorScrollNormal;
        case ScrollType::Rare:
            return textColorScrollRare;
        case ScrollType::Epic:
            return textColorScrollEpic;
        case ScrollType::Legendary:
            return textColorScrollLegendary;
        case ScrollType::Curse:
            return textColorScrollCurse;
        case ScrollType::Arrow:
            return textColorScrollArrow;
        case ScrollType::Sword:
            return textColorScrollSword;
        case ScrollType::Weapon:
            return textColorScrollWeapon;
        case ScrollType::Mystic:
            return textColorScrollMystic;
        case ScrollType::Immortal:
            return textColorScrollImmortal;
        // A number cast to ScrollType that names no kind also lands here, and a newly added kind
        // stays white until it gets its own case.
        default:
            return textColorGeneral;
    }
}

}  // namespace Quarn::Game
