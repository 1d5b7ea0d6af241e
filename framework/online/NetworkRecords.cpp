// NetworkRecords: the JSON records exchanged with the game server.
#include "framework/online/NetworkRecords.h"

#include <cmath>
#include <limits>
#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "engine/services/Json.h"

namespace Quarn::Network {

namespace {

using Json = nlohmann::ordered_json;

// Thrown inside the readers when a field has a type the record cannot take; Parse turns it
// into "no record".
struct Unreadable {};

std::string Compact(const Json& json) {
    return json.dump(-1, ' ', false, Json::error_handler_t::replace);
}

// A missing or null member leaves target as it was, so the record's own default stands. Numbers
// and booleans are taken as their JSON spelling: 42 becomes "42" and true becomes "true". Arrays
// and objects refuse the whole record.
void ReadText(const Json& object, const char* key, std::string& target) {
    const auto it = object.find(key);
    if (it == object.end() || it->is_null()) {
        return;
    }
    if (it->is_string()) {
        target = it->get<std::string>();
    } else if (it->is_number() || it->is_boolean()) {
        target = it->dump();
    } else {
        throw Unreadable{};
    }
}

void ReadInt(const Json& object, const char* key, std::int32_t& target) {
    const auto it = object.find(key);
    if (it == object.end() || it->is_null()) {
        return;
    }
    if (!it->is_number()) {
        throw Unreadable{};
    }
    // Going through double accepts 3.0 as 3 while 3.5 is refused. A double holds each 32-bit
    // integer exactly, so nothing is lost in range; 2147483648 is one too many and is refused. The
    // range test has to come before the cast, because casting an out-of-range double is undefined.
    const double value = it->get<double>();
    if (std::trunc(value) != value || value < std::numeric_limits<std::int32_t>::min() ||
        value > std::numeric_limits<std::int32_t>::max()) {
        throw Unreadable{};
    }
    target = static_cast<std::int32_t>(value);
}

// Stricter than ReadText: a flag sent as 1 or "true" refuses the record instead of being
// converted.
void ReadBool(const Json& object, const char* key, bool& target) {
    const auto it = object.find(key);
    if (it == object.end() || it->is_null()) {
        return;
    }
    if (!it->is_boolean()) {
        throw Unreadable{};
    }
    target = it->get<bool>();
}

// The pointer leads into the parsed document and is valid only as long as that document lives.
// nullptr means absent or null; an empty object still gives a pointer.
const Json* ReadObject(const Json& object, const char* key) {
    const auto it = object.find(key);
    if (it == object.end() || it->is_null()) {
        return nullptr;
    }
    if (!it->is_object()) {
        throw Unreadable{};
    }
    return &*it;
}

// Same contract as ReadObject: an empty array gives a pointer to it, so only an absent or null
// member is nullptr.
const Json* ReadArray(const Json& object, const char* key) {
    const auto it = object.find(key);
    if (it == object.end() || it->is_null()) {
        return nullptr;
    }
    if (!it->is_array()) {
        throw Unreadable{};
    }
    return &*it;
}

// A reply is a few kilobytes; a board's list is the longest at a hundred rows, a redeem reply
// carries a whole save text.
constexpr std::size_t kMaxBoardRows = 1000;

// A board of its longest list is about a hundred kilobytes.
constexpr Engine::Json::Limits kBoardLimits{1024 * 1024, 8};

// Runs the shared road of the Parse methods: text to document, document to a default-built record,
// record to caller. It is all or nothing, since a record half filled when a reader throws is
// dropped with the exception.
template <class Record, class Reader>
std::optional<Record> ParseWith(std::string_view text, Reader read,
                                Engine::Json::Limits limits = {}) {
    std::string error;
    // parsed owns the document that the readers point into, so it has to outlive the call to read.
    const std::optional<Json> parsed = Engine::Json::ParseObject(text, &error, limits);
    if (!parsed) {
        Engine::Log::Error("The server's reply is refused: {} ({})", error,
                           Engine::Json::Excerpt(text, 120));
        return std::nullopt;
    }
    const Json& json = *parsed;
    Record record;
    try {
        read(json, record);
    } catch (const Unreadable&) {
        // Only Unreadable ends as an empty result; other exceptions travel on to the caller.
        return std::nullopt;
    }
    return record;
}

// Both boards share one shape, an array "list" and an object "selfData", so only the field readers
// differ. Rank, Self and Wrapper are named by the caller, while the two reader types are deduced
// from the lambdas.
template <class Rank, class Self, class Wrapper, class RowReader, class SelfReader>
std::optional<Wrapper> ParseBoard(std::string_view text, RowReader readRow, SelfReader readSelf) {
    return ParseWith<Wrapper>(
        text,
        [&](const Json& json, Wrapper& board) {
            if (const Json* rows = ReadArray(json, "list")) {
                // The count is tested before a row is built, so an oversized list costs no
                // records: 1000 rows pass, 1001 are refused. The throw below lands in ParseWith's
                // catch.
                if (rows->size() > kMaxBoardRows) {
                    Engine::Log::Error("A leaderboard reply of {} rows is refused (at most {})",
                                       rows->size(), kMaxBoardRows);
                    throw Unreadable{};
                }
                for (const Json& row : *rows) {
                    // find on a value that is no object reports "not found", so without this test
                    // a row such as 5 would become a blank player with a zero score. A null row is
                    // refused too, unlike a null field.
                    if (!row.is_object()) {
                        throw Unreadable{};
                    }
                    // A new Rank for each row keeps a missing field at its default instead of the
                    // previous row's value.
                    Rank rank;
                    readRow(row, rank);
                    board.list.push_back(std::move(rank));
                }
            }
            // Without "selfData" the wrapper keeps its default self record, whose rank is 0.
            if (const Json* self = ReadObject(json, "selfData")) {
                readSelf(*self, board.selfData);
            }
        },
        kBoardLimits);
}

}  // namespace

std::string SaveBackupPayload::ToJson() const {
    Json json;
    json["user_guid"] = user_guid;
    json["save_data"] = save_data;
    json["device_code"] = device_code;
    return Compact(json);
}

std::string SaveRedeemPayload::ToJson() const {
    Json json;
    json["transfer_code"] = transfer_code;
    json["new_device_code"] = new_device_code;
    return Compact(json);
}

// Nothing is signed here: timestamp, nonce and sign are written as they stand, so the caller fills
// them first. chapter and stage go out as JSON numbers, timestamp as a string.
std::string UploadStoryPayload::ToJson() const {
    Json json;
    json["playerId"] = playerId;
    json["name"] = name;
    json["mode"] = mode;
    json["chapter"] = chapter;
    json["stage"] = stage;
    json["timestamp"] = timestamp;
    json["nonce"] = nonce;
    json["sign"] = sign;
    return Compact(json);
}

std::string UploadTowerPayload::ToJson() const {
    Json json;
    json["playerId"] = playerId;
    json["name"] = name;
    json["mode"] = mode;
    json["floor"] = floor;
    json["timestamp"] = timestamp;
    json["nonce"] = nonce;
    json["sign"] = sign;
    return Compact(json);
}

std::string RenamePayload::ToJson() const {
    Json json;
    json["playerId"] = playerId;
    json["newName"] = newName;
    json["timestamp"] = timestamp;
    json["nonce"] = nonce;
    json["sign"] = sign;
    return Compact(json);
}

std::string DiscordNotifyPayload::ToJson() const {
    Json json;
    json["playerId"] = playerId;
    json["message"] = message;
    json["channel"] = channel;
    json["timestamp"] = timestamp;
    json["nonce"] = nonce;
    json["sign"] = sign;
    return Compact(json);
}

// A refusal parses as successfully as a granted code, so a returned record alone does not mean
// there is a transfer_code; the caller has to look at the fields.
std::optional<TransferWrapper> TransferWrapper::Parse(std::string_view text) {
    return ParseWith<TransferWrapper>(text, [](const Json& json, TransferWrapper& reply) {
        ReadText(json, "status", reply.status);
        ReadText(json, "message", reply.message);
        ReadText(json, "transfer_code", reply.transfer_code);
        ReadText(json, "expire_at", reply.expire_at);
    });
}

std::optional<SaveRedeemResult> SaveRedeemResult::Parse(std::string_view text) {
    return ParseWith<SaveRedeemResult>(text, [](const Json& json, SaveRedeemResult& reply) {
        ReadText(json, "status", reply.status);
        ReadText(json, "user_guid", reply.user_guid);
        ReadText(json, "save_data", reply.save_data);
    });
}

// A reply without "success" reads the same as one that says false.
std::optional<BanCheckResult> BanCheckResult::Parse(std::string_view text) {
    return ParseWith<BanCheckResult>(text, [](const Json& json, BanCheckResult& reply) {
        ReadBool(json, "success", reply.success);
        ReadText(json, "message", reply.message);
        ReadText(json, "reason", reply.reason);
    });
}

std::optional<StatusReply> StatusReply::Parse(std::string_view text) {
    return ParseWith<StatusReply>(text, [](const Json& json, StatusReply& reply) {
        ReadText(json, "status", reply.status);
        ReadText(json, "message", reply.message);
        ReadText(json, "error", reply.error);
    });
}

// Chapter 3, stage 7 gives "3 - 7"; a row that had neither field gives "0 - 0".
std::string StoryRank::GetScore() const {
    return std::to_string(chapter) + " - " + std::to_string(stage);
}

// Repeats StoryRank's format, as the two types share no base that holds the numbers; change both
// together so the caller's score matches the rows.
std::string StorySelfRank::GetScore() const {
    return std::to_string(chapter) + " - " + std::to_string(stage);
}

std::optional<StoryLeaderboardWrapper> StoryLeaderboardWrapper::Parse(std::string_view text) {
    return ParseBoard<StoryRank, StorySelfRank, StoryLeaderboardWrapper>(
        text,
        [](const Json& row, StoryRank& rank) {
            ReadText(row, "playerId", rank.playerId);
            ReadText(row, "name", rank.name);
            ReadInt(row, "chapter", rank.chapter);
            ReadInt(row, "stage", rank.stage);
        },
        [](const Json& self, StorySelfRank& rank) {
            ReadInt(self, "rank", rank.rank);
            ReadInt(self, "chapter", rank.chapter);
            ReadInt(self, "stage", rank.stage);
        });
}

std::optional<TowerLeaderboardWrapper> TowerLeaderboardWrapper::Parse(std::string_view text) {
    return ParseBoard<TowerRank, TowerSelfRank, TowerLeaderboardWrapper>(
        text,
        [](const Json& row, TowerRank& rank) {
            ReadText(row, "playerId", rank.playerId);
            ReadText(row, "name", rank.name);
            ReadInt(row, "floor", rank.floor);
        },
        [](const Json& self, TowerSelfRank& rank) {
            ReadInt(self, "rank", rank.rank);
            ReadInt(self, "floor", rank.floor);
        });
}

}  // namespace Quarn::Network
