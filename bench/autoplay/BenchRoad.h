// The scripted player's roads in a benchmark program: the local server in the same process, the
// game's online settings pointed at it, and a fresh player folder for each game.
#pragma once

#include <sys/resource.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <system_error>

#include "app/GameApp.h"
#include "framework/online/OnlineSettings.h"
#include "tools/server/QuarnServer.h"

namespace Quarn::Bench {

/// The server and the game's online settings pointed at it, for the whole program.
inline Tools::QuarnServer& Server() {
    static std::unique_ptr<Tools::QuarnServer> server = [] {
        setenv("SDL_VIDEODRIVER", "offscreen", 0);
        setenv("SDL_AUDIODRIVER", "dummy", 0);
        // As ./play sets it: the local attribution sink accepts any key.
        setenv("QUARN_ATTRIBUTION_DEV_KEY", "localattributiondevkey", 0);
        Tools::ServerSettings settings;
        settings.quiet = true;
        auto started = std::make_unique<Tools::QuarnServer>(settings);
        started->Start();
        auto online = Network::OnlineSettings::LoadForStartup(
            GameAppOptions::FromEnvironment().dataFolder,
            {"config_host=" + started->BaseUrl(), "time_service=" + started->BaseUrl(),
             "ntp_host=127.0.0.1", "ntp_port=" + std::to_string(started->NtpPort())});
        if (online) {
            Network::OnlineSettings::Install(std::move(*online));
        }
        return started;
    }();
    return *server;
}

/// A fresh player folder for each game, removed when done; under $TMPDIR (a memory file system
/// there leaves the disk's flushes out of the figures).
class FreshHome {
public:
    FreshHome() {
        std::string pattern =
            (std::filesystem::temp_directory_path() / "quarn_bench_autoplay_XXXXXX").string();
        const char* made = mkdtemp(pattern.data());
        path_ = made != nullptr ? made : "";
        setenv("QUARN_HOME", path_.c_str(), 1);
    }
    ~FreshHome() {
        std::error_code ignored;
        std::filesystem::remove_all(path_, ignored);
    }
    FreshHome(const FreshHome&) = delete;
    FreshHome& operator=(const FreshHome&) = delete;
    const std::filesystem::path& Path() const { return path_; }

private:
    std::filesystem::path path_;
};

inline double PeakResidentMegabytes() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return static_cast<double>(usage.ru_maxrss) / 1024.0;  // kilobytes on Linux
}

}  // namespace Quarn::Bench
