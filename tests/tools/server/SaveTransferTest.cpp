// Tests of the save backup and the transfer-code redeem, with the codes' expiry and limits.
#include <gtest/gtest.h>

#include "tests/tools/server/ServerFixture.h"

namespace Quarn::Tools::Testing {
namespace {

// Drives the two save endpoints over HTTP: a backup turns a user's save into an eight-character
// code, and a redeem from another device turns the code back into the save. The fixture's Backup
// and Redeem expect status 200 and return the JSON body, because refusals such as an expired or
// used code arrive as a status field inside a normal reply. Only malformed bodies earn a 400. Time
// moves only when a test advances the server's clock, so expiry and the hourly limit need no
// waiting.
const std::string kSave = R"({"UserID":{"Value":"user-1"},"PlayerName":{"Value":"Ferno"}})";

class SaveTransferTest : public ServerFixture {
protected:
    // Uses EXPECT because a fatal ASSERT returns without a value and cannot stand in a function
    // that returns one. Without a reply the status counts as 0 and Body gives null, so the helper
    // fails the test but does not crash.
    nlohmann::json Backup(const std::string& user, const std::string& save = kSave) {
        nlohmann::ordered_json body = {
            {"user_guid", user}, {"save_data", save}, {"device_code", "device-a"}};
        const auto result = Post("/api/save/backup", body);
        EXPECT_TRUE(result);
        EXPECT_EQ(result ? result->status : 0, 200);
        return Body(result);
    }
    nlohmann::json Redeem(const std::string& code) {
        nlohmann::ordered_json body = {{"transfer_code", code}, {"new_device_code", "device-b"}};
        const auto result = Post("/api/save/redeem", body);
        EXPECT_TRUE(result);
        EXPECT_EQ(result ? result->status : 0, 200);
        return Body(result);
    }
};

TEST_F(SaveTransferTest, BackupGivesACodeThatRedeemsTheSaveOnce) {
    const auto backup = Backup("user-1");
    EXPECT_EQ(backup["status"], "SUCCESS");
    EXPECT_EQ(backup["message"], "");
    const std::string code = backup["transfer_code"];
    EXPECT_EQ(code.size(), 8u);
    // The frozen start, 10:00:00, plus the five minutes a code lives.
    EXPECT_EQ(backup["expire_at"], "2026-03-02T10:05:00Z");

    const auto redeemed = Redeem(code);
    EXPECT_EQ(redeemed["status"], "SUCCESS");
    EXPECT_EQ(redeemed["user_guid"], "user-1");
    EXPECT_EQ(redeemed["save_data"], kSave);

    // A spent code is still recognised: it gets its own status, not the one for unknown codes.
    EXPECT_EQ(Redeem(code)["status"], "CODE_ALREADY_USED");
}

TEST_F(SaveTransferTest, ACodeExpiresAfterFiveMinutes) {
    // Two users are needed, because a second backup by the same user would retire the first code.
    // Both codes date from the same instant: at 299,999 ms one still works, and 1 ms later, at
    // exactly 300,000 ms, the other has expired.
    const std::string early = Backup("user-early")["transfer_code"];
    const std::string late = Backup("user-late")["transfer_code"];
    Server().Clock().Advance(299'999ms);
    EXPECT_EQ(Redeem(early)["status"], "SUCCESS");
    Server().Clock().Advance(1ms);
    const auto expired = Redeem(late);
    EXPECT_EQ(expired["status"], "CODE_EXPIRED");
    EXPECT_EQ(expired["save_data"], "");
}

TEST_F(SaveTransferTest, TypedCodesIgnoreCaseAndBlanks) {
    std::string code = Backup("user-1")["transfer_code"];
    for (auto& c : code) {
        // std::tolower is undefined for negative values other than EOF, hence the cast to unsigned
        // char.
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    }
    EXPECT_EQ(Redeem("  " + code + " ")["status"], "SUCCESS");
}

TEST_F(SaveTransferTest, UnknownCodesAreRefusedAsData) {
    // Even the empty text is a well-formed request here. It gets INVALID_CODE in a 200 reply,
    // whereas a missing or non-text field gets a 400.
    for (const std::string code : {"", "ZZZZZZZZ", "not a code at all"}) {
        EXPECT_EQ(Redeem(code)["status"], "INVALID_CODE") << code;
    }
}

TEST_F(SaveTransferTest, ANewBackupRetiresTheOlderCode) {
    const std::string first = Backup("user-1", R"({"v":1})")["transfer_code"];
    const std::string second = Backup("user-1", R"({"v":2})")["transfer_code"];
    EXPECT_NE(first, second);
    // The clock has not moved, so the first code is refused because of the second backup and not
    // its age.
    EXPECT_EQ(Redeem(first)["status"], "CODE_EXPIRED");
    EXPECT_EQ(Redeem(second)["save_data"], R"({"v":2})");
}

TEST_F(SaveTransferTest, TooManyBackupsInAnHourAreRefusedWithAMessage) {
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(Backup("user-1")["status"], "SUCCESS") << i;
    }
    const auto refused = Backup("user-1");
    EXPECT_EQ(refused["status"], "TOO_MANY_TRANSFERS");
    EXPECT_EQ(refused["transfer_code"], "");
    EXPECT_FALSE(refused["message"].get<std::string>().empty());
    EXPECT_EQ(Backup("user-2")["status"], "SUCCESS");  // the limit is per user

    // One second past the hour, so the five earlier backups no longer count against the user.
    Server().Clock().Advance(3601s);
    EXPECT_EQ(Backup("user-1")["status"], "SUCCESS");
}

TEST_F(SaveTransferTest, MalformedBodiesAreBadRequests) {
    const std::pair<const char*, std::string> cases[] = {
        {"/api/save/backup", "not json"},
        {"/api/save/backup", "[]"},
        {"/api/save/backup", R"({"user_guid":"u","device_code":"d"})"},
        {"/api/save/backup", R"({"user_guid":"","save_data":"{}","device_code":"d"})"},
        {"/api/save/backup", R"({"user_guid":"u","save_data":"not a save","device_code":"d"})"},
        {"/api/save/backup", R"({"user_guid":5,"save_data":"{}","device_code":"d"})"},
        {"/api/save/redeem", R"({"transfer_code":"ABCDEFGH"})"},
        {"/api/save/redeem", R"({"transfer_code":1,"new_device_code":"d"})"},
    };
    // The fixture's Post takes a JSON value and serialises it, so it could not send a body such as
    // "not json". A plain client sends the raw text.
    httplib::Client client("127.0.0.1", Server().HttpPort());
    for (const auto& [path, body] : cases) {
        const auto result = client.Post(path, body, "application/json");
        ASSERT_TRUE(result) << body;
        EXPECT_EQ(result->status, 400) << path << " " << body;
    }
}

}  // namespace
}  // namespace Quarn::Tools::Testing
