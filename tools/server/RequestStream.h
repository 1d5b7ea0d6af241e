// RequestStream: one connection's socket as the HTTP library reads it, each request on a deadline.
#pragma once

#include <httplib.h>

#include <array>
#include <chrono>
#include <cstddef>
#include <functional>
#include <string>

namespace Quarn::Tools {

/// The steady clock a request's deadline is measured on (tests drive one of their own).
using RequestClock = std::function<std::chrono::steady_clock::time_point()>;

/// A connected socket for the HTTP library. Each read waits at most the read time-out for the
/// peer's next bytes, as the library's own stream does, and in addition at most until the
/// current request's deadline: a client that sends its request line, headers or body a byte
/// just inside every read time-out is cut off once the whole request has taken longer than the
/// deadline allows. Writes have only the write time-out; the deadline bounds what the peer owes.
class RequestStream final : public httplib::Stream {
public:
    struct Limits {
        std::chrono::milliseconds read;     ///< longest wait for the peer's next bytes
        std::chrono::milliseconds write;    ///< longest wait for room to send
        std::chrono::milliseconds request;  ///< longest a whole request may take to arrive
    };

    RequestStream(int socket, Limits limits, RequestClock clock);

    /// Waits up to `idle` for the first byte of another request, giving up early once
    /// `keepWaiting` turns false; true when there is something to read (or the peer closed).
    bool WaitForRequest(std::chrono::milliseconds idle,
                        const std::function<bool()>& keepWaiting) const;
    /// Starts the deadline of the request whose first byte has arrived.
    void BeginRequest();
    /// Whether a read of the current request found its deadline passed.
    bool Expired() const { return expired_; }

    bool is_readable() const override;
    bool is_writable() const override;
    ssize_t read(char* ptr, std::size_t size) override;
    ssize_t write(const char* ptr, std::size_t size) override;
    void get_remote_ip_and_port(std::string& ip, int& port) const override;
    void get_local_ip_and_port(std::string& ip, int& port) const override;
    int socket() const override { return socket_; }

private:
    const int socket_;
    const Limits limits_;
    const RequestClock clock_;
    std::chrono::steady_clock::time_point deadline_{};
    mutable bool expired_ = false;
    std::array<char, 4096> buffer_{};
    std::size_t bufferStart_ = 0;
    std::size_t bufferEnd_ = 0;
};

}  // namespace Quarn::Tools
