// Reading the online settings: file, environment and command line, each overriding the last.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "app/online/OnlineSettings.h"

namespace Quarn::Network {
namespace {

namespace fs = std::filesystem;

// Each test points OnlineSettings at a settings file of its own and compares what Load returns and
// reports with what the test wrote. The path holds the process id, so test processes running side
// by side do not share it; tests in one process do, which is why the destructor removes the file
// and the variables again.
class OnlineSettingsTest : public ::testing::Test {
protected:
    OnlineSettingsTest()
        : file_(fs::temp_directory_path() /
                ("quarn-online-settings-" + std::to_string(::getpid()) + ".json")) {
        ::setenv("QUARN_ONLINE_SETTINGS", file_.c_str(), 1);
    }
    ~OnlineSettingsTest() override {
        // Environment variables belong to the whole process, and a leftover QUARN_NTP_PORT would
        // override the next test's file. Going through Keys() clears the variable of each known
        // key, whichever ones the test set.
        for (const std::string& key : OnlineSettings::Keys()) {
            ::unsetenv(OnlineSettings::EnvironmentName(key).c_str());
        }
        ::unsetenv("QUARN_ONLINE_SETTINGS");
        // A test that wrote no file is fine here: removing a missing path only returns false.
        fs::remove(file_);
    }
    void WriteFile(const std::string& text) { std::ofstream(file_) << text; }

    fs::path file_;
};

TEST_F(OnlineSettingsTest, LaterSourcesOverrideEarlierOnes) {
    WriteFile(R"({"config_host":"http://file:1/","ntp_host":"file-ntp","ntp_port":1123,
                  "signing_secret":"from-the-file-1234","cipher_iv":"abcdefghijklmnop"})");
    ::setenv("QUARN_NTP_HOST", "env-ntp", 1);
    ::setenv("QUARN_NTP_PORT", "2123", 1);
    std::vector<std::string> errors;
    // ntp_port is given three times (1123, 2123, 3123) and the argument wins; ntp_host stops at
    // the environment, and signing_secret comes from the file alone.
    const OnlineSettings settings = OnlineSettings::Load({"ntp_port=3123"}, &errors);
    EXPECT_TRUE(errors.empty());
    EXPECT_EQ(settings.configHost, "http://file:1");  // trailing slash dropped
    EXPECT_EQ(settings.ntpHost, "env-ntp");
    EXPECT_EQ(settings.ntpPort, 3123);
    EXPECT_EQ(settings.signingSecret, "from-the-file-1234");
    EXPECT_TRUE(settings.HasValidCipherIv());
    EXPECT_EQ(settings.timeService, OnlineSettings{}.timeService);  // default: the local server
}

TEST_F(OnlineSettingsTest, BadValuesAreReportedAndTheGoodOnesKept) {
    WriteFile(R"({"cipher_iv":"TOO-SHORT","ntp_port":70000,"colour":"red","ntp_host":"ok-host"})");
    std::vector<std::string> errors;
    const OnlineSettings settings =
        OnlineSettings::Load({"config_host=ftp://nope", "no-equals-sign"}, &errors);
    // The file has three bad entries and the arguments have two, but each source joins its
    // problems into one message. The messages keep the order of the sources, so errors[0] is the
    // file's.
    ASSERT_EQ(errors.size(), 2u);  // one message per source that had problems
    EXPECT_NE(errors[0].find("cipher_iv"), std::string::npos);
    EXPECT_NE(errors[0].find("colour"), std::string::npos);
    EXPECT_NE(errors[1].find("config_host"), std::string::npos);
    EXPECT_EQ(settings.ntpHost, "ok-host");
    EXPECT_FALSE(settings.HasValidCipherIv());
    // 70000 is above 65535, the highest port number, so the default port stays.
    EXPECT_EQ(settings.ntpPort, OnlineSettings{}.ntpPort);
    EXPECT_EQ(settings.configHost, OnlineSettings{}.configHost);
}

TEST_F(OnlineSettingsTest, AMissingFileChangesNothingAndTheShippedFileHoldsTheSecrets) {
    std::vector<std::string> errors;
    const OnlineSettings settings = OnlineSettings::Load({}, &errors);
    EXPECT_TRUE(errors.empty());
    EXPECT_TRUE(settings.signingSecret.empty());
    ::unsetenv("QUARN_ONLINE_SETTINGS");
    const char* data = std::getenv("QUARN_DATA_DIR");
    // The directory has to come from the environment of the test run; stopping here keeps a null
    // pointer away from DefaultFilePath.
    ASSERT_NE(data, nullptr);
    OnlineSettings shipped;
    EXPECT_TRUE(shipped.ApplyFile(OnlineSettings::DefaultFilePath(data)));
    EXPECT_EQ(shipped.signingSecret.size(), 18u);
    EXPECT_TRUE(shipped.HasValidCipherIv());
}

}  // namespace
}  // namespace Quarn::Network
