// Wire records, request signatures and query texts of the game-server client.
#include <gtest/gtest.h>

#include <string>

#include "engine/core/LogCapture.h"
#include "framework/online/NetworkRecords.h"
#include "framework/online/RequestSigner.h"
#include "framework/online/UrlQuery.h"

namespace Quarn::Network {
namespace {

// Checks the client's texts without any network: payload records are filled and compared with
// exact JSON, reply parsers are fed complete, partial and malformed bodies, and the signer and
// query helpers are compared with fixed strings. A parser gives an empty result for a body it
// refuses, so the tests first assert that a value is there and then read its fields. The tests
// share no state and may run in any order.
TEST(NetworkRecordsTest, RequestsWriteEveryFieldInOrderCompactly) {
    UploadStoryPayload story;
    story.playerId = "p";
    // The é is spelled as its two UTF-8 bytes. A hex escape swallows every hex digit that follows
    // it, so a letter such as "a" right after \xA9 would become part of the escape.
    story.name = "N\xC3\xA9";
    story.chapter = 3;
    story.stage = 12;
    story.timestamp = "1700000000";
    story.nonce = "123456";
    story.sign = "s";
    EXPECT_EQ(story.ToJson(),
              "{\"playerId\":\"p\",\"name\":\"N\xC3\xA9\",\"mode\":\"story\",\"chapter\":3,"
              "\"stage\":12,\"timestamp\":\"1700000000\",\"nonce\":\"123456\",\"sign\":\"s\"}");
    EXPECT_EQ(
        UploadTowerPayload{}.ToJson(),
        R"({"playerId":"","name":"","mode":"tower","floor":0,"timestamp":"","nonce":"","sign":""})");
    // The save is itself JSON, yet it travels as one escaped string and not as a nested object.
    // The values are given by position, so reordering the record's string members would still
    // compile and shift them. The outer parentheses keep the macro from splitting its arguments at
    // the commas inside the braces.
    EXPECT_EQ((SaveBackupPayload{"u", "{\"a\":1}", "d"}.ToJson()),
              R"({"user_guid":"u","save_data":"{\"a\":1}","device_code":"d"})");
    EXPECT_EQ((SaveRedeemPayload{"C", "d"}.ToJson()),
              R"({"transfer_code":"C","new_device_code":"d"})");
    EXPECT_EQ((RenamePayload{"p", "n", "1", "2", "3"}.ToJson()),
              R"({"playerId":"p","newName":"n","timestamp":"1","nonce":"2","sign":"3"})");
    EXPECT_EQ(
        (DiscordNotifyPayload{"p", "m", "error", "1", "2", "3"}.ToJson()),
        R"({"playerId":"p","message":"m","channel":"error","timestamp":"1","nonce":"2","sign":"3"})");
}

TEST(NetworkRecordsTest, RepliesReadByNameAndKeepDefaultsForMissingFields) {
    // The unknown "extra" key is ignored, and the second row has only a name, so its other fields
    // keep their defaults.
    const auto board = StoryLeaderboardWrapper::Parse(
        R"({"extra":1,"list":[{"playerId":"a","name":"A","chapter":2,"stage":7},{"name":"B"}],
            "selfData":{"rank":5,"chapter":1,"stage":3}})");
    ASSERT_TRUE(board);
    ASSERT_EQ(board->list.size(), 2u);
    EXPECT_EQ(board->list[0].GetScore(), "2 - 7");
    EXPECT_EQ(board->list[1].GetUserID(), "");
    EXPECT_EQ(board->selfData.GetRank(), 5);
    EXPECT_EQ(board->selfData.GetScore(), "1 - 3");

    const auto tower = TowerLeaderboardWrapper::Parse(R"({"list":[{"floor":9}]})");
    ASSERT_TRUE(tower);
    EXPECT_EQ(tower->list[0].GetScore(), "9");
    // Without a "selfData" object the player's own row is a default one, with rank 0.
    EXPECT_EQ(tower->selfData.GetRank(), 0);

    const auto ban = BanCheckResult::Parse(R"({"success":true})");
    ASSERT_TRUE(ban);
    EXPECT_TRUE(ban->success);
    EXPECT_EQ(ban->reason, "");
}

TEST(NetworkRecordsTest, UnreadableRepliesGiveNothing) {
    EXPECT_FALSE(BanCheckResult::Parse("<html>"));
    // A missing field is tolerated, but a field of the wrong type refuses the whole reply.
    EXPECT_FALSE(BanCheckResult::Parse(R"({"success":"yes"})"));
    EXPECT_FALSE(StoryLeaderboardWrapper::Parse(R"({"list":{}})"));
    // One bad row is enough to refuse the board; it is not skipped.
    EXPECT_FALSE(StoryLeaderboardWrapper::Parse(R"({"list":[{"chapter":"two"}]})"));
    EXPECT_FALSE(TransferWrapper::Parse("[]"));
    // The save must be a string holding JSON, as the backup request sends it, so an object in its
    // place is refused.
    EXPECT_FALSE(SaveRedeemResult::Parse(R"({"save_data":{"a":1}})"));
}

// A board row as the server writes it.
std::string Rows(std::size_t count) {
    std::string rows;
    // A row is 52 characters and its comma one more, so 56 per row avoids regrowing the string,
    // which counts for the million-row body of about 53 MB.
    rows.reserve(count * 56);
    for (std::size_t i = 0; i < count; ++i) {
        rows += (i == 0 ? "" : ",");
        rows += R"({"playerId":"p","name":"Name","chapter":2,"stage":5})";
    }
    return R"({"list":[)" + rows + "]}";
}

TEST(NetworkRecordsTest, HostileRepliesAreRefusedWithinBounds) {
    Engine::LogCapture log;
    // Together with the 1001 rows below, this fixes the limit at exactly 1000 rows.
    EXPECT_TRUE(StoryLeaderboardWrapper::Parse(Rows(1000)));
    const struct {
        const char* what;
        std::string body;
    } boards[] = {
        {"more rows than a board has", Rows(1001)},
        {"a million rows", Rows(1000000)},
        {"nested a hundred thousand deep",
         R"({"list":)" + std::string(100000, '[') + std::string(100000, ']') + "}"},
        {"an HTML page", "<html><body>502 Bad Gateway</body></html>"},
    };
    for (const auto& c : boards) {
        SCOPED_TRACE(c.what);
        EXPECT_FALSE(StoryLeaderboardWrapper::Parse(c.body));
        EXPECT_FALSE(TowerLeaderboardWrapper::Parse(c.body));
    }
    for (const auto& entry : log.Entries()) {
        // The capture was opened before the first parse, so the bound covers whatever any of these
        // bodies caused to be logged.
        EXPECT_LT(entry.message.size(), 400u) << "a refused reply is quoted by an excerpt only";
    }
}

TEST(NetworkRecordsTest, OnlyASuccessStatusIsAnAcceptance) {
    const auto accepted = StatusReply::Parse(R"({"status":"SUCCESS"})");
    ASSERT_TRUE(accepted);
    EXPECT_EQ(accepted->status, "SUCCESS");
    // A refusal still parses to a value: callers must compare the status and not take a readable
    // reply for a success.
    const auto refused = StatusReply::Parse(R"({"status":"NAME_TAKEN","message":"taken"})");
    ASSERT_TRUE(refused);
    EXPECT_EQ(refused->message, "taken");
    EXPECT_FALSE(StatusReply::Parse("<html>OK</html>"));
}

TEST(RequestSignerTest, SignsTheBarJoinedTextWithTheSharedSecret) {
    EXPECT_EQ(RequestSigner::Message("player-1", "1700000000", "123456"),
              "player-1|1700000000|123456");
    // openssl dgst -sha256 -hmac quarn-local-secret
    EXPECT_EQ(RequestSigner::Sign("quarn-local-secret", "player-1", "1700000000", "123456"),
              "0c08f63d189c31aa012adfcdc98e72b73cc59f629a43dd034baaaf2a6ea7c33b");
    // Only the last digit of the nonce differs from the case above, and the whole digest changes.
    EXPECT_EQ(RequestSigner::Sign("quarn-local-secret", "player-1", "1700000000", "123457"),
              "0bdd27832ace3bb3abb4c822c0bf8acf64f3e537cb609f2dd5149965a7586bb3");
}

TEST(UrlQueryTest, ValuesAreEscapedAndJoinedByTheRightSeparator) {
    // Escaping works on bytes, so é becomes two escapes, and a space becomes %20 rather than a
    // plus sign.
    EXPECT_EQ(UrlQuery::Escape("a b&c=d/é"), "a%20b%26c%3Dd%2F%C3%A9");
    EXPECT_EQ(UrlQuery::Escape("Az09-._~"), "Az09-._~");
    EXPECT_EQ(UrlQuery::Append("http://h/p", "x", "1"), "http://h/p?x=1");
    // An address that already has a query gets "&" instead of "?".
    EXPECT_EQ(UrlQuery::Append("http://h/p?x=1", "y", "2"), "http://h/p?x=1&y=2");
    // An empty token adds no parameter at all, not even an empty one.
    EXPECT_EQ(UrlQuery::WithToken("http://h/p", ""), "http://h/p");
    // The token goes out as configured: the server compares the raw query text.
    EXPECT_EQ(UrlQuery::WithToken("http://h/p?id=1", "t/k+1="), "http://h/p?id=1&token=t/k+1=");
    // The raw form keeps ":" and "/" as they are, where Escape would turn the slash into %2F.
    EXPECT_EQ(UrlQuery::AppendRaw("http://h/p", "playerId", "p:1/a"), "http://h/p?playerId=p:1/a");
}

}  // namespace
}  // namespace Quarn::Network
