// Reading the online settings: file, environment and command line, each overriding the last.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "app/GameApp.h"
#include "engine/core/LogCapture.h"
#include "framework/online/OnlineSettings.h"

namespace Quarn::Network {
namespace {

namespace fs = std::filesystem;

// Where no settings file is: the tests name theirs through $QUARN_ONLINE_SETTINGS.
const fs::path kNoDataFolder = "/nonexistent-quarn-data";

// Checks how the settings are merged from a JSON file, environment variables and command-line
// assignments, and when start-up refuses the result. The fixture points the settings variable at a
// temporary path of its own; the file exists only once a test writes it, and one test relies on
// its absence. Environment variables and the working directory belong to the whole process, so
// whatever a test changes has to be put back before the next one runs.
class OnlineSettingsTest : public ::testing::Test {
protected:
    // The process id in the name keeps test processes running side by side from sharing a file.
    OnlineSettingsTest()
        : file_(fs::temp_directory_path() /
                ("quarn-online-settings-" + std::to_string(::getpid()) + ".json")) {
        ::setenv("QUARN_ONLINE_SETTINGS", file_.c_str(), 1);
    }
    ~OnlineSettingsTest() override {
        // Clears the variable of every known key, so a value set by one test cannot override the
        // file of the next.
        for (const std::string& key : OnlineSettings::Keys()) {
            ::unsetenv(OnlineSettings::EnvironmentName(key).c_str());
        }
        ::unsetenv("QUARN_ONLINE_SETTINGS");
        // Removing a file that was never written is not an error, so tests without a file need no
        // special case.
        fs::remove(file_);
    }
    // Replaces any earlier content. The temporary stream closes at the end of the statement, so
    // the text is in the file before the caller loads it.
    void WriteFile(const std::string& text) { std::ofstream(file_) << text; }

    fs::path file_;
};

TEST_F(OnlineSettingsTest, LaterSourcesOverrideEarlierOnes) {
    // The port is given by all three sources: 1123 here, 2123 in the environment and 3123 on the
    // command line, which wins. The host is given twice and the environment wins; the secret and
    // the IV come from the file alone.
    WriteFile(R"({"config_host":"http://file:1/","ntp_host":"file-ntp","ntp_port":1123,
                  "signing_secret":"from-the-file-1234","cipher_iv":"abcdefghijklmnop"})");
    ::setenv("QUARN_NTP_HOST", "env-ntp", 1);
    ::setenv("QUARN_NTP_PORT", "2123", 1);
    std::vector<std::string> errors;
    const OnlineSettings settings = OnlineSettings::Load(kNoDataFolder, {"ntp_port=3123"}, &errors);
    EXPECT_TRUE(errors.empty());
    EXPECT_EQ(settings.configHost, "http://file:1");  // trailing slash dropped
    EXPECT_EQ(settings.ntpHost, "env-ntp");
    EXPECT_EQ(settings.ntpPort, 3123);
    EXPECT_EQ(settings.signingSecret, "from-the-file-1234");
    EXPECT_TRUE(settings.HasValidCipherIv());
    EXPECT_EQ(settings.timeService, OnlineSettings{}.timeService);  // default: the local server
}

TEST_F(OnlineSettingsTest, BadValuesAreReportedAndTheGoodOnesKept) {
    // Three faults and one good value: an IV of the wrong form, a port above 65535 and an unknown
    // key, next to a usable host.
    WriteFile(R"({"cipher_iv":"TOO-SHORT","ntp_port":70000,"colour":"red","ntp_host":"ok-host"})");
    std::vector<std::string> errors;
    const OnlineSettings settings =
        OnlineSettings::Load(kNoDataFolder, {"config_host=ftp://nope", "no-equals-sign"}, &errors);
    ASSERT_EQ(errors.size(), 2u);  // one message per source that had problems
    // Messages come in the order the sources are read, so the file's is first and the command
    // line's second.
    EXPECT_NE(errors[0].find("cipher_iv"), std::string::npos);
    EXPECT_NE(errors[0].find("colour"), std::string::npos);
    EXPECT_NE(errors[1].find("config_host"), std::string::npos);
    EXPECT_EQ(settings.ntpHost, "ok-host");
    EXPECT_FALSE(settings.HasValidCipherIv());
    // A rejected value leaves the default in place; 70000 is not clamped to the nearest valid
    // port.
    EXPECT_EQ(settings.ntpPort, OnlineSettings{}.ntpPort);
    EXPECT_EQ(settings.configHost, OnlineSettings{}.configHost);
}

TEST_F(OnlineSettingsTest, AMissingFileChangesNothingAndTheShippedFileHoldsTheSecrets) {
    std::vector<std::string> errors;
    // The fixture's path is set but nothing has been written there, so this is the missing-file
    // case.
    const OnlineSettings settings = OnlineSettings::Load(kNoDataFolder, {}, &errors);
    EXPECT_TRUE(errors.empty());
    // There is no built-in secret to fall back on; it has to come from a source.
    EXPECT_TRUE(settings.signingSecret.empty());
    EXPECT_EQ(settings.ntpPort, 123);  // the standard NTP port, unless a source names another
    ::unsetenv("QUARN_ONLINE_SETTINGS");
    const char* data = std::getenv("QUARN_DATA_DIR");
    // The test runner must set this variable; without it the shipped file cannot be located.
    ASSERT_NE(data, nullptr);
    OnlineSettings shipped;
    EXPECT_TRUE(shipped.ApplyFile(OnlineSettings::DefaultFilePath(data)));
    // Compares the length only, so a failure prints a number and not the secret.
    EXPECT_EQ(shipped.signingSecret.size(), 18u);
    EXPECT_TRUE(shipped.HasValidCipherIv());
}

TEST_F(OnlineSettingsTest, StartUpRefusesAMissingOrInvalidIvOrSecretAndSaysWhereToSetIt) {
    struct Case {
        std::string file;
        std::vector<std::pair<std::string, std::string>> environment;
        std::vector<std::string> assignments;
        // Keys that must be named in an error; an empty list means that start-up has to succeed.
        std::vector<std::string> refused;
    };
    // An IV is refused for its length ("abcdef") and also for its letters: the upper-case one has
    // the right 16 characters. The nine-character secret is refused where the 18-character one
    // passes. A file that is not JSON counts like an empty one, leaving both keys missing.
    const Case cases[] = {
        {R"({"signing_secret":"quarn-test-secret1"})", {}, {}, {"cipher_iv"}},
        {R"({"signing_secret":"quarn-test-secret1","cipher_iv":"abcdef"})", {}, {}, {"cipher_iv"}},
        {R"({"signing_secret":"quarn-test-secret1","cipher_iv":"ABCDEFGHIJKLMNOP"})",
         {},
         {},
         {"cipher_iv"}},
        {R"({"cipher_iv":"abcdefghijklmnop"})", {}, {}, {"signing_secret"}},
        {R"({"cipher_iv":"abcdefghijklmnop","signing_secret":"too-short"})",
         {},
         {},
         {"signing_secret"}},
        {"{}", {}, {}, {"cipher_iv", "signing_secret"}},
        {"{ not json", {}, {}, {"cipher_iv", "signing_secret"}},
        // Every source counts: the environment and the command line fill what the file lacks.
        {"{}",
         {{"QUARN_CIPHER_IV", "abcdefghijklmnop"}},
         {"signing_secret=quarn-test-secret1"},
         {}},
        {R"({"cipher_iv":"abcdefghijklmnop","signing_secret":"quarn-test-secret1"})", {}, {}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        WriteFile(c.file);
        // Set for this case only and unset at the end of the loop body, or the next case would
        // inherit a valid IV.
        for (const auto& [name, value] : c.environment) {
            ::setenv(name.c_str(), value.c_str(), 1);
        }
        // A fresh capture for each case, so errors from an earlier one cannot satisfy the checks.
        Engine::LogCapture log;
        const std::optional<OnlineSettings> settings =
            OnlineSettings::LoadForStartup(kNoDataFolder, c.assignments);
        EXPECT_EQ(settings.has_value(), c.refused.empty());
        for (const std::string& key : c.refused) {
            // A single error entry must hold the key, the file's path, the variable's name and the
            // command-line form, such as "--online cipher_iv=", so that the reader learns every
            // way to set it from one message.
            const bool named = std::ranges::any_of(log.Entries(), [&](const auto& entry) {
                return entry.level == Engine::LogLevel::Error &&
                       entry.message.find(key) != std::string::npos &&
                       entry.message.find(file_.string()) != std::string::npos &&
                       entry.message.find(OnlineSettings::EnvironmentName(key)) !=
                           std::string::npos &&
                       entry.message.find("--online " + key + "=") != std::string::npos;
            });
            EXPECT_TRUE(named) << key;
        }
        // Checked both ways: the message must appear on refusal and must be absent on success.
        EXPECT_EQ(log.Contains(Engine::LogLevel::Error, "cannot start"), !c.refused.empty());
        // Neither value is ever written out, not even a bad one.
        for (const char* value :
             {"quarn-test-secret1", "too-short", "abcdefghijklmnop", "abcdef"}) {
            // The search covers every level. Since "abcdef" also begins the good IV, a shortened
            // print of that IV would be caught too.
            EXPECT_FALSE(log.Contains(value)) << value;
        }
        for (const auto& entry : c.environment) {
            ::unsetenv(entry.first.c_str());
        }
    }
}

TEST_F(OnlineSettingsTest, TheAppsDataFolderIsFoundFromAnyWorkingDirectory) {
    ::unsetenv("QUARN_ONLINE_SETTINGS");
    const char* data = std::getenv("QUARN_DATA_DIR");
    // Copied into a string because the pointer from getenv may no longer be valid once the
    // environment is changed below.
    const std::string savedData = data != nullptr ? data : "";
    const fs::path savedCwd = fs::current_path();
    const fs::path root =
        fs::temp_directory_path() / ("quarn-online-cwd-" + std::to_string(::getpid()));
    fs::create_directories(root / "own-data" / "online");
    std::ofstream(root / "own-data" / "online" / "settings.json")
        << R"({"cipher_iv":"qrstuvwxyzabcdef","signing_secret":"from-own-data-1234"})";
    // A decoy where a reader of the working directory would look.
    fs::create_directories(root / "elsewhere" / "data" / "online");
    // The decoy lacks both required values, so a lookup relative to the working directory would
    // make start-up fail here.
    std::ofstream(root / "elsewhere" / "data" / "online" / "settings.json") << "{}";
    fs::current_path(root / "elsewhere");

    ::setenv("QUARN_DATA_DIR", (root / "own-data").c_str(), 1);
    const auto fromVariable =
        OnlineSettings::LoadForStartup(GameAppOptions::FromEnvironment().dataFolder, {});
    ::unsetenv("QUARN_DATA_DIR");
    // With the variable gone, the folder has to come from the source tree, still independent of
    // the working directory.
    const auto fromSourceTree =
        OnlineSettings::LoadForStartup(GameAppOptions::FromEnvironment().dataFolder, {});

    // Everything is restored before the assertions, because a failing ASSERT leaves the function
    // at once and would strand later tests in this folder. The directory is also left before it is
    // deleted.
    fs::current_path(savedCwd);
    if (!savedData.empty()) {
        ::setenv("QUARN_DATA_DIR", savedData.c_str(), 1);
    }
    fs::remove_all(root);

    ASSERT_TRUE(fromVariable.has_value());
    EXPECT_EQ(fromVariable->signingSecret, "from-own-data-1234");
    EXPECT_EQ(fromVariable->filePath, (root / "own-data" / "online" / "settings.json").string());
    ASSERT_TRUE(fromSourceTree.has_value());
    // The recorded path shows which file was read, which the values alone would not prove.
    EXPECT_EQ(fromSourceTree->filePath,
              (fs::path(QUARN_SOURCE_DIR) / "data" / "online" / "settings.json").string());
    EXPECT_TRUE(fromSourceTree->HasValidSigningSecret());
}

}  // namespace
}  // namespace Quarn::Network
