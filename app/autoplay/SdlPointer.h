// SdlPointer: a mouse that presses, drags and releases by pushing SDL's own events.
#pragma once

#include <glm/vec2.hpp>

struct SDL_Window;

namespace Quarn::Autoplay {

/// Puts mouse events into SDL's queue, the one the window's input source reads each frame, so
/// a scripted press goes through every step a person's press takes. Positions are screen
/// points (output pixels, y up), turned into the window's coordinates here, as the input
/// source turns them back.
class SdlPointer {
public:
    SdlPointer(SDL_Window* window, glm::ivec2 outputSize);

    void Press(glm::vec2 screenPoint);
    void MoveTo(glm::vec2 screenPoint);
    void Release();
    /// A press and a release at one point, both in the next frame.
    void Tap(glm::vec2 screenPoint);

    bool Held() const { return held_; }
    glm::vec2 Position() const { return position_; }

private:
    void PushButton(bool down);
    glm::ivec2 WindowSize() const;
    glm::ivec2 ToWindow(glm::vec2 screenPoint, glm::ivec2 windowSize) const;
    /// The position in the window's coordinates at this window size (turned again only when
    /// the size differs from the last one it was turned at).
    glm::ivec2 WindowPosition(glm::ivec2 windowSize);

    SDL_Window* window_;
    glm::ivec2 outputSize_;
    glm::vec2 position_{0.0f};
    glm::ivec2 windowPosition_{0};
    glm::ivec2 windowPositionAt_{-1};  // no size yet
    bool held_ = false;
};

}  // namespace Quarn::Autoplay
