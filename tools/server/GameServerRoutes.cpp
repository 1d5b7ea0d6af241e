// GameServerRoutes: the game server's endpoints under /api (ban, save, leaderboard, chat relay).
#include "tools/server/GameServerRoutes.h"

#include <fmt/format.h>
#include <httplib.h>

#include <chrono>
#include <nlohmann/json.hpp>

#include "tools/server/BanList.h"
#include "tools/server/BoundedPost.h"
#include "tools/server/ChatRelayStore.h"
#include "tools/server/JsonReply.h"
#include "tools/server/Leaderboard.h"
#include "tools/server/RawQuery.h"
#include "tools/server/ServerClock.h"
#include "tools/server/ServerCrypto.h"
#include "tools/server/ServerLog.h"
#include "tools/server/SignatureVerifier.h"
#include "tools/server/TransferStore.h"

namespace Quarn::Tools {
namespace {

using Json = nlohmann::ordered_json;

// Counts bytes, not characters, and is inclusive: an id of exactly 128 bytes passes. The same
// limit serves player ids, guids, device codes and transfer codes.
constexpr std::size_t kMaxIdBytes = 128;
// Applies to the decoded message text alone, apart from the maxBodyBytes limit that Register puts
// on the whole POST body. A message of exactly 16384 bytes is still accepted.
constexpr std::size_t kMaxChatBytes = 16 * 1024;
// Highest chapter a story upload may claim; Upload accepts 1 to 40, both ends included.
constexpr int kMaxChapter = 40;

// Counts UTF-16 units of well-formed UTF-8 (the unit the game's name rule counts in); -1 when
// the text is not well-formed or holds a control character.
int Utf16Units(const std::string& text) {
    int units = 0;
    std::size_t i = 0;
    while (i < text.size()) {
        const auto lead = static_cast<unsigned char>(text[i]);
        std::size_t length = 0;
        std::uint32_t code = 0;
        // The high bits of the lead byte give the sequence length, and the mask keeps its payload
        // bits. A continuation byte (0x80 to 0xBF) or a byte from 0xF8 up cannot start a
        // character, so both end in the -1 branch.
        if (lead < 0x80) {
            length = 1;
            code = lead;
        } else if ((lead & 0xE0) == 0xC0) {
            length = 2;
            code = lead & 0x1F;
        } else if ((lead & 0xF0) == 0xE0) {
            length = 3;
            code = lead & 0x0F;
        } else if ((lead & 0xF8) == 0xF0) {
            length = 4;
            code = lead & 0x07;
        } else {
            return -1;
        }
        // A sequence cut off by the end of the text must be caught here, before the loop below
        // reads its continuation bytes.
        if (i + length > text.size()) {
            return -1;
        }
        for (std::size_t k = 1; k < length; ++k) {
            const auto next = static_cast<unsigned char>(text[i + k]);
            if ((next & 0xC0) != 0x80) {
                return -1;
            }
            // Each continuation byte adds six bits. For E2 82 AC the lead leaves 0x2, the second
            // byte makes it 0x82 and the third 0x20AC, the euro sign.
            code = (code << 6) | (next & 0x3F);
        }
        // Indexed by sequence length: the smallest code point that needs that many bytes. It
        // refuses overlong forms, so C0 AF, which decodes to 0x2F, fails against 0x80. The test
        // below also refuses surrogate halves and values past the end of Unicode.
        static constexpr std::uint32_t kMinimum[] = {0, 0, 0x80, 0x800, 0x10000};
        if (code < kMinimum[length] || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) {
            return -1;
        }
        // Covers the C0 controls, DEL and the C1 controls; U+00A0 is the first code above that
        // range to pass.
        if (code < 0x20 || (code >= 0x7F && code < 0xA0)) {
            return -1;
        }
        // Code points from 0x10000 up take a surrogate pair in UTF-16. U+1F600 therefore counts as
        // two, and a name of 16 units holds at most eight such characters.
        units += code >= 0x10000 ? 2 : 1;
        i += length;
    }
    return units;
}

// Formats Unix milliseconds as a UTC time, dropping the fraction of a second: 90061500 becomes
// 90061 seconds, which is one day plus 3661 seconds, so the text is 1970-01-02T01:01:01Z.
std::string IsoUtc(std::int64_t unixMillis) {
    using namespace std::chrono;
    const sys_seconds time{seconds{unixMillis / 1000}};
    // Splitting at midnight leaves a remainder below 24 hours, which hh_mm_ss then breaks into the
    // clock fields.
    const auto day = floor<days>(time);
    const year_month_day date{day};
    const hh_mm_ss clock{time - day};
    return fmt::format("{:04}-{:02}-{:02}T{:02}:{:02}:{:02}Z", static_cast<int>(date.year()),
                       static_cast<unsigned>(date.month()), static_cast<unsigned>(date.day()),
                       clock.hours().count(), clock.minutes().count(), clock.seconds().count());
}

// Checks the length only, not which characters the id holds. Since it refuses an empty id, Backup
// tests the device code, which may be empty, by size alone.
bool ValidId(const std::string& id) {
    return !id.empty() && id.size() <= kMaxIdBytes;
}

}  // namespace

// Moving services takes over the token text, while the reference members go on naming the caller's
// objects.
GameServerRoutes::GameServerRoutes(Services services) : services_(std::move(services)) {}

// Each handler captures this, so the routes object must stay alive, at the same address, for as
// long as http can serve requests. The POST routes go through BoundedPost so that one body limit
// holds for them all; the GET routes are registered directly.
void GameServerRoutes::Register(httplib::Server& http, std::size_t maxBodyBytes) {
    http.Get("/api/ban/check", [this](const auto& req, auto& res) { BanCheck(req, res); });
    BoundedPost(http, "/api/save/backup", maxBodyBytes,
                [this](const httplib::Request& req, httplib::Response& res) { Backup(req, res); });
    BoundedPost(http, "/api/save/redeem", maxBodyBytes,
                [this](const httplib::Request& req, httplib::Response& res) { Redeem(req, res); });
    BoundedPost(http, "/api/leaderboard/upload", maxBodyBytes,
                [this](const httplib::Request& req, httplib::Response& res) { Upload(req, res); });
    http.Get("/api/leaderboard/full/story",
             [this](const auto& req, auto& res) { StoryBoard(req, res); });
    http.Get("/api/leaderboard/full/tower",
             [this](const auto& req, auto& res) { TowerBoard(req, res); });
    BoundedPost(http, "/api/leaderboard/rename", maxBodyBytes,
                [this](const httplib::Request& req, httplib::Response& res) { Rename(req, res); });
    BoundedPost(
        http, "/api/discord", maxBodyBytes,
        [this](const httplib::Request& req, httplib::Response& res) { ChatRelay(req, res); });
}

// Malformed text and control characters come back from Utf16Units as -1 and an empty name as 0, so
// the lower bound refuses all three cases. The final search looks for U+0020 only: a name made of
// other kinds of space still counts as having content.
bool GameServerRoutes::IsValidName(const std::string& name) {
    const int units = Utf16Units(name);
    if (units < 1 || units > 16) {
        return false;
    }
    return name.find_first_not_of(' ') != std::string::npos;
}

// Returns true without touching res, or false after the 403 has been written. A caller must return
// at once on false, or it would overwrite the refusal.
bool GameServerRoutes::TokenAccepted(const httplib::Request& req, httplib::Response& res) const {
    // With no token configured the check is switched off and each request passes.
    if (services_.token.empty()) {
        return true;
    }
    // A request that lacks the parameter is compared as an empty text, so it takes the same path
    // as a wrong token.
    const std::string given = RawQuery::Value(req.target, "token").value_or("");
    // A comparison that stops at the first difference would show through its duration how much of
    // the token matched.
    if (ServerCrypto::ConstantTimeEquals(given, services_.token)) {
        return true;
    }
    JsonReply::Error(res, 403, "forbidden");
    return false;
}

// Follows the same contract as TokenAccepted: false means the 401 is already in res and the
// handler must stop. The handlers call it after their own body checks, so a malformed request gets
// its 400 before any signature is looked at.
bool GameServerRoutes::SignatureAccepted(const std::string& playerId, const std::string& timestamp,
                                         const std::string& nonce, const std::string& sign,
                                         httplib::Response& res) {
    // Verify takes the time in seconds, while the stores called by the handlers take milliseconds;
    // the two clock calls are not interchangeable.
    const SignatureCheck check = services_.signatures.Verify(playerId, timestamp, nonce, sign,
                                                             services_.clock.NowUnixSeconds());
    if (check == SignatureCheck::Ok) {
        return true;
    }
    ServerLog::Write(std::string("refused a signed request: ") +
                     SignatureVerifier::Describe(check));
    JsonReply::Error(res, 401, SignatureVerifier::Describe(check));
    return false;
}

// Both outcomes are sent with status 200 and carry the same three keys, so the client tells them
// apart by success. The values are read through get_param_value, which gives an empty text for an
// absent parameter.
void GameServerRoutes::BanCheck(const httplib::Request& req, httplib::Response& res) {
    if (!TokenAccepted(req, res)) {
        return;
    }
    const std::string userGuid = req.get_param_value("user_guid");
    const std::string deviceCode = req.get_param_value("device_code");
    Json reply;
    if (const auto reason = services_.bans.Check(userGuid, deviceCode)) {
        ServerLog::Write("ban check refused a banned player");
        reply["success"] = false;
        reply["message"] = "banned";
        reply["reason"] = *reason;
    } else {
        reply["success"] = true;
        reply["message"] = "ok";
        reply["reason"] = "";
    }
    JsonReply::Send(res, 200, reply);
}

// Validates in two stages: first the request body and its three texts, then save_data, which is
// itself a JSON object written as a string. The outcome of the store, whatever it is, goes out as
// status and message in a 200 reply.
void GameServerRoutes::Backup(const httplib::Request& req, httplib::Response& res) {
    const auto body = JsonReply::ParseObject(req.body);
    std::string userGuid;
    std::string saveData;
    std::string deviceCode;
    if (!body || !JsonReply::Text(*body, "user_guid", userGuid) ||
        !JsonReply::Text(*body, "save_data", saveData) ||
        !JsonReply::Text(*body, "device_code", deviceCode)) {
        JsonReply::Error(res, 400, "expected user_guid, save_data and device_code texts");
        return;
    }
    if (!ValidId(userGuid) || deviceCode.size() > kMaxIdBytes) {
        JsonReply::Error(res, 400, "bad user_guid or device_code");
        return;
    }
    // Parsed only to prove that the text is a JSON object, within ParseObject's depth limit. The
    // store receives the original saveData text, so key order and number formatting stay as the
    // client sent them.
    const auto save = JsonReply::ParseObject(saveData);
    if (!save) {
        JsonReply::Error(res, 400, "save_data is not a save text");
        return;
    }
    const BackupResult result =
        services_.transfers.Backup(userGuid, deviceCode, saveData, services_.clock.NowUnixMillis());
    Json reply;
    reply["status"] = result.status;
    reply["message"] = result.message;
    reply["transfer_code"] = result.transferCode;
    // Without a transfer code there is no expiry to show; formatting the time anyway would give
    // the client a date that means nothing, such as 1970 for a zero.
    reply["expire_at"] = result.transferCode.empty() ? "" : IsoUtc(result.expiresMillis);
    JsonReply::Send(res, 200, reply);
}

// Missing members and overlong codes share one 400. Any status the store returns, success or not,
// is passed on in a 200 reply together with the guid and save text from the same result.
void GameServerRoutes::Redeem(const httplib::Request& req, httplib::Response& res) {
    const auto body = JsonReply::ParseObject(req.body);
    std::string code;
    std::string newDevice;
    if (!body || !JsonReply::Text(*body, "transfer_code", code) ||
        !JsonReply::Text(*body, "new_device_code", newDevice) || code.size() > kMaxIdBytes ||
        newDevice.size() > kMaxIdBytes) {
        JsonReply::Error(res, 400, "expected transfer_code and new_device_code texts");
        return;
    }
    const RedeemResult result =
        services_.transfers.Redeem(code, newDevice, services_.clock.NowUnixMillis());
    if (result.status == "SUCCESS") {
        // The log line leaves out the code and the player.
        ServerLog::Write("a transfer code was redeemed");
    }
    Json reply;
    reply["status"] = result.status;
    reply["user_guid"] = result.userGuid;
    reply["save_data"] = result.saveData;
    JsonReply::Send(res, 200, reply);
}

// Checks run in a fixed order: token, body texts, scores for the mode, id and name, then
// signature. The leaderboard is written only after all of them pass, so a refused request changes
// neither a score nor a name.
void GameServerRoutes::Upload(const httplib::Request& req, httplib::Response& res) {
    if (!TokenAccepted(req, res)) {
        return;
    }
    const auto body = JsonReply::ParseObject(req.body);
    std::string playerId;
    std::string name;
    std::string mode;
    std::string timestamp;
    std::string nonce;
    std::string sign;
    if (!body || !JsonReply::Text(*body, "playerId", playerId) ||
        !JsonReply::Text(*body, "name", name) || !JsonReply::Text(*body, "mode", mode) ||
        !JsonReply::Text(*body, "timestamp", timestamp) ||
        !JsonReply::Text(*body, "nonce", nonce) || !JsonReply::Text(*body, "sign", sign)) {
        JsonReply::Error(res, 400, "expected playerId, name, mode, timestamp, nonce and sign");
        return;
    }
    int chapter = 0;
    int stage = 0;
    int floor = 0;
    const bool story = mode == "story";
    // Only the numbers of the chosen mode are read; the others stay 0 and go unused. Story chapter
    // 3 with stage 0 passes, chapter 41 or stage -1 fails. Any mode other than story falls into
    // the second branch, where a text that is not tower fails before floor is read.
    const bool scoresOk =
        story ? JsonReply::Int32(*body, "chapter", chapter) &&
                    JsonReply::Int32(*body, "stage", stage) && chapter >= 1 &&
                    chapter <= kMaxChapter && stage >= 0
              : mode == "tower" && JsonReply::Int32(*body, "floor", floor) && floor >= 0;
    if (!scoresOk) {
        JsonReply::Error(res, 400,
                         "expected mode story with chapter and stage, or tower with floor");
        return;
    }
    if (!ValidId(playerId) || !IsValidName(name)) {
        JsonReply::Error(res, 400, "bad playerId or name");
        return;
    }
    if (!SignatureAccepted(playerId, timestamp, nonce, sign, res)) {
        return;
    }
    const std::int64_t now = services_.clock.NowUnixMillis();
    const bool improved =
        story ? services_.leaderboard.UploadStory(playerId, name, chapter, stage, now)
              : services_.leaderboard.UploadTower(playerId, name, floor, now);
    Json reply;
    reply["status"] = "SUCCESS";
    // A result that does not beat the stored one is still a SUCCESS; updated is then false.
    reply["updated"] = improved;
    JsonReply::Send(res, 200, reply);
}

// Sends the top rows and the caller's own place from one Board result. selfData is present even
// when the caller has no row, with rank and scores at 0.
void GameServerRoutes::StoryBoard(const httplib::Request& req, httplib::Response& res) {
    if (!TokenAccepted(req, res)) {
        return;
    }
    const auto board =
        services_.leaderboard.Story(RawQuery::Value(req.target, "playerId").value_or(""));
    Json reply;
    // Setting an array first makes an empty board print as [] rather than null, since a default
    // Json value is null.
    reply["list"] = Json::array();
    for (const auto& row : board.rows) {
        reply["list"].push_back({{"playerId", row.playerId},
                                 {"name", row.name},
                                 {"chapter", row.chapter},
                                 {"stage", row.stage}});
    }
    reply["selfData"] = {
        {"rank", board.self.rank}, {"chapter", board.self.chapter}, {"stage", board.self.stage}};
    JsonReply::Send(res, 200, reply);
}

// Same shape as StoryBoard, but rows and selfData carry floor instead of chapter and stage.
void GameServerRoutes::TowerBoard(const httplib::Request& req, httplib::Response& res) {
    if (!TokenAccepted(req, res)) {
        return;
    }
    const auto board =
        services_.leaderboard.Tower(RawQuery::Value(req.target, "playerId").value_or(""));
    Json reply;
    reply["list"] = Json::array();
    for (const auto& row : board.rows) {
        reply["list"].push_back(
            {{"playerId", row.playerId}, {"name", row.name}, {"floor", row.floor}});
    }
    reply["selfData"] = {{"rank", board.self.rank}, {"floor", board.self.floor}};
    JsonReply::Send(res, 200, reply);
}

// Runs the same sequence of checks as Upload, without the scores.
void GameServerRoutes::Rename(const httplib::Request& req, httplib::Response& res) {
    if (!TokenAccepted(req, res)) {
        return;
    }
    const auto body = JsonReply::ParseObject(req.body);
    std::string playerId;
    std::string newName;
    std::string timestamp;
    std::string nonce;
    std::string sign;
    if (!body || !JsonReply::Text(*body, "playerId", playerId) ||
        !JsonReply::Text(*body, "newName", newName) ||
        !JsonReply::Text(*body, "timestamp", timestamp) ||
        !JsonReply::Text(*body, "nonce", nonce) || !JsonReply::Text(*body, "sign", sign)) {
        JsonReply::Error(res, 400, "expected playerId, newName, timestamp, nonce and sign");
        return;
    }
    if (!ValidId(playerId) || !IsValidName(newName)) {
        JsonReply::Error(res, 400, "bad playerId or newName");
        return;
    }
    if (!SignatureAccepted(playerId, timestamp, nonce, sign, res)) {
        return;
    }
    // Reports nothing back, so the reply is SUCCESS even if the name is unchanged or the player
    // has no score yet.
    services_.leaderboard.Rename(playerId, newName, services_.clock.NowUnixMillis());
    Json reply;
    reply["status"] = "SUCCESS";
    JsonReply::Send(res, 200, reply);
}

// Stores the message first and then logs it, once token, body, limits and signature have passed.
void GameServerRoutes::ChatRelay(const httplib::Request& req, httplib::Response& res) {
    if (!TokenAccepted(req, res)) {
        return;
    }
    const auto body = JsonReply::ParseObject(req.body);
    std::string playerId;
    std::string message;
    std::string channel;
    std::string timestamp;
    std::string nonce;
    std::string sign;
    if (!body || !JsonReply::Text(*body, "playerId", playerId) ||
        !JsonReply::Text(*body, "message", message) ||
        !JsonReply::Text(*body, "channel", channel) ||
        !JsonReply::Text(*body, "timestamp", timestamp) ||
        !JsonReply::Text(*body, "nonce", nonce) || !JsonReply::Text(*body, "sign", sign)) {
        JsonReply::Error(res, 400,
                         "expected playerId, message, channel, timestamp, nonce and sign");
        return;
    }
    // IsChannel must accept the channel here because it is later written to the log line as it
    // stands.
    if (!ValidId(playerId) || !ChatRelayStore::IsChannel(channel) || message.empty() ||
        message.size() > kMaxChatBytes) {
        JsonReply::Error(res, 400, "bad playerId, channel or message");
        return;
    }
    if (!SignatureAccepted(playerId, timestamp, nonce, sign, res)) {
        return;
    }
    services_.chatRelay.Add(playerId, channel, message, services_.clock.NowUnixMillis());
    // Only the log copy is sanitized, since id and message are client text; the store has been
    // given the message as received.
    ServerLog::Write(fmt::format("chat relay [{}] {}: {}", channel,
                                 ServerLog::Sanitize(playerId, 64), ServerLog::Sanitize(message)));
    Json reply;
    reply["status"] = "SUCCESS";
    JsonReply::Send(res, 200, reply);
}

}  // namespace Quarn::Tools
