// OnlineSettings: where the game's peers live and the shared secrets it speaks with them.
#include "framework/online/OnlineSettings.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "engine/core/Log.h"
#include "engine/services/Json.h"

namespace Quarn::Network {

namespace {

// Built with the defaults on first use, which avoids depending on the initialisation order of
// other globals. Current and Install both reach this one object. Assigning to it is not
// synchronised, so Install has to finish before other threads read.
OnlineSettings& Installed() {
    static OnlineSettings settings;
    return settings;
}

// Appends instead of overwriting, so one pass over several bad values reports them all, joined by
// "; ". A null error means the caller wants only the boolean.
void Note(std::string* error, const std::string& message) {
    if (error == nullptr) {
        return;
    }
    if (!error->empty()) {
        *error += "; ";
    }
    *error += message;
}

bool IsHttpAddress(std::string_view value) {
    return value.starts_with("http://") || value.starts_with("https://");
}

// Base addresses are joined with fixed paths; a trailing slash would double the separator.
std::string WithoutTrailingSlash(std::string_view value) {
    std::string text(value);
    while (!text.empty() && text.back() == '/') {
        text.pop_back();
    }
    return text;
}

// The length test also turns down the empty default, so one check covers both a missing and a
// malformed IV.
bool IsCipherIv(std::string_view value) {
    return value.size() == 16 &&
           std::all_of(value.begin(), value.end(), [](char c) { return c >= 'a' && c <= 'z'; });
}

// The range runs from space to tilde. Bytes above 0x7F fail whether char is signed (negative,
// below 0x20) or unsigned (above 0x7E).
bool IsSigningSecret(std::string_view value) {
    return value.size() == 18 &&
           std::all_of(value.begin(), value.end(), [](char c) { return c >= 0x20 && c <= 0x7E; });
}

}  // namespace

// ApplyEnvironment walks this list, while the file and the command line go straight to Set. A new
// key therefore needs an entry here and a branch in Set; without the entry its environment
// variable is not looked at.
const std::vector<std::string>& OnlineSettings::Keys() {
    static const std::vector<std::string> keys = {"config_host",  "ntp_host",       "ntp_port",
                                                  "time_service", "signing_secret", "cipher_iv"};
    return keys;
}

std::string OnlineSettings::EnvironmentName(std::string_view key) {
    std::string name = "QUARN_";
    for (char c : key) {
        // toupper is undefined for negative values other than EOF, hence the cast to unsigned char
        // first.
        name += static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    }
    return name;
}

// Every source passes its values through here. The value is checked before it is assigned, so a
// refused one leaves the earlier setting in force: a bad environment value keeps the one from the
// file.
bool OnlineSettings::Set(std::string_view key, std::string_view value, std::string* error) {
    if (key == "config_host" || key == "time_service") {
        if (!IsHttpAddress(value)) {
            Note(error, std::string(key) + " must be an http or https address");
            return false;
        }
        (key == "config_host" ? configHost : timeService) = WithoutTrailingSlash(value);
        return true;
    }
    if (key == "ntp_host") {
        if (value.empty()) {
            Note(error, "ntp_host must not be empty");
            return false;
        }
        ntpHost = std::string(value);
        return true;
    }
    if (key == "ntp_port") {
        int port = 0;
        // from_chars stops at the first character that is no digit, so end must reach the end of
        // the text: "123x" is refused, as are " 123" and "+123". "70000" parses but fails the
        // range test.
        const auto [end, code] = std::from_chars(value.data(), value.data() + value.size(), port);
        if (code != std::errc{} || end != value.data() + value.size() || port <= 0 ||
            port > 65535) {
            Note(error, "ntp_port must be a port number from 1 to 65535");
            return false;
        }
        ntpPort = port;
        return true;
    }
    if (key == "signing_secret" || key == "cipher_iv") {
        // The message never holds the value: a near-miss of a secret is still a secret.
        const bool iv = key == "cipher_iv";
        if (!(iv ? IsCipherIv(value) : IsSigningSecret(value))) {
            Note(error, iv ? "cipher_iv must be 16 lower-case ASCII letters"
                           : "signing_secret must be 18 printable ASCII characters");
            return false;
        }
        (iv ? cipherIv : signingSecret) = std::string(value);
        return true;
    }
    Note(error, "unknown online setting '" + std::string(key) + "'");
    return false;
}

bool OnlineSettings::ApplyJson(std::string_view text, std::string* error) {
    std::string parseError;
    const std::optional<nlohmann::ordered_json> parsed =
        Engine::Json::ParseObject(text, &parseError);
    if (!parsed) {
        Note(error, "online settings are not a JSON object: " + parseError);
        return false;
    }
    const nlohmann::ordered_json& document = *parsed;
    bool ok = true;
    for (const auto& [key, value] : document.items()) {
        std::string valueText;
        if (value.is_string()) {
            valueText = value.get<std::string>();
        } else if (value.is_number_integer()) {
            // Turned into text so that 123 and "123" take the same path through Set. 123.0 counts
            // as a floating-point number and is refused.
            valueText = std::to_string(value.get<long long>());
        } else {
            Note(error, "online setting '" + key + "' must be a text or an integer");
            ok = false;
            continue;
        }
        // Set stands on the left of && so that it runs even after an earlier failure; the other
        // way round, the first bad member would stop the rest from being applied.
        ok = Set(key, valueText, error) && ok;
    }
    return ok;
}

bool OnlineSettings::ApplyFile(const std::string& path, std::string* error) {
    std::error_code code;
    // The error_code overload does not throw; a path whose existence cannot be determined is
    // treated like a missing file.
    if (!std::filesystem::exists(path, code)) {
        return true;
    }
    std::ifstream file(path, std::ios::binary);
    if (!file) {
        Note(error, "cannot read online settings file " + path);
        return false;
    }
    std::ostringstream text;
    text << file.rdbuf();
    // Collected apart from error so that the path can be put once in front of all this file's
    // problems.
    std::string fileError;
    const bool ok = ApplyJson(text.str(), &fileError);
    if (!ok) {
        Note(error, path + ": " + fileError);
    }
    return ok;
}

bool OnlineSettings::ApplyEnvironment(std::string* error) {
    bool ok = true;
    for (const std::string& key : Keys()) {
        const char* value = std::getenv(EnvironmentName(key).c_str());
        // An empty variable counts as unset, so it cannot blank out a value from the file.
        if (value != nullptr && *value != '\0') {
            ok = Set(key, value, error) && ok;
        }
    }
    return ok;
}

bool OnlineSettings::ApplyAssignments(const std::vector<std::string>& assignments,
                                      std::string* error) {
    bool ok = true;
    for (const std::string& assignment : assignments) {
        // Splits at the first '=', so a value may itself contain one: "signing_secret=a=b" gives
        // the value "a=b". With "=x" the key is empty and Set refuses it as unknown.
        const std::size_t equals = assignment.find('=');
        if (equals == std::string::npos) {
            Note(error, "online setting '" + assignment + "' is not key=value");
            ok = false;
            continue;
        }
        ok = Set(std::string_view(assignment).substr(0, equals),
                 std::string_view(assignment).substr(equals + 1), error) &&
             ok;
    }
    return ok;
}

std::string OnlineSettings::DefaultFilePath(const std::string& dataDir) {
    return (std::filesystem::path(dataDir) / "online" / "settings.json").string();
}

std::string OnlineSettings::FilePathFor(const std::filesystem::path& dataFolder) {
    // The variable names the file itself, not a folder, and dataFolder then plays no part.
    if (const char* named = std::getenv("QUARN_ONLINE_SETTINGS"); named != nullptr && *named) {
        return named;
    }
    return DefaultFilePath(dataFolder.string());
}

// The order of the three calls is the precedence: each later source overwrites what an earlier one
// set. The result is only returned; the running game sees it once it is passed to Install.
OnlineSettings OnlineSettings::Load(const std::filesystem::path& dataFolder,
                                    const std::vector<std::string>& assignments,
                                    std::vector<std::string>* errors) {
    OnlineSettings settings;
    auto collect = [errors](bool ok, const std::string& message) {
        if (!ok && errors != nullptr && !message.empty()) {
            errors->push_back(message);
        }
    };
    settings.filePath = FilePathFor(dataFolder);
    std::string message;
    // collect takes message by reference and reads it after ApplyFile has filled it, so the
    // evaluation order of the two arguments does not matter.
    collect(settings.ApplyFile(settings.filePath, &message), message);
    // Note appends, so without clearing, the file's problems would be reported again with those of
    // the environment.
    message.clear();
    collect(settings.ApplyEnvironment(&message), message);
    message.clear();
    collect(settings.ApplyAssignments(assignments, &message), message);
    return settings;
}

bool OnlineSettings::HasValidCipherIv() const {
    return IsCipherIv(cipherIv);
}

bool OnlineSettings::HasValidSigningSecret() const {
    return IsSigningSecret(signingSecret);
}

// Looks at the final values, not at how they were loaded, so a secret that was bad in the file but
// good on the command line is no problem here.
std::vector<std::string> OnlineSettings::StartupProblems() const {
    struct Required {
        const char* key;
        const char* what;
        bool valid;
    };
    const Required required[] = {
        {"cipher_iv", "the save cipher's IV, 16 lower-case ASCII letters", HasValidCipherIv()},
        {"signing_secret",
         "the request-signing secret shared with the game server, 18 printable ASCII characters",
         HasValidSigningSecret()},
    };
    // filePath is empty for settings not made by Load; the placeholder keeps the advice readable.
    const std::string file = filePath.empty() ? "<data folder>/online/settings.json" : filePath;
    std::vector<std::string> problems;
    for (const Required& setting : required) {
        if (!setting.valid) {
            problems.push_back(std::string(setting.key) + " (" + setting.what +
                               ") is missing or invalid; set it in " + file +
                               ", in the environment variable " + EnvironmentName(setting.key) +
                               ", or with --online " + setting.key + "=VALUE");
        }
    }
    return problems;
}

std::optional<OnlineSettings> OnlineSettings::LoadForStartup(
    const std::filesystem::path& dataFolder, const std::vector<std::string>& assignments) {
    std::vector<std::string> errors;
    OnlineSettings settings = Load(dataFolder, assignments, &errors);
    // Load errors are logged but do not stop the start by themselves: a bad ntp_port leaves the
    // earlier value in use. Only the problems from StartupProblems lead to nullopt.
    for (const std::string& error : errors) {
        Engine::Log::Error("Online settings: {}", error);
    }
    const std::vector<std::string> problems = settings.StartupProblems();
    if (problems.empty()) {
        return settings;
    }
    for (const std::string& problem : problems) {
        Engine::Log::Error("Online settings: {}", problem);
    }
    Engine::Log::Error("The game cannot start without these online settings");
    return std::nullopt;
}

// The reference stays valid across Install, but the values seen through it change.
const OnlineSettings& OnlineSettings::Current() {
    return Installed();
}

void OnlineSettings::Install(OnlineSettings settings) {
    Installed() = std::move(settings);
}

}  // namespace Quarn::Network
