// S3ConfigManager: downloads the remote configuration and the gift file at every login.
#include "framework/online/S3ConfigManager.h"

#include <string_view>
#include <utility>

#include "engine/core/Log.h"
#include "engine/services/Application.h"
#include "engine/services/HttpClient.h"
#include "framework/online/NetworkClients.h"
#include "framework/online/OnlineSettings.h"
#include "framework/playstate/PlayState.h"
#include "framework/text/JSON.h"
#include "framework/values/DateTime.h"

namespace Quarn::Network {

namespace {

// Fetches the main configuration and then the gift file it names, and replaces each held object
// only after its text has been read. OnCreate must run first, because it fixes the address that
// DownloadMainConfigAsync uses on each run. Both requests go through DownloadConfigAsync and the
// client that Http picks. A failure with the main file ends the run with false, while a failure
// with the gift file is logged and leaves the result true.
bool IsConfigSuccess(const Engine::HttpResponse& response) {
    return response.completed && ((response.statusCode >= 200 && response.statusCode <= 299) ||
                                  response.statusCode == 304);
}

// Both files are read through the JSON wrapper, which refuses a text that is no JSON object;
// the configurations start from their defaults and apply the wrapped object.
std::shared_ptr<const MainConfig> ReadMainConfig(std::string_view body, std::string appVersion) {
    const Framework::JSON json(body);
    auto config = std::make_shared<MainConfig>("{}", std::move(appVersion));
    config->Setup(json.Raw());
    return config;
}

std::shared_ptr<const GiftConfig> ReadGiftConfig(std::string_view body) {
    const Framework::JSON json(body);
    auto config = std::make_shared<GiftConfig>("{}");
    config->ApplyConfig(json.Raw());
    return config;
}

}  // namespace

void S3ConfigManager::OnCreate() {
    GlobalSingleton::OnCreate();
    // The app root names the address when it exists; a test without one uses the settings.
    mainConfigUrl = Main::PlayState::IsExist()
                        ? Main::PlayState::Instance()->ServerConfigUrl()
                        : ServerConfigUrl(OnlineSettings::Current().configHost,
                                          Framework::DateTime::UtcNow().ToUnixSeconds());
}

std::string S3ConfigManager::ServerConfigUrl(const std::string& host, long long unixSeconds) {
    // Host "cfg" at time 1700000000 gives "cfg/server.config?t=1700000000".
    return host + "/server.config?t=" + std::to_string(unixSeconds);
}

Engine::HttpClient& S3ConfigManager::Http() {
    // The choice is made anew for each request, so a client given to SetHttpClient counts from the
    // next download on. The pointer is not owned and must outlive the requests made through it.
    return m_http != nullptr ? *m_http : NetworkClients::Instance()->Http();
}

std::string S3ConfigManager::AppVersion() const {
    return m_appVersion.empty() ? std::string(Engine::Application::VersionText()) : m_appVersion;
}

Engine::Task<Engine::HttpResponse> S3ConfigManager::DownloadConfigAsync(std::string url) {
    return Http().Get(std::move(url));
}

Engine::Task<bool> S3ConfigManager::DownloadMainConfigAsync() {
    const Engine::HttpResponse response = co_await DownloadConfigAsync(mainConfigUrl);
    if (!IsConfigSuccess(response)) {
        // A request that did not complete has no status to report, so the other branch logs 0 and
        // the transport's error text.
        if (response.completed) {
            Engine::Log::Warning("Failed to download config. Status: {}, Message: {}",
                                 response.statusCode, response.statusText);
        } else {
            Engine::Log::Warning("Failed to download config. Status: 0, Message: {}",
                                 response.error);
        }
        co_return false;
    }
    std::shared_ptr<const MainConfig> config;
    try {
        config = ReadMainConfig(response.body, AppVersion());
    } catch (const std::exception& error) {
        Engine::Log::Error("The remote configuration cannot be read: {}", error.what());
        co_return false;
    }
    // Stored before the gift request, so readers see the new configuration while the gift file is
    // still on its way. GetMainConfig hands out a bare pointer that does not keep the old object
    // alive, so callers must not hold one across a download.
    m_mainConfig = config;

    // This reference points into the object that the local config owns, so it stays valid across
    // the wait below even if another run replaces m_mainConfig.
    const std::optional<std::string>& giftUrl = config->gift_url();
    if (giftUrl && !giftUrl->empty()) {
        const Engine::HttpResponse gifts = co_await DownloadConfigAsync(*giftUrl);
        if (IsConfigSuccess(gifts)) {
            try {
                // The assignment happens only once ReadGiftConfig has returned; when it throws,
                // the previous list is untouched.
                m_giftConfig = ReadGiftConfig(gifts.body);
            } catch (const std::exception& error) {
                Engine::Log::Warning("The gift file cannot be read, gifts unchanged: {}",
                                     error.what());
            }
        } else {
            Engine::Log::Warning("The gift file could not be fetched, gifts unchanged: {}",
                                 gifts.completed ? std::to_string(gifts.statusCode) : gifts.error);
        }
    }
    co_return true;
}

}  // namespace Quarn::Network
