// AdminRoutes: the operator's loopback interface under /admin (bans, relayed messages, faults).
#pragma once

#include <cstddef>
#include <string>

namespace httplib {
class Server;
struct Request;
struct Response;
}  // namespace httplib

namespace Quarn::Tools {

class BanList;
class ChatRelayStore;
class QuarnServer;
class ServerClock;

/// The operator's interface: add and lift bans, read the relayed chat messages, and shift the
/// clock or switch the time servers' fault modes for tests driven from outside the process.
/// Every request must come from a loopback address and carry the admin secret in the header
/// "X-Admin-Secret"; otherwise 403. The routes exist only when an admin secret is set.
class AdminRoutes {
public:
    /// server: whose clock and fault modes the routes change; secret: the admin secret.
    AdminRoutes(QuarnServer& server, std::string secret);

    /// Adds the /admin routes to http.
    /// POST bodies are read up to maxBodyBytes, chunked ones included (413 beyond).
    void Register(httplib::Server& http, std::size_t maxBodyBytes);

private:
    bool Allowed(const httplib::Request& req, httplib::Response& res) const;
    void Ban(const httplib::Request& req, httplib::Response& res, bool add);
    void ListBans(httplib::Response& res);
    void Messages(const httplib::Request& req, httplib::Response& res);
    void Clock(const httplib::Request& req, httplib::Response& res);
    void Faults(const httplib::Request& req, httplib::Response& res);

    QuarnServer& server_;
    std::string secret_;
};

}  // namespace Quarn::Tools
