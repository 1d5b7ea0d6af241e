// LoginStepDownloadConfig: the login step that downloads the remote configuration.
#include "app/login/LoginStepDownloadConfig.h"

#include "framework/online/S3ConfigManager.h"

namespace Quarn::Login {

Engine::Task<bool> LoginStepDownloadConfig::Execute(Engine::CancellationToken token) {
    if (!Begin(Log::CustomEventID::LoginStepDownloadConfig, token)) {
        co_return false;
    }
    SetStatus("Downloading main config from S3...");
    // The token goes to Begin alone and is not handed to the download, so a cancellation that
    // arrives while the download runs does not change what this line yields.
    co_return co_await Network::S3ConfigManager::Instance()->DownloadMainConfigAsync();
}

std::string LoginStepDownloadConfig::GetErrorMsg() {
    return "Failed to download main config!";
}

}  // namespace Quarn::Login
