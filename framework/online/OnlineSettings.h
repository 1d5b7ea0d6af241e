// OnlineSettings: where the game's peers live and the shared secrets it speaks with them.
#pragma once

#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace Quarn::Network {

/// The deployment values of the online services: the configuration file host, the NTP server,
/// the HTTP time service, the request-signing secret shared with the game server and the save
/// cipher's initialisation vector. None of them is compiled in: they come from a settings file,
/// the environment and the command line, each overriding the one before, so a deployment (or a
/// test) can point the game at its own peers and hold its secrets outside the program. Without
/// any source the addresses point at 127.0.0.1 (the NTP query at the standard port 123); the
/// secrets stay empty, and the game refuses to start without them (StartupProblems) instead of
/// speaking with a wrong key.
///
/// Keys (file member / environment variable / command line `--online key=value`):
///   config_host    QUARN_CONFIG_HOST     base address of the configuration file host
///   ntp_host       QUARN_NTP_HOST        host name of the NTP server
///   ntp_port       QUARN_NTP_PORT        its UDP port
///   time_service   QUARN_TIME_SERVICE    base address of the HTTP time service
///   signing_secret QUARN_SIGNING_SECRET  key text of the request signatures (18 ASCII chars)
///   cipher_iv      QUARN_CIPHER_IV       the save cipher's IV (16 lower-case ASCII letters)
struct OnlineSettings {
    std::string configHost = "http://127.0.0.1:18080";
    std::string ntpHost = "127.0.0.1";
    /// The standard NTP port; the local play scripts and the tests give their server's own.
    int ntpPort = 123;
    std::string timeService = "http://127.0.0.1:18080";
    std::string signingSecret;
    std::string cipherIv;

    /// The names of every key, in the order of the table above.
    static const std::vector<std::string>& Keys();
    /// The environment variable of a key ("QUARN_" and the key in upper case).
    static std::string EnvironmentName(std::string_view key);

    /// Sets one key from its text; false with error filled for an unknown key or a bad value.
    bool Set(std::string_view key, std::string_view value, std::string* error = nullptr);
    /// Applies every key of a JSON object text; false with error filled when the text is no
    /// object or a member is bad (the good members are still applied).
    bool ApplyJson(std::string_view text, std::string* error = nullptr);
    /// Applies a settings file; a missing file is not an error (nothing changes).
    bool ApplyFile(const std::string& path, std::string* error = nullptr);
    /// Applies every QUARN_* variable of the table that is set and not empty.
    bool ApplyEnvironment(std::string* error = nullptr);
    /// Applies "key=value" texts as given on the command line.
    bool ApplyAssignments(const std::vector<std::string>& assignments,
                          std::string* error = nullptr);

    /// The settings file of a data folder: <dataDir>/online/settings.json.
    static std::string DefaultFilePath(const std::string& dataDir);
    /// The file Load reads for a data folder: $QUARN_ONLINE_SETTINGS when set, else the data
    /// folder's own file.
    static std::string FilePathFor(const std::filesystem::path& dataFolder);
    /// Defaults, then the settings file of the app's data folder (FilePathFor), then the
    /// environment, then the command-line assignments. Problems are collected in errors; every
    /// good value is still taken. The data folder is the app's, never the working directory.
    static OnlineSettings Load(const std::filesystem::path& dataFolder,
                               const std::vector<std::string>& assignments,
                               std::vector<std::string>* errors = nullptr);

    /// Whether the IV is usable by the save cipher (16 lower-case ASCII letters).
    bool HasValidCipherIv() const;
    /// Whether the request-signing secret is usable (18 printable ASCII characters).
    bool HasValidSigningSecret() const;
    /// What keeps the game from speaking with its peers or keeping its save: a missing or
    /// invalid IV or signing secret. Each message names the setting and every place it is read
    /// from (never its value); empty when the game may start.
    std::vector<std::string> StartupProblems() const;
    /// The start-up road: Load, every problem written to the console as an error, and the
    /// settings, or nothing when StartupProblems leaves the game unable to start (so it stops
    /// at once instead of failing every save write later).
    static std::optional<OnlineSettings> LoadForStartup(
        const std::filesystem::path& dataFolder, const std::vector<std::string>& assignments);

    /// The settings file Load read or looked for; empty for settings made in code.
    std::string filePath;

    /// The settings the running game uses (defaults until Install is called).
    static const OnlineSettings& Current();
    /// Replaces the settings the running game uses; at start-up, or by a test for its peers.
    static void Install(OnlineSettings settings);
};

}  // namespace Quarn::Network
