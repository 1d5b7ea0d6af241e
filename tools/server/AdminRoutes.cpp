// AdminRoutes: the operator's loopback interface under /admin (bans, relayed messages, faults).
#include "tools/server/AdminRoutes.h"

#include <httplib.h>

#include <nlohmann/json.hpp>

#include "tools/server/BanList.h"
#include "tools/server/BoundedPost.h"
#include "tools/server/ChatRelayStore.h"
#include "tools/server/JsonReply.h"
#include "tools/server/QuarnServer.h"
#include "tools/server/ServerCrypto.h"
#include "tools/server/ServerLog.h"

namespace Quarn::Tools {
namespace {

using Json = nlohmann::ordered_json;

// Gives an operator on the same machine HTTP control over bans, relayed messages, the server's
// clock and the fault modes. Register ties each path to a lambda that asks Allowed first and runs
// the handler only on true; on false the 403 is already written. The handlers keep no state of
// their own but read and change what the QuarnServer owns. Those that take a body check it fully
// before changing anything, so a 400 leaves the server as it was. Loopback covers 127.x.x.x, ::1
// and IPv4 loopback addresses mapped into IPv6.
bool IsLoopback(const std::string& address) {
    return address.rfind("127.", 0) == 0 || address == "::1" ||
           address.rfind("::ffff:127.", 0) == 0;
}

}  // namespace

// An empty secret is valid here and turns the whole interface off, since Allowed then refuses
// every request.
AdminRoutes::AdminRoutes(QuarnServer& server, std::string secret)
    : server_(server), secret_(std::move(secret)) {}

// The lambdas capture this, so the AdminRoutes object must live as long as the http server can
// call them. The POST routes go through BoundedPost with the body limit; the GET routes read no
// body and are registered directly.
void AdminRoutes::Register(httplib::Server& http, std::size_t maxBodyBytes) {
    BoundedPost(http, "/admin/ban", maxBodyBytes,
                [this](const httplib::Request& req, httplib::Response& res) {
                    if (Allowed(req, res)) {
                        Ban(req, res, true);
                    }
                });
    BoundedPost(http, "/admin/unban", maxBodyBytes,
                [this](const httplib::Request& req, httplib::Response& res) {
                    if (Allowed(req, res)) {
                        Ban(req, res, false);
                    }
                });
    http.Get("/admin/bans", [this](const auto& req, auto& res) {
        if (Allowed(req, res)) {
            ListBans(res);
        }
    });
    http.Get("/admin/messages", [this](const auto& req, auto& res) {
        if (Allowed(req, res)) {
            Messages(req, res);
        }
    });
    BoundedPost(http, "/admin/clock", maxBodyBytes,
                [this](const httplib::Request& req, httplib::Response& res) {
                    if (Allowed(req, res)) {
                        Clock(req, res);
                    }
                });
    BoundedPost(http, "/admin/faults", maxBodyBytes,
                [this](const httplib::Request& req, httplib::Response& res) {
                    if (Allowed(req, res)) {
                        Faults(req, res);
                    }
                });
}

bool AdminRoutes::Allowed(const httplib::Request& req, httplib::Response& res) const {
    // The empty secret must be ruled out first: a request without the header yields an empty
    // value, which would equal it. The comparison takes constant time so that its duration does
    // not tell how much of a guess was right. All three failures give the same reply, so a caller
    // cannot tell which one applied.
    if (secret_.empty() || !IsLoopback(req.remote_addr) ||
        !ServerCrypto::ConstantTimeEquals(req.get_header_value("X-Admin-Secret"), secret_)) {
        JsonReply::Error(res, 403, "forbidden");
        return false;
    }
    return true;
}

void AdminRoutes::Ban(const httplib::Request& req, httplib::Response& res, bool add) {
    const auto body = JsonReply::ParseObject(req.body);
    std::string userGuid;
    std::string deviceCode;
    // Set before the fields are read, so that a body without a reason can keep the default.
    std::string reason = BanList::kDefaultReason;
    if (!body) {
        JsonReply::Error(res, 400, "expected a JSON object");
        return;
    }
    JsonReply::Text(*body, "user_guid", userGuid);
    JsonReply::Text(*body, "device_code", deviceCode);
    JsonReply::Text(*body, "reason", reason);
    // One of the two ids is enough. A reason given as empty text is refused, for an unban as well,
    // though only adding uses it.
    if ((userGuid.empty() && deviceCode.empty()) || reason.empty()) {
        JsonReply::Error(res, 400, "expected user_guid or device_code, and a non-empty reason");
        return;
    }
    BanList& bans = server_.Bans();
    const std::int64_t now = server_.Clock().NowUnixMillis();
    int changed = 0;
    // Handles the user and the device as separate entries, skipping one that was not given. Adding
    // counts every value given, so a user and a device make 2. Lifting counts only what Remove
    // reports as removed, so with one of the two on the list changed is 1, and with neither it is
    // 0 while the status is still SUCCESS.
    for (const auto& [kind, value] :
         {std::pair{BanList::kUser, userGuid}, std::pair{BanList::kDevice, deviceCode}}) {
        if (value.empty()) {
            continue;
        }
        if (add) {
            bans.Add(kind, value, reason, now);
            ++changed;
        } else if (bans.Remove(kind, value)) {
            ++changed;
        }
    }
    ServerLog::Write(add ? "admin added a ban" : "admin lifted a ban");
    Json reply;
    reply["status"] = "SUCCESS";
    reply["changed"] = changed;
    JsonReply::Send(res, 200, reply);
}

void AdminRoutes::ListBans(httplib::Response& res) {
    Json reply;
    // Created as an array up front, so an empty list is sent as [] and not as null.
    reply["bans"] = Json::array();
    for (const auto& ban : server_.Bans().List()) {
        reply["bans"].push_back({{"kind", ban.kind}, {"value", ban.value}, {"reason", ban.reason}});
    }
    JsonReply::Send(res, 200, reply);
}

void AdminRoutes::Messages(const httplib::Request& req, httplib::Response& res) {
    std::int64_t after = 0;
    if (req.has_param("after")) {
        // std::stoll throws both for text that is no number and for one too large for 64 bits;
        // either becomes a 400 here.
        try {
            after = std::stoll(req.get_param_value("after"));
        } catch (const std::exception&) {
            JsonReply::Error(res, 400, "after must be a number");
            return;
        }
    }
    Json reply;
    reply["messages"] = Json::array();
    // Without a channel parameter, List receives the empty text as the channel.
    for (const auto& m : server_.ChatRelay().List(req.get_param_value("channel"), after)) {
        reply["messages"].push_back({{"id", m.id},
                                     {"playerId", m.playerId},
                                     {"channel", m.channel},
                                     {"message", m.message},
                                     {"received_ms", m.receivedMillis}});
    }
    JsonReply::Send(res, 200, reply);
}

void AdminRoutes::Clock(const httplib::Request& req, httplib::Response& res) {
    const auto body = JsonReply::ParseObject(req.body);
    // The order matters: the body is const, and operator[] on a const JSON object requires the key
    // to exist, so contains has to come first.
    if (!body || !body->contains("offset_seconds") || !(*body)["offset_seconds"].is_number()) {
        JsonReply::Error(res, 400, "expected offset_seconds");
        return;
    }
    const double offset = (*body)["offset_seconds"].get<double>();
    // Written as a negated range so that a NaN, for which every comparison is false, would be
    // refused too. The bound also protects the conversion below: 1e9 seconds are 1e15
    // microseconds, which fit in 64 bits.
    if (!(offset > -1e9 && offset < 1e9)) {
        JsonReply::Error(res, 400, "offset_seconds out of range");
        return;
    }
    // Fractions of a second survive down to the microsecond, as 1.5 becomes 1,500,000; anything
    // finer is cut off.
    server_.Clock().SetOffset(
        std::chrono::microseconds(static_cast<std::int64_t>(offset * 1'000'000.0)));
    Json reply;
    reply["status"] = "SUCCESS";
    // Read after the offset is set, so the operator sees the time the server now reports.
    reply["now_ms"] = server_.Clock().NowUnixMillis();
    JsonReply::Send(res, 200, reply);
}

void AdminRoutes::Faults(const httplib::Request& req, httplib::Response& res) {
    const auto body = JsonReply::ParseObject(req.body);
    if (!body) {
        JsonReply::Error(res, 400, "expected a JSON object");
        return;
    }
    // Shared by both fields, so the ntp name must be parsed before the time_service name is read
    // into it.
    std::string name;
    NtpReplyMode ntp{};
    TimeServiceMode time{};
    const bool hasNtp = JsonReply::Text(*body, "ntp", name);
    if (hasNtp && !NtpResponder::ParseMode(name, ntp)) {
        JsonReply::Error(res, 400, "ntp must be normal, short or silent");
        return;
    }
    const bool hasTime = JsonReply::Text(*body, "time_service", name);
    if (hasTime && !TimeService::ParseMode(name, time)) {
        JsonReply::Error(res, 400, "time_service must be normal, error or malformed");
        return;
    }
    // Applied only after both names have parsed: a valid ntp next to an unknown time_service
    // changes neither mode. A field that was not given leaves its mode alone.
    if (hasNtp) {
        server_.SetNtpReplyMode(ntp);
    }
    if (hasTime) {
        server_.SetTimeServiceMode(time);
    }
    Json reply;
    reply["status"] = "SUCCESS";
    JsonReply::Send(res, 200, reply);
}

}  // namespace Quarn::Tools
