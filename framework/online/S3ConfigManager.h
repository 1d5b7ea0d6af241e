// S3ConfigManager: downloads the remote configuration and the gift file at every login.
#pragma once

#include <memory>
#include <string>

#include "engine/async/Task.h"
#include "engine/services/HttpResponse.h"
#include "framework/online/GiftConfig.h"
#include "framework/online/MainConfig.h"
#include "framework/singletons/GlobalSingleton.h"

namespace Engine {
class HttpClient;
}

namespace Quarn::Network {

/// Holds the remote configuration that the whole app reads (MainConfig) and the gift list of
/// the lobby (GiftConfig). The login's first step downloads both on every run of the login; only
/// a successful download replaces what is held, so a retry after a failure keeps the last good
/// configuration. The address of the main file is fixed when the manager is created: the
/// configuration host's "/server.config" with a "?t=" of the creation time that defeats caches.
///
/// A global manager (created on first use, kept across scenes). Main thread only.
class S3ConfigManager : public Framework::GlobalSingleton<S3ConfigManager> {
public:
    /// Fixes the main file's address.
    void OnCreate() override;

    /// Downloads the main file and then the gift file it names; true when the main file was read.
    Engine::Task<bool> DownloadMainConfigAsync();
    /// One GET of url through the HTTP client, without headers or body of its own.
    Engine::Task<Engine::HttpResponse> DownloadConfigAsync(std::string url);

    /// The configuration, or null before the first successful download.
    const MainConfig* GetMainConfig() const { return m_mainConfig.get(); }
    /// The gift list, or null before a gift file was read.
    const GiftConfig* GetGiftConfig() const { return m_giftConfig.get(); }
    /// The address of the main file.
    const std::string& MainConfigUrl() const { return mainConfigUrl; }

    /// The address of the main file on a host for a Unix time: host "/server.config?t=" time.
    static std::string ServerConfigUrl(const std::string& host, long long unixSeconds);
    /// Uses another HTTP client (tests); null goes back to the game's shared one.
    void SetHttpClient(Engine::HttpClient* client) { m_http = client; }
    /// Matches version blocks against another app version (tests); empty: the build's version.
    void SetAppVersion(std::string version) { m_appVersion = std::move(version); }

private:
    Engine::HttpClient& Http();
    std::string AppVersion() const;

    std::string mainConfigUrl;
    std::shared_ptr<const MainConfig> m_mainConfig;
    std::shared_ptr<const GiftConfig> m_giftConfig;
    Engine::HttpClient* m_http = nullptr;
    std::string m_appVersion;
};

}  // namespace Quarn::Network
