// Tests of the signed requests (upload, rename, chat relay): the signature, the timestamp's
// window, replays and the token, on every signed endpoint.
#include <gtest/gtest.h>

#include "tests/tools/server/ServerFixture.h"

namespace Quarn::Tools::Testing {
namespace {

// Sends signed bodies to the upload, rename and chat relay endpoints and compares the HTTP status:
// 200 when accepted, 401 for a bad, stale or replayed signature, 403 for a bad token. Tests take
// unsigned fields from Endpoints, let the fixture's Signed add timestamp, nonce and sign, and post
// the result through Status, which appends the valid token. A nonce must be fresh for each request
// meant to succeed, since an accepted one cannot be sent again.
class SignedRequestTest : public ServerFixture {
protected:
    struct Endpoint {
        std::string path;
        nlohmann::ordered_json fields;
    };
    // Tests pick entries by index, 0 for the story upload and 2 for the rename, so the order
    // matters. Every entry uses player "p-a", the id the tests sign for.
    static std::vector<Endpoint> Endpoints() {
        return {
            {"/api/leaderboard/upload",
             {{"playerId", "p-a"},
              {"name", "Alpha"},
              {"mode", "story"},
              {"chapter", 1},
              {"stage", 2}}},
            {"/api/leaderboard/upload",
             {{"playerId", "p-a"}, {"name", "Alpha"}, {"mode", "tower"}, {"floor", 3}}},
            {"/api/leaderboard/rename", {{"playerId", "p-a"}, {"newName", "Beta"}}},
            {"/api/discord", {{"playerId", "p-a"}, {"message", "hello"}, {"channel", "dev"}}},
        };
    }
    int Status(const std::string& path, const nlohmann::ordered_json& body) {
        const auto result = Post(WithToken(path), body);
        // A missing reply becomes -1, which equals no HTTP status and so fails the comparison.
        return result ? result->status : -1;
    }
};

TEST_F(SignedRequestTest, AGoodSignatureIsAcceptedOnEveryEndpoint) {
    for (const auto& endpoint : Endpoints()) {
        EXPECT_EQ(Status(endpoint.path, Signed(endpoint.fields, "p-a", NextNonce())), 200)
            << endpoint.path;
    }
}

TEST_F(SignedRequestTest, TamperedSignaturesAreRefusedOnEveryEndpoint) {
    using Tamper = void (*)(nlohmann::ordered_json&);
    // Each entry edits a body after it was signed, so the sign no longer fits it. The upper-case
    // entry keeps the same hex value and must still fail, because the sign is compared as text.
    const std::pair<const char*, Tamper> tampers[] = {
        {"sign of another player", [](nlohmann::ordered_json& b) { b["playerId"] = "p-b"; }},
        {"changed nonce", [](nlohmann::ordered_json& b) { b["nonce"] = "654321"; }},
        {"upper-case sign",
         [](nlohmann::ordered_json& b) {
             std::string s = b["sign"];
             for (auto& c : s) {
                 c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
             }
             b["sign"] = s;
         }},
        {"empty sign", [](nlohmann::ordered_json& b) { b["sign"] = ""; }},
        {"nonce not a number", [](nlohmann::ordered_json& b) { b["nonce"] = "12ab56"; }},
    };
    for (const auto& endpoint : Endpoints()) {
        for (const auto& [what, tamper] : tampers) {
            // Signed anew for every entry, so that each request carries one change only and no
            // nonce appears twice.
            auto body = Signed(endpoint.fields, "p-a", NextNonce());
            tamper(body);
            EXPECT_EQ(Status(endpoint.path, body), 401) << endpoint.path << ": " << what;
        }
    }
}

TEST_F(SignedRequestTest, ASignatureUnderAnotherSecretIsRefused) {
    auto body = Signed(Endpoints()[0].fields, "p-a", 111111);
    // Player, timestamp and nonce stay the same, which leaves the secret as the only difference.
    body["sign"] = SignatureVerifier("another-secret-18c", 0)
                       .Sign("p-a", body["timestamp"].get<std::string>(), "111111");
    EXPECT_EQ(Status(Endpoints()[0].path, body), 401);
}

TEST_F(SignedRequestTest, TimestampsOutsideFiveMinutesAreStale) {
    const auto fields = Endpoints()[2].fields;
    // Relative to the start, the first body is signed at 0 and arrives at +301, one second too
    // old. The second is signed at +301 and arrives at -301, 602 seconds ahead of the server. The
    // third is signed at -301 and arrives at -1, exactly 300 seconds old, which is still accepted.
    // Each has its own nonce, so none can fail as a replay.
    const auto sent = Signed(fields, "p-a", 222222);
    Server().Clock().Advance(301s);
    EXPECT_EQ(Status("/api/leaderboard/rename", sent), 401);

    const auto early = Signed(fields, "p-a", 222223);  // signed now, server moves back
    Server().Clock().Advance(-602s);
    EXPECT_EQ(Status("/api/leaderboard/rename", early), 401);

    const auto edge = Signed(fields, "p-a", 222224);
    Server().Clock().Advance(300s);
    EXPECT_EQ(Status("/api/leaderboard/rename", edge), 200);
}

TEST_F(SignedRequestTest, AReplayedRequestIsRefused) {
    const auto body = Signed(Endpoints()[0].fields, "p-a", 333333);
    EXPECT_EQ(Status(Endpoints()[0].path, body), 200);
    // The clock is frozen, so the timestamp is still current and only the reuse can cause the 401.
    EXPECT_EQ(Status(Endpoints()[0].path, body), 401);
}

TEST_F(SignedRequestTest, AWrongTokenIsRefusedBeforeTheSignature) {
    for (const auto& endpoint : Endpoints()) {
        // One body is sent three times. If a request refused for its token were remembered, the
        // last attempt would fail as a replay.
        const auto body = Signed(endpoint.fields, "p-a", NextNonce());
        const auto withoutToken = Post(endpoint.path, body);
        ASSERT_TRUE(withoutToken);
        EXPECT_EQ(withoutToken->status, 403) << endpoint.path;
        const auto wrongToken = Post(WithToken(endpoint.path, "wrong"), body);
        ASSERT_TRUE(wrongToken);
        EXPECT_EQ(wrongToken->status, 403) << endpoint.path;
        // The refused attempts did not spend the nonce.
        EXPECT_EQ(Status(endpoint.path, body), 200) << endpoint.path;
    }
}

// Runs the server with both optional checks off: a window of 0 drops the age limit and an empty
// token drops the token check.
class UnsignedWindowTest : public SignedRequestTest {
protected:
    void Configure(ServerSettings& settings) override {
        settings.signatureWindowSeconds = 0;
        settings.token = "";
    }
};

TEST_F(UnsignedWindowTest, NoWindowAcceptsAnyTimeAndNoTokenIsNeeded) {
    const auto body = Signed(Endpoints()[2].fields, "p-a", 444444);
    // A year is far outside the usual 300 seconds. The post below also skips WithToken, so one
    // request covers both settings.
    Server().Clock().Advance(std::chrono::hours(24 * 365));
    const auto result = Post("/api/leaderboard/rename", body);
    ASSERT_TRUE(result);
    EXPECT_EQ(result->status, 200);
}

}  // namespace
}  // namespace Quarn::Tools::Testing
