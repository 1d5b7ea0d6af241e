// ScrollBookPopup: the tap pop-ups of the scroll book's slots and items.
#pragma once

namespace Engine {
class Input;
class World;
}  // namespace Engine

namespace Quarn::Lobby {

/// A pop-up opened by a tap closes at the next release anywhere on the screen, never at the
/// release that opened it: a tap marks it just opened, the end of that frame makes it open,
/// and from then on a release of the primary pointer (mouse or first touch) closes it.
class ScrollBookPopup {
public:
    void MarkOpened() {
        isJustOpen = true;
        isOpen = false;
    }
    /// At the end of every frame.
    void AfterFrame() {
        if (isJustOpen) {
            isJustOpen = false;
            isOpen = true;
        }
    }
    /// Every frame: whether the pop-up should close now.
    bool ShouldClose(Engine::World& world) const;
    void Closed() {
        isJustOpen = false;
        isOpen = false;
    }

    bool isJustOpen = false;
    bool isOpen = false;
};

}  // namespace Quarn::Lobby
