// ButtonColor: the background colour of a buy button.
#pragma once

#include <cstdint>

namespace Quarn::BuyButton {

/// Which background sprite a button shows; any value outside the list shows the gray one.
enum class ButtonColor : std::int32_t { Yellow = 0, Green = 1, Blue = 2, Red = 3, Gray = 4 };

}  // namespace Quarn::BuyButton
