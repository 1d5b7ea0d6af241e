// RequestStream: one connection's socket as the HTTP library reads it, each request on a deadline.
#include "tools/server/RequestStream.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <utility>

namespace Quarn::Tools {

namespace {

using std::chrono::milliseconds;

// The events of the socket that came within `wait`; 0 when none did.
short Poll(int socket, short events, milliseconds wait) {
    pollfd entry{socket, events, 0};
    int ready = 0;
    do {
        // poll treats a negative timeout as "wait for ever", so a wait that has slipped below zero
        // is raised to 0 and becomes an immediate check.
        ready = ::poll(&entry, 1, static_cast<int>(std::max<milliseconds::rep>(0, wait.count())));
    } while (ready < 0 && errno == EINTR);
    // A failed poll looks the same as a timeout. POLLERR and POLLHUP can be set without being
    // asked for, so a non-zero result means the next call will not block, not that data has
    // arrived.
    return ready > 0 ? entry.revents : 0;
}

using AddressOf = int (*)(int, sockaddr*, socklen_t*);

// Serves both ends of the connection: addressOf is getpeername or getsockname. When the lookup
// fails, or the family is neither IPv4 nor IPv6, ip stays empty and port 0.
void NumericAddress(int socket, AddressOf addressOf, std::string& ip, int& port) {
    sockaddr_storage address{};
    socklen_t length = sizeof(address);
    ip.clear();
    port = 0;
    if (addressOf(socket, reinterpret_cast<sockaddr*>(&address), &length) != 0) {
        return;
    }
    char text[INET6_ADDRSTRLEN] = {0};
    if (address.ss_family == AF_INET) {
        const auto* v4 = reinterpret_cast<const sockaddr_in*>(&address);
        ::inet_ntop(AF_INET, &v4->sin_addr, text, sizeof(text));
        port = ntohs(v4->sin_port);
    } else if (address.ss_family == AF_INET6) {
        const auto* v6 = reinterpret_cast<const sockaddr_in6*>(&address);
        ::inet_ntop(AF_INET6, &v6->sin6_addr, text, sizeof(text));
        port = ntohs(v6->sin6_port);
    }
    ip = text;
}

}  // namespace

RequestStream::RequestStream(int socket, Limits limits, RequestClock clock)
    : socket_(socket), limits_(limits), clock_(std::move(clock)) {}

bool RequestStream::WaitForRequest(milliseconds idle,
                                   const std::function<bool()>& keepWaiting) const {
    if (bufferStart_ < bufferEnd_) {
        return true;  // the next request came with the last one
    }
    // In short slices, so that a server being stopped does not wait out every idle connection.
    constexpr milliseconds kSlice(100);
    const auto end = std::chrono::steady_clock::now() + idle;
    while (true) {
        // Rounded up, so that a remainder of 0.4 ms still counts as 1 ms instead of ending the
        // wait early.
        const auto left = std::chrono::ceil<milliseconds>(end - std::chrono::steady_clock::now());
        if (Poll(socket_, POLLIN, std::clamp(left, milliseconds(0), kSlice)) != 0) {
            return true;
        }
        // The slice just polled covered all that was left. With an idle time of 250 ms the polls
        // last about 100, 100 and 50 ms, and keepWaiting is asked only after an empty slice.
        if (left <= kSlice || !keepWaiting()) {
            return false;
        }
    }
}

void RequestStream::BeginRequest() {
    // The buffer is left alone, because it may already hold the start of this request.
    deadline_ = clock_() + limits_.request;
    expired_ = false;
}

bool RequestStream::is_readable() const {
    // Bytes already buffered were received in time, so they stay readable even after the deadline.
    if (bufferStart_ < bufferEnd_) {
        return true;
    }
    const auto left = std::chrono::ceil<milliseconds>(deadline_ - clock_());
    if (left <= milliseconds(0)) {
        expired_ = true;
        return false;
    }
    // The shorter limit wins: with a read time-out of 5000 ms and 1200 ms left of the request, the
    // wait is 1200 ms.
    return Poll(socket_, POLLIN, std::min(limits_.read, left)) != 0;
}

bool RequestStream::is_writable() const {
    const short events = Poll(socket_, POLLOUT, limits_.write);
    return (events & POLLOUT) != 0 && (events & (POLLERR | POLLHUP)) == 0;
}

// Makes at most one successful recv per call and may return less than size. With 10 bytes buffered
// and a size of 4, calls return 4, 4 and 2 before the socket is touched again. A result of 0 means
// the peer closed; -1 covers errors, time-outs and lateness.
ssize_t RequestStream::read(char* ptr, std::size_t size) {
    if (bufferStart_ == bufferEnd_) {
        if (!is_readable()) {
            return -1;
        }
        ssize_t got = 0;
        do {
            got = ::recv(socket_, buffer_.data(), buffer_.size(), 0);
        } while (got < 0 && errno == EINTR);
        if (got <= 0) {
            return got;
        }
        // Bytes taken in after the deadline are late, however soon the wait saw them: judged
        // here, once they are in hand, not before the wait.
        if (clock_() >= deadline_) {
            // The buffer indexes are not moved, so the late bytes are dropped and no later read
            // can return them.
            expired_ = true;
            return -1;
        }
        bufferStart_ = 0;
        bufferEnd_ = static_cast<std::size_t>(got);
    }
    const std::size_t count = std::min(size, bufferEnd_ - bufferStart_);
    std::memcpy(ptr, buffer_.data() + bufferStart_, count);
    bufferStart_ += count;
    return static_cast<ssize_t>(count);
}

ssize_t RequestStream::write(const char* ptr, std::size_t size) {
    if ((Poll(socket_, POLLOUT, limits_.write) & POLLOUT) == 0) {
        return -1;
    }
    ssize_t sent = 0;
    do {
        // Without MSG_NOSIGNAL, sending to a closed peer raises SIGPIPE, which by default ends the
        // process. The count sent may be below size, so the caller has to send the rest.
        sent = ::send(socket_, ptr, size, MSG_NOSIGNAL);
    } while (sent < 0 && errno == EINTR);
    return sent;
}

void RequestStream::get_remote_ip_and_port(std::string& ip, int& port) const {
    NumericAddress(socket_, ::getpeername, ip, port);
}

void RequestStream::get_local_ip_and_port(std::string& ip, int& port) const {
    NumericAddress(socket_, ::getsockname, ip, port);
}

}  // namespace Quarn::Tools
