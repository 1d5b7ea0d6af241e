// DeadlineHttpServer: the HTTP server whose every request must arrive whole within a deadline.
#include "tools/server/DeadlineHttpServer.h"

#include <fmt/format.h>
#include <sys/socket.h>
#include <unistd.h>

#include <string>
#include <utility>

#include "tools/server/ServerLog.h"

namespace Quarn::Tools {

namespace {

// Runs one connection from its first request to the closing of its socket. A single RequestStream
// carries the time limits and is reused for each keep-alive request. The loop ends when the
// request allowance is used up, the wait for a request fails, the server stops, a request fails or
// expires, or the connection is to close.
std::chrono::milliseconds Span(time_t seconds, time_t microseconds) {
    // Fractions of a millisecond are dropped: 1 s and 1500 us give 1001 ms.
    return std::chrono::duration_cast<std::chrono::milliseconds>(
        std::chrono::seconds(seconds) + std::chrono::microseconds(microseconds));
}

}  // namespace

DeadlineHttpServer::DeadlineHttpServer(std::chrono::milliseconds requestDeadline,
                                       RequestClock clock)
    : requestDeadline_(requestDeadline), clock_(std::move(clock)) {}

bool DeadlineHttpServer::process_and_close_socket(socket_t sock) {
    RequestStream stream(sock,
                         {Span(read_timeout_sec_, read_timeout_usec_),
                          Span(write_timeout_sec_, write_timeout_usec_), requestDeadline_},
                         clock_);
    const auto serving = [this] { return svr_sock_ != INVALID_SOCKET; };
    bool ok = false;
    for (std::size_t left = keep_alive_max_count_; left > 0 && serving(); --left) {
        if (!stream.WaitForRequest(std::chrono::seconds(keep_alive_timeout_sec_), serving)) {
            break;
        }
        // Comes after the wait, so that idle time between requests does not count towards the
        // deadline.
        stream.BeginRequest();
        bool closed = false;
        // On the last allowed request, left == 1 tells the library to close the connection after
        // the response.
        ok = process_request(stream, left == 1, closed, nullptr);
        // Checked before ok, so an expired request is logged and counts as failed whatever
        // process_request returned.
        if (stream.Expired()) {
            std::string ip;
            int port = 0;
            stream.get_remote_ip_and_port(ip, port);
            ServerLog::Write(fmt::format("dropped {}:{}: its request did not arrive within {} ms",
                                         ip, port, requestDeadline_.count()));
            ok = false;
            break;
        }
        if (!ok || closed) {
            break;
        }
    }
    ::shutdown(sock, SHUT_RDWR);
    ::close(sock);
    return ok;
}

}  // namespace Quarn::Tools
