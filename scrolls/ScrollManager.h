// ScrollManager: the run's owner of scrolls.
#pragma once

#include <string_view>
#include <vector>

#include "engine/core/Component.h"
#include "scrolls/BaseGameScroll.h"
#include "scrolls/ScrollContainer.h"
#include "scrolls/ScrollData.h"

namespace Quarn::Game {

/// One owned scroll and its stack count.
struct ScrollActiveData {
    BaseGameScroll* Scroll = nullptr;
    int ActiveTimes = 0;
};

// First version: only what the run manager and the hero sheet call so far.
class ScrollManager : public Engine::Component {
public:
    /// The catalogue the run's scrolls are looked up in (none: no scroll is found).
    const ScrollContainer* container = nullptr;

    /// Run set-up, at the start-up and at a restart: a new, empty owned list.
    virtual void Init() { m_scrollActiveDatas.clear(); }
    /// The catalogue entry of a name; none, with "no scroll <name>" on the console, when absent.
    virtual const ScrollData* GetScroll(std::string_view name) const;
    /// Grants one scroll: a new one is recorded with count 1, an owned one gets one more
    /// (up to its maxGetAmount).
    virtual void TriggerScroll(BaseGameScroll* scroll);
    /// The owned scrolls in the order they were first received.
    const std::vector<ScrollActiveData>& ActiveScrolls() const { return m_scrollActiveDatas; }

private:
    std::vector<ScrollActiveData> m_scrollActiveDatas;
};

}  // namespace Quarn::Game
