// AdSettings: the advertisement account values of a deployment, read from data/online/ads.json.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace Quarn::Main {

/// The values of the maker's advertisement and consent accounts that the code must not carry:
/// the rewarded ad unit id and the ids of the consent test devices. They are read from a small
/// JSON file of the data folder (online/ads.json):
///
///     {"rewarded_ad_unit_id": "...", "consent_test_device_ids": ["...", "..."]}
///
/// A missing or unreadable file, or a member of the wrong kind, is reported on the console and
/// its value keeps the default below, so the game still runs (against the local stand-in).
struct AdSettings {
    /// The rewarded ad unit id passed to every load and reported as the placement.
    std::string adUnitId = std::string(kDefaultAdUnitId);
    /// The devices the consent test treats as test devices.
    std::vector<std::string> consentTestDeviceIds = {std::string(kDefaultTestDevice1),
                                                     std::string(kDefaultTestDevice2)};

    static constexpr std::string_view kDefaultAdUnitId = "quarn-local-rewarded";
    static constexpr std::string_view kDefaultTestDevice1 = "QUARN-TEST-DEVICE-1";
    static constexpr std::string_view kDefaultTestDevice2 = "QUARN-TEST-DEVICE-2";

    /// Reads a settings text; source names it in console messages. Bad parts keep defaults.
    static AdSettings FromJsonText(std::string_view text, std::string_view source);
    /// Reads a settings file; a missing or bad file gives the defaults (with a console error).
    static AdSettings LoadFile(const std::filesystem::path& file);
    /// The settings file of a data folder: <dataFolder>/online/ads.json.
    static std::filesystem::path FilePath(const std::filesystem::path& dataFolder);
    /// The settings file of the running game's data folder ($QUARN_DATA_DIR, else the source
    /// tree's data/).
    static std::filesystem::path DefaultFilePath();
};

}  // namespace Quarn::Main
