// Engine::SdlInputSource: feeds SDL's events into Input.
#pragma once

#include <glm/vec2.hpp>

struct SDL_Window;

namespace Engine {

class Input;

/// Polls SDL's event queue and queues the matching InputEvents: mouse buttons and motion as
/// pointer 0, fingers as pointers 1.., the keys the game reads, typed text and window close.
/// Window coordinates (top-left, y down, in window points) are converted to output pixels
/// with the origin at the bottom-left, so they match what the renderer draws. Mouse events
/// that SDL synthesises from touches are dropped, so a tap is not seen twice.
class SdlInputSource {
public:
    /// Reads positions relative to this window (nullptr: positions are taken as pixels).
    explicit SdlInputSource(SDL_Window* window) : window_(window) {}

    /// Queues every pending SDL event into input; outputSize is the renderer's pixel size.
    void Pump(Input& input, glm::ivec2 outputSize);
    /// Starts or stops SDL text input (an input field gained or lost focus).
    static void SetTextInput(bool enabled);

private:
    SDL_Window* window_;
    bool textInput_ = false;
};

}  // namespace Engine
