// ServerCommandLine: quarn-server's options, environment variables and settings file.
#pragma once

#include <string>
#include <vector>

#include "tools/server/ServerSettings.h"

namespace CLI {
class App;
}

namespace Quarn::Tools {

/// Binds ServerSettings to command-line options, each secret also to an environment variable
/// (so it need not appear in a process list), and to an optional settings file (--settings,
/// TOML or INI, keys named as the long options). CLI11 takes the command line first, then the
/// settings file, then the environment. Register, parse with the app, then Apply.
class ServerCommandLine {
public:
    explicit ServerCommandLine(ServerSettings& settings);

    /// Adds every option to app.
    void Register(CLI::App& app);
    /// Turns the parsed texts (bans, modes, paths) into settings; throws CLI::ValidationError
    /// for a malformed value.
    void Apply();
    /// The file to which the chosen ports are written, or empty.
    const std::string& PortsFile() const { return portsFile_; }

    /// Splits "VALUE" or "VALUE=REASON" into a ban of the given kind (default reason "Cheat").
    static BanEntry ParseBan(const std::string& kind, const std::string& text);

private:
    ServerSettings& settings_;
    std::vector<std::string> banUsers_;
    std::vector<std::string> banDevices_;
    std::string ntpReply_ = "normal";
    std::string timeService_ = "normal";
    std::string portsFile_;
    bool noNtp_ = false;
};

}  // namespace Quarn::Tools
