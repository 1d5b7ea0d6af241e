// Application: the app's version text and the request to quit.
#include "engine/services/Application.h"

#ifndef QUARN_VERSION_TEXT
#define QUARN_VERSION_TEXT "0.0.0"
#endif

namespace Engine {

std::string_view Application::VersionText() {
    return QUARN_VERSION_TEXT;
}

void Application::Quit() {
    quitRequested_ = true;
    if (quitHandler_) {
        quitHandler_();
    }
}

}  // namespace Engine
