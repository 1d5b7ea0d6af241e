// Browser: opens web links (store page, community page, web pages) outside the game.
#pragma once

#include <functional>
#include <string>
#include <string_view>

namespace Engine {

/// Opens http and https links in the system's browser. Links come from the remote configuration,
/// which is outside input, so anything else (file:, javascript:, intent:, custom schemes, text
/// with spaces or control characters) is refused and logged rather than handed to the desktop.
/// By default the link goes to SDL_OpenURL when a real SDL video driver is up; headless (no video,
/// or the offscreen and dummy drivers) it is only logged. Tests and ports pass their own opener.
class Browser {
public:
    /// Hands an accepted link to the platform; true when the platform took it.
    using Opener = std::function<bool(const std::string& url)>;

    /// A browser with the default opener (SDL in a window, log only headless).
    Browser();
    /// A browser with a given opener.
    explicit Browser(Opener opener);

    /// Opens url when it is a well-formed http or https link; false (logged) otherwise or when
    /// the platform could not open it.
    bool OpenUrl(std::string_view url);
    /// The last link that was accepted and handed on (empty when none).
    const std::string& LastOpenedUrl() const { return lastOpened_; }
    /// Whether url is an https link (http only to this device) with a host, no credentials and
    /// no white space or control characters.
    static bool IsWebLink(std::string_view url);

private:
    Opener opener_;
    std::string lastOpened_;
};

}  // namespace Engine
