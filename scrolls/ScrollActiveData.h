// ScrollActiveData: one scroll the running run owns.
#pragma once

namespace Quarn::Game {

class BaseGameScroll;

/// An owned scroll and how many times this run granted it: the stack count of an ordinary
/// scroll, the number of grants of a level chain. The asset outlives the run (it belongs to the
/// catalogue).
struct ScrollActiveData {
    ScrollActiveData() = default;
    ScrollActiveData(BaseGameScroll* scroll, int activeTimes)
        : Scroll(scroll), ActiveTimes(activeTimes) {}

    BaseGameScroll* Scroll = nullptr;
    int ActiveTimes = 0;
};

}  // namespace Quarn::Game
