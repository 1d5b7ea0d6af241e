// MainConfig: the remote configuration of the app, built from the text of "server.config".
#pragma once

#include <cstdint>
#include <map>
#include <nlohmann/json_fwd.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace Quarn::Network {

/// The live values that the operators change without a release: the game server's address and
/// access token, the version gates, links, switches and thresholds. Built from the file's text:
/// the top-level keys first, then the "Android" block, then every version block (a key such as
/// "1.2.3") that fits the running app's version, in file order; a block may nest further blocks,
/// applied by the same rule, and later applications win. A key the file does not name keeps its
/// default. Construction throws std::runtime_error (or the JSON library's error) when the text is
/// not a JSON object of that form, so a damaged file never replaces a good configuration.
class MainConfig {
public:
    /// Parses text and applies it for an app of the given version ("1.2.0").
    MainConfig(std::string_view data, std::string appVersion);

    /// Whether a key names a version block: dotted decimal numbers such as 1, 1.2, 1.2.3.
    static bool IsVersion(std::string_view key);
    /// -1, 0 or 1: appVersion compared with target, part by part, a missing part being 0.
    static int VersionCompare(std::string_view appVersion, std::string_view targetVersion);
    /// Whether a version block of targetVersion with the given "version_type" fits appVersion.
    static bool CheckVersionFit(std::string_view appVersion, std::string_view targetVersion,
                                std::string_view versionCompareType);
    /// VersionCompare for the version this configuration was built for.
    int VersionCompare(std::string_view targetVersion) const;
    /// CheckVersionFit for the version this configuration was built for.
    bool CheckVersionFit(std::string_view targetVersion, std::string_view versionCompareType) const;

    /// Applies one object and then its "Android" and fitting version blocks.
    void Setup(const nlohmann::ordered_json& json);
    /// Replaces the value of every known key that the object names.
    void ApplyConfig(const nlohmann::ordered_json& json);

    const std::optional<std::string>& server_url() const { return m_server_url; }
    const std::optional<std::string>& nginx_token() const { return m_nginx_token; }
    const std::optional<std::string>& maintenance_url() const { return m_maintenance_url; }
    const std::optional<std::string>& gift_url() const { return m_gift_url; }
    const std::optional<std::string>& discord_url() const { return m_discord_url; }
    const std::optional<std::string>& webpage_url() const { return m_webpage_url; }
    const std::optional<std::string>& store_url() const { return m_store_url; }
    const std::optional<std::string>& min_version() const { return m_min_version; }
    const std::optional<std::string>& suggest_version() const { return m_suggest_version; }
    const std::optional<std::string>& privacy_url() const { return m_privacy_url; }
    const std::optional<std::string>& terms_url() const { return m_terms_url; }
    /// Product keys to hide; none (absent) hides nothing.
    const std::optional<std::vector<std::string>>& hide_iap() const { return m_hide_iap; }
    const std::vector<std::string>& banned_nickname_id() const { return m_banned_nickname_id; }
    bool ad_enable() const { return m_ad_enable; }
    std::int32_t delay_enable_iap() const { return m_delay_enable_iap; }
    bool review_enable() const { return m_review_enable; }
    bool unlock_all() const { return m_unlock_all; }
    bool transfer_enable() const { return m_transfer_enable; }
    bool ignore_server_ban() const { return m_ignore_server_ban; }
    const std::vector<std::string>& switch_off() const { return m_switch_off; }
    /// Per-currency limits by save field name (the key is spelled as the file spells it).
    const std::map<std::string, std::int32_t>& anit_cheat_threshold() const {
        return m_anit_cheat_threshold;
    }

    /// The app version the blocks were matched against.
    const std::string& AppVersion() const { return m_appVersion; }

private:
    std::string m_appVersion;
    std::optional<std::string> m_server_url;
    std::optional<std::string> m_nginx_token;
    std::optional<std::string> m_maintenance_url;
    std::optional<std::string> m_gift_url;
    std::optional<std::string> m_discord_url;
    std::optional<std::string> m_webpage_url;
    std::optional<std::string> m_store_url;
    std::optional<std::string> m_min_version;
    std::optional<std::string> m_suggest_version;
    std::optional<std::string> m_privacy_url;
    std::optional<std::string> m_terms_url;
    std::optional<std::vector<std::string>> m_hide_iap;
    std::vector<std::string> m_banned_nickname_id;
    bool m_ad_enable = true;
    std::int32_t m_delay_enable_iap = 0;
    bool m_review_enable = true;
    bool m_unlock_all = false;
    bool m_transfer_enable = false;
    bool m_ignore_server_ban = false;
    std::vector<std::string> m_switch_off;
    std::map<std::string, std::int32_t> m_anit_cheat_threshold;
};

}  // namespace Quarn::Network
