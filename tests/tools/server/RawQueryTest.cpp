// Tests of reading the token and the board's player id as the raw text of the query, as the
// deployed server compares them, while the ban check still decodes its escaped values.
#include <gtest/gtest.h>

#include "tests/tools/server/ServerFixture.h"
#include "tools/server/BanList.h"
#include "tools/server/RawQuery.h"

namespace Quarn::Tools::Testing {
namespace {

// Checks that the token and playerId are taken from the request target as undecoded bytes, first
// on RawQuery::Value alone with a table of targets, then through a running server. The route tests
// configure a token whose characters change under percent-escaping, so a server that decoded
// before comparing would accept the escaped form and fail them. The last test holds the opposite
// rule for the ban check, whose parameters are decoded.
TEST(RawQueryTest, ValuesAreTheBytesBetweenTheSeparators) {
    struct Case {
        std::string target;
        std::string name;
        std::optional<std::string> value;
    };
    const Case cases[] = {
        {"/p?token=abc", "token", "abc"},
        {"/p?a=1&token=t%26k&b=2", "token", "t%26k"},  // never decoded
        {"/p?a=1&token=x+y/z=w", "token", "x+y/z=w"},  // everything after the first "="
        {"/p?token=first&token=second", "token", "first"},
        {"/p?token=", "token", ""},
        {"/p?token", "token", ""},
        {"/p?tok%65n=abc", "token", std::nullopt},  // names are matched raw as well
        {"/p?xtoken=abc&tokenx=def", "token", std::nullopt},
        {"/p", "token", std::nullopt},
        {"/p?", "token", std::nullopt},
        {"/p?token=abc#frag", "token", "abc"},
        {"/p?playerId=p:1/a&token=t", "playerId", "p:1/a"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(RawQuery::Value(c.target, c.name), c.value) << c.target;
    }
}

class RawQueryRoutesTest : public ServerFixture {
protected:
    // Runs before the server is built, so every request in these tests is judged against the odd
    // token and not the fixture's default.
    void Configure(ServerSettings& settings) override { settings.token = kOddToken; }

    // A token whose escaped form differs from its raw text in several characters.
    static constexpr const char* kOddToken = "tok/en+1=2";
    // Decoding turns %2F into "/", %2B into "+" and %3D into "=", which gives kOddToken again.
    // Only a raw comparison tells the two apart.
    static constexpr const char* kEscapedToken = "tok%2Fen%2B1%3D2";
};

TEST_F(RawQueryRoutesTest, AnEscapedTokenIsRefusedOnEveryTokenRoute) {
    const std::string paths[] = {"/api/ban/check?user_guid=someone",
                                 "/api/leaderboard/full/story?playerId=someone",
                                 "/api/leaderboard/full/tower?playerId=someone"};
    for (const std::string& path : paths) {
        // The raw token goes first and must give 200. That proves the path itself valid, so the
        // 403 below can only come from how the token is spelled.
        const auto raw = Get(WithToken(path, kOddToken));
        ASSERT_TRUE(raw) << path;
        EXPECT_EQ(raw->status, 200) << path;
        const auto escaped = Get(WithToken(path, kEscapedToken));
        ASSERT_TRUE(escaped) << path;
        EXPECT_EQ(escaped->status, 403) << path;
    }
    // The body is correctly signed, which leaves the escaped token as the reason for the 403.
    const auto upload =
        Post(WithToken("/api/leaderboard/upload", kEscapedToken), TowerUpload("p-1", "Mira", 3));
    ASSERT_TRUE(upload);
    EXPECT_EQ(upload->status, 403);
}

TEST_F(RawQueryRoutesTest, TheBoardFindsThePlayerByTheRawIdOnly) {
    const std::string id = "p:1/a";
    const auto upload =
        Post(WithToken("/api/leaderboard/upload", kOddToken), TowerUpload(id, "Mira", 7));
    ASSERT_TRUE(upload);
    ASSERT_EQ(upload->status, 200) << upload->body;

    const auto story =
        Post(WithToken("/api/leaderboard/upload", kOddToken), StoryUpload(id, "Mira", 2, 4));
    ASSERT_TRUE(story);
    ASSERT_EQ(story->status, 200) << story->body;

    struct Case {
        std::string path;
        int rank;
    };
    // The escaped id is another string than the stored "p:1/a", so its lookup finds no player. The
    // reply is still a 200, with rank 0 in selfData.
    const Case cases[] = {{"/api/leaderboard/full/tower?playerId=p:1/a", 1},
                          {"/api/leaderboard/full/story?playerId=p:1/a", 1},
                          {"/api/leaderboard/full/tower?playerId=p%3A1%2Fa", 0},
                          {"/api/leaderboard/full/story?playerId=p%3A1%2Fa", 0}};
    for (const Case& c : cases) {
        const auto result = Get(WithToken(c.path, kOddToken));
        ASSERT_TRUE(result) << c.path;
        ASSERT_EQ(result->status, 200) << c.path;
        EXPECT_EQ(Body(result)["selfData"]["rank"], c.rank) << c.path;
    }
}

TEST_F(RawQueryRoutesTest, TheBanCheckStillDecodesItsEscapedValues) {
    // The ban holds the decoded text: "dev%20ice%2F1" must become "dev ice/1" to match. The user
    // "someone" is not banned, so the refusal comes from the device alone.
    Server().Bans().Add(BanList::kDevice, "dev ice/1", "Abuse", 0);
    const auto result =
        Get(WithToken("/api/ban/check?user_guid=someone&device_code=dev%20ice%2F1", kOddToken));
    ASSERT_TRUE(result);
    EXPECT_EQ(Body(result)["success"], false);
    EXPECT_EQ(Body(result)["reason"], "Abuse");
}

}  // namespace
}  // namespace Quarn::Tools::Testing
