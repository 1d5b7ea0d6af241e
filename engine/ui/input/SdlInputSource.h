// Engine::SdlInputSource: feeds SDL's events into Input.
#pragma once

#include <glm/vec2.hpp>

struct SDL_Window;
union SDL_Event;

namespace Engine {

class Input;

/// Polls SDL's event queue and queues the matching InputEvents: mouse buttons and motion as
/// pointer 0, fingers as pointers 1.., the keys the game reads, typed text, window close and
/// the system's end of the app (quit), and the application's state: the window's focus lost
/// and gained (ApplicationFocus), and a pause (ApplicationPause) while the window is minimised
/// or the system has sent the app to the background, each change once however many of SDL's
/// notices announce it. A low-memory notice in the foreground is a pause and a resume at once,
/// so that what keeps the player's data writes it while the system may still end the app.
/// Window coordinates (top-left, y down, in window points) are converted to output pixels
/// with the origin at the bottom-left, so they match what the renderer draws. Mouse events
/// that SDL synthesises from touches are dropped, so a tap is not seen twice.
class SdlInputSource {
public:
    /// Reads positions relative to this window (nullptr: positions are taken as pixels).
    explicit SdlInputSource(SDL_Window* window) : window_(window) {}

    /// Queues every pending SDL event into input; outputSize is the renderer's pixel size.
    void Pump(Input& input, glm::ivec2 outputSize);
    /// Whether the last pump met an event of the window: only then can the window's and the
    /// renderer's sizes have changed since the pump before.
    bool WindowChanged() const { return windowChanged_; }
    /// Starts or stops SDL text input (an input field gained or lost focus).
    static void SetTextInput(bool enabled);

private:
    // Queues a pause or a resume when minimised or background changed what it should be.
    void FollowPause(Input& input);
    // Queues what one of SDL's events means; scale turns window points into output pixels.
    void Take(Input& input, const SDL_Event& e, glm::vec2 scale, glm::ivec2 outputSize);

    SDL_Window* window_;
    glm::ivec2 windowSize_{0};
    bool windowSizeStale_ = true;
    bool windowChanged_ = false;
    bool textInput_ = false;
    bool focused_ = true;
    bool minimised_ = false;
    bool background_ = false;
    bool paused_ = false;
};

}  // namespace Engine
