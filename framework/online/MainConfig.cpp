// MainConfig: the remote configuration of the app, built from the text of "server.config".
#include "framework/online/MainConfig.h"

#include <cctype>
#include <charconv>
#include <nlohmann/json.hpp>
#include <stdexcept>

#include "engine/core/Log.h"
#include "engine/services/Json.h"
#include "framework/online/ConfigValues.h"

namespace Quarn::Network {

namespace {

using Json = nlohmann::ordered_json;

// One version part as a number; parts are digits only for version keys, but the app's own
// version text may carry a suffix ("1.2.0-dev"), which reads as its leading digits.
long long VersionPart(std::string_view part) {
    // from_chars stops at the first non-digit, so "0-dev" gives 0. A part with no leading digits,
    // or one too large for the type, leaves this starting 0 in place.
    long long number = 0;
    std::from_chars(part.data(), part.data() + part.size(), number);
    return number;
}

// The views point into the given text, which must outlive the result. Empty parts are kept: "1..2"
// gives three parts, and an empty text gives one empty part.
std::vector<std::string_view> SplitVersion(std::string_view version) {
    std::vector<std::string_view> parts;
    std::size_t start = 0;
    while (true) {
        const std::size_t dot = version.find('.', start);
        parts.push_back(version.substr(start, dot == std::string_view::npos ? dot : dot - start));
        if (dot == std::string_view::npos) {
            return parts;
        }
        start = dot + 1;
    }
}

// An absent key leaves what an earlier block set, while a null value sets the empty text, so a
// later block can blank a value but not return it to absent.
void ReadText(const Json& json, const char* key, std::optional<std::string>& target) {
    if (const auto it = json.find(key); it != json.end()) {
        target = ConfigValues::ToText(*it);
    }
}

// An address the game sends requests to: http or https only (an address without a scheme is
// asked over http). The configuration comes from a server, and a file:// address would have the
// game read (and send on) the device's own files.
bool IsServerAddress(std::string_view url) {
    // Lowers just the address side, so the prefix must be given in lower case. The unsigned char
    // cast is needed because tolower is undefined for negative values.
    auto startsWith = [url](std::string_view prefix) {
        if (url.size() < prefix.size()) {
            return false;
        }
        for (std::size_t i = 0; i < prefix.size(); ++i) {
            if (std::tolower(static_cast<unsigned char>(url[i])) != prefix[i]) {
                return false;
            }
        }
        return true;
    };
    std::size_t schemeLength = startsWith("https://") ? 8 : startsWith("http://") ? 7 : 0;
    if (schemeLength == 0) {
        // With no http or https scheme in front, a colon anywhere refuses the address: "host/x"
        // passes, while "host:8080" needs the scheme written out.
        if (url.find(':') != std::string_view::npos) {
            return false;  // "file:", "ftp:", "javascript:" and their kind
        }
        schemeLength = 0;
    }
    const std::string_view rest = url.substr(schemeLength);
    // The authority ends at the first slash, question mark or hash. For a bare host the search
    // gives npos, and substr then takes the whole rest.
    const std::string_view authority = rest.substr(0, rest.find_first_of("/?#"));
    // An @ in the authority makes the text before it user information and the text after it the
    // real host, so such an address is refused. An @ later, in the path or query, passes.
    return !authority.empty() && authority.find('@') == std::string_view::npos;
}

void ReadServerAddress(const Json& json, const char* key, std::optional<std::string>& target) {
    // Read into a local first, so that a refused address leaves the value of an earlier block in
    // force. An empty text skips the check and does replace it.
    std::optional<std::string> read;
    ReadText(json, key, read);
    if (!read) {
        return;
    }
    if (!read->empty() && !IsServerAddress(*read)) {
        Engine::Log::Error("server.config value '{}' is no http or https address; it is ignored",
                           key);
        return;
    }
    target = std::move(read);
}

void ReadFlag(const Json& json, const char* key, bool& target) {
    if (const auto it = json.find(key); it != json.end()) {
        // Just 1 switches a flag on: true arrives as 1, while 0 and 2 both read as off. A text
        // such as "true" is not a number and throws.
        target = ConfigValues::ToInt(*it, key) == 1;
    }
}

void ReadList(const Json& json, const char* key, std::vector<std::string>& target) {
    if (const auto it = json.find(key); it != json.end()) {
        target = ConfigValues::ToTextList(*it, key);
    }
}

}  // namespace

MainConfig::MainConfig(std::string_view data, std::string appVersion)
    : m_appVersion(std::move(appVersion)) {
    std::string error;
    const std::optional<Json> json = Engine::Json::ParseObject(data, &error);
    if (!json) {
        throw std::runtime_error("server.config is refused: " + error);
    }
    // m_appVersion is already set at this point, as it must be, because Setup matches the version
    // blocks against it.
    Setup(*json);
}

bool MainConfig::IsVersion(std::string_view key) {
    // ^\d+(\.\d+)*$ : runs of ASCII digits joined by single dots.
    bool digitBefore = false;
    // The flag holds only right after a digit, so a leading, doubled or trailing dot fails: "1.2"
    // passes, while ".1", "1..2" and "1." do not. An empty key never sets it and fails too.
    for (const char c : key) {
        if (c >= '0' && c <= '9') {
            digitBefore = true;
        } else if (c == '.' && digitBefore) {
            digitBefore = false;
        } else {
            return false;
        }
    }
    return digitBefore;
}

// Parts compare as numbers, and the first difference from the left decides: "1.10" against "1.9"
// gives 1 because 10 exceeds 9, and "1.2" against "1.2.0" gives 0.
int MainConfig::VersionCompare(std::string_view appVersion, std::string_view targetVersion) {
    const auto app = SplitVersion(appVersion);
    const auto target = SplitVersion(targetVersion);
    const std::size_t length = std::max(app.size(), target.size());
    for (std::size_t i = 0; i < length; ++i) {
        const long long mine = i < app.size() ? VersionPart(app[i]) : 0;
        const long long theirs = i < target.size() ? VersionPart(target[i]) : 0;
        if (mine < theirs) {
            return -1;
        }
        if (mine > theirs) {
            return 1;
        }
    }
    return 0;
}

bool MainConfig::CheckVersionFit(std::string_view appVersion, std::string_view targetVersion,
                                 std::string_view versionCompareType) {
    const int result = VersionCompare(appVersion, targetVersion);
    // The result is the app's side against the block's: for a block "1.2.0", app 1.3.0 gives 1 and
    // fits this type, while app 1.1.9 gives -1 and does not.
    if (versionCompareType == "specified_and_above") {
        return result >= 0;
    }
    if (versionCompareType == "specified_and_below") {
        return result <= 0;
    }
    // Any other type, including the empty one passed for a block without "version_type", asks for
    // an equal version.
    return result == 0;
}

int MainConfig::VersionCompare(std::string_view targetVersion) const {
    return VersionCompare(m_appVersion, targetVersion);
}

bool MainConfig::CheckVersionFit(std::string_view targetVersion,
                                 std::string_view versionCompareType) const {
    return CheckVersionFit(m_appVersion, targetVersion, versionCompareType);
}

void MainConfig::Setup(const nlohmann::ordered_json& json) {
    ApplyConfig(json);
    if (const auto android = json.find("Android"); android != json.end()) {
        if (!android->is_object()) {
            throw std::runtime_error("server.config block 'Android' is not an object");
        }
        // The recursion applies the block's own nested version blocks as well, before any version
        // block beside it, so a fitting "1.2.0" at this level overrides both.
        Setup(*android);
    }
    for (const auto& [key, block] : json.items()) {
        if (!IsVersion(key)) {
            continue;
        }
        // Tested before the fit, so a malformed block refuses the configuration even when it is
        // meant for another app version.
        if (!block.is_object()) {
            throw std::runtime_error("server.config block '" + key + "' is not an object");
        }
        std::string versionType;
        if (const auto type = block.find("version_type"); type != block.end()) {
            versionType = ConfigValues::ToText(*type);
        }
        if (CheckVersionFit(key, versionType)) {
            // Nested blocks go through the same test, so a version block inside another takes
            // effect only when both fit.
            Setup(block);
        }
    }
}

void MainConfig::ApplyConfig(const nlohmann::ordered_json& json) {
    ReadServerAddress(json, "server_url", m_server_url);
    ReadText(json, "nginx_token", m_nginx_token);
    ReadServerAddress(json, "maintenance_url", m_maintenance_url);
    ReadServerAddress(json, "gift_url", m_gift_url);
    ReadText(json, "discord_url", m_discord_url);
    ReadText(json, "webpage_url", m_webpage_url);
    ReadText(json, "store_url", m_store_url);
    ReadText(json, "min_version", m_min_version);
    ReadText(json, "suggest_version", m_suggest_version);
    ReadText(json, "privacy_url", m_privacy_url);
    ReadText(json, "terms_url", m_terms_url);
    // The target is optional, so an absent key stays distinct from an empty list. A value that is
    // no array counts as present and gives an empty list.
    if (const auto it = json.find("hide_iap"); it != json.end()) {
        m_hide_iap = ConfigValues::ToTextList(*it, "hide_iap");
    }
    ReadList(json, "banned_nickname_id", m_banned_nickname_id);
    ReadFlag(json, "ad_enable", m_ad_enable);
    if (const auto it = json.find("delay_enable_iap"); it != json.end()) {
        m_delay_enable_iap = ConfigValues::ToInt(*it, "delay_enable_iap");
    }
    ReadFlag(json, "review_enable", m_review_enable);
    ReadFlag(json, "unlock_all", m_unlock_all);
    ReadFlag(json, "transfer_enable", m_transfer_enable);
    ReadFlag(json, "ignore_server_ban", m_ignore_server_ban);
    ReadList(json, "switch_off", m_switch_off);
    if (const auto it = json.find("anit_cheat_threshold"); it != json.end()) {
        if (!it->is_object()) {
            throw std::runtime_error("server.config value 'anit_cheat_threshold' is not an object");
        }
        // The limits are replaced as a whole, not merged: a later block that names one currency
        // drops the limits an earlier block set for others.
        m_anit_cheat_threshold.clear();
        for (const auto& [currency, limit] : it->items()) {
            m_anit_cheat_threshold[currency] = ConfigValues::ToInt(limit, currency);
        }
    }
}

}  // namespace Quarn::Network
