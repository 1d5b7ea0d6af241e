// SDL events as the system would queue them, for tests that push them through the input step.
#pragma once

#include <SDL.h>

namespace Engine::Testing {

/// A window event of the given kind (SDL_WINDOWEVENT_FOCUS_LOST, ...).
inline SDL_Event WindowEvent(Uint8 what) {
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.event = what;
    return e;
}

/// An application notice without data (SDL_APP_WILLENTERBACKGROUND, SDL_APP_LOWMEMORY, ...).
inline SDL_Event AppEvent(Uint32 type) {
    SDL_Event e{};
    e.type = type;
    return e;
}

}  // namespace Engine::Testing
