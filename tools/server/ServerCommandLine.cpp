// ServerCommandLine: quarn-server's options, environment variables and settings file.
#include "tools/server/ServerCommandLine.h"

#include <CLI/CLI.hpp>

namespace Quarn::Tools {

// Turns command-line, environment and file input into ServerSettings in two phases. Register must
// run before CLI11 parses, and Apply after it. Plain values are written by the parser straight
// into settings_, while bans, mode names and the NTP switch wait in members of this class until
// Apply converts them. CLI11 keeps references to those targets, so this object has to outlive the
// parse.
ServerCommandLine::ServerCommandLine(ServerSettings& settings) : settings_(settings) {}

void ServerCommandLine::Register(CLI::App& app) {
    // The empty default means that no settings file is read unless one is named.
    app.set_config("--settings", "", "Settings file (TOML/INI; keys are the long option names)");
    // capture_default_str records the value held at this moment for the help text, so defaults
    // must be in settings_ before Register is called.
    app.add_option("--host", settings_.host, "IPv4 address to listen on")->capture_default_str();
    app.add_option("--http-port", settings_.httpPort, "HTTP port (0 = any free port)")
        ->check(CLI::Range(0, 65535))
        ->capture_default_str();
    app.add_option("--ntp-port", settings_.ntpPort, "NTP UDP port (0 = any free port)")
        ->check(CLI::Range(0, 65535))
        ->capture_default_str();
    app.add_flag("--no-ntp", noNtp_, "Do not run the NTP responder");
    // The environment variable is used only when the option is not given on the command line. If
    // neither supplies a folder, the value stays empty and Apply fills it in.
    app.add_option("--config-dir", settings_.configDir,
                   "Folder of served configuration files (default: $QUARN_DATA_DIR/server)")
        ->envname("QUARN_SERVER_CONFIG_DIR");
    app.add_option("--db", settings_.databasePath, "SQLite database file, or :memory:")
        ->envname("QUARN_SERVER_DB");
    // No default is captured for the secrets and the token, so a value already in settings_ does
    // not appear in the help text.
    app.add_option("--shared-secret", settings_.sharedSecret, "Request-signing secret")
        ->envname("QUARN_SERVER_SECRET");
    app.add_option("--token", settings_.token, "Access token (empty = none needed)")
        ->envname("QUARN_SERVER_TOKEN");
    app.add_option("--admin-secret", settings_.adminSecret,
                   "Secret of the loopback admin interface (empty = admin interface off)")
        ->envname("QUARN_SERVER_ADMIN_SECRET");
    app.add_option("--transfer-code-lifetime", settings_.transferCodeLifetimeSeconds,
                   "Seconds a transfer code stays valid")
        ->check(CLI::PositiveNumber)
        ->capture_default_str();
    app.add_option("--transfer-codes-per-window", settings_.transferCodesPerWindow,
                   "Transfer codes one user may get per window")
        ->check(CLI::PositiveNumber)
        ->capture_default_str();
    app.add_option("--transfer-window", settings_.transferWindowSeconds,
                   "Seconds of the transfer-code window")
        ->check(CLI::PositiveNumber)
        ->capture_default_str();
    // Zero has a meaning here, unlike for the transfer limits above, hence the non-negative check.
    app.add_option("--signature-window", settings_.signatureWindowSeconds,
                   "Seconds a signed request's timestamp may be off (0 = no check)")
        ->check(CLI::NonNegativeNumber)
        ->capture_default_str();
    app.add_option("--leaderboard-top", settings_.leaderboardTop, "Rows of a full board")
        ->check(CLI::Range(1, 10000))
        ->capture_default_str();
    app.add_option("--threads", settings_.workerThreads, "HTTP worker threads")
        ->check(CLI::Range(1, 256))
        ->capture_default_str();
    app.add_option("--ban", banUsers_, "Ban a user id: ID or ID=REASON (repeatable)");
    app.add_option("--ban-device", banDevices_, "Ban a device code: CODE or CODE=REASON");
    app.add_option("--time-offset", settings_.timeOffsetSeconds,
                   "Seconds the server clock runs ahead of the system clock (may be negative)");
    // These names must match the ones NtpResponder::ParseMode knows, because Apply does not look
    // at its result.
    app.add_option("--ntp-reply", ntpReply_, "NTP replies: normal, short or silent")
        ->check(CLI::IsMember({"normal", "short", "silent"}))
        ->capture_default_str();
    app.add_option("--time-service", timeService_, "Time service replies: normal, error, malformed")
        ->check(CLI::IsMember({"normal", "error", "malformed"}))
        ->capture_default_str();
    app.add_option("--ports-file", portsFile_, "Write the chosen ports to this file");
    app.add_flag("--quiet", settings_.quiet, "No request log");
}

// Meant to run once per parse: bans are appended to those already in settings_, so a second call
// would add each one again.
void ServerCommandLine::Apply() {
    settings_.ntpEnabled = !noNtp_;
    for (const auto& text : banUsers_) {
        settings_.bans.push_back(ParseBan(BanList::kUser, text));
    }
    for (const auto& text : banDevices_) {
        settings_.bans.push_back(ParseBan(BanList::kDevice, text));
    }
    NtpResponder::ParseMode(ntpReply_, settings_.ntpReply);
    TimeService::ParseMode(timeService_, settings_.timeService);
    // Checked only after parsing, when an empty folder means that no source has set one.
    if (settings_.configDir.empty()) {
        settings_.configDir = ServerSettings::DefaultConfigDir();
    }
}

// Splits at the first "=" only, so "42=a=b" bans 42 with the reason "a=b". Without "=", find
// returns npos, substr takes the whole text as the value, and the default reason stays.
BanEntry ServerCommandLine::ParseBan(const std::string& kind, const std::string& text) {
    const auto split = text.find('=');
    BanEntry entry{kind, text.substr(0, split), BanList::kDefaultReason};
    if (split != std::string::npos) {
        entry.reason = text.substr(split + 1);
    }
    // Refuses "=spam" (no value) and "42=" (an explicit but empty reason). The exception is a
    // CLI11 parse error thrown from Apply, after parsing has finished, so a caller's handler must
    // cover Apply as well.
    if (entry.value.empty() || entry.reason.empty()) {
        throw CLI::ValidationError("--ban", "expected ID or ID=REASON, got '" + text + "'");
    }
    return entry;
}

}  // namespace Quarn::Tools
