/*
 * Turns scripted presses, drags and releases into SDL mouse events, mapping output pixels with y
 * up to window coordinates with y down. Press sends a motion event before the button event, so the
 * pointer is already at the point when the button goes down. Position, its cached window form and
 * the held flag are shared state: MoveTo updates the position, and button events reuse it.
 */
#include "app/autoplay/SdlPointer.h"

#include <SDL.h>

#include <cmath>

#include "engine/core/Log.h"

namespace Quarn::Autoplay {

SdlPointer::SdlPointer(SDL_Window* window, glm::ivec2 outputSize)
    : window_(window), outputSize_(outputSize) {}

glm::ivec2 SdlPointer::WindowSize() const {
    // With no window the output size stands in, so both scales become 1 and only y is flipped.
    glm::ivec2 size = outputSize_;
    if (window_ != nullptr) {
        SDL_GetWindowSize(window_, &size.x, &size.y);
    }
    return size;
}

// For an output of 1080x1920 in a 540x960 window, (540, 480) becomes (270, 720): x halves, and y
// is (1920 - 480) / 2. An output side of zero scales by 1 instead of dividing by it.
glm::ivec2 SdlPointer::ToWindow(glm::vec2 screenPoint, glm::ivec2 windowSize) const {
    const float sx = outputSize_.x > 0 ? static_cast<float>(windowSize.x) / outputSize_.x : 1.0f;
    const float sy = outputSize_.y > 0 ? static_cast<float>(windowSize.y) / outputSize_.y : 1.0f;
    return {
        static_cast<int>(std::lround(screenPoint.x * sx)),
        static_cast<int>(std::lround((static_cast<float>(outputSize_.y) - screenPoint.y) * sy))};
}

glm::ivec2 SdlPointer::WindowPosition(glm::ivec2 windowSize) {
    if (windowSize != windowPositionAt_) {
        windowPosition_ = ToWindow(position_, windowSize);
        windowPositionAt_ = windowSize;
    }
    return windowPosition_;
}

void SdlPointer::PushButton(bool down) {
    SDL_Event event{};
    event.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
    event.button.windowID = window_ != nullptr ? SDL_GetWindowID(window_) : 0;
    event.button.which = 0;
    event.button.button = SDL_BUTTON_LEFT;
    event.button.state = down ? SDL_PRESSED : SDL_RELEASED;
    event.button.clicks = 1;
    const glm::ivec2 at = WindowPosition(WindowSize());
    event.button.x = at.x;
    event.button.y = at.y;
    if (SDL_PushEvent(&event) < 0) {
        Engine::Log::Error("The scripted player could not queue a mouse button: {}",
                           SDL_GetError());
    }
}

void SdlPointer::Press(glm::vec2 screenPoint) {
    // A second press first lifts the button at the old position, so downs and ups alternate.
    if (held_) {
        Release();
    }
    MoveTo(screenPoint);
    PushButton(true);
    held_ = true;
}

void SdlPointer::MoveTo(glm::vec2 screenPoint) {
    const glm::ivec2 size = WindowSize();
    // Read before position_ changes and at the current size, so xrel and yrel compare two points
    // in the same coordinates even after a resize.
    const glm::ivec2 from = WindowPosition(size);
    position_ = screenPoint;
    windowPosition_ = ToWindow(position_, size);
    windowPositionAt_ = size;
    const glm::ivec2 at = windowPosition_;
    SDL_Event event{};
    event.type = SDL_MOUSEMOTION;
    event.motion.windowID = window_ != nullptr ? SDL_GetWindowID(window_) : 0;
    event.motion.which = 0;
    event.motion.state = held_ ? SDL_BUTTON_LMASK : 0;
    event.motion.x = at.x;
    event.motion.y = at.y;
    event.motion.xrel = at.x - from.x;
    event.motion.yrel = at.y - from.y;
    if (SDL_PushEvent(&event) < 0) {
        Engine::Log::Error("The scripted player could not queue a mouse move: {}", SDL_GetError());
    }
}

void SdlPointer::Release() {
    if (!held_) {
        return;
    }
    PushButton(false);
    held_ = false;
}

void SdlPointer::Tap(glm::vec2 screenPoint) {
    Press(screenPoint);
    Release();
}

}  // namespace Quarn::Autoplay
