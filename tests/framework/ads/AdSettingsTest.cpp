// Tests of the advertisement account settings file.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/core/LogCapture.h"
#include "framework/ads/AdSettings.h"

namespace Quarn::Main {
namespace {

using Strings = std::vector<std::string>;

// Checks how AdSettings turns JSON text or a file into an ad unit id and a list of test devices,
// and when it falls back on defaults. A table of texts goes through FromJsonText, while LoadFile
// is tried on a missing file, a written one and the one in the source tree's data folder. Log
// captures tell a silent default from one caused by bad input.
const Strings kDefaultDevices = {"QUARN-TEST-DEVICE-1", "QUARN-TEST-DEVICE-2"};

TEST(AdSettings, ReadsTheKnownKeysAndKeepsDefaultsForBadOnes) {
    struct Case {
        const char* name;
        const char* text;
        const char* unitId;
        Strings devices;
        bool reportsError;
    };
    // A key that is left out takes its default silently, while a bad value logs an error and
    // affects only its own key. In the list with a number, the whole list is replaced, not just
    // the 2, yet "u-3" is kept.
    const std::vector<Case> cases = {
        {"complete",
         R"({"rewarded_ad_unit_id": "u-1", "consent_test_device_ids": ["a", "b"]})",
         "u-1",
         {"a", "b"},
         false},
        {"unit only", R"({"rewarded_ad_unit_id": "u-2"})", "u-2", kDefaultDevices, false},
        {"empty object", "{}", "quarn-local-rewarded", kDefaultDevices, false},
        {"unit of the wrong kind", R"({"rewarded_ad_unit_id": 7})", "quarn-local-rewarded",
         kDefaultDevices, true},
        {"empty unit", R"({"rewarded_ad_unit_id": ""})", "quarn-local-rewarded", kDefaultDevices,
         true},
        {"device list with a number",
         R"({"rewarded_ad_unit_id": "u-3", "consent_test_device_ids": ["a", 2]})", "u-3",
         kDefaultDevices, true},
        {"not JSON", "{rewarded", "quarn-local-rewarded", kDefaultDevices, true},
        {"not an object", R"(["u-4"])", "quarn-local-rewarded", kDefaultDevices, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new capture for each case keeps an error logged by one case from counting for the
        // next.
        Engine::LogCapture log;
        const AdSettings settings = AdSettings::FromJsonText(c.text, "ads.json");
        EXPECT_EQ(settings.adUnitId, c.unitId);
        EXPECT_EQ(settings.consentTestDeviceIds, c.devices);
        EXPECT_EQ(log.Contains(Engine::LogLevel::Error, "ads.json"), c.reportsError);
    }
}

TEST(AdSettings, AMissingFileGivesTheDefaultsWithAConsoleError) {
    // The process id in the name keeps test processes that run at the same time out of each
    // other's folder.
    const auto folder =
        std::filesystem::temp_directory_path() / ("quarn-adsettings-" + std::to_string(::getpid()));
    // A leftover folder could already hold the file and spoil the missing-file check.
    std::filesystem::remove_all(folder);
    Engine::LogCapture log;
    const AdSettings missing = AdSettings::LoadFile(AdSettings::FilePath(folder));
    EXPECT_EQ(missing.adUnitId, "quarn-local-rewarded");
    EXPECT_TRUE(log.Contains(Engine::LogLevel::Error, "ads.json"));

    // The output stream creates the file but not its folder, so the folder has to exist first.
    std::filesystem::create_directories(folder / "online");
    std::ofstream(AdSettings::FilePath(folder)) << R"({"rewarded_ad_unit_id": "from-file"})";
    EXPECT_EQ(AdSettings::LoadFile(AdSettings::FilePath(folder)).adUnitId, "from-file");
    std::filesystem::remove_all(folder);
}

TEST(AdSettings, TheShippedFileIsReadWithoutComplaint) {
    Engine::LogCapture log;
    const AdSettings settings = AdSettings::LoadFile(
        AdSettings::FilePath(std::filesystem::path(QUARN_SOURCE_DIR) / "data"));
    EXPECT_FALSE(settings.adUnitId.empty());
    EXPECT_EQ(settings.consentTestDeviceIds.size(), 2u);
    // The defaults also have a unit id and two devices, so the two checks above would pass on
    // them; the empty log is what shows that the file was found and parsed.
    EXPECT_FALSE(log.Contains(Engine::LogLevel::Error, "ads.json"));
    EXPECT_FALSE(log.Contains(Engine::LogLevel::Warning, "ads.json"));
}

}  // namespace
}  // namespace Quarn::Main
