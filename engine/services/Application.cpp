// Application: the app's version text, the screen's sleep and the request to quit.
#include "engine/services/Application.h"

#include <SDL.h>

#include "engine/core/Log.h"

#ifndef QUARN_VERSION_TEXT
#define QUARN_VERSION_TEXT "0.0.0"
#endif

namespace Engine {

std::string_view Application::VersionText() {
    return QUARN_VERSION_TEXT;
}

void Application::ShowFatalError(const std::string& title, const std::string& message) {
    Log::Error("{}: {}", title, message);
    const char* driver = SDL_getenv("SDL_VIDEODRIVER");
    const std::string_view name = driver != nullptr ? driver : "";
    if (name == "offscreen" || name == "dummy") {
        return;  // nobody would see it, and a modal box would wait for ever
    }
    if (SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_ERROR, title.c_str(), message.c_str(), nullptr) !=
        0) {
        Log::Warning("No dialog could show the error: {}", SDL_GetError());
    }
}

void Application::KeepScreenAwake(bool awake) {
    // The hint is read when the video subsystem starts; a running one is told directly.
    SDL_SetHint(SDL_HINT_VIDEO_ALLOW_SCREENSAVER, awake ? "0" : "1");
    if (SDL_WasInit(SDL_INIT_VIDEO) == 0) {
        return;
    }
    if (awake) {
        SDL_DisableScreenSaver();
    } else {
        SDL_EnableScreenSaver();
    }
}

bool Application::ScreenMaySleep() {
    return SDL_WasInit(SDL_INIT_VIDEO) == 0 || SDL_IsScreenSaverEnabled() == SDL_TRUE;
}

void Application::Quit() {
    quitRequested_ = true;
    if (quitHandler_) {
        quitHandler_();
    }
}

}  // namespace Engine
