// NtpResponder: a small NTP server on a UDP port of loopback, answering client queries.
#pragma once

#include <atomic>
#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <thread>

struct sockaddr_in;

namespace Quarn::Tools {

class ServerClock;

/// How the responder answers; the non-normal modes let tests drive the game's fallbacks.
enum class NtpReplyMode {
    Normal,  ///< a full 48-byte server reply
    Short,   ///< the first 44 bytes of the reply only (the datagram is too short to read)
    Silent,  ///< no reply at all (the client times out)
};

/// Answers NTP client requests (mode 3, version 1 to 4, at least 48 bytes) with a 48-byte server
/// reply (mode 4, the request's version, stratum 1, reference "LOCL") whose receive and
/// transmit timestamps come from the server clock and whose originate timestamp echoes the
/// request's transmit timestamp. Anything else is dropped. One thread serves the socket; Stop
/// (or destruction) ends it.
class NtpResponder {
public:
    explicit NtpResponder(ServerClock& clock);
    ~NtpResponder();
    NtpResponder(const NtpResponder&) = delete;
    NtpResponder& operator=(const NtpResponder&) = delete;

    /// Binds host:port (0 = any free port) and starts answering; throws std::runtime_error when
    /// the socket cannot be bound.
    void Start(const std::string& host, int port);
    /// Stops answering and closes the socket; safe to call twice.
    void Stop();
    /// The bound UDP port, or 0 before Start.
    int Port() const { return port_; }
    /// How many datagrams the responder has handled (answered or dropped) so far.
    std::uint64_t Handled() const { return handled_.load(); }
    /// Changes how later requests are answered.
    void SetReplyMode(NtpReplyMode mode) { mode_.store(mode); }

    /// The 48-byte reply to request, received at `received` and sent at `transmit`; none when
    /// the request is not a client query.
    static std::optional<std::string> BuildReply(std::string_view request,
                                                 std::chrono::system_clock::time_point received,
                                                 std::chrono::system_clock::time_point transmit);
    /// Parses a mode name ("normal", "short", "silent"); false when unknown.
    static bool ParseMode(const std::string& name, NtpReplyMode& mode);

private:
    void Serve();
    void Answer(std::string_view request, std::chrono::system_clock::time_point receivedAt,
                const sockaddr_in& peer);

    ServerClock& clock_;
    int socket_ = -1;
    int wake_ = -1;  ///< eventfd that Stop signals so that the serving thread's poll returns
    int port_ = 0;
    std::atomic<bool> running_{false};
    std::atomic<NtpReplyMode> mode_{NtpReplyMode::Normal};
    std::atomic<std::uint64_t> handled_{0};
    std::thread thread_;
};

}  // namespace Quarn::Tools
