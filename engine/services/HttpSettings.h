// HttpSettings: the HTTP client's transport settings.
#pragma once

#include <cstddef>
#include <string>

namespace Engine {

/// Transport settings of the HTTP client. Certificate checks are always on; `caBundle` only adds
/// trust (a deployment's own certificate authority), it never turns verification off.
struct HttpSettings {
    /// Whole-exchange limit, so a dead or stalled peer fails instead of hanging a login step.
    double timeoutSeconds = 30.0;
    /// Limit for establishing the connection (capped at timeoutSeconds).
    double connectTimeoutSeconds = 10.0;
    /// Redirects followed (only on the same host, never from https to http); 0 turns following
    /// off.
    long maxRedirects = 5;
    /// Whether file:// URLs are read: for a client of local folders only (a configuration host
    /// on disk) that asks for it. Off by default, and so in the game's own client: no address
    /// from a setting, a server's answer or a redirect makes it read the device's files.
    bool allowFileUrls = false;
    /// Largest body accepted; a larger answer fails with TooLarge instead of filling memory.
    std::size_t maxBodyBytes = 64u * 1024u * 1024u;
    /// A PEM file of extra trusted certificate authorities; empty: the system's store.
    std::string caBundle;
    /// The User-Agent header.
    std::string userAgent = "quarn";
    /// Worker threads running exchanges side by side.
    std::size_t workerThreads = 4;
};

}  // namespace Engine
