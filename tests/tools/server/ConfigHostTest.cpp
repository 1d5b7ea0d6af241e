// Tests of the configuration host: the shipped files are served with this server's address and
// token, the gift file is reachable through the served address, and nothing else is served.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "tests/tools/server/ServerFixture.h"
#include "tools/server/ConfigHost.h"

namespace Quarn::Tools::Testing {
namespace {

// Fetches the configuration as a client would and follows what it names: the server address, the
// token and the gift file must all work against this very server. Other paths, among them attempts
// to climb out of the folder, must give 404. The last test uses ConfigHost directly on a temporary
// folder, without a server, to check how placeholders are filled in.
class ConfigHostTest : public ServerFixture {};

TEST_F(ConfigHostTest, ServesTheShippedConfigurationPointingAtThisServer) {
    // A query after the file name must not change which file is found.
    for (const std::string path : {"/server.config", "/server.config?t=1772445600"}) {
        const auto result = Get(path);
        ASSERT_TRUE(result) << path;
        ASSERT_EQ(result->status, 200) << path;
        EXPECT_EQ(result->get_header_value("Content-Type"), "application/json; charset=utf-8");
        const auto config = Body(result);
        ASSERT_TRUE(config.is_object()) << result->body;
        EXPECT_EQ(config["server_url"], Server().BaseUrl());
        EXPECT_EQ(config["nginx_token"], kToken);
        // The version check needs both gates, as dotted decimals.
        EXPECT_TRUE(config["min_version"].is_string());
        EXPECT_TRUE(config["suggest_version"].is_string());
        EXPECT_TRUE(config["Android"].is_object());
    }
}

TEST_F(ConfigHostTest, TheServedServerAddressAndTokenReachTheGameServer) {
    const auto config = Body(Get("/server.config?t=1"));
    const std::string base = config["server_url"];
    const std::string token = config["nginx_token"];
    // rfind with position 0 looks only at the start, so a result of 0 means that the text begins
    // with the server's address.
    ASSERT_EQ(base.rfind(Server().BaseUrl(), 0), 0u);
    // The token comes from the served configuration and not from the fixture's constant, which
    // proves that a client knowing only this file gets past the token check.
    const auto ban = Get("/api/ban/check?user_guid=someone&token=" + token);
    ASSERT_TRUE(ban);
    EXPECT_EQ(ban->status, 200);
}

TEST_F(ConfigHostTest, TheGiftFileNamedByTheConfigurationIsServed) {
    const std::string giftUrl = Body(Get("/server.config"))["gift_url"];
    // This must hold before going on, because the next step cuts the address off by its length.
    ASSERT_EQ(giftUrl.rfind(Server().BaseUrl(), 0), 0u) << giftUrl;
    const auto gifts = Body(Get(giftUrl.substr(Server().BaseUrl().size())));
    ASSERT_TRUE(gifts["gift"].is_array());
    ASSERT_FALSE(gifts["gift"].empty());
    for (const auto& gift : gifts["gift"]) {
        EXPECT_TRUE(gift["gift_id"].is_string());
        EXPECT_TRUE(gift["msg"].is_string());
        EXPECT_TRUE(gift["player_ids"].is_array());
        ASSERT_TRUE(gift["rewards"].is_object());
        // Reward keys must start with "Currency_" and amounts must be whole numbers; a value such
        // as 1.5 or "5" fails.
        for (const auto& [item, amount] : gift["rewards"].items()) {
            EXPECT_EQ(item.rfind("Currency_", 0), 0u) << item;
            EXPECT_TRUE(amount.is_number_integer()) << item;
        }
    }
}

TEST_F(ConfigHostTest, ServesNothingOutsideTheFolderOrOfAnotherKind) {
    // Covers an absent file, parent folders written plainly and as %2e%2e (which decodes to ".."),
    // a hidden file, other file endings, and a folder in front of a file name that is served
    // without it.
    for (const std::string path :
         {"/missing.json", "/../CMakeLists.txt", "/%2e%2e/server/server.config", "/.hidden.json",
          "/server.config.bak", "/README.md", "/server/server.config"}) {
        const auto result = Get(path);
        ASSERT_TRUE(result) << path;
        EXPECT_EQ(result->status, 404) << path;
    }
}

TEST(ConfigHostFiles, PlaceholdersAreReplacedAsJsonText) {
    // The process id keeps parallel runs from writing into each other's folder.
    const auto folder = std::filesystem::temp_directory_path() /
                        ("quarn-config-host-" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder);
    {
        // The inner block closes the file before the host reads it.
        std::ofstream file(folder / "server.config");
        file
            << R"({"server_url":"{{server_url}}","gift_url":"{{server_url}}/gift.json","nginx_token":"{{token}}"})";
    }
    // The quote and the backslash in the token would break the JSON if pasted in as they are; they
    // have to be escaped.
    const ConfigHost host(folder.string(), "http://127.0.0.1:1234", "to\"ken\\");
    const auto served = host.Serve("server.config");
    ASSERT_TRUE(served);
    // Parsing throws on broken JSON, and reading the token back must give the original characters,
    // neither unescaped nor escaped twice.
    const auto config = nlohmann::json::parse(*served);
    EXPECT_EQ(config["server_url"], "http://127.0.0.1:1234");
    EXPECT_EQ(config["gift_url"], "http://127.0.0.1:1234/gift.json");
    EXPECT_EQ(config["nginx_token"], "to\"ken\\");
    // A file that does not exist gives an empty result, not an exception.
    EXPECT_FALSE(host.Serve("absent.config"));
    std::filesystem::remove_all(folder);
}

}  // namespace
}  // namespace Quarn::Tools::Testing
