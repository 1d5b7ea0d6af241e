// Browser: opens web links (store page, community page, web pages) outside the game.
#include "engine/services/Browser.h"

#include <SDL.h>

#include <cctype>
#include <utility>

#include "engine/core/Log.h"

namespace Engine {

namespace {

bool StartsWithIgnoringCase(std::string_view text, std::string_view prefix) {
    if (text.size() < prefix.size()) {
        return false;
    }
    for (std::size_t i = 0; i < prefix.size(); ++i) {
        if (std::tolower(static_cast<unsigned char>(text[i])) != prefix[i]) {
            return false;
        }
    }
    return true;
}

bool HasRealVideoDriver() {
    if (SDL_WasInit(SDL_INIT_VIDEO) == 0) {
        return false;
    }
    const char* driver = SDL_GetCurrentVideoDriver();
    if (driver == nullptr) {
        return false;
    }
    const std::string_view name(driver);
    return name != "offscreen" && name != "dummy";
}

bool DefaultOpener(const std::string& url) {
    if (!HasRealVideoDriver()) {
        Log::Info("Browser: (headless) would open {}", url);
        return true;
    }
    if (SDL_OpenURL(url.c_str()) != 0) {
        Log::Error("Browser: could not open {}: {}", url, SDL_GetError());
        return false;
    }
    return true;
}

}  // namespace

Browser::Browser() : opener_(DefaultOpener) {}

Browser::Browser(Opener opener) : opener_(std::move(opener)) {}

bool Browser::IsWebLink(std::string_view url) {
    std::string_view rest;
    bool secure = false;
    if (StartsWithIgnoringCase(url, "https://")) {
        rest = url.substr(8);
        secure = true;
    } else if (StartsWithIgnoringCase(url, "http://")) {
        rest = url.substr(7);
    } else {
        return false;
    }
    const std::string_view authority = rest.substr(0, rest.find_first_of("/?#"));
    // "https://bank.example@evil.example" shows one host and opens another, and a password in a
    // link is a password in the clear: a link carries no credentials.
    if (authority.find('@') != std::string_view::npos) {
        return false;
    }
    // Plain http only to this device (the local stand-in's pages); anything else over TLS.
    if (!secure) {
        const std::string_view host = authority.substr(0, authority.rfind(':'));
        if (host != "127.0.0.1" && host != "localhost" && host != "[::1]") {
            return false;
        }
    }
    for (const char c : url) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte <= 0x20 || byte == 0x7F) {
            return false;
        }
    }
    // A host must follow the scheme: "https:///x" or "http://" alone are not links.
    return !rest.empty() && rest.front() != '/' && rest.front() != '?' && rest.front() != '#';
}

bool Browser::OpenUrl(std::string_view url) {
    if (!IsWebLink(url)) {
        Log::Warning(
            "Browser: refused to open \"{:.200}\": only https links without credentials are "
            "opened (plain http only to this device)",
            url);
        return false;
    }
    std::string link(url);
    if (!opener_ || !opener_(link)) {
        return false;
    }
    lastOpened_ = std::move(link);
    return true;
}

}  // namespace Engine
