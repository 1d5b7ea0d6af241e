// Tests of the ban check: the token, bans by user id and by device code, and the admin bans.
#include <gtest/gtest.h>

#include "tests/tools/server/ServerFixture.h"
#include "tools/server/BanList.h"

namespace Quarn::Tools::Testing {
namespace {

// Starts the server with one banned user and one banned device and asks the ban check about
// different callers. A ban answers with status 200 and success false plus the stored reason; only
// a bad token gives 403. Bans come in three ways here: from the settings before the start,
// straight into the server's list, and through the admin routes, and the same check has to see
// them.
class BanCheckTest : public ServerFixture {
protected:
    void Configure(ServerSettings& settings) override {
        settings.bans.push_back({BanList::kUser, "banned-user", "Cheat"});
        settings.bans.push_back({BanList::kDevice, "banneddevice", "Abuse"});
    }
};

TEST_F(BanCheckTest, AnswersEachCallerAsTheGameReadsIt) {
    struct Case {
        std::string query;
        // True means the caller is not banned; the request itself succeeds with 200 in both cases.
        bool success;
        std::string reason;
    };
    // Either identifier is enough for a ban, and the reason belongs to the entry that matched: a
    // good user on the banned device gets "Abuse". Leaving out one or both identifiers is no
    // error.
    const Case cases[] = {
        {"?user_guid=good-user&device_code=gooddevice", true, ""},
        {"?user_guid=banned-user&device_code=gooddevice", false, "Cheat"},
        {"?user_guid=good-user&device_code=banneddevice", false, "Abuse"},
        {"?user_guid=banned-user", false, "Cheat"},
        {"?device_code=gooddevice", true, ""},
        {"", true, ""},  // the game sends no query at all when both texts are empty
    };
    for (const auto& c : cases) {
        const auto result = Get(WithToken("/api/ban/check" + c.query));
        ASSERT_TRUE(result) << c.query;
        EXPECT_EQ(result->status, 200) << c.query;
        const auto body = Body(result);
        EXPECT_EQ(body["success"], c.success) << c.query;
        EXPECT_EQ(body["reason"], c.reason) << c.query;
        // The wording of the message is left open; it only has to be present as text, for banned
        // and unbanned callers alike.
        EXPECT_TRUE(body["message"].is_string()) << c.query;
    }
}

TEST_F(BanCheckTest, RefusesAMissingOrWrongToken) {
    // Covers a token that is absent, wrong and empty. The user is not banned, so the 403 can only
    // come from the token.
    for (const std::string path :
         {"/api/ban/check?user_guid=good-user", "/api/ban/check?user_guid=good-user&token=wrong",
          "/api/ban/check?user_guid=good-user&token="}) {
        const auto result = Get(path);
        ASSERT_TRUE(result) << path;
        EXPECT_EQ(result->status, 403) << path;
    }
}

TEST_F(BanCheckTest, EscapedQueryValuesAreMatchedDecoded) {
    // The id holds a space, an ampersand and an equals sign, characters that would split or end a
    // query value if sent bare.
    Server().Bans().Add(BanList::kUser, "odd id&x=1", "Cheat", 0);
    // %20, %26 and %3D decode to the space, "&" and "=", so the value must come out as "odd
    // id&x=1" to match the ban.
    const auto result = Get(WithToken("/api/ban/check?user_guid=odd%20id%26x%3D1"));
    ASSERT_TRUE(result);
    EXPECT_EQ(Body(result)["success"], false);
}

TEST_F(BanCheckTest, AdminBanAndUnbanTakeEffectAtOnce) {
    httplib::Headers admin = {{"X-Admin-Secret", kAdminSecret}};
    const std::string path = WithToken("/api/ban/check?user_guid=later-user");
    // Checked before the ban as well, so that the later refusal is known to come from the admin
    // request.
    EXPECT_EQ(Body(Get(path))["success"], true);

    nlohmann::ordered_json ban = {{"user_guid", "later-user"}, {"reason", "Spam"}};
    httplib::Client client("127.0.0.1", Server().HttpPort());
    auto added = client.Post("/admin/ban", admin, ban.dump(), "application/json");
    ASSERT_TRUE(added);
    EXPECT_EQ(added->status, 200);
    const auto banned = Body(Get(path));
    EXPECT_EQ(banned["success"], false);
    EXPECT_EQ(banned["reason"], "Spam");

    // The ban's body is reused, reason included; the unban reports one changed entry, and the same
    // query succeeds again.
    auto lifted = client.Post("/admin/unban", admin, ban.dump(), "application/json");
    ASSERT_TRUE(lifted);
    EXPECT_EQ(Body(lifted)["changed"], 1);
    EXPECT_EQ(Body(Get(path))["success"], true);
}

}  // namespace
}  // namespace Quarn::Tools::Testing
