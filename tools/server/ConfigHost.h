// ConfigHost: serves the remote configuration files (server.config, the gift file) from a folder.
#pragma once

#include <optional>
#include <string>

namespace Quarn::Tools {

/// The static file host of the remote configuration. It serves the JSON files directly inside
/// one folder (names of letters, digits, '_', '-' and '.', not starting with '.', ending in
/// ".config" or ".json"), read afresh on every request so that a test or an operator can edit
/// them while the server runs. Because the server's own port is chosen at start-up, the
/// placeholders {{server_url}} (e.g. http://127.0.0.1:40123) and {{token}} (the access token)
/// in a file are replaced, JSON-escaped, when it is served.
class ConfigHost {
public:
    /// folder: where the files are; serverUrl and token: the placeholders' values.
    ConfigHost(std::string folder, std::string serverUrl, std::string token);

    /// Whether name may be served (the rule above); says nothing about the file's existence.
    static bool IsServableName(const std::string& name);
    /// The served text of the file, or nothing when the name is not servable or no such
    /// regular file can be read.
    std::optional<std::string> Serve(const std::string& name) const;
    /// The folder served.
    const std::string& Folder() const { return folder_; }

private:
    std::string folder_;
    std::string serverUrl_;
    std::string token_;
};

}  // namespace Quarn::Tools
