// Tests of quarn-server's command line: options, bans, modes and secrets from the environment.
#include <gtest/gtest.h>
#include <unistd.h>

#include <CLI/CLI.hpp>
#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "tools/server/ServerCommandLine.h"

namespace Quarn::Tools {
namespace {

// Runs the command line as the program would and returns the resulting settings. Parse registers
// the options on a fresh CLI11 app, parses an argument vector and then applies the result, in that
// order; the tests compare the settings or expect a CLI::Error. Values come from the defaults, the
// arguments, environment variables and a settings file, with arguments winning over the file.
ServerSettings Parse(std::vector<std::string> args) {
    ServerSettings settings;
    ServerCommandLine commandLine(settings);
    CLI::App app;
    commandLine.Register(app);
    // Reversing, appending and reversing again puts the program name first: {"--no-ntp"} becomes
    // {"quarn-server", "--no-ntp"}. The parser skips argv[0], so without it the first option would
    // be lost.
    std::reverse(args.begin(), args.end());
    args.push_back("quarn-server");
    std::reverse(args.begin(), args.end());
    // The pointers refer to the strings in args, so they are collected only once args has its
    // final content, and args must stay unchanged until parsing is done.
    std::vector<const char*> argv;
    for (const auto& arg : args) {
        argv.push_back(arg.c_str());
    }
    app.parse(static_cast<int>(argv.size()), argv.data());
    commandLine.Apply();
    return settings;
}

TEST(CommandLineTest, DefaultsAreTheLocalDeployments) {
    // This expects the server's secret variables to be unset in the environment, since they would
    // replace the defaults.
    const ServerSettings settings = Parse({});
    EXPECT_EQ(settings.host, "127.0.0.1");
    EXPECT_EQ(settings.httpPort, 0);
    EXPECT_EQ(settings.ntpPort, 0);
    EXPECT_TRUE(settings.ntpEnabled);
    EXPECT_EQ(settings.sharedSecret, ServerSettings::kDefaultSharedSecret);
    EXPECT_EQ(settings.token, ServerSettings::kDefaultToken);
    EXPECT_TRUE(settings.adminSecret.empty());
    EXPECT_FALSE(settings.configDir.empty());
}

TEST(CommandLineTest, ReadsBansModesAndPorts) {
    // "user-a" has no reason and gets "Cheat"; "user-b=Spam" is split at the equals sign. User and
    // device bans end up in one list, told apart by their kind.
    const ServerSettings settings =
        Parse({"--http-port", "8080", "--no-ntp", "--ban", "user-a", "--ban", "user-b=Spam",
               "--ban-device", "dev=Abuse", "--ntp-reply", "silent", "--time-service", "error"});
    EXPECT_EQ(settings.httpPort, 8080);
    EXPECT_FALSE(settings.ntpEnabled);
    ASSERT_EQ(settings.bans.size(), 3u);
    EXPECT_EQ(settings.bans[0].reason, "Cheat");
    EXPECT_EQ(settings.bans[1].value, "user-b");
    EXPECT_EQ(settings.bans[1].reason, "Spam");
    EXPECT_EQ(settings.bans[2].kind, "device");
    EXPECT_EQ(settings.ntpReply, NtpReplyMode::Silent);
    EXPECT_EQ(settings.timeService, TimeServiceMode::Error);
}

TEST(CommandLineTest, RefusesMalformedValues) {
    // In turn: a ban with no user, a ban with an equals sign but no reason, a port above 65535,
    // and an unknown mode name.
    for (const std::vector<std::string>& args : {std::vector<std::string>{"--ban", "=Cheat"},
                                                 {"--ban", "user="},
                                                 {"--http-port", "70000"},
                                                 {"--ntp-reply", "sometimes"}}) {
        EXPECT_THROW(Parse(args), CLI::Error) << args[0] << " " << args[1];
    }
}

TEST(CommandLineTest, SecretsComeFromTheEnvironment) {
    ::setenv("QUARN_SERVER_SECRET", "env-secret", 1);
    ::setenv("QUARN_SERVER_ADMIN_SECRET", "env-admin", 1);
    // The variables are removed right after parsing, so that other tests in this process see the
    // defaults again; the settings keep the values they took.
    const ServerSettings settings = Parse({});
    ::unsetenv("QUARN_SERVER_SECRET");
    ::unsetenv("QUARN_SERVER_ADMIN_SECRET");
    EXPECT_EQ(settings.sharedSecret, "env-secret");
    EXPECT_EQ(settings.adminSecret, "env-admin");
}

TEST(CommandLineTest, ASettingsFileGivesOptionsTheCommandLineCanOverride) {
    // The process id in the name keeps test runs in parallel processes from sharing a file.
    const auto path = std::filesystem::temp_directory_path() /
                      ("quarn-server-settings-" + std::to_string(::getpid()) + ".toml");
    {
        // The stream lives in its own block, so the file is flushed and closed before the parser
        // opens it.
        std::ofstream file(path);
        file << "shared-secret = \"file-secret\"\nhttp-port = 9000\nban = [\"user-f\"]\n";
    }
    const ServerSettings fromFile = Parse({"--settings", path.string()});
    EXPECT_EQ(fromFile.sharedSecret, "file-secret");
    EXPECT_EQ(fromFile.httpPort, 9000);
    ASSERT_EQ(fromFile.bans.size(), 1u);
    EXPECT_EQ(fromFile.bans[0].value, "user-f");
    // The same file still says 9000, so 9001 shows that the argument wins.
    const ServerSettings overridden = Parse({"--settings", path.string(), "--http-port", "9001"});
    EXPECT_EQ(overridden.httpPort, 9001);
    std::filesystem::remove(path);
}

}  // namespace
}  // namespace Quarn::Tools
