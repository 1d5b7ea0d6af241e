// Tests of the chat relay: posts on the game's four channels are stored and read back.
#include <gtest/gtest.h>

#include "tests/tools/server/ServerFixture.h"
#include "tools/server/ChatRelayStore.h"

namespace Quarn::Tools::Testing {
namespace {

// Posts signed chat messages through the public route and reads them back from the server's store
// or through the admin route. Send builds and signs one post and hands back the HTTP status, so
// each test can pair a post with its expected answer. Accepted messages must keep their order,
// channel, sender and exact text; refused ones must leave the store empty.
class ChatRelayTest : public ServerFixture {
protected:
    int Send(const std::string& playerId, const std::string& channel, const std::string& message) {
        nlohmann::ordered_json body = {
            {"playerId", playerId}, {"message", message}, {"channel", channel}};
        // Each post is signed with a fresh nonce, so two posts with the same sender and channel
        // still differ as requests.
        const auto result = Post(WithToken("/api/discord"), Signed(body, playerId, NextNonce()));
        // -1 is no HTTP status, so a request that got no answer fails the caller's comparison
        // instead of dereferencing an empty result.
        return result ? result->status : -1;
    }
};

TEST_F(ChatRelayTest, StoresEachChannelsPostsInOrder) {
    // In a raw string the \n stays two characters, a backslash and an n; the comparison further
    // down therefore also checks that the backslash survives JSON escaping both ways.
    const std::string report =
        R"([Report][Cheat] Player A(p-a) report player B(p-b).;Msg:line1\nline2)";
    EXPECT_EQ(Send("p-a", "report", report), 200);
    EXPECT_EQ(Send("p-b", "transfer", "Player B(p-b) transfer to new device"), 200);
    EXPECT_EQ(Send("p-a", "error", "Gold Error. Gold: -5, UserID: p-a, Name: A"), 200);
    EXPECT_EQ(Send("p-a", "dev", "hello 開發者"), 200);

    // An empty channel name lists the messages of all channels, in the order they were posted; a
    // name narrows the list to that channel.
    const auto all = Server().ChatRelay().List("");
    ASSERT_EQ(all.size(), 4u);
    EXPECT_EQ(all[0].channel, "report");
    EXPECT_EQ(all[0].message, report);
    EXPECT_EQ(all[0].playerId, "p-a");
    EXPECT_EQ(all[3].message, "hello 開發者");
    const auto transfers = Server().ChatRelay().List("transfer");
    ASSERT_EQ(transfers.size(), 1u);
    EXPECT_EQ(transfers[0].playerId, "p-b");
}

TEST_F(ChatRelayTest, RefusesUnknownChannelsAndEmptyMessages) {
    EXPECT_EQ(Send("p-a", "general", "hi"), 400);
    // Channel names are case-sensitive: "report" is accepted elsewhere, "Report" is not.
    EXPECT_EQ(Send("p-a", "Report", "hi"), 400);
    EXPECT_EQ(Send("p-a", "report", ""), 400);
    // A message of 20000 characters is too long and gets the same 400 as an empty one.
    EXPECT_EQ(Send("p-a", "report", std::string(20000, 'x')), 400);
    EXPECT_TRUE(Server().ChatRelay().List("").empty());
}

TEST_F(ChatRelayTest, AdminReadsMessagesAfterAnId) {
    EXPECT_EQ(Send("p-a", "dev", "one"), 200);
    EXPECT_EQ(Send("p-a", "dev", "two"), 200);
    httplib::Client client("127.0.0.1", Server().HttpPort());
    const auto first =
        client.Get("/admin/messages?channel=dev", {{"X-Admin-Secret", kAdminSecret}});
    ASSERT_TRUE(first);
    const auto messages = Body(first)["messages"];
    ASSERT_EQ(messages.size(), 2u);
    // The id is taken from the first answer, so the test relies on no particular numbering.
    const std::string after = std::to_string(messages[0]["id"].get<std::int64_t>());
    // The bound is exclusive: asking after the id of "one" returns just "two". No channel is
    // given, so the filter by id also works alone.
    const auto rest =
        client.Get("/admin/messages?after=" + after, {{"X-Admin-Secret", kAdminSecret}});
    ASSERT_TRUE(rest);
    ASSERT_EQ(Body(rest)["messages"].size(), 1u);
    EXPECT_EQ(Body(rest)["messages"][0]["message"], "two");
}

}  // namespace
}  // namespace Quarn::Tools::Testing
