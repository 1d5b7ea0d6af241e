// Clipboard: text copy and paste (transfer codes, player ids).
#include "engine/services/Clipboard.h"

#include <SDL.h>

namespace Engine {

void Clipboard::SetText(std::string_view text) {
    memory_.assign(text);
    if (SDL_WasInit(SDL_INIT_VIDEO) != 0) {
        // A failure (no clipboard under this driver) leaves the in-memory copy in charge.
        (void)SDL_SetClipboardText(memory_.c_str());
    }
}

std::string Clipboard::GetText() const {
    if (SDL_WasInit(SDL_INIT_VIDEO) != 0 && SDL_HasClipboardText() == SDL_TRUE) {
        char* text = SDL_GetClipboardText();
        if (text != nullptr) {
            std::string copy(text);
            SDL_free(text);
            return copy;
        }
    }
    return memory_;
}

}  // namespace Engine
