// ScrollBookRedDots: the scroll book's badge rules.
#pragma once

#include "engine/core/Component.h"

namespace Quarn::Lobby {

/// Registers the book's badges at the lobby's start, once the scroll book system is open:
/// a slot lights when it can start unlocking (no unlock running, locked in the selected
/// preset, not blocked) or when it is open and empty while an owned scroll of its kind waits
/// outside the preset; a scroll lights when its copies reach the next level ("_NoGold": the
/// copies alone; the plain key: copies and dust).
class ScrollBookRedDots : public Engine::Component {
public:
    void OnStart() override;
};

}  // namespace Quarn::Lobby
